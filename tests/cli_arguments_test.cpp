// lumivane-fade's command line: every option in every form, what it refuses and how it says so,
// and the help that its tables make.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "arguments.h"
#include "choices.h"

namespace lumivane::cli {
namespace {

std::variant<Arguments, UsageError> Parse(const std::vector<std::string>& words) {
    const std::vector<std::string_view> views(words.begin(), words.end());
    return ParseArguments(views);
}

TEST(ParseArguments, TakesEveryOptionInEitherForm) {
    const Arguments defaults = std::get<Arguments>(Parse({}));
    EXPECT_EQ(defaults.method->value, FadeMethod::Original);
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
        EXPECT_EQ(arguments.method->value, FadeMethod::Random);
        EXPECT_EQ(arguments.start, 0x00302010);  // blue, green, red
        EXPECT_EQ(arguments.end, 0x00C0B0A0);
        EXPECT_EQ(arguments.output, "out.html");
        EXPECT_TRUE(arguments.page);
        EXPECT_EQ(arguments.input, "in.txt");
    }
    EXPECT_EQ(std::get<Arguments>(Parse({"-m", "new"})).method->value, FadeMethod::New);
    EXPECT_EQ(std::get<Arguments>(Parse({"--meth=new"})).method->value, FadeMethod::New);
    EXPECT_EQ(defaults.format->name, "font");
    for (const auto& format : kFormats) {
        const std::string name(format.name);
        EXPECT_EQ(std::get<Arguments>(Parse({"-f", name})).format, &format) << name;
        EXPECT_EQ(std::get<Arguments>(Parse({"--format=" + name})).format, &format) << name;
        EXPECT_EQ(std::get<Arguments>(Parse({"--form", name})).format, &format) << name;
    }
    for (const auto& method : kMethods) {
        const std::string name(method.name);
        EXPECT_EQ(std::get<Arguments>(Parse({"-m" + name})).method, &method) << name;
    }
    EXPECT_TRUE(std::get<Arguments>(Parse({"-f", "span", "--page"})).page);
    EXPECT_EQ(std::get<Arguments>(Parse({"-h"})).request, Arguments::Request::Help);
    EXPECT_EQ(std::get<Arguments>(Parse({"--version"})).request, Arguments::Request::Version);
    EXPECT_EQ(std::get<Arguments>(Parse({"--", "-"})).input, "-");
    // Bundled short options, the last of a kind winning; after "--" every word is a file.
    EXPECT_EQ(std::get<Arguments>(Parse({"-Vh"})).request, Arguments::Request::Help);
    EXPECT_EQ(std::get<Arguments>(Parse({"-hV"})).request, Arguments::Request::Version);
    EXPECT_EQ(std::get<Arguments>(Parse({"-m", "new", "-m", "random"})).method->value,
              FadeMethod::Random);
    EXPECT_EQ(std::get<Arguments>(Parse({"--", "-x"})).input, "-x");
    EXPECT_EQ(std::get<Arguments>(Parse({"-o", "-x"})).output, "-x");  // a value, whatever it is
    EXPECT_EQ(std::get<Arguments>(Parse({"--output="})).output, "");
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
        {{"--=x"}, "unknown option '--=x'"},
        {{"-Vx"}, "unknown option '-x'"},
        {{"--method="}, "unknown method '': it is original, new or random"},
        {{"-m", "new", "-s"}, "option '-s' needs a value"},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.words);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << c.words.front();
        EXPECT_EQ(std::get<UsageError>(parsed).message, c.message) << c.words.front();
    }
}

// The help lists every option and every choice of the tables, each with its line, the default
// first; the choices that --page takes are the HTML formats.
TEST(HelpText, ListsEveryOptionAndChoice) {
    const std::string help = HelpText();
    EXPECT_TRUE(help.starts_with("Usage: lumivane-fade [OPTION]... [FILE]\n")) << help;
    for (const std::string_view line :
         {"  -m, --method=METHOD  original (the default): the window's Original Fade\n"
          "                       new: the window's New Fade\n"
          "                       random: the window's Random Colors\n",
          "  -f, --format=FORMAT  font (the default): the window's markup, <FONT "
          "COLOR=#...>c</FONT>\n"
          "                       span: HTML5, <span style=\"color:#RRGGBB\">c</span>, with <br> "
          "at "
          "line ends\n",
          "  -s, --start=COLOR    the start colour, #RRGGBB or RRGGBB (default #0000FF)\n",
          "  -e, --end=COLOR      the end colour (default #FFFF00)\n",
          "  -o, --output=FILE    write to FILE, which is replaced only once the fade is whole; a "
          "symbolic\n                       link stays, and the file it leads to is replaced\n",
          "      --page           wrap font or span in an HTML page that declares UTF-8\n",
          "  -h, --help           show this help and exit\n",
          "  -V, --version        show the version and exit\n"}) {
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
    for (const auto& format : kFormats) {
        const std::string line = std::string(format.name) +
                                 (&format == kFormats.data() ? " (the default): " : ": ") +
                                 std::string(format.help) + "\n";
        EXPECT_NE(help.find(line), std::string::npos) << format.name;
    }
}

}  // namespace
}  // namespace lumivane::cli
