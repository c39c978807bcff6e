// lumivane-fade's parts without the program around them: the UTF-8 it reads, the command line,
// and the fade it writes in each format, against the engine's own markup.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "arguments.h"
#include "fade.h"
#include "format_reader.h"
#include "formats.h"
#include "markup_output.h"
#include "text_input.h"
#include "utf8_check.h"

namespace lumivane::cli {
namespace {

// The UTF-8 of a string of code points, written out plainly: what the program's own encoder and
// decoder are held against.
std::string Utf8Of(const std::u32string& codePoints) {
    // The byte count follows from the bits a code point needs: up to 7, 11, 16 or 21 bits take
    // one, two, three or four bytes. Surrogates aren't looked for; one would come out as three
    // bytes that are no UTF-8, so the callers keep them out.
    std::string bytes;
    for (const char32_t c : codePoints) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            // Eleven bits in two bytes: U+00E9 is 3 above its low six bits and 0x29 in them, which
            // gives C3 A9.
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Sixteen bits, split 4, 6 and 6: U+20AC gives 2, 2 and 0x2C, so the bytes E2 82 AC.
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Twenty-one bits, split 3, 6, 6 and 6: U+1F308 gives 0, 0x1F, 0x0C and 8, so the
            // bytes F0 9F 8C 88.
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// The same code points in the units the engine's calls take, so that a test can give one text to
// both the engine and the UTF-8 side of the program.
std::u16string Utf16Of(const std::u32string& codePoints) {
    std::u16string units;
    for (const char32_t c : codePoints) {
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            // Past U+FFFF the 20 bits left after taking off 0x10000 are shared between two units,
            // ten each: U+1F308 leaves 0xF308, whose upper ten bits are 0x3C and lower ten 0x308,
            // so the pair is D83C DF08.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return units;
}

// The UTF-8 of UTF-16 units that hold no lone surrogate.
std::string Utf8Of(std::u16string_view units) {
    // Pairs are joined into code points first and the other overload writes the bytes, so a pair
    // becomes one four-byte sequence and not two of three bytes.
    std::u32string codePoints;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char16_t unit = units[at];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The high surrogate's partner is read in the same step, and moving `at` here keeps
            // the loop from taking it for a unit of its own. That counts on a low surrogate
            // following. D83C DF08 gives 0x10000 + 0xF000 + 0x308, which is U+1F308.
            codePoints += 0x10000 + ((unit - 0xD800) << 10) + (units[++at] - 0xDC00);
        } else {
            codePoints += unit;
        }
    }
    return Utf8Of(codePoints);
}

// Any code point but a surrogate, most often a short one.
std::u32string RandomCodePoints(std::mt19937& random, std::size_t count) {
    // Counts what was kept and not what was drawn, so the text has exactly `count` code points
    // even when surrogates were thrown away; a count of 0 gives an empty text.
    std::u32string text;
    while (text.size() < count) {
        // Of ten kinds, five draw ASCII, two go up to U+07FF, two up to U+FFFF and one up to
        // U+10FFFF. The last five start at U+0080, so a wide range can still give a shorter
        // character.
        const int kind = std::uniform_int_distribution(0, 9)(random);
        const char32_t highest = kind < 5 ? 0x7F : kind < 7 ? 0x7FF : kind < 9 ? 0xFFFF : 0x10FFFF;
        const auto c = static_cast<char32_t>(
            std::uniform_int_distribution<std::uint32_t>(kind < 5 ? 0 : 0x80, highest)(random));
        // The range up to U+FFFF spans the surrogates, which well-formed UTF-8 can't hold; such a
        // draw is dropped and the loop draws again.
        if (c < 0xD800 || c > 0xDFFF) {
            text += c;
        }
    }
    return text;
}

// A file of this test's own, removed at the end.
class TemporaryFile {
public:
    // mkstemp both picks a name not in use and makes the file, so tests running side by side don't
    // meet in one file. It writes the name over the X's of its argument, which is why the pattern
    // is a string that can be changed.
    explicit TemporaryFile(std::string_view content = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "cli-test-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        // Taken after mkstemp, once the pattern holds the real name.
        path_ = pattern;
        // EXPECT and not ASSERT, since a fatal assertion returns from its function and GoogleTest
        // doesn't allow that in a constructor. A failed mkstemp shows here as well: writing to
        // descriptor -1 gives -1, which matches no size.
        EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
        close(fd);
    }
    // Removes by path, so it also takes away a file that has since been put in this one's place.
    ~TemporaryFile() { std::filesystem::remove(path_); }
    // A copy would remove the same path when it goes, while the other object still stands for the
    // file.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }
    // Opens the path anew at each call, so it reads whatever file is there now, even one that
    // replaced the first. Binary mode keeps CR LF as it was written.
    std::string Content() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

// ---- Reading UTF-8 ----------------------------------------------------------------------------

TEST(FindUtf8Fault, TakesEveryLengthOfSequence) {
    // Holds the edges of the lengths: U+07FF is the last character of two bytes, U+FFFF the last
    // of three, U+10000 the first of four and U+10FFFF the last of all.
    EXPECT_EQ(FindUtf8Fault(Utf8Of(U"a\u00E9\u20AC\U0001F308z\u07FF\uFFFF\U00010000\U0010FFFF")),
              std::nullopt);
    EXPECT_EQ(FindUtf8Fault(""), std::nullopt);
    // A fixed seed draws the same texts on every run, so a round named in a failure can be run
    // again.
    std::mt19937 random(20261214);
    for (int round = 0; round < 500; ++round) {
        const std::string bytes = Utf8Of(RandomCodePoints(random, random() % 200));
        EXPECT_EQ(FindUtf8Fault(bytes), std::nullopt) << "round " << round;
    }
}

// The offset is that of the byte where the ill-formed sequence starts.
TEST(FindUtf8Fault, FindsTheFirstBadByte) {
    // `cutShort` is true where the text ends inside a sequence that was well formed so far: "ab"
    // E2 82 lacks one byte, so it is a fault at 2, cut short. "ab" F0 28 also stops early, but 28
    // can't follow F0 whatever came next, so it is not. The literal with "b" after 82 is in two
    // parts because b is a hex digit and would be read into the escape.
    const struct {
        std::string_view name;
        std::string_view bytes;
        std::size_t bad;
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

// The mark is dropped at the very start only: the U+FEFF that ends the text must come back, as
// must the CR LF and the lone LF, for the result is compared byte for byte.
TEST(ReadText, ReadsAFileWholeWithoutItsByteOrderMark) {
    const std::string text = Utf8Of(U"Grüße\r\n🌈\n\uFEFF");
    const TemporaryFile file("\xEF\xBB\xBF" + text);
    const int fd = open(file.Path().c_str(), O_RDONLY);
    const auto read = ReadText(fd);
    close(fd);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), text);
}

// A pipe hands the text over in parts of any size; the whole of it is read.
TEST(ReadText, ReadsAPipeToItsEnd) {
    std::mt19937 random(3);
    // At least 150,000 bytes, as no character takes less than one. That is more than a pipe holds
    // by default on Linux (64 KiB), so one read can't bring it all and the writer has to wait for
    // the reader.
    const std::string text = Utf8Of(RandomCodePoints(random, 150'000));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The writing needs a thread of its own: in the test's thread it would block once the pipe was
    // full, with nobody reading.
    std::thread writer([&text, in = ends[1]] {
        // Parts of at most 7001 bytes, cut without regard to characters, so a sequence may lie
        // across two writes. `at` moves by what write took, which can be less than it was given.
        for (std::size_t at = 0; at < text.size();) {
            const auto wrote =
                write(in, text.data() + at, std::min<std::size_t>(text.size() - at, 7001));
            ASSERT_GT(wrote, 0);
            at += static_cast<std::size_t>(wrote);
        }
        // The reader meets the end of the text once the writing end is closed; left open, it would
        // wait for more.
        close(in);
    });
    // Read before the join: the writer can't end while the pipe is full, so joining first would
    // leave both waiting.
    const auto read = ReadText(ends[0]);
    writer.join();
    close(ends[0]);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), text);
}

// A fault in the text is named by its byte offset, with a further remark when the text ended
// inside a character, and a text over the limit by that limit.
TEST(ReadText, SaysWhatWentWrong) {
    const struct {
        std::string_view name;
        std::string content;
        // The limit is handed in so that a short text can pass it: five bytes against 4 are
        // refused without a file of kMostTextBytes.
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
        const int fd = open(file.Path().c_str(), O_RDONLY);
        const auto read = ReadText(fd, c.mostBytes);
        close(fd);
        ASSERT_TRUE(std::holds_alternative<ReadFailure>(read)) << c.name;
        EXPECT_EQ(std::get<ReadFailure>(read).message, c.message) << c.name;
    }
    // A folder can be opened for reading on Linux, but reading from it fails with EISDIR. So this
    // reaches a failure of the read itself, whose system text becomes the message.
    const int folder = open(std::filesystem::temp_directory_path().c_str(), O_RDONLY);
    const auto read = ReadText(folder);
    close(folder);
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
    EXPECT_EQ(std::get<ReadFailure>(read).message, "Is a directory");
}

// ---- The command line ------------------------------------------------------------------------

std::variant<Arguments, UsageError> Parse(std::vector<std::string> words) {
    // Parsing starts after the program's own name, as in main, so that name is put in front. It
    // has to happen before pointers are taken below: an insert moves the strings and would leave
    // the pointers astray.
    words.insert(words.begin(), "lumivane-fade");
    std::vector<char*> argv;
    for (std::string& word : words) {
        // The pointers lead into the strings of `words`, this function's own copy, so the parser
        // may reorder or change what they point to without touching the caller's list.
        argv.push_back(word.data());
    }
    // argv ends with a null pointer that argc doesn't count, as main's does; the size passed is
    // therefore that of `words`.
    argv.push_back(nullptr);
    return ParseArguments(static_cast<int>(words.size()), argv.data());
}

// First what holds when nothing is given, then three command lines that have to mean the same,
// then the values and requests those don't reach.
TEST(ParseArguments, TakesEveryOptionInEitherForm) {
    const Arguments defaults = std::get<Arguments>(Parse({}));
    EXPECT_EQ(defaults.method, FadeMethod::Original);
    // A colour value holds red in its lowest byte, then green, then blue. So this start is pure
    // blue, #0000FF, and the end below, with red and green full, is yellow, #FFFF00.
    EXPECT_EQ(defaults.start, 0x00FF0000);
    EXPECT_EQ(defaults.end, 0x0000FFFF);
    EXPECT_EQ(defaults.input, "-");
    EXPECT_FALSE(defaults.output.has_value());
    EXPECT_FALSE(defaults.page);

    // Between them the three lists give values after "=", as the next word and joined to a short
    // option, colours with and without "#" and in either case of letters, options after the file,
    // and "--" before it. The checks in the loop are the same for all three.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"--method=random", "--start=#102030", "--end", "a0b0c0", "-o", "out.html", "--page",
              "in.txt"},
             {"-mrandom", "-s", "102030", "-e#A0B0C0", "--output=out.html", "in.txt", "--page"},
             {"--page", "-m", "random", "--start", "#102030", "-e", "A0b0C0", "-oout.html", "--",
              "in.txt"},
         }) {
        const auto parsed = Parse(words);
        // Stops the test before std::get, which would throw if the parser had given a UsageError.
        ASSERT_TRUE(std::holds_alternative<Arguments>(parsed)) << words.front();
        const auto& arguments = std::get<Arguments>(parsed);
        EXPECT_EQ(arguments.method, FadeMethod::Random);
        EXPECT_EQ(arguments.start, 0x00302010);  // blue, green, red
        // #A0B0C0 turned round in the same way: red A0 is lowest and blue C0 highest.
        EXPECT_EQ(arguments.end, 0x00C0B0A0);
        EXPECT_EQ(arguments.output, "out.html");
        EXPECT_TRUE(arguments.page);
        EXPECT_EQ(arguments.input, "in.txt");
    }
    EXPECT_EQ(std::get<Arguments>(Parse({"-m", "new"})).method, FadeMethod::New);
    EXPECT_EQ(defaults.format, Format::Font);
    // Goes through kFormats and FormatName, so a format added to that list is tried here without a
    // change to the test.
    for (const Format format : kFormats) {
        const std::string name(FormatName(format));
        EXPECT_EQ(std::get<Arguments>(Parse({"-f", name})).format, format) << name;
        EXPECT_EQ(std::get<Arguments>(Parse({"--format=" + name})).format, format) << name;
    }
    EXPECT_TRUE(std::get<Arguments>(Parse({"-f", "span", "--page"})).page);
    EXPECT_EQ(std::get<Arguments>(Parse({"-h"})).request, Arguments::Request::Help);
    EXPECT_EQ(std::get<Arguments>(Parse({"--version"})).request, Arguments::Request::Version);
    // After "--" a lone "-" is still taken as the input.
    EXPECT_EQ(std::get<Arguments>(Parse({"--", "-"})).input, "-");
}

