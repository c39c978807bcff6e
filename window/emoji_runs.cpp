#include "emoji_runs.h"

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "emoji_table.h"

namespace lumivane {
namespace {

using emoji_table::kEmoji;
using emoji_table::kEmojiModifier;
using emoji_table::kEmojiModifierBase;
using emoji_table::kEmojiPresentation;
using emoji_table::kRanges;

constexpr char16_t kZeroWidthJoiner = 0x200D;
constexpr char16_t kCombiningKeycap = 0x20E3;
constexpr char16_t kTextStyle = 0xFE0E;
constexpr char16_t kEmojiStyle = 0xFE0F;
constexpr char32_t kFirstRegionalIndicator = 0x1F1E6;
constexpr char32_t kLastRegionalIndicator = 0x1F1FF;
constexpr char32_t kFirstTag = 0xE0020;
constexpr char32_t kLastTag = 0xE007E;
constexpr char32_t kCancelTag = 0xE007F;

// A text is scanned for the units that can start an emoji, and most units can start none; these
// bounds let the scan pass them without a look into the table. Below kFirstOtherEmoji, the only
// emoji characters are the keycaps' ASCII bases, which the scan finds by the units after them
// (U+FE0F, U+20E3), and © and ®; above U+FFFF, they all lie in the plane's emoji block, whose
// high surrogates are these.
constexpr char16_t kFirstOtherEmoji = 0x203C;
constexpr char16_t kFirstEmojiHighSurrogate = 0xD83C;  // U+1F000
constexpr char16_t kLastEmojiHighSurrogate = 0xD83E;   // to U+1FBFF

constexpr bool BoundsHoldForTable() {
    return std::ranges::all_of(kRanges, [](const emoji_table::Range& r) {
        const bool ascii = r.last < 0x80;
        const bool latin = r.first == r.last && (r.first == 0xA9 || r.first == 0xAE);
        const bool bmp = r.first >= kFirstOtherEmoji && r.last <= 0xFFFF;
        const bool astral = r.first >= 0x1F000 && r.last <= 0x1FBFF;
        return ascii || latin || bmp || astral;
    });
}
static_assert(BoundsHoldForTable(), "the scan's shortcuts would pass emoji of the table by");
static_assert(kCombiningKeycap >= kFirstOtherEmoji && kEmojiStyle >= kFirstOtherEmoji);

struct CodePoint {
    char32_t value;
    qsizetype units;  // 0 past the end of the text
};

CodePoint Read(QStringView text, qsizetype at) {
    if (at >= text.size()) {
        return {0, 0};
    }
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        return {QChar::surrogateToUcs4(first, text[at + 1]), 2};
    }
    return {first.unicode(), 1};
}

char16_t UnitAt(QStringView text, qsizetype at) {
    return at < text.size() ? text[at].unicode() : u'\0';
}

std::uint8_t Properties(char32_t code) {
    const auto* after = std::ranges::upper_bound(kRanges, code, {}, &emoji_table::Range::first);
    if (after == std::begin(kRanges)) {
        return 0;
    }
    const emoji_table::Range& range = *std::prev(after);
    return code <= range.last ? range.properties : 0;
}

bool IsRegionalIndicator(char32_t code) {
    return code >= kFirstRegionalIndicator && code <= kLastRegionalIndicator;
}

bool IsKeycapBase(char32_t code) {
    return code == u'#' || code == u'*' || (code >= u'0' && code <= u'9');
}

// The first unit from `at` on that can start an emoji or end a keycap; the text's end where none
// is there. ASCII, most of a markup's units, goes four units at a time.
qsizetype NextCandidate(QStringView text, qsizetype at) {
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    constexpr std::uint64_t kBeyondAscii = 0xFF80'FF80'FF80'FF80;
    while (at < size) {
        if (at + 4 <= size) {
            std::uint64_t four = 0;
            std::memcpy(&four, units + at, sizeof four);
            if ((four & kBeyondAscii) == 0) {
                at += 4;
                continue;
            }
        }
        const char16_t unit = units[at];
        if (unit >= kFirstOtherEmoji || unit == 0xA9 || unit == 0xAE) {
            return at;
        }
        ++at;
    }
    return size;
}

// Where the keycap whose U+FE0F or U+20E3 stands at `at` begins, not before `from`; -1 where
// that unit ends no keycap.
qsizetype KeycapStart(QStringView text, qsizetype from, qsizetype at) {
    const auto baseAt = [&](qsizetype base) {
        return base >= from && IsKeycapBase(text[base].unicode());
    };
    if (text[at] == kCombiningKeycap) {
        if (at - 2 >= from && text[at - 1] == kEmojiStyle && baseAt(at - 2)) {
            return at - 2;
        }
        return at - 1 >= from && baseAt(at - 1) ? at - 1 : -1;
    }
    return UnitAt(text, at + 1) == kCombiningKeycap && at - 1 >= from && baseAt(at - 1) ? at - 1
                                                                                        : -1;
}

// Whether an emoji other than a keycap can start with the unit at `at`, a candidate.
bool MayStart(QStringView text, qsizetype at) {
    const char16_t unit = text[at].unicode();
    if (QChar::isSurrogate(unit)) {
        return unit >= kFirstEmojiHighSurrogate && unit <= kLastEmojiHighSurrogate;
    }
    return true;
}

// The end of the emoji element that starts at `at`, or `at` where none starts there. Joined by
// a ZWJ to the element before, an emoji character is part of the sequence in text presentation
// too.
qsizetype ElementEnd(QStringView text, qsizetype at, bool joined) {
    const CodePoint base = Read(text, at);
    qsizetype end = at + base.units;
    if (IsRegionalIndicator(base.value)) {
        const CodePoint next = Read(text, end);
        return IsRegionalIndicator(next.value) ? end + next.units : end;
    }
    if (IsKeycapBase(base.value)) {
        end += UnitAt(text, end) == kEmojiStyle ? 1 : 0;
        return UnitAt(text, end) == kCombiningKeycap ? end + 1 : at;
    }
    const std::uint8_t properties = Properties(base.value);
    if ((properties & kEmoji) == 0 || UnitAt(text, end) == kTextStyle) {
        return at;
    }
    bool shown = joined || (properties & kEmojiPresentation) != 0;
    if (UnitAt(text, end) == kEmojiStyle) {
        shown = true;
        ++end;
    }
    const CodePoint modifier = Read(text, end);
    if ((Properties(modifier.value) & kEmojiModifier) != 0 &&
        (shown || (properties & kEmojiModifierBase) != 0)) {
        shown = true;
        end += modifier.units;
        end += UnitAt(text, end) == kEmojiStyle ? 1 : 0;
    }
    if (!shown) {
        return at;
    }
    qsizetype tags = end;
    for (CodePoint tag = Read(text, tags); tag.value >= kFirstTag && tag.value <= kLastTag;
         tag = Read(text, tags)) {
        tags += tag.units;
    }
    const CodePoint cancel = Read(text, tags);
    return tags > end && cancel.value == kCancelTag ? tags + cancel.units : end;
}

}  // namespace

std::vector<EmojiRun> EmojiRuns(QStringView text) {
    std::vector<EmojiRun> runs;
    qsizetype done = 0;  // the end of the last run
    for (qsizetype at = NextCandidate(text, 0); at < text.size(); at = NextCandidate(text, at)) {
        const char16_t unit = text[at].unicode();
        qsizetype start = at;
        if (unit == kEmojiStyle || unit == kCombiningKeycap) {
            start = KeycapStart(text, done, at);
        } else if (!MayStart(text, at)) {
            start = -1;
        }
        qsizetype end = start < 0 ? start : ElementEnd(text, start, false);
        if (end <= start) {
            ++at;
            continue;
        }
        while (UnitAt(text, end) == kZeroWidthJoiner) {
            const qsizetype joined = ElementEnd(text, end + 1, true);
            if (joined == end + 1) {
                break;
            }
            end = joined;
        }
        runs.push_back({start, end - start});
        at = done = end;
    }
    return runs;
}

}  // namespace lumivane
