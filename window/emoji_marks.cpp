#include "emoji_marks.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <iterator>
#include <vector>

#include "emoji_runs.h"

namespace lumivane {

EmojiMarks::EmojiMarks(QTextDocument& document, const QString& family) : document_(document) {
    emoji_.setFontFamilies(QStringList{family});
    // The emoji font draws a sequence whole, U+FE0F, which it has no glyph of, included: another
    // font that has one would take it, and Qt would shape the sequence in two pieces.
    emoji_.setFontStyleStrategy(QFont::NoFontMerging);
}

void EmojiMarks::Update(int from, int added) const {
    for (QTextBlock block = document_.findBlock(from);
         block.isValid() && block.position() <= from + added; block = block.next()) {
        Mark(block);
    }
}

void EmojiMarks::Mark(const QTextBlock& block) const {
    QTextLayout& layout = *block.layout();
    const std::vector<EmojiRun> runs = EmojiRuns(block.text());
    const QList<QTextLayout::FormatRange> before = layout.formats();
    if (runs.empty() && before.isEmpty()) {
        return;
    }
    // A text that an input method is composing shows in the layout, not in the block, with the
    // input method's own marks: those stay, and the emoji after it move on by its length, as
    // they do in Qt's syntax highlighter.
    const int composing = layout.preeditAreaPosition();
    const auto composed = static_cast<int>(layout.preeditAreaText().size());
    QList<QTextLayout::FormatRange> marks;
    marks.reserve(static_cast<qsizetype>(runs.size()));
    if (composed != 0) {
        std::ranges::copy_if(before, std::back_inserter(marks),
                             [&](const QTextLayout::FormatRange& range) {
                                 return range.start >= composing &&
                                        range.start + range.length <= composing + composed;
                             });
    }
    for (const EmojiRun& run : runs) {
        auto start = static_cast<int>(run.start);
        auto length = static_cast<int>(run.length);
        if (composed != 0 && start >= composing) {
            start += composed;
        } else if (composed != 0 && start + length > composing) {
            length += composed;
        }
        // Emoji side by side are one mark.
        if (!marks.isEmpty() && marks.back().format == emoji_ &&
            marks.back().start + marks.back().length == start) {
            marks.back().length += length;
        } else {
            marks.push_back({start, length, emoji_});
        }
    }
    std::ranges::stable_sort(marks, {}, &QTextLayout::FormatRange::start);
    if (marks == before) {
        return;
    }
    layout.setFormats(marks);
    document_.markContentsDirty(block.position(), block.length());
}

}  // namespace lumivane