// Messages are compared whole, since they have to name the word as it was typed and say what would
// have been taken.
TEST(ParseArguments, RefusesWhatItDoesNotKnow) {
    // Names are matched exactly, so "Original" and "Span" are refused for their capitals, and a
    // colour has six digits, so neither #FFF nor seven digits will do. In "-pm" the letters are
    // read one by one: the fault is named as '-p' and "new" is never reached. The --page cases
    // come with --page before and after the format, so the two have to be checked against each
    // other once all words are read.
    const struct {
        std::vector<std::string> words;
        std::string_view message;
    } cases[] = {
        {{"--colour=red"}, "unknown option '--colour=red'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-pm", "new"}, "unknown option '-p'"},
        {{"-m", "Original"}, "unknown method 'Original': it is original, new or random"},
        {{"--method=Original Fade"},
         "unknown method 'Original Fade': it is original, new or random"},
        {{"-s", "red"}, "'red' is no colour: it is six hexadecimal digits, #RRGGBB or RRGGBB"},
        {{"-e", "#FFF"}, "'#FFF' is no colour: it is six hexadecimal digits, #RRGGBB or RRGGBB"},
        {{"-e", "#1234567"},
         "'#1234567' is no colour: it is six hexadecimal digits, #RRGGBB or RRGGBB"},
        {{"-s", "12345G"},
         "'12345G' is no colour: it is six hexadecimal digits, #RRGGBB or RRGGBB"},
        {{"-s", "##123456"},
         "'##123456' is no colour: it is six hexadecimal digits, #RRGGBB or RRGGBB"},
        {{"--start"}, "option '--start' needs a value"},
        {{"-o"}, "option '-o' needs a value"},
        {{"a.txt", "b.txt"}, "only one FILE can be given"},
        {{"-f", "html"}, "unknown format 'html': it is font, span, bbcode or ansi"},
        {{"--format=Span"}, "unknown format 'Span': it is font, span, bbcode or ansi"},
        {{"--format"}, "option '--format' needs a value"},
        // An option that takes no value, given one, is named as it was typed.
        {{"--page=yes"}, "option '--page' takes no value"},
        {{"--help=1"}, "option '--help' takes no value"},
        {{"--vers=2"}, "option '--vers' takes no value"},
        {{"--start=#000000", "-pm", "new"}, "unknown option '-p'"},
        {{"--page", "-f", "bbcode"},
         "--page makes an HTML page, for the font and span formats only, not bbcode"},
        {{"-f", "ansi", "--page"},
         "--page makes an HTML page, for the font and span formats only, not ansi"},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.words);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.words.front();
        EXPECT_EQ(std::get<UsageError>(parsed).message, c.message) << c.words.front();
    }
}

