// The text area: a plain text editor whose text reads back exactly as it was set, with every
// line break the user makes reading as CR LF, and which stays quick with texts of millions of
// characters on one line. How a text is cut for the display is display_cutter.h's; this keeps it
// in the editor's document and reads it back.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <QTextCursor>

#include <limits>
#include <optional>

#include "display_cutter.h"
#include "emoji_font.h"
#include "emoji_marks.h"

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;

namespace lumivane {

class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    // Qt's text document keeps every unit ever written into it since it was last cleared, what
    // undo may bring back included, in one store that it indexes with int: once that store
    // passes 2^31 - 1 units, positions wrap and the document reads far outside it. The text
    // area keeps its store within this many units, with room to spare for what the editor
    // itself writes between two of its checks.
    static constexpr qsizetype kCapacity = std::numeric_limits<int>::max() - (qsizetype{1} << 24);

    // Emoji are drawn in the font of `emojiFamily`, where there is one.
    explicit TextArea(QWidget* parent = nullptr, qsizetype capacity = kCapacity,
                      const std::optional<QString>& emojiFamily = ColorEmojiFamily());

    // The whole text.
    QString Text() const;
    // The text that the document positions [from, to) show.
    QString TextBetween(int from, int to) const;
    // Replaces the whole text; false, with the text left as it was, when it does not fit.
    bool SetText(const QString& text);
    // Whether the text is exactly what the last whole new text made it: untouched since, or
    // brought back to it by undo or redo.
    bool HoldsLastRewrite() const;

    // Replaces the whole text with one that arrives in parts, as it is made, so that the text
    // area holds the only copy of the whole. The old text goes when the first part arrives; if
    // none arrives, the text stays as it was. The new text is complete when the rewrite ends,
    // however it ends: whatever stops the parts midway, the document's edit is closed and undo
    // is on. Undo takes the whole rewrite back in one step, to the old text exactly, and the
    // history of edits before it stays; only where the store cannot hold the old text beside
    // the new, even once compacted, does undo start anew with the new text.
    class Rewrite {
    public:
        // Only the text area makes a key, and so starts a rewrite; it makes the rewrite in place
        // inside the optional it returns.
        class Key {
            friend class TextArea;
            Key() = default;
        };
        Rewrite(Key key, TextArea& area, qsizetype mostUnits);
        ~Rewrite();
        // It holds the document's open edit, which one rewrite alone may close.
        Rewrite(const Rewrite&) = delete;
        Rewrite& operator=(const Rewrite&) = delete;
        Rewrite(Rewrite&&) = delete;
        Rewrite& operator=(Rewrite&&) = delete;

        // Takes the text's next part. Units beyond the most that the rewrite was started for are
        // dropped.
        void Append(QStringView part);

    private:
        // Writes `piece` at `cursor`, the document's open edit, which the first part opened.
        void Write(QTextCursor& cursor, const DisplayPiece& piece);

        TextArea& area_;
        qsizetype room_;  // display units still to be written
        std::optional<QTextCursor> cursor_;
        DisplayCutter cutter_;
    };
    // Starts a rewrite with a text of at most `mostUnits` units; nullopt, with the text left as
    // it is, when such a text would not fit.
    std::optional<Rewrite> StartRewrite(qsizetype mostUnits);

protected:
    // The editor's own cut, copy, paste and drag and drop carry the exact text too.
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Redo is both Ctrl+Shift+Z and Ctrl+Y, whichever the desktop's key scheme gives Qt.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // These set the text around the exact reading and the store's capacity.
    using QPlainTextEdit::appendHtml;
    using QPlainTextEdit::appendPlainText;
    using QPlainTextEdit::insertPlainText;
    using QPlainTextEdit::setDocument;
    using QPlainTextEdit::setPlainText;

    // Opens the one edit of a new whole text of at most `units` units, which has removed the
    // old text, so that undo can bring it back; EndWhole closes it, with undo on, and marks the
    // text as the last new whole text.
    QTextCursor BeginWhole(qsizetype units);
    void EndWhole(QTextCursor& cursor);
    // Empties the document and its store and opens one edit, with undo off, for a new whole
    // text; EndAfresh closes the edit and turns undo on again.
    QTextCursor BeginAfresh();
    void EndAfresh(QTextCursor& cursor);
    // Whether `units` more units can go into the store, if need be once it is compacted.
    bool MakeRoom(qsizetype units);
    // Writes the document afresh with exactly what it shows, so that its store holds just that;
    // the cursor and the selection stay where they were, and undo starts anew.
    void Compact();
    // Counts what the document took into its store, and compacts it, once the edit is over,
    // when that passes the capacity.
    void CountStored(int added);

    qsizetype capacity_;
    // At least the units in the document's store: every unit added counts, though undo and
    // redo bring back units that the store still holds.
    qsizetype stored_ = 1;
    bool compactionQueued_ = false;
    std::optional<EmojiMarks> emojiMarks_;
};

}  // namespace lumivane
