#include "window/text_area.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace lumivane {
namespace {

// The editor turns CR, LF and a few more units into paragraph breaks of its own. Where such a
// unit stands alone (not as the CR LF of a line break), as in generated markup, it is shown as
// a visible stand-in that carries the real unit in its character format.
constexpr int kRawUnitProperty = QTextFormat::UserProperty + 1;

// The editor lays a paragraph out whole, so one paragraph of millions of characters (the markup
// of a long text) would take seconds to show and again at every key. Past this length a line is
// therefore broken into display paragraphs: at a space, whose place the break takes, as a line
// wrapped there would look; failing a space for twice the length, anywhere. Such a soft break
// reads back as the space, or as nothing.
constexpr qsizetype kLongLine = 16'384;
constexpr int kSoftBreakProperty = QTextFormat::UserProperty + 2;

bool BecomesBreak(QChar unit) {
    const char16_t u = unit.unicode();
    return u == u'\r' || u == u'\n' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

// ␍ and ␊ for CR and LF, the pilcrow for the rest.
QChar StandIn(QChar unit) {
    switch (unit.unicode()) {
        case u'\r':
            return QChar(0x240D);
        case u'\n':
            return QChar(0x240A);
        default:
            return QChar(0x00B6);
    }
}

bool IsCrLf(QStringView text, qsizetype at) {
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n';
}

QTextCharFormat RawUnitFormat(QChar unit) {
    QTextCharFormat format;
    format.setProperty(kRawUnitProperty, static_cast<unsigned>(unit.unicode()));
    return format;
}

QTextCharFormat SoftBreakFormat(const QString& replaced) {
    QTextCharFormat format;
    format.setProperty(kSoftBreakProperty, replaced);
    return format;
}

// What the break in front of `block` stands for: CR LF, or what a soft break replaced.
QString BreakBefore(const QTextBlock& block) {
    const QVariant replaced = block.charFormat().property(kSoftBreakProperty);
    return replaced.isValid() ? replaced.toString() : QStringLiteral("\r\n");
}

// The units of `shown` as the text holds them.
void AppendExact(QString& text, const QTextFragment& fragment, int from, int to) {
    const int start = std::max(from, fragment.position());
    const int end = std::min(to, fragment.position() + fragment.length());
    if (start >= end) {
        return;
    }
    const QString shown = fragment.text().mid(start - fragment.position(), end - start);
    const QVariant raw = fragment.charFormat().property(kRawUnitProperty);
    if (!raw.isValid()) {
        text += shown;
        return;
    }
    // Text typed next to a stand-in may carry its format; only the stand-in is raw.
    const QChar unit(static_cast<char16_t>(raw.toUInt()));
    for (const QChar unitShown : shown) {
        text += unitShown == StandIn(unit) ? unit : unitShown;
    }
}

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextArea::DropInheritedMarks);
}

QString TextArea::Text() const {
    return TextBetween(0, document()->characterCount() - 1);
}

void TextArea::SetText(const QString& text) {
    // Setting the whole text starts afresh, as typing is not undone past it.
    document()->setUndoRedoEnabled(false);
    clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    Insert(cursor, text);
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

QMimeData* TextArea::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    auto* data = new QMimeData;  // the caller takes it
    data->setText(TextBetween(selection.selectionStart(), selection.selectionEnd()));
    return data;
}

void TextArea::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) {
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    Insert(cursor, source->text());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

// The exact text of the document positions [from, to).
QString TextArea::TextBetween(int from, int to) const {
    QString text;
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from) {
            text += BreakBefore(block);
        }
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            AppendExact(text, piece.fragment(), from, to);
        }
    }
    return text;
}

// Writes `text` at the cursor in place of its selection, line breaks as paragraphs, lone break
// units as stand-ins and over-long lines broken softly.
void TextArea::Insert(QTextCursor& cursor, QStringView text) {
    cursor.removeSelectedText();
    const QTextCharFormat plain;
    qsizetype lineLength = cursor.positionInBlock();
    qsizetype runStart = 0;
    const auto writeRunUpTo = [&](qsizetype end) {
        if (end > runStart) {
            cursor.insertText(text.sliced(runStart, end - runStart).toString(), plain);
        }
        runStart = end;
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text[at];
        if (IsCrLf(text, at)) {
            writeRunUpTo(at);
            cursor.insertBlock(QTextBlockFormat(), plain);
            runStart = ++at + 1;
            lineLength = 0;
            continue;
        }
        if (lineLength >= kLongLine && unit == u' ') {
            writeRunUpTo(at);
            cursor.insertBlock(QTextBlockFormat(), SoftBreakFormat(QStringLiteral(" ")));
            runStart = at + 1;
            lineLength = 0;
            continue;
        }
        if (lineLength >= 2 * kLongLine && !unit.isLowSurrogate()) {
            writeRunUpTo(at);
            cursor.insertBlock(QTextBlockFormat(), SoftBreakFormat(QString()));
            lineLength = 0;
        }
        if (BecomesBreak(unit)) {
            writeRunUpTo(at);
            cursor.insertText(QString(StandIn(unit)), RawUnitFormat(unit));
            runStart = at + 1;
        }
        ++lineLength;
    }
    writeRunUpTo(text.size());
}

// Typing takes the format of the neighbouring character; a stand-in's or a soft break's mark
// must not pass to what the user types, least of all to a line break made with Enter.
void TextArea::DropInheritedMarks() {
    if (textCursor().hasSelection()) {
        return;
    }
    const QTextCharFormat current = currentCharFormat();
    if (current.hasProperty(kRawUnitProperty) || current.hasProperty(kSoftBreakProperty)) {
        setCurrentCharFormat(QTextCharFormat());
    }
}

}  // namespace lumivane
