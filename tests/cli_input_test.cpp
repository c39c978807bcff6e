// lumivane-fade's input: the check of UTF-8, and reading a file or a pipe whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "platform.h"
#include "temporary_file.h"
#include "test_system.h"
#include "text_input.h"
#include "unicode.h"
#include "utf8_check.h"

namespace lumivane::cli {
namespace {

using testing::RandomCodePoints;
using testing::TemporaryFile;
using testing::Utf8Of;

// Besides one character of each length, the text holds the edges between lengths: U+07FF is the
// last of two bytes, U+FFFF the last of three, U+10000 the first of four and U+10FFFF the last
// code point of all.
TEST(FindUtf8Fault, TakesEveryLengthOfSequence) {
    EXPECT_EQ(FindUtf8Fault(Utf8Of(U"a\u00E9\u20AC\U0001F308z\u07FF\uFFFF\U00010000\U0010FFFF")),
              std::nullopt);
    EXPECT_EQ(FindUtf8Fault(""), std::nullopt);
    // The fixed seed gives the same texts on each run, so a failing round can be repeated. The
    // length may come out as 0, which tries the empty text too.
    std::mt19937 random(20261214);
    for (int round = 0; round < 500; ++round) {
        const std::string bytes = Utf8Of(RandomCodePoints(random, random() % 200));
        EXPECT_EQ(FindUtf8Fault(bytes), std::nullopt) << "round " << round;
    }
}

// The offset is that of the byte where the ill-formed sequence starts.
TEST(FindUtf8Fault, FindsTheFirstBadByte) {
    // Offsets count from 0. The literal "a\xE2\x82" is split before "b" because a hex escape takes
    // in every hex digit that follows it, and b is one.
    const struct {
        std::string_view name;
        std::string_view bytes;
        std::size_t bad;
        // True only where the text ends inside a sequence that more bytes could still complete:
        // "ab\xE2\x82" is cut short, but "ab\xF0\x28" is not, since 0x28 cannot follow F0.
        bool cutShort;
    } cases[] = {
        {"a stray continuation byte", "ab\x80", 2, false},
        {"C0 and C1 start only overlong forms", "\xC0\x80", 0, false},
        {"C1", "x\xC1\xBF", 1, false},
        {"an overlong three-byte form", "ab\xE0\x80\x80", 2, false},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", 0, false},
        {"an encoded high surrogate", "\xED\xA0\x80", 0, false},
        {"an encoded low surrogate", "abc\xED\xBF\xBF", 3, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, false},
        {"F5 and above start nothing", "\xF5\x80\x80\x80", 0, false},
        {"FF", "abcdefghij\xFF", 10, false},
        {"a sequence cut short by another",
         "a\xE2\x82"
         "b",
         1, false},
        {"a sequence cut short by the end", "ab\xE2\x82", 2, true},
        {"a two-byte lead at the end", "\xC3", 0, true},
        {"a bad byte after a sequence's start, at the end", "ab\xF0\x28", 2, false},
        {"after a long run of ASCII", "0123456789abcdef0123456789\xE9", 26, true},
        {"at the end of sixteen bytes of ASCII", "0123456789abcde\x80", 15, false},
        {"after valid characters", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\x88\xFE", 9, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindUtf8Fault(c.bytes), (Utf8Fault{c.bad, c.cutShort})) << c.name;
    }
}

// A console takes whole characters: wherever a buffer cuts the UTF-8, the character that the cut
// leaves unfinished waits, and nothing else does.
TEST(WholeCharacters, LeavesOnlyTheCharacterTheCutLeftUnfinished) {
    const std::string text = Utf8Of(U"aé€🌈z");        // 1, 2, 3, 4 and 1 bytes
    const std::size_t ends[] = {0, 1, 3, 6, 10, 11};  // where characters end
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        // The largest end not past the cut. For cut 5, upper_bound finds 6 and the step back gives
        // 3, so the two bytes of € wait. The 0 in front keeps that step valid at cut 0; at cut 11
        // it goes back from the array's end to 11.
        const std::size_t expected =
            *std::prev(std::upper_bound(std::begin(ends), std::end(ends), cut));
        EXPECT_EQ(WholeCharacters(std::string_view(text).substr(0, cut)), expected)
            << "cut " << cut;
    }
    // A byte that starts nothing stands alone, as the console shows it: U+FFFD.
    EXPECT_EQ(WholeCharacters("ab\x80"), 3U);
    EXPECT_EQ(WholeCharacters("ab\xFF"), 3U);
}

TEST(ReadText, ReadsAFileWholeWithoutItsByteOrderMark) {
    // The U+FEFF at the end must survive: only the mark at the very start of the file is dropped.
    // The line breaks must come back unchanged as well.
    const std::string text = Utf8Of(U"Grüße\r\n🌈\n\uFEFF");
    const TemporaryFile file("\xEF\xBB\xBF" + text);
    const int fd = platform::OpenForReading(file.Path());
    const auto read = ReadText(fd);
    // Closed before the assertions, as a failed ASSERT returns from the test at once.
    platform::Close(fd);
    ASSERT_TRUE(std::holds_alternative<TextStore>(read));
    EXPECT_EQ(std::get<TextStore>(read).Text(), text);
}

// A pipe hands the text over in parts of any size; the whole of it is read.
TEST(ReadText, ReadsAPipeToItsEnd) {
    std::mt19937 random(3);
    const std::string text = Utf8Of(RandomCodePoints(random, 150'000));
    const auto ends = testing::MakePipe();
    ASSERT_TRUE(ends.has_value());
    // Writing needs a thread of its own: a pipe holds a limited amount, and a writer with no one
    // reading would block once it is full. The text is captured by reference, so it must outlive
    // the thread.
    std::thread writer([&text, in = (*ends)[1]] {
        for (std::size_t at = 0; at < text.size();) {
            const auto wrote = platform::Write(in, text.data() + at,
                                               std::min<std::size_t>(text.size() - at, 7001));
            ASSERT_GT(wrote, 0);
            // A write may take fewer bytes than it was offered, so the next one starts after those
            // really taken.
            at += static_cast<std::size_t>(wrote);
        }
        // The reader sees the end of the pipe only once the writing end is closed; without this,
        // ReadText would wait for more.
        platform::Close(in);
    });
    const auto read = ReadText((*ends)[0]);
    // Joined before any ASSERT can return, since destroying a thread that is still joinable ends
    // the program.
    writer.join();
    platform::Close((*ends)[0]);
    ASSERT_TRUE(std::holds_alternative<TextStore>(read));
    EXPECT_EQ(std::get<TextStore>(read).Text(), text);
}

TEST(ReadText, SaysWhatWentWrong) {
    const struct {
        std::string_view name;
        std::string content;
        // The limit handed to ReadText, so that five bytes against a limit of 4 can test it
        // without a huge file.
        std::size_t mostBytes;
        std::string_view message;
    } cases[] = {
        {"not UTF-8", "abc\xFF", kMostTextBytes, "not UTF-8 at byte 3"},
        {"cut short", "abc\xE2\x82", kMostTextBytes,
         "not UTF-8 at byte 3: the text ends inside a character"},
        {"longer than the program takes", "abcde", 4,
         "longer than the 4 bytes of text the program takes"},
    };
    for (const auto& c : cases) {
        const TemporaryFile file(c.content);
        const int fd = platform::OpenForReading(file.Path());
        const auto read = ReadText(fd, c.mostBytes);
        platform::Close(fd);
        // This must hold before std::get below, which throws if the variant holds the text
        // instead.
        ASSERT_TRUE(std::holds_alternative<ReadFailure>(read)) << c.name;
        EXPECT_EQ(std::get<ReadFailure>(read).message, c.message) << c.name;
    }
}

// A folder is no text: POSIX opens it, and reading it says what it is; Windows opens none.
TEST(ReadText, SaysThatAFolderIsNoText) {
    const int folder = platform::OpenForReading(std::filesystem::temp_directory_path().string());
    // No descriptor was opened in this branch, so there is nothing to read or close.
    if (!testing::kPosix) {
        EXPECT_EQ(folder, -1);
        EXPECT_EQ(errno, EACCES);
        return;
    }
    const auto read = ReadText(folder);
    platform::Close(folder);
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
    EXPECT_EQ(std::get<ReadFailure>(read).message, "Is a directory");
}

}  // namespace
}  // namespace lumivane::cli