// ---- Writing the markup ----------------------------------------------------------------------

// What is written into its room and what is handed to Write come out in order, however the
// pieces meet the buffer's end.
TEST(MarkupOutput, WritesWhatArrivesInOrder) {
    // One generator runs through all rounds, so a round depends on the draws of those before it:
    // to repeat round 30, run the loop from the start.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const TemporaryFile file("old");
        auto opened = MarkupOutput::Replacing(file.Path());
        auto& output = std::get<MarkupOutput>(opened);
        std::string expected;
        // About one round in four goes to 200,000 bytes or more, and the others stop soon after
        // fewer than 3000, so both long and short outputs are finished.
        const std::size_t size = random() % 4 == 0 ? 200'000 : random() % 3000;
        while (expected.size() < size) {
            // A piece can be empty, shorter than kMostRoom, or nearly 90,000 bytes long. The loop
            // goes by the length of `expected`, so an empty piece just leads to another draw.
            std::string piece(random() % (random() % 2 == 0 ? 90'000 : MarkupOutput::kMostRoom),
                              '\0');
            for (char& c : piece) {
                c = static_cast<char>('a' + random() % 26);
            }
            // Room is asked for kMostRoom at most; a longer piece goes through Write. Shorter ones
            // take either way by chance, so the two are mixed within one output.
            if (piece.size() <= MarkupOutput::kMostRoom && random() % 2 == 0) {
                const std::span<char> room = output.Room(piece.size());
                // The room may be larger than asked for, never smaller; the copy below relies on
                // that.
                ASSERT_GE(room.size(), piece.size());
                std::copy(piece.begin(), piece.end(), room.begin());
                // Commit gets the end of what was written, not the end of the room, so the unused
                // rest doesn't become output.
                output.Commit(room.data() + piece.size());
            } else {
                output.Write(piece);
            }
            expected += piece;
        }
        // Finish gives back a failure if there was one, so an empty optional means success.
        // Content is read after it, since until then the path still holds "old".
        EXPECT_FALSE(output.Finish().has_value());
        EXPECT_EQ(file.Content(), expected) << "round " << round;
    }
}

