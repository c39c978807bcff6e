// The emoji of a text document drawn in a colour emoji font, each sequence whole. Qt picks the
// font of a text character by character, from the text's font and its fallbacks: an emoji that
// the text's font draws itself in outline, or a monochrome font before the colour one, stays
// grey, and a sequence of a skin tone, a flag or a keycap falls apart into the glyphs of its
// parts. So the runs that emoji_runs.h finds are given the emoji font as their font, as marks of
// the document's layout, in the place of Qt's pick; the text around them, and the document's
// own formats, stay as they are.
#pragma once

#include <QString>
#include <QTextCharFormat>

class QTextBlock;
class QTextDocument;

namespace lumivane {

class EmojiMarks {
public:
    EmojiMarks(QTextDocument& document, const QString& family);

    // Marks the emoji of the paragraphs that a change of the document, `added` units written at
    // `from`, has touched, and takes the marks off those that have no emoji any more; called
    // from the document's contentsChange, for every change. The marks are no change of the
    // document: they write nothing into its store, and the document tells of them in no
    // contentsChange of its own, since it is already telling of the change they follow.
    void Update(int from, int added) const;

private:
    void Mark(const QTextBlock& block) const;

    QTextDocument& document_;
    QTextCharFormat emoji_;
};

}  // namespace lumivane
