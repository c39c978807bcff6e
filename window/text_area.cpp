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
//
// The editor lays a paragraph out whole, so one paragraph of millions of characters (the markup
// of a long text) would take seconds to show and again at every key. Past this length a line is
// therefore broken into display paragraphs: at a space, whose place the break takes, as a line
// wrapped there would look; failing a space for twice the length, anywhere. Such a soft break
// reads back as the space, or as nothing.
constexpr qsizetype kLongLine = 16'384;

// Both are marked by an object type in the character format: text typed next to them, and a
// line break made with Enter, take over the format of their neighbour but never its object type.
constexpr int kStandInObject = QTextFormat::UserObject + 1;
constexpr int kSoftBreakObject = QTextFormat::UserObject + 2;
constexpr int kReplacedProperty = QTextFormat::UserProperty + 1;  // what the mark stands for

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

QTextCharFormat Marked(int object, const QString& replaced) {
    QTextCharFormat format;
    format.setObjectType(object);
    format.setProperty(kReplacedProperty, replaced);
    return format;
}

// What the break in front of `block` stands for: CR LF, or what a soft break replaced.
QString BreakBefore(const QTextBlock& block) {
    const QTextCharFormat format = block.charFormat();
    return format.objectType() == kSoftBreakObject ? format.stringProperty(kReplacedProperty)
                                                   : QStringLiteral("\r\n");
}

// The part of `fragment` within [from, to), each stand-in as the unit it stands for.
void AppendExact(QString& text, const QTextFragment& fragment, int from, int to) {
    const int start = std::max(from, fragment.position());
    const int end = std::min(to, fragment.position() + fragment.length());
    if (start >= end) {
        return;
    }
    const QTextCharFormat format = fragment.charFormat();
    if (format.objectType() == kStandInObject) {
        text += format.stringProperty(kReplacedProperty).repeated(end - start);
    } else {
        text += fragment.text().mid(start - fragment.position(), end - start);
    }
}

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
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
            cursor.insertBlock(QTextBlockFormat(), Marked(kSoftBreakObject, QStringLiteral(" ")));
            runStart = at + 1;
            lineLength = 0;
            continue;
        }
        const bool insidePair = at > 0 && unit.isLowSurrogate() && text[at - 1].isHighSurrogate();
        if (lineLength >= 2 * kLongLine && at > 0 && !insidePair) {
            writeRunUpTo(at);
            cursor.insertBlock(QTextBlockFormat(), Marked(kSoftBreakObject, QString()));
            lineLength = 0;
        }
        if (BecomesBreak(unit)) {
            writeRunUpTo(at);
            cursor.insertText(QString(StandIn(unit)), Marked(kStandInObject, QString(unit)));
            runStart = at + 1;
        }
        ++lineLength;
    }
    writeRunUpTo(text.size());
}

}  // namespace lumivane