// The file keeps its mode; until Finish it stays as it was, and an output that never finishes
// leaves nothing behind.
TEST(MarkupOutput, ReplacesAFileOnlyWhenFinished) {
    const TemporaryFile file("old content");
    // A mode unlike the 0600 that mkstemp gives, so a replacement that kept a fresh file's mode
    // would be caught at the end.
    chmod(file.Path().c_str(), 0640);
    const auto folder = std::filesystem::path(file.Path()).parent_path();
    // Lists what lies in the folder under the file's own path with a dot after it. The folder is
    // the system's shared one for temporary files, so other programs' files have to be left out of
    // the count.
    const auto besides = [&folder, &file] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().string().starts_with(file.Path() + ".")) {
                names.push_back(entry.path().string());
            }
        }
        return names;
    };
    {
        // The block ends this output without a Finish. While it lives there is one file beside the
        // target; once it is destroyed that file must be gone and the target untouched.
        auto opened = MarkupOutput::Replacing(file.Path());
        std::get<MarkupOutput>(opened).Write("never finished");
        EXPECT_EQ(besides().size(), 1U);
    }
    EXPECT_EQ(file.Content(), "old content");
    EXPECT_TRUE(besides().empty());

    auto opened = MarkupOutput::Replacing(file.Path());
    auto& output = std::get<MarkupOutput>(opened);
    output.Write("new");
    // Checked between Write and Finish, the moment at which an output written straight into the
    // file would already show.
    EXPECT_EQ(file.Content(), "old content");
    EXPECT_FALSE(output.Finish().has_value());
    EXPECT_EQ(file.Content(), "new");
    EXPECT_TRUE(besides().empty());
    struct stat status {};
    ASSERT_EQ(stat(file.Path().c_str(), &status), 0);
    // The mask leaves out the file type that st_mode also holds and keeps the permissions with the
    // set-ID and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640U);
}

