// lumivane-fade's parts without the program around them: the UTF-8 it reads, the command line,
// and the markup it writes, against the engine's own.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "arguments.h"
#include "fade.h"
#include "markup_output.h"
#include "text_input.h"
#include "utf8_decoder.h"

namespace lumivane::cli {
namespace {

// The UTF-8 of a string of code points, written out plainly: what the program's own encoder and
// decoder are held against.
std::string Utf8Of(const std::u32string& codePoints) {
    std::string bytes;
    for (const char32_t c : codePoints) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

std::u16string Utf16Of(const std::u32string& codePoints) {
    std::u16string units;
    for (const char32_t c : codePoints) {
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return units;
}

// The UTF-8 of UTF-16 units that hold no lone surrogate.
std::string Utf8Of(std::u16string_view units) {
    std::u32string codePoints;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const char16_t unit = units[at];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            codePoints += 0x10000 + ((unit - 0xD800) << 10) + (units[++at] - 0xDC00);
        } else {
            codePoints += unit;
        }
    }
    return Utf8Of(codePoints);
}

// Any code point but a surrogate, most often a short one.
std::u32string RandomCodePoints(std::mt19937& random, std::size_t count) {
    std::u32string text;
    while (text.size() < count) {
        const int kind = std::uniform_int_distribution(0, 9)(random);
        const char32_t highest = kind < 5 ? 0x7F : kind < 7 ? 0x7FF : kind < 9 ? 0xFFFF : 0x10FFFF;
        const auto c = static_cast<char32_t>(
            std::uniform_int_distribution<std::uint32_t>(kind < 5 ? 0 : 0x80, highest)(random));
        if (c < 0xD800 || c > 0xDFFF) {
            text += c;
        }
    }
    return text;
}

// Decodes `bytes` handed over in parts cut at `cuts`; the units, or the bad byte's offset.
std::variant<std::u16string, std::uint64_t> Decode(std::string_view bytes,
                                                   const std::vector<std::size_t>& cuts = {}) {
    Utf8Decoder decoder;
    std::u16string units;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(bytes.size());
    for (const std::size_t end : ends) {
        if (!decoder.Add(bytes.substr(from, end - from), units)) {
            return decoder.BadByte();
        }
        from = end;
    }
    if (!decoder.Finish()) {
        return decoder.BadByte();
    }
    return units;
}

// A file of this test's own, removed at the end.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view content = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "cli-test-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        path_ = pattern;
        EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
        close(fd);
    }
    ~TemporaryFile() { std::filesystem::remove(path_); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }
    std::string Content() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

// ---- Reading UTF-8 ----------------------------------------------------------------------------

TEST(Utf8Decoder, DecodesEveryLengthOfSequence) {
    const std::u32string text = U"a\u00E9\u20AC\U0001F308z\u07FF\uFFFF\U00010000\U0010FFFF";
    EXPECT_EQ(std::get<std::u16string>(Decode(Utf8Of(text))), Utf16Of(text));
}

TEST(Utf8Decoder, DropsOnlyALeadingByteOrderMark) {
    EXPECT_EQ(std::get<std::u16string>(Decode("\xEF\xBB\xBF"
                                              "ab")),
              u"ab");
    EXPECT_EQ(std::get<std::u16string>(Decode("\xEF\xBB\xBF")), u"");
    EXPECT_EQ(std::get<std::u16string>(Decode("a\xEF\xBB\xBF")), u"a\uFEFF");
    EXPECT_EQ(std::get<std::u16string>(Decode("\xEF\xBB\xBF\xEF\xBB\xBF")), u"\uFEFF");
    EXPECT_EQ(std::get<std::u16string>(Decode("\xEF\xBB\xBF"
                                              "ab",
                                              {1, 2})),
              u"ab");
}

// The offset is that of the byte where the ill-formed sequence starts.
TEST(Utf8Decoder, RefusesWhatIsNotUtf8AtItsFirstBadByte) {
    const struct {
        std::string_view name;
        std::string_view bytes;
        std::uint64_t bad;
    } cases[] = {
        {"a stray continuation byte", "ab\x80", 2},
        {"C0 and C1 start only overlong forms", "\xC0\x80", 0},
        {"C1", "x\xC1\xBF", 1},
        {"an overlong three-byte form", "ab\xE0\x80\x80", 2},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", 0},
        {"an encoded high surrogate", "\xED\xA0\x80", 0},
        {"an encoded low surrogate", "abc\xED\xBF\xBF", 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"F5 and above start nothing", "\xF5\x80\x80\x80", 0},
        {"FF", "abcdefghij\xFF", 10},
        {"a sequence cut short by another",
         "a\xE2\x82"
         "b",
         1},
        {"a sequence cut short by the end", "ab\xE2\x82", 2},
        {"a two-byte lead at the end", "\xC3", 0},
        {"after a long run of ASCII", "0123456789abcdef0123456789\xE9", 26},
    };
    for (const auto& c : cases) {
        const auto whole = Decode(c.bytes);
        ASSERT_TRUE(std::holds_alternative<std::uint64_t>(whole)) << c.name;
        EXPECT_EQ(std::get<std::uint64_t>(whole), c.bad) << c.name;
        // However the input is cut into parts.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            const auto parts = Decode(c.bytes, {cut});
            ASSERT_TRUE(std::holds_alternative<std::uint64_t>(parts)) << c.name << " cut " << cut;
            EXPECT_EQ(std::get<std::uint64_t>(parts), c.bad) << c.name << " cut " << cut;
        }
    }
}

