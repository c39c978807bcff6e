#include "text_area.h"

#include <QInputMethodEvent>
#include <QKeyCombination>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "copied_text.h"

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

// The units a display piece takes in the document.
qsizetype ShownUnits(const DisplayPiece& piece) {
    return piece.shown == Shown::AsIs ? piece.units.size() : 1;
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

// Qt's key schemes give redo Ctrl+Shift+Z on Linux and Ctrl+Y on Windows; users of either
// expect their key everywhere.
bool IsRedoKey(QKeyCombination keys) {
    return keys == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
           keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

}  // namespace

TextArea::TextArea(QWidget* parent, qsizetype capacity, const std::optional<QString>& emojiFamily)
    : QPlainTextEdit(parent), capacity_(capacity) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    stored_ = document()->characterCount();
    if (emojiFamily) {
        emojiMarks_.emplace(*document(), *emojiFamily);
    }
    // The emoji marks follow every change of the text and are none themselves: they count for
    // nothing in the store.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int /*removed*/, int added) {
                CountStored(added);
                if (emojiMarks_) {
                    emojiMarks_->Update(from, added);
                }
            });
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

bool TextArea::SetText(const QString& text) {
    std::optional<Rewrite> rewrite = StartRewrite(text.size());
    if (!rewrite) {
        return false;
    }
    rewrite->Append(text);
    return true;
}

bool TextArea::HoldsLastRewrite() const {
    return !document()->isModified();
}

std::optional<TextArea::Rewrite> TextArea::StartRewrite(qsizetype mostUnits) {
    // A new whole text that does not fit beside the old starts from an empty store, which holds
    // the document's last line break.
    if (1 + DisplayUnitsAtMost(mostUnits) > capacity_) {
        return std::nullopt;
    }
    return std::optional<Rewrite>(std::in_place, Rewrite::Key(), *this,
                                  DisplayUnitsAtMost(mostUnits));
}

TextArea::Rewrite::Rewrite(Key /*key*/, TextArea& area, qsizetype mostUnits)
    : area_(area), room_(mostUnits) {}

// Also where a part's maker threw: the document's edit must not stay open with undo off.
TextArea::Rewrite::~Rewrite() {
    if (!cursor_) {
        return;
    }
    QTextCursor& cursor = *cursor_;
    cutter_.Finish([this, &cursor](const DisplayPiece& piece) { Write(cursor, piece); });
    area_.EndWhole(cursor);
    area_.moveCursor(QTextCursor::Start);
}

void TextArea::Rewrite::Append(QStringView part) {
    if (!cursor_) {
        cursor_ = area_.BeginWhole(room_);
    }
    QTextCursor& cursor = *cursor_;
    cutter_.Add(part, [this, &cursor](const DisplayPiece& piece) { Write(cursor, piece); });
}

void TextArea::Rewrite::Write(QTextCursor& cursor, const DisplayPiece& piece) {
    const qsizetype units = ShownUnits(piece);
    if (units > room_) {
        room_ = 0;
        return;
    }
    room_ -= units;
    lumivane::Write(cursor, piece);
}

// The old text stays in the store, where undo finds it, so the new one needs room beside it.
QTextCursor TextArea::BeginWhole(qsizetype units) {
    if (!MakeRoom(units)) {
        return BeginAfresh();
    }
    // Begun where the user's cursor stands, which is where undo puts it back.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    return cursor;
}

// The document's mark of an unmodified text, which undo and redo keep, stands at each new whole
// text: typing right after it starts a step of its own, and HoldsLastRewrite reads the mark.
void TextArea::EndWhole(QTextCursor& cursor) {
    EndAfresh(cursor);
    document()->setModified(false);
}

// Typing is not undone past a new store.
QTextCursor TextArea::BeginAfresh() {
    document()->setUndoRedoEnabled(false);
    clear();
    stored_ = document()->characterCount();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    return cursor;
}

void TextArea::EndAfresh(QTextCursor& cursor) {
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
}

void TextArea::CountStored(int added) {
    stored_ += added;
    if (stored_ > capacity_ && !compactionQueued_) {
        compactionQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            compactionQueued_ = false;
            if (stored_ > capacity_) {
                Compact();
            }
        });
    }
}

bool TextArea::MakeRoom(qsizetype units) {
    if (stored_ + units <= capacity_) {
        return true;
    }
    if (document()->characterCount() + units > capacity_) {
        return false;
    }
    Compact();
    return stored_ + units <= capacity_;
}

void TextArea::Compact() {
    // What the document shows, piece by piece with its format: a line break with that of the
    // break in front of its line.
    struct Shown {
        QString units;
        QTextCharFormat format;
        bool lineBreak;
    };
    std::vector<Shown> shown;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) {
            shown.push_back({QString(), block.charFormat(), true});
        }
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            shown.push_back({piece.fragment().text(), piece.fragment().charFormat(), false});
        }
    }
    // As numbers: a cursor is moved to the start when its document is cleared.
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    const int scrolled = verticalScrollBar()->value();
    const bool holdsLastRewrite = HoldsLastRewrite();

    QTextCursor cursor = BeginAfresh();
    for (const Shown& piece : shown) {
        if (piece.lineBreak) {
            cursor.insertBlock(QTextBlockFormat(), piece.format);
        } else {
            cursor.insertText(piece.units, piece.format);
        }
    }
    EndAfresh(cursor);
    // The text is what it was, so it still holds the last new whole text if it did.
    document()->setModified(!holdsLastRewrite);

    QTextCursor restored(document());
    restored.setPosition(anchor);
    restored.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(restored);
    verticalScrollBar()->setValue(scrolled);
}

QMimeData* TextArea::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    // The caller takes it.
    return new CopiedText(TextBetween(selection.selectionStart(), selection.selectionEnd()));
}

void TextArea::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) {
        return;
    }
    const QString text = source->text();
    // A paste that does not fit leaves the text as it is, as one of nothing but a picture does.
    if (!MakeRoom(DisplayUnitsAtMost(text.size()))) {
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    DisplayCutter cutter(cursor.positionInBlock());
    const auto write = [&cursor](const DisplayPiece& piece) { Write(cursor, piece); };
    cutter.Add(text, write);
    cutter.Finish(write);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && IsRedoKey(event->keyCombination())) {
        redo();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// A committed text goes into the store like a paste.
void TextArea::inputMethodEvent(QInputMethodEvent* event) {
    if (!MakeRoom(event->commitString().size() + 1)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

}  // namespace lumivane