// The folder doesn't exist, so the failure comes from Replacing itself, before anything is
// written. The message names the path asked for and gives the system's reason in brackets.
TEST(MarkupOutput, SaysThatNoTemporaryFileCouldBeMade) {
    const auto opened = MarkupOutput::Replacing("/nonexistent-folder/page.html");
    ASSERT_TRUE(std::holds_alternative<WriteFailure>(opened));
    EXPECT_EQ(std::get<WriteFailure>(opened).message,
              "/nonexistent-folder/page.html: no temporary file could be made beside it (No such "
              "file or directory), so nothing was written");
}

// As an editor saves: the file a link leads to is replaced, through links to links and
// relative ones, and each link stays a link.
TEST(MarkupOutput, ReplacesTheFileALinkLeadsTo) {
    namespace fs = std::filesystem;
    // Used for its unique name alone: the folder made below takes that name with ".d" added. The
    // object removes just its own file, so the folder is removed at the end of the test.
    const TemporaryFile folderName;
    const fs::path folder = folderName.Path() + ".d";
    fs::create_directories(folder / "pages");
    { std::ofstream(folder / "pages" / "page.html") << "old"; }
    fs::create_symlink("pages/page.html", folder / "near.html");  // relative to its folder
    // far.html leads by a full path to near.html, which leads by a relative one to
    // pages/page.html. The second step has to be taken from the folder of near.html; from the
    // working directory it would find nothing.
    fs::create_symlink(folder / "near.html", folder / "far.html");
    auto opened = MarkupOutput::Replacing((folder / "far.html").string());
    auto& output = std::get<MarkupOutput>(opened);
    output.Write("new");
    EXPECT_FALSE(output.Finish().has_value());
    EXPECT_TRUE(fs::is_symlink(folder / "far.html"));
    EXPECT_TRUE(fs::is_symlink(folder / "near.html"));
    std::ifstream in(folder / "pages" / "page.html");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    // One entry means that page.html was replaced in place and no temporary file stayed beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "pages"), fs::directory_iterator()), 1);

    // A link to a file not yet there makes it; a loop of links is refused.
    fs::create_symlink("pages/new.html", folder / "dangling.html");
    // The link's target is missing but its folder is there, so the new file has to appear at the
    // target's path while the link itself remains.
    auto made = MarkupOutput::Replacing((folder / "dangling.html").string());
    std::get<MarkupOutput>(made).Write("made");
    EXPECT_FALSE(std::get<MarkupOutput>(made).Finish().has_value());
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.html"));
    EXPECT_TRUE(fs::is_regular_file(folder / "pages" / "new.html"));
    // A link to itself, the shortest loop. Following it has to end with the system's ELOOP text,
    // put after the path as it was given.
    fs::create_symlink("loop.html", folder / "loop.html");
    const auto loop = MarkupOutput::Replacing((folder / "loop.html").string());
    ASSERT_TRUE(std::holds_alternative<WriteFailure>(loop));
    EXPECT_EQ(std::get<WriteFailure>(loop).message,
              (folder / "loop.html").string() + ": Too many levels of symbolic links");
    fs::remove_all(folder);
}