TEST(Utf8Decoder, DecodesRandomTextCutAnywhere) {
    std::mt19937 random(20261214);
    for (int round = 0; round < 500; ++round) {
        const std::u32string text = RandomCodePoints(random, random() % 200);
        const std::string bytes = Utf8Of(text);
        std::vector<std::size_t> cuts;
        for (std::size_t at = 0; at < bytes.size(); at += 1 + random() % 9) {
            cuts.push_back(at);
        }
        EXPECT_EQ(std::get<std::u16string>(Decode(bytes, cuts)), Utf16Of(text));
    }
}

TEST(ReadText, ReadsAFileWhole) {
    const std::u32string text = U"Grüße\r\n🌈\n";
    const TemporaryFile file("\xEF\xBB\xBF" + Utf8Of(text));
    const int fd = open(file.Path().c_str(), O_RDONLY);
    const auto read = ReadText(fd);
    close(fd);
    ASSERT_TRUE(std::holds_alternative<std::u16string>(read));
    EXPECT_EQ(std::get<std::u16string>(read), Utf16Of(text));
}

TEST(ReadText, SaysWhatWentWrong) {
    const struct {
        std::string_view name;
        std::string content;
        std::size_t mostUnits;
        std::string_view message;
    } cases[] = {
        {"not UTF-8", "abc\xFF", kMostTextUnits, "not UTF-8 at byte 3"},
        {"cut short", "abc\xE2\x82", kMostTextUnits,
         "not UTF-8 at byte 3: the text ends inside a character"},
        {"longer than the program takes", "abcde", 4,
         "longer than the 4 units of text the program takes"},
    };
    for (const auto& c : cases) {
        const TemporaryFile file(c.content);
        const int fd = open(file.Path().c_str(), O_RDONLY);
        const auto read = ReadText(fd, c.mostUnits);
        close(fd);
        ASSERT_TRUE(std::holds_alternative<ReadFailure>(read)) << c.name;
        EXPECT_EQ(std::get<ReadFailure>(read).message, c.message) << c.name;
    }
    const int folder = open(std::filesystem::temp_directory_path().c_str(), O_RDONLY);
    const auto read = ReadText(folder);
    close(folder);
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
    EXPECT_EQ(std::get<ReadFailure>(read).message, "Is a directory");
}

// ---- The command line ------------------------------------------------------------------------

std::variant<Arguments, UsageError> Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "lumivane-fade");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return ParseArguments(static_cast<int>(words.size()), argv.data());
}

TEST(ParseArguments, TakesEveryOptionInEitherForm) {
    const Arguments defaults = std::get<Arguments>(Parse({}));
    EXPECT_EQ(defaults.method, FadeMethod::Original);
    EXPECT_EQ(defaults.start, 0x00FF0000);
    EXPECT_EQ(defaults.end, 0x0000FFFF);
    EXPECT_EQ(defaults.input, "-");
    EXPECT_FALSE(defaults.output.has_value());
    EXPECT_FALSE(defaults.page);

    for (const auto& words : std::vector<std::vector<std::string>>{
             {"--method=random", "--start=#102030", "--end", "a0b0c0", "-o", "out.html", "--page",
              "in.txt"},
             {"-mrandom", "-s", "102030", "-e#A0B0C0", "--output=out.html", "in.txt", "--page"},
             {"--page", "-m", "random", "--start", "#102030", "-e", "A0b0C0", "-oout.html", "--",
              "in.txt"},
         }) {
        const auto parsed = Parse(words);
        ASSERT_TRUE(std::holds_alternative<Arguments>(parsed)) << words.front();
        const auto& arguments = std::get<Arguments>(parsed);
        EXPECT_EQ(arguments.method, FadeMethod::Random);
        EXPECT_EQ(arguments.start, 0x00302010);  // blue, green, red
        EXPECT_EQ(arguments.end, 0x00C0B0A0);
        EXPECT_EQ(arguments.output, "out.html");
        EXPECT_TRUE(arguments.page);
        EXPECT_EQ(arguments.input, "in.txt");
    }
    EXPECT_EQ(std::get<Arguments>(Parse({"-m", "new"})).method, FadeMethod::New);
    EXPECT_EQ(std::get<Arguments>(Parse({"-h"})).request, Arguments::Request::Help);
    EXPECT_EQ(std::get<Arguments>(Parse({"--version"})).request, Arguments::Request::Version);
    EXPECT_EQ(std::get<Arguments>(Parse({"--", "-"})).input, "-");
}

