#include "text_area.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace lumivane {
namespace {

// Stand-ins and the line breaks that stand for something other than CR LF carry what they stand
// for in their character format, marked by an object type: text typed next to them, and a line
// break made with Enter, take over the format of their neighbour but never its object type.
constexpr int kStandInObject = QTextFormat::UserObject + 1;
constexpr int kLineBreakObject = QTextFormat::UserObject + 2;
constexpr int kUnitsProperty = QTextFormat::UserProperty + 1;

QTextCharFormat Marked(int object, QStringView units) {
    QTextCharFormat format;
    format.setObjectType(object);
    format.setProperty(kUnitsProperty, units.toString());
    return format;
}

// Writes one display piece at the cursor.
void Write(QTextCursor& cursor, const DisplayPiece& piece) {
    switch (piece.shown) {
        case Shown::AsIs:
            cursor.insertText(piece.units.toString(), QTextCharFormat());
            break;
        case Shown::StandIn:
            cursor.insertText(QString(kStandInGlyph), Marked(kStandInObject, piece.units));
            break;
        case Shown::LineBreak:
            cursor.insertBlock(QTextBlockFormat(), piece.units == kEnteredLineBreak
                                                       ? QTextCharFormat()
                                                       : Marked(kLineBreakObject, piece.units));
            break;
    }
}

// What the line break in front of `block` stands for.
QString LineBreakBefore(const QTextBlock& block) {
    const QTextCharFormat format = block.charFormat();
    return format.objectType() == kLineBreakObject ? format.stringProperty(kUnitsProperty)
                                                   : kEnteredLineBreak.toString();
}

// The part of `fragment` within the document positions [from, to), as the text it shows.
void AppendText(QString& text, const QTextFragment& fragment, int from, int to) {
    const int start = std::max(from, fragment.position());
    const int end = std::min(to, fragment.position() + fragment.length());
    if (start >= end) {
        return;
    }
    const QTextCharFormat format = fragment.charFormat();
    if (format.objectType() == kStandInObject) {
        text += format.stringProperty(kUnitsProperty).repeated(end - start);
    } else {
        text += QStringView(fragment.text()).sliced(start - fragment.position(), end - start);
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

QString TextArea::TextBetween(int from, int to) const {
    QString text;
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from) {
            text += LineBreakBefore(block);
        }
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            AppendText(text, piece.fragment(), from, to);
        }
    }
    return text;
}

void TextArea::SetText(const QString& text) {
    Rewrite rewrite(*this);
    rewrite.Append(text);
}

void TextArea::Rewrite::Append(QStringView part) {
    if (!cursor_) {
        // A new whole text starts afresh: typing is not undone past it.
        area_.document()->setUndoRedoEnabled(false);
        area_.clear();
        cursor_.emplace(area_.document());
        cursor_->beginEditBlock();
    }
    cutter_.Add(part, [this](const DisplayPiece& piece) { Write(*cursor_, piece); });
}

TextArea::Rewrite::~Rewrite() {
    if (!cursor_) {
        return;
    }
    cutter_.Finish([this](const DisplayPiece& piece) { Write(*cursor_, piece); });
    cursor_->endEditBlock();
    area_.document()->setUndoRedoEnabled(true);
    area_.moveCursor(QTextCursor::Start);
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
    cursor.removeSelectedText();
    DisplayCutter cutter(cursor.positionInBlock());
    const auto write = [&cursor](const DisplayPiece& piece) { Write(cursor, piece); };
    cutter.Add(source->text(), write);
    cutter.Finish(write);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace lumivane