// ---- The formats -----------------------------------------------------------------------------

// The fade of `text` in `format`, as lumivane-fade writes it to a file.
std::string Written(std::string_view text, Format format, FadeMethod method = FadeMethod::Original,
                    ColorValue start = kDefaultStartColor, ColorValue end = kDefaultEndColor,
                    RandomSource& random = ProgramRandom()) {
    // Starts as an empty file that the output then replaces, so the result passes through the same
    // steps as a real run's. `random` is taken by reference: its draws move the caller's source
    // on.
    const TemporaryFile file;
    auto opened = MarkupOutput::Replacing(file.Path());
    auto& output = std::get<MarkupOutput>(opened);
    WriteFade(text, format, method, start, end, output, random);
    EXPECT_FALSE(output.Finish().has_value());
    // Read after Finish has put the fade at the path, and before `file` goes and removes it.
    return file.Content();
}

TEST(WriteFade, WritesEachFormat) {
    // The default fade runs from blue to yellow, and character k of n has gone k/n of the way, so
    // the last stops short of the end: in "<&>" the steps are 255/3 = 85, hence 55 and AA. Line
    // breaks count as steps even where they are written bare: in "a\nb\r\n\nc" b is at 2 of 7, 255
    // × 2/7 = 73. Texts with a NUL are given a length, as a literal would end there: 1 + 1 + 3 + 4
    // bytes make the 9.
    const struct {
        std::string_view name;
        Format format;
        std::string_view text;
        std::string_view written;
    } cases[] = {
        {"font", Format::Font, "ab", "<FONT COLOR=#0000FF>a</FONT><FONT COLOR=#808080>b</FONT>"},
        {"span", Format::Span, "ab",
         "<span style=\"color:#0000FF\">a</span><span style=\"color:#808080\">b</span>"},
        {"bbcode", Format::BBCode, "ab", "[color=#0000FF]a[/color][color=#808080]b[/color]"},
        {"ansi", Format::Ansi, "ab", "\x1B[38;2;0;0;255ma\x1B[38;2;128;128;128mb\x1B[39m"},
        // Markup characters: the window's markup copies them; HTML5 escapes them.
        {"font keeps markup", Format::Font, "<&>",
         "<FONT COLOR=#0000FF><</FONT><FONT COLOR=#5555AA>&</FONT><FONT COLOR=#AAAA55>></FONT>"},
        {"span escapes markup", Format::Span, "<&>\"'",
         "<span style=\"color:#0000FF\">&lt;</span><span style=\"color:#3333CC\">&amp;</span>"
         "<span style=\"color:#666699\">&gt;</span><span style=\"color:#999966\">\"</span>"
         "<span style=\"color:#CCCC33\">'</span>"},
        {"bbcode keeps brackets", Format::BBCode, "[b]",
         "[color=#0000FF][[/color][color=#5555AA]b[/color][color=#AAAA55]][/color]"},
        // Line breaks: elements of their own in the window's markup; bare elsewhere, each CR LF
        // one <br> in HTML5, and the terminal's own colour back before each.
        {"font line breaks", Format::Font, "a\r\nb",
         "<FONT COLOR=#0000FF>a</FONT><FONT COLOR=#4040BF>\r</FONT>"
         "<FONT COLOR=#808080>\n</FONT><FONT COLOR=#BFBF40>b</FONT>"},
        {"span line breaks", Format::Span, "a\r\nb\rc\nd\u2028e\u2029",
         "<span style=\"color:#0000FF\">a</span><br>\r\n<span style=\"color:#4646B9\">b</span>"
         "<br>\r<span style=\"color:#74748B\">c</span><br>\n<span style=\"color:#A2A25D\">d</span>"
         "<br>\u2028<span style=\"color:#D1D12E\">e</span><br>\u2029"},
        {"bbcode line breaks", Format::BBCode, "a\r\nb\n",
         "[color=#0000FF]a[/color]\r\n[color=#999966]b[/color]\n"},
        {"ansi line breaks", Format::Ansi, "a\nb\r\n\nc",
         "\x1B[38;2;0;0;255ma\x1B[39m\n\x1B[38;2;73;73;182mb\x1B[39m\r\n\n"
         "\x1B[38;2;219;219;36mc\x1B[39m"},
        {"ansi ends on a line break", Format::Ansi, "a\n", "\x1B[38;2;0;0;255ma\x1B[39m\n"},
        {"ansi only line breaks", Format::Ansi, "\n\n", "\n\n"},
        // A pair of UTF-16 is one character; so is every code point in UTF-8.
        {"span emoji and accents", Format::Span, "é🌈",
         "<span style=\"color:#0000FF\">é</span><span style=\"color:#808080\">🌈</span>"},
        // What a reader cannot take: controls in a terminal, controls and noncharacters in HTML.
        {"ansi controls", Format::Ansi, "\x1B\t\x7F\u009B",
         "\x1B[38;2;0;0;255m\uFFFD\x1B[38;2;64;64;191m\t\x1B[38;2;128;128;128m\uFFFD"
         "\x1B[38;2;191;191;64m\uFFFD\x1B[39m"},
        {"span controls", Format::Span, std::string_view("\0\f\uFDD0\U0001FFFF", 9),
         "<span style=\"color:#0000FF\">\uFFFD</span><span style=\"color:#4040BF\">\f</span>"
         "<span style=\"color:#808080\">\uFFFD</span><span style=\"color:#BFBF40\">\uFFFD</span>"},
        {"font and bbcode keep them", Format::BBCode, std::string_view("\0\x1B", 2),
         std::string_view("[color=#0000FF]\0[/color][color=#808080]\x1B[/color]", 48)},
        {"nothing for no text", Format::Ansi, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written(c.text, c.format), c.written) << c.name;
    }
}

