#include "window/text_area.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace lumivane {
namespace {

// The editor turns CR, LF and a few more units into paragraph breaks of its own. Where such a
// unit stands alone (not as the CR LF of a line break), as in generated markup, it is shown as
// a visible stand-in that carries the real unit in its character format.
constexpr int kRawUnitProperty = QTextFormat::UserProperty + 1;
constexpr QChar kParagraphBreak(0x2029);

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

bool IsCrLf(const QString& text, qsizetype at) {
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n';
}

bool HasLoneBreakUnit(const QString& text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (IsCrLf(text, at)) {
            ++at;
        } else if (BecomesBreak(text[at])) {
            return true;
        }
    }
    return false;
}

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

QString TextArea::Text() const {
    QString text;
    text.reserve(document()->characterCount() + blockCount());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) {
            text += u"\r\n";
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QVariant raw = piece.charFormat().property(kRawUnitProperty);
            if (!raw.isValid()) {
                text += piece.text();
                continue;
            }
            // Text typed next to a stand-in inherits its format; only the stand-in is raw.
            const QChar unit(static_cast<char16_t>(raw.toUInt()));
            for (const QChar shown : piece.text()) {
                text += shown == StandIn(unit) ? unit : shown;
            }
        }
    }
    return text;
}

void TextArea::SetText(const QString& text) {
    if (!HasLoneBreakUnit(text)) {
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QString(kParagraphBreak));
        setPlainText(plain);
        return;
    }

    clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    const QTextCharFormat normal;
    qsizetype runStart = 0;
    const auto insertRunUpTo = [&](qsizetype end) {
        if (end > runStart) {
            cursor.insertText(text.mid(runStart, end - runStart), normal);
        }
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (IsCrLf(text, at)) {
            insertRunUpTo(at);
            cursor.insertBlock();
            ++at;
            runStart = at + 1;
        } else if (BecomesBreak(text[at])) {
            insertRunUpTo(at);
            QTextCharFormat raw;
            raw.setProperty(kRawUnitProperty, static_cast<unsigned>(text[at].unicode()));
            cursor.insertText(QString(StandIn(text[at])), raw);
            runStart = at + 1;
        }
    }
    insertRunUpTo(text.size());
    cursor.endEditBlock();
    moveCursor(QTextCursor::Start);
}

}  // namespace lumivane