TEST(ParseArguments, RefusesWhatItDoesNotKnow) {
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
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.words);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.words.front();
        EXPECT_EQ(std::get<UsageError>(parsed).message, c.message) << c.words.front();
    }
}

// ---- Writing the markup ----------------------------------------------------------------------

TEST(MarkupOutput, WritesUtf8HoweverTheUnitsArrive) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        // Up to a few buffers' worth, so that every way a piece meets the buffer's end comes up.
        const std::u16string units =
            Utf16Of(RandomCodePoints(random, random() % 4 == 0 ? 70'000 : random() % 300));
        const TemporaryFile file("old");
        auto opened = MarkupOutput::Replacing(file.Path());
        auto& output = std::get<MarkupOutput>(opened);
        std::size_t at = 0;
        while (at < units.size()) {
            const std::size_t size = std::min<std::size_t>(units.size() - at, random() % 9000);
            output.Write(std::u16string_view(units).substr(at, size));
            at += size;
        }
        EXPECT_FALSE(output.Finish().has_value());
        EXPECT_EQ(file.Content(), Utf8Of(units)) << "round " << round;
    }
}

TEST(MarkupOutput, GivesALoneSurrogateTheReplacementCharacter) {
    const TemporaryFile file;
    auto opened = MarkupOutput::Replacing(file.Path());
    auto& output = std::get<MarkupOutput>(opened);
    output.Write(std::u16string_view(u"a\xD800"));
    output.Write(std::u16string_view(u"\xDC00\xDC00"));  // the pair's second half, then a lone one
    output.Write(std::u16string_view(u"\xD83D"));        // unfinished at the end
    EXPECT_FALSE(output.Finish().has_value());
    EXPECT_EQ(file.Content(), "a\xF0\x90\x80\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The file keeps its mode; until Finish it stays as it was, and an output that never finishes
// leaves nothing behind.
TEST(MarkupOutput, ReplacesAFileOnlyWhenFinished) {
    const TemporaryFile file("old content");
    chmod(file.Path().c_str(), 0640);
    const auto folder = std::filesystem::path(file.Path()).parent_path();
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
        auto opened = MarkupOutput::Replacing(file.Path());
        std::get<MarkupOutput>(opened).Write(std::u16string_view(u"never finished"));
        EXPECT_EQ(besides().size(), 1U);
    }
    EXPECT_EQ(file.Content(), "old content");
    EXPECT_TRUE(besides().empty());

    auto opened = MarkupOutput::Replacing(file.Path());
    auto& output = std::get<MarkupOutput>(opened);
    output.Write(std::u16string_view(u"new"));
    EXPECT_EQ(file.Content(), "old content");
    EXPECT_FALSE(output.Finish().has_value());
    EXPECT_EQ(file.Content(), "new");
    EXPECT_TRUE(besides().empty());
    struct stat status {};
    ASSERT_EQ(stat(file.Path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
}

TEST(MarkupOutput, NamesTheFileItCannotMake) {
    const auto opened = MarkupOutput::Replacing("/nonexistent-folder/page.html");
    ASSERT_TRUE(std::holds_alternative<WriteFailure>(opened));
    EXPECT_EQ(std::get<WriteFailure>(opened).message,
              "/nonexistent-folder/page.html: No such file or directory");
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
        const std::u16string& units = std::get<std::u16string>(read);
        ASSERT_EQ(units, Utf16Of(text));

        const auto method = static_cast<FadeMethod>(round % 3);
        const auto start = static_cast<ColorValue>(random() & 0xFFFFFF);
        const auto end = static_cast<ColorValue>(random() & 0xFFFFFF);
        const TemporaryFile output;
        auto opened = MarkupOutput::Replacing(output.Path());
        auto& out = std::get<MarkupOutput>(opened);
        // Two random sources that draw the same.
        struct Replay final : RandomSource {
            explicit Replay(unsigned seed) : random(seed) {}
            float Draw() override { return static_cast<float>(random() >> 8U) / 16777216.0F; }
            std::mt19937 random;
        } forOutput(static_cast<unsigned>(round)), forEngine(static_cast<unsigned>(round));
        ASSERT_TRUE(GenerateFade(
            units, method, start, end, [&out](std::u16string_view piece) { out.Write(piece); },
            forOutput));
        ASSERT_FALSE(out.Finish().has_value());
        const auto markup = GenerateFade(units, method, start, end, forEngine);
        EXPECT_EQ(output.Content(), Utf8Of(*markup)) << "round " << round;
    }
}

}  // namespace
}  // namespace lumivane::cli