// Every format shows what a browser shows for the window's colour text, short or long.
TEST(WriteFade, WritesTheColourABrowserShows) {
    // New Fade from black to white: "0" shows as #000000, "7FFFFF" as it stands.
    EXPECT_EQ(Written("ab", Format::BBCode, FadeMethod::New, 0, 0xFFFFFF),
              "[color=#000000]a[/color][color=#7FFFFF]b[/color]");
    // From blue to yellow the second half starts "FFFF" in four digits: #FFFF00 in a browser.
    EXPECT_EQ(Written("a", Format::Span, FadeMethod::New, 0x0000FFFF, 0x0000FFFF),
              "<span style=\"color:#FFFF00\">a</span>");
    EXPECT_EQ(Written("a", Format::Ansi, FadeMethod::New, 0x00000FFF, 0),
              "\x1B[38;2;255;255;255ma\x1B[39m");  // "FFF" is #FFFFFF
    // Random Colors past 24 bits: (65000 × 0.96875 + 1) × (300 × 0.9375) is 17,710,242, seven
    // digits "10E3CA2", which a browser reads as 10E 3CA 200 and shows as #103C20.
    struct Fixed final : RandomSource {
        // Both are exact in binary, 31/32 and 15/16, so the product worked out above doesn't hang
        // on how a decimal was rounded.
        std::array<float, 2> draws = {0.96875F, 0.9375F};
        std::size_t next = 0;
        // Gives the two in turn, the first for the factor with 65000 and the second for that with
        // 300.
        float Draw() override { return draws[next++ % 2]; }
    } drawn;
    // Start and end are both 0, so the colour expected can have come from the draws alone.
    EXPECT_EQ(Written("a", Format::BBCode, FadeMethod::Random, 0, 0, drawn),
              "[color=#103C20]a[/color]");
}

// Each format read back as its reader reads it gives the text, every character but the line
// breaks in the colour a browser shows its FONT element in; Random Colors draws alike in all.
TEST(WriteFade, ShowsTheSameColoursInEveryFormat) {
    std::mt19937 random(23);
    for (int round = 0; round < 40; ++round) {
        // Only what every format writes as it stands, or escaped: what a reader cannot take is
        // replaced, as the examples above show. Then line breaks and markup characters.
        std::u32string codePoints = RandomCodePoints(random, 1 + random() % 300);
        // The last test finds the two noncharacters that end each plane: it looks at the low 16
        // bits and leaves out the lowest, so U+FFFE, U+FFFF and U+1FFFF all give 0xFFFE.
        std::erase_if(codePoints, [](char32_t c) {
            return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) ||
                   (c & 0xFFFE) == 0xFFFE;
        });
        // A short text may have consisted of such characters alone, and then there is nothing to
        // fade.
        if (codePoints.empty()) {
            continue;
        }
        // Overwrites the first character and then one in every 1 to 20, so the length stays as it
        // was. Neighbours can both be replaced, which lets CR LF pairs come about as well as lone
        // ones. The 7 is the number of characters in the literal.
        for (std::size_t k = 0; k < codePoints.size(); k += 1 + random() % 20) {
            codePoints[k] = U"\r\n<&> \u2028"[random() % 7];
        }
        const std::string text = Utf8Of(codePoints);
        const auto method = static_cast<FadeMethod>(round % 3);
        const auto start = static_cast<ColorValue>(random() & 0xFFFFFF);
        const auto end = static_cast<ColorValue>(random() & 0xFFFFFF);
        // Never drawn from, just copied: every copy starts at the same state. If the formats
        // shared one generator, the second would go on where the first stopped and get other
        // random colours.
        const Pcg32Random draws;
        std::vector<std::uint32_t> shown;
        Pcg32Random forVisit = draws;
        // The colours expected come from the engine's own walk over the UTF-16 text, one entry for
        // each character, put through ShownColor because the number of digits changes what a
        // browser makes of a value.
        VisitFade(
            Utf16Of(codePoints), method, start, end,
            [&shown](const FadedCharacter& c) { shown.push_back(ShownColor(c.value, c.digits)); },
            forVisit);
        for (const Format format : kFormats) {
            Pcg32Random forFormat = draws;
            const auto read =
                testing::ReadFormat(Written(text, format, method, start, end, forFormat), format);
            ASSERT_TRUE(read.has_value()) << FormatName(format) << " round " << round;
            // Has to hold before the loop below, which uses one index for both lists.
            ASSERT_EQ(read->size(), shown.size()) << FormatName(format) << " round " << round;
            std::string characters;
            for (std::size_t k = 0; k < read->size(); ++k) {
                const auto& character = (*read)[k];
                characters += character.character;
                const bool lineBreak = character.character == "\r" || character.character == "\n" ||
                                       character.character == "\u2028";
                // FONT wraps a line break in an element of its own, so it has a colour there; the
                // other formats write it bare, and the reader must find none.
                if (format == Format::Font || !lineBreak) {
                    EXPECT_EQ(character.color, shown[k]) << FormatName(format) << " at " << k;
                } else {
                    EXPECT_EQ(character.color, std::nullopt) << FormatName(format) << " at " << k;
                }
            }
            EXPECT_EQ(characters, text) << FormatName(format) << " round " << round;
        }
    }
}

// ---- The whole road: file in, markup out ------------------------------------------------------

// Random texts through the reading, the engine's typed call and the writing give exactly the
// UTF-8 of the engine's markup of the same units.
TEST(LumivaneFade, WritesTheEnginesMarkup) {
    std::mt19937 random(99);
    for (int round = 0; round < 60; ++round) {
        const std::u32string text = RandomCodePoints(random, 1 + random() % 2000);
        const TemporaryFile input(Utf8Of(text));
        const int fd = open(input.Path().c_str(), O_RDONLY);
        const auto read = ReadText(fd);
        close(fd);
        // Makes sure the text came through the reading unchanged, so a difference found below lies
        // in the fade or its writing.
        ASSERT_EQ(std::get<std::string>(read), Utf8Of(text));

        const auto method = static_cast<FadeMethod>(round % 3);
        const auto start = static_cast<ColorValue>(random() & 0xFFFFFF);
        const auto end = static_cast<ColorValue>(random() & 0xFFFFFF);
        // Two random sources that draw the same.
        struct Replay final : RandomSource {
            // Seeded with the round, both objects give the same sequence, yet neither uses up the
            // other's draws.
            explicit Replay(unsigned seed) : random(seed) {}
            // The shift leaves 24 bits, which a float holds exactly, and dividing by 2^24 puts
            // them from 0 up to just below 1. With all 32 bits the rounding could give 1 itself.
            float Draw() override { return static_cast<float>(random() >> 8U) / 16777216.0F; }
            std::mt19937 random;
        } forOutput(static_cast<unsigned>(round)), forEngine(static_cast<unsigned>(round));
        const std::string written =
            Written(std::get<std::string>(read), Format::Font, method, start, end, forOutput);
        // The engine gets the text as UTF-16 and gives its markup back in UTF-16, while the
        // program was given UTF-8; turning the markup into UTF-8 by this test's own encoder lets
        // the two be compared byte for byte.
        const auto markup = GenerateFade(Utf16Of(text), method, start, end, forEngine);
        EXPECT_EQ(written, Utf8Of(*markup)) << "round " << round;
    }
}

}  // namespace
}  // namespace lumivane::cli
