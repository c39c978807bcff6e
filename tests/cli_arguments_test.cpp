// lumivane-fade's command line: every option in every form, abbreviated names and values, what
// it refuses and how it says so, --help and --version over everything else, and the help.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "arguments.h"
#include "choices.h"

namespace lumivane::cli {
namespace {

// Parses words as they stand after the program's name, which none of the cases includes. The tests
// use the program's own table, kOptions, unless a case hands in another one.
std::variant<Arguments, UsageError> Parse(const std::vector<std::string>& words,
                                          std::span<const Option> options = kOptions) {
    // The views only borrow the characters of `words`; the strings stay the caller's, and `views`
    // itself ends with this call.
    const std::vector<std::string_view> views(words.begin(), words.end());
    return ParseArguments(views, options);
}

// The words joined, to name a case.
std::string Line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        // The space goes in front of a word only once something has been written, so {"-m", "new"}
        // gives "-m new" with no blank at either end.
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

TEST(ParseArguments, TakesEveryOptionInEitherForm) {
    // No words at all is a valid line and shows every default. If the parse gave a UsageError
    // instead, std::get would throw, and that too fails the test.
    const Arguments defaults = std::get<Arguments>(Parse({}));
    EXPECT_EQ(defaults.method->value, FadeMethod::Original);
    // A colour value holds blue in its third byte, green in the second and red in the lowest, so
    // this is the #0000FF that the help names as the default start, and 0x0000FFFF below is
    // #FFFF00.
    EXPECT_EQ(defaults.start, 0x00FF0000);
    EXPECT_EQ(defaults.end, 0x0000FFFF);
    EXPECT_EQ(defaults.input, "-");
    EXPECT_FALSE(defaults.output.has_value());
    EXPECT_FALSE(defaults.page);

    // Three spellings of one command, which must all parse to the same values. Between them they
    // give long options with "=" and with the value as the next word, short options with the value
    // attached and apart, colours with and without "#", the FILE before and after an option, and
    // the FILE behind "--".
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"--method=random", "--start=#102030", "--end", "a0b0c0", "-o", "out.html", "--page",
              "in.txt"},
             {"-mrandom", "-s", "102030", "-e#A0B0C0", "--output=out.html", "in.txt", "--page"},
             {"--page", "-m", "random", "--start", "#102030", "-e", "A0b0C0", "-oout.html", "--",
              "in.txt"},
         }) {
        const auto parsed = Parse(words);
        // ASSERT leaves the test at once, so the std::get below is never reached with the wrong
        // alternative. The first word is enough to name the case, since it differs in all three.
        ASSERT_TRUE(std::holds_alternative<Arguments>(parsed)) << words.front();
        const auto& arguments = std::get<Arguments>(parsed);
        EXPECT_EQ(arguments.method->value, FadeMethod::Random);
        EXPECT_EQ(arguments.start, 0x00302010);  // blue, green, red
        // The three lines write this colour as a0b0c0, #A0B0C0 and A0b0C0, so hexadecimal digits
        // must be read in either case, even mixed within one value.
        EXPECT_EQ(arguments.end, 0x00C0B0A0);
        EXPECT_EQ(arguments.output, "out.html");
        EXPECT_TRUE(arguments.page);
        EXPECT_EQ(arguments.input, "in.txt");
    }
    EXPECT_EQ(std::get<Arguments>(Parse({"-m", "new"})).method->value, FadeMethod::New);
    // A long option may be cut short as long as it starts only one name, and it still takes its
    // value after "=".
    EXPECT_EQ(std::get<Arguments>(Parse({"--meth=new"})).method->value, FadeMethod::New);
    EXPECT_EQ(defaults.format->name, "font");
    // The result must point at the table's own entry, so addresses are compared. `format` has to
    // be a reference for this: a copy would have another address. Looping over the table also
    // brings any format added to it under the test.
    for (const auto& format : kFormats) {
        const std::string name(format.name);
        EXPECT_EQ(std::get<Arguments>(Parse({"-f", name})).format, &format) << name;
        EXPECT_EQ(std::get<Arguments>(Parse({"--format=" + name})).format, &format) << name;
        EXPECT_EQ(std::get<Arguments>(Parse({"--form", name})).format, &format) << name;
    }
    // Here the value is attached to the short option, as in "-moriginal", for every method of the
    // table.
    for (const auto& method : kMethods) {
        const std::string name(method.name);
        EXPECT_EQ(std::get<Arguments>(Parse({"-m" + name})).method, &method) << name;
    }
    // The page is allowed with span as well as with font, which the loop above covers by default;
    // bbcode and ansi are refused with it in RefusesWhatItDoesNotKnow.
    EXPECT_TRUE(std::get<Arguments>(Parse({"-f", "span", "--page"})).page);
    EXPECT_EQ(std::get<Arguments>(Parse({"-h"})).request, Arguments::Request::Help);
    EXPECT_EQ(std::get<Arguments>(Parse({"--version"})).request, Arguments::Request::Version);
    // The last of a kind wins; a value is the next word, whatever it is.
    EXPECT_EQ(std::get<Arguments>(Parse({"-m", "new", "-m", "random"})).method->value,
              FadeMethod::Random);
    // "-x" alone would be an unknown option, but "-o" has already claimed the next word as its
    // value.
    EXPECT_EQ(std::get<Arguments>(Parse({"-o", "-x"})).output, "-x");
    // An empty value after "=" still counts as given: `output` holds an empty string, which is not
    // the same as the missing value that the defaults have.
    EXPECT_EQ(std::get<Arguments>(Parse({"--output="})).output, "");
}

// A colour is read digit by digit, each of the sixteen in either case, with or without its #:
// #RRGGBB becomes the ColorValue 0x00BBGGRR.
TEST(ParseArguments, ReadsEveryHexDigitInEitherCase) {
    const std::string_view digits = "0123456789ABCDEFabcdef";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int value = i < 16 ? static_cast<int>(i) : static_cast<int>(i) - 6;
        const std::string six(6, digits[i]);
        const int channel = value * 0x11;
        const int expected = channel << 16 | channel << 8 | channel;
        for (const std::string& text : {six, "#" + six}) {
            const auto parsed = Parse({"-s", text, "--end=" + text});
            ASSERT_TRUE(std::holds_alternative<Arguments>(parsed)) << text;
            EXPECT_EQ(std::get<Arguments>(parsed).start, expected) << text;
            EXPECT_EQ(std::get<Arguments>(parsed).end, expected) << text;
        }
    }
    EXPECT_EQ(std::get<Arguments>(Parse({"-s", "#0aF19e"})).start, 0x009EF10A);
}

// Every word that is no option, or that follows "--", is the FILE.
TEST(ParseArguments, TakesTheFile) {
    // In {"--", "--"} only the first one ends the options, and the second is the FILE. In the last
    // case nothing follows "--", so the FILE given before it stands.
    const struct {
        std::vector<std::string> words;
        std::string_view input;
    } cases[] = {
        {{"in.txt"}, "in.txt"},
        {{"--", "-x"}, "-x"},
        {{"--", "--help"}, "--help"},
        {{"--", "--"}, "--"},
        {{"-m", "new", "--", "-f"}, "-f"},
        {{"--page", "in.txt", "--"}, "in.txt"},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.words);
        ASSERT_TRUE(std::holds_alternative<Arguments>(parsed)) << Line(c.words);
        EXPECT_EQ(std::get<Arguments>(parsed).input, c.input) << Line(c.words);
        // Shows that "--help" behind "--" is only a name: the request stays an ordinary fade.
        EXPECT_EQ(std::get<Arguments>(parsed).request, Arguments::Request::Fade) << Line(c.words);
    }
    // "-" after "--" is a FILE too: standard input, and one too many beside another.
    ASSERT_TRUE(std::holds_alternative<UsageError>(Parse({"in.txt", "--", "-"})));
    EXPECT_EQ(std::get<UsageError>(Parse({"in.txt", "--", "-"})).message,
              "only one FILE can be given");
}

// A method or a format may be any start of its name that is no other's, as an option's name
// may.
TEST(ParseArguments, TakesAnAbbreviatedValue) {
    // Each case states both the method and the format, so that it also shows the one not typed
    // keeping its default. "-fa" is enough for ansi, since no other format starts with "a".
    const struct {
        std::vector<std::string> words;
        std::string_view method;
        std::string_view format;
    } cases[] = {
        {{"--format=sp"}, "original", "span"},
        {{"-fa"}, "original", "ansi"},
        {{"-f", "b"}, "original", "bbcode"},
        {{"--form", "fo"}, "original", "font"},
        {{"-mr"}, "random", "font"},
        {{"--meth", "n"}, "new", "font"},
        {{"-m", "orig", "-f", "spa", "--page"}, "original", "span"},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.words);
        ASSERT_TRUE(std::holds_alternative<Arguments>(parsed)) << Line(c.words);
        // The name is read from the entry that was found, so it is the full one: "-mr" must give
        // "random", not "r".
        EXPECT_EQ(std::get<Arguments>(parsed).method->name, c.method) << Line(c.words);
        EXPECT_EQ(std::get<Arguments>(parsed).format->name, c.format) << Line(c.words);
    }
}

TEST(ParseArguments, RefusesWhatItDoesNotKnow) {
    // Values are matched by case, and a word longer than a name is no abbreviation of it, so
    // "Original" and "newer" are both unknown. An option in a group is named alone: "-pm"
    // complains of '-p'. An option is quoted as typed ('--vers'), while the page's message gives
    // the format's full name, so "-f an" is reported as ansi. An empty name or value, as in "--=x"
    // and "--method=", is unknown rather than ambiguous, though it starts every name.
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
        {{"-m", "newer"}, "unknown method 'newer': it is original, new or random"},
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
        {{"--format=spans"}, "unknown format 'spans': it is font, span, bbcode or ansi"},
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
        {{"-f", "an", "--page"},
         "--page makes an HTML page, for the font and span formats only, not ansi"},
        {{"--=x"}, "unknown option '--=x'"},
        {{"--method="}, "unknown method '': it is original, new or random"},
        {{"-m", "new", "-s"}, "option '-s' needs a value"},
        // The first mistake is the one it names; a value is taken even after one.
        {{"-x", "--colour"}, "unknown option '-x'"},
        {{"-xm", "sideways", "a.txt"}, "unknown option '-x'"},
        {{"-m", "sideways", "-s", "red"},
         "unknown method 'sideways': it is original, new or random"},
        // A value that is an option's name is a value all the same.
        {{"-m", "--help"}, "unknown method '--help': it is original, new or random"},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.words);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << Line(c.words);
        // The whole message is compared, so a change of its wording, or a method or format added
        // to the lists it quotes, has to be made in these cases too.
        EXPECT_EQ(std::get<UsageError>(parsed).message, c.message) << Line(c.words);
    }
}

// What a parsed line asks for: "help", "version", "fade", or a "usage error".
std::string_view Asked(const std::variant<Arguments, UsageError>& parsed) {
    // get_if gives a null pointer when the line was refused, which is how a usage error is told
    // from the three requests.
    const auto* arguments = std::get_if<Arguments>(&parsed);
    if (arguments == nullptr) {
        return "usage error";
    }
    // There is no default case, so that a compiler's switch warning can point here when a request
    // is added. Fade leaves the switch for the return below it.
    switch (arguments->request) {
        case Arguments::Request::Help:
            return "help";
        case Arguments::Request::Version:
            return "version";
        case Arguments::Request::Fade:
            break;
    }
    return "fade";
}

// --help and --version answer whatever else stands on the line, mistakes included; where both
// stand, the first one given. A word that is a value or follows "--" asks for neither.
TEST(ParseArguments, AnswersHelpAndVersionOverEverythingElse) {
    // A mistake does not stop the reading: in "-xh" the unknown x is passed over and h still
    // answers, and "--version" wins over a page asked for with ansi. "--help" taken as the value
    // of "-o" gives a plain fade to a file of that name, while "--help=1" is itself a mistake and
    // asks for nothing.
    const struct {
        std::vector<std::string> words;
        std::string_view asked;
    } cases[] = {
        {{"--help", "a", "b"}, "help"},
        {{"a", "b", "--help"}, "help"},
        {{"--version", "--page", "-f", "ansi"}, "version"},
        {{"--colour=red", "--help"}, "help"},
        {{"-m", "sideways", "--he"}, "help"},
        {{"-s", "red", "-V"}, "version"},
        {{"--page=yes", "--vers"}, "version"},
        {{"-xh"}, "help"},
        {{"-Vx"}, "version"},
        {{"--help", "--version"}, "help"},
        {{"--version", "-h"}, "version"},
        {{"-Vh"}, "version"},
        {{"-hV"}, "help"},
        {{"-o", "--help"}, "fade"},
        {{"--", "--version"}, "fade"},
        {{"-m", "--help"}, "usage error"},
        {{"--help=1"}, "usage error"},
    };
    for (const auto& c : cases) {
        // EXPECT lets the remaining cases run after a failure, which is fine here because Asked
        // takes either alternative.
        EXPECT_EQ(Asked(Parse(c.words)), c.asked) << Line(c.words);
    }
}

// An abbreviation that starts several names is refused with the names it starts; a whole name
// is that name, even where it starts another. The program's own tables have no such names, so
// these are tables of the tests' own.
TEST(ParseArguments, RefusesAnAmbiguousName) {
    // '\0' stands for no short letter, and an empty value name for an option that takes no value.
    // The ids are borrowed from the real options, so that the outcome can be seen in Arguments:
    // --methods sets `page` and --metre sets `end`.
    constexpr std::array<Option, 5> kShared = {{
        {'m', "method", "METHOD", OptionId::Method},
        {'\0', "methods", "", OptionId::Page},
        {'\0', "metre", "COLOR", OptionId::End},
        {'f', "format", "FORMAT", OptionId::Format},
        {'h', "help", "", OptionId::Help},
    }};
    // "--met" starts three names and "--metho" only two, and the message lists just those, in the
    // table's order. "--m" is read as a long name cut short, so the short option 'm' does not
    // settle it.
    const struct {
        std::vector<std::string> words;
        std::string_view message;
    } refused[] = {
        {{"--met=new"}, "option '--met' is ambiguous: it is --method, --methods or --metre"},
        {{"--metho", "new"}, "option '--metho' is ambiguous: it is --method or --methods"},
        {{"--m"}, "option '--m' is ambiguous: it is --method, --methods or --metre"},
    };
    for (const auto& c : refused) {
        const auto parsed = Parse(c.words, kShared);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << Line(c.words);
        EXPECT_EQ(std::get<UsageError>(parsed).message, c.message) << Line(c.words);
    }
    // "--method" is a whole name and so wins, although it also starts "--methods"; "--metr" starts
    // only "--metre". The colour 123456 is red 12, green 34, blue 56, hence 0x00563412.
    const auto method = Parse({"--method", "new", "--methods", "--metr", "123456"}, kShared);
    ASSERT_TRUE(std::holds_alternative<Arguments>(method));
    EXPECT_EQ(std::get<Arguments>(method).method->value, FadeMethod::New);
    EXPECT_TRUE(std::get<Arguments>(method).page);
    EXPECT_EQ(std::get<Arguments>(method).end, 0x00563412);
    // An ambiguous name is a mistake like any other, so help still answers over it, even when help
    // is itself abbreviated.
    EXPECT_EQ(std::get<Arguments>(Parse({"--met", "--he"}, kShared)).request,
              Arguments::Request::Help);

    // FindChoice works on a table of any value type, so plain numbers do here, and each tells
    // which entry was found.
    constexpr std::array<Choice<int>, 4> kSizes = {{
        {"small", "", 1},
        {"smaller", "", 2},
        {"smallest", "", 3},
        {"large", "", 4},
    }};
    // An int is the value of the entry that must be found, a string_view the message that must
    // come back. "small" is whole and wins over the two names it starts; "smalle" starts two,
    // "smalles" only one. The empty text is unknown, not ambiguous.
    const struct {
        std::string_view typed;
        std::variant<int, std::string_view> found;
    } choices[] = {
        {"small", 1},
        {"smalle", std::string_view("size 'smalle' is ambiguous: it is smaller or smallest")},
        {"smallest", 3},
        {"smalles", 3},
        {"sm", std::string_view("size 'sm' is ambiguous: it is small, smaller or smallest")},
        {"l", 4},
        {"large", 4},
        {"larger", std::string_view("unknown size 'larger': it is small, smaller, smallest or "
                                    "large")},
        {"Large", std::string_view("unknown size 'Large': it is small, smaller, smallest or "
                                   "large")},
        {"", std::string_view("unknown size '': it is small, smaller, smallest or large")},
    };
    for (const auto& c : choices) {
        // The last argument is the noun that the messages use, as in "unknown size 'larger'".
        const auto found = FindChoice(kSizes, c.typed, "size");
        // The branch follows what the case expects, not what came back, so a result of the wrong
        // kind fails the ASSERT inside it instead of passing unnoticed.
        if (const auto* value = std::get_if<int>(&c.found)) {
            ASSERT_TRUE(std::holds_alternative<const Choice<int>*>(found)) << c.typed;
            EXPECT_EQ(std::get<const Choice<int>*>(found)->value, *value) << c.typed;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(found)) << c.typed;
            EXPECT_EQ(std::get<std::string>(found), std::get<std::string_view>(c.found)) << c.typed;
        }
    }
}

// The help's lines.
std::vector<std::string> HelpLines() {
    std::vector<std::string> lines;
    const std::string help = HelpText();
    for (std::size_t from = 0; from < help.size();) {
        const std::size_t end = help.find('\n', from);
        lines.push_back(help.substr(from, end - from));
        from = end == std::string::npos ? help.size() : end + 1;
    }
    return lines;
}

// The help fits a terminal of 80 columns, and ends its last line.
TEST(HelpText, KeepsTo79Columns) {
    EXPECT_TRUE(HelpText().ends_with('\n'));
    for (const std::string& line : HelpLines()) {
        EXPECT_LE(line.size(), 79U) << line;
        EXPECT_FALSE(line.ends_with(' ')) << line;
        // A tag such as <FONT COLOR=#...> stays on one line, where it reads as one.
        EXPECT_EQ(std::ranges::count(line, '<'), std::ranges::count(line, '>')) << line;
    }
}

// What a user must find in the help, however its lines fall: each option in both forms with
// its value, every method and format (each choice at the start of a line of its own, after the
// options' column), which of them is the default, the default colours and the exit statuses.
TEST(HelpText, SaysEveryOptionChoiceAndDefault) {
    const std::string help = HelpText();
    for (const std::string_view option :
         {"  -m, --method=METHOD  ", "  -f, --format=FORMAT  ", "  -s, --start=COLOR    ",
          "  -e, --end=COLOR      ", "  -o, --output=FILE    ", "      --page           ",
          "  -h, --help           ", "  -V, --version        "}) {
        std::string line = "\n";
        line += option;
        EXPECT_NE(help.find(line), std::string::npos) << option;
    }
    const std::vector<std::string> lines = HelpLines();
    const auto startsALine = [&lines](std::string_view choice) {
        return std::ranges::any_of(lines, [choice](const std::string& line) {
            return line.size() > 23 && std::string_view(line).substr(23).starts_with(choice);
        });
    };
    for (const std::string_view choice : {"original (the default): ", "new: ", "random: ",
                                          "font (the default): ", "span: ", "bbcode: ", "ansi: "}) {
        EXPECT_TRUE(startsALine(choice)) << choice;
    }
    // Every row of the tables, so that a new method or format cannot be left out.
    for (const auto& choice : kMethods) {
        std::string start(choice.name);
        start += &choice == kMethods.data() ? " (the default): " : ": ";
        EXPECT_TRUE(startsALine(start)) << choice.name;
    }
    for (const auto& choice : kFormats) {
        std::string start(choice.name);
        start += &choice == kFormats.data() ? " (the default): " : ": ";
        EXPECT_TRUE(startsALine(start)) << choice.name;
    }
    // Whatever the lines, with each run of spaces and line ends read as one space.
    std::string words;
    for (const std::string& line : lines) {
        const auto text = line.find_first_not_of(' ');
        if (text != std::string::npos) {
            words += words.empty() ? "" : " ";
            words.append(line, text);
        }
    }
    for (const std::string_view said :
         {"Usage: lumivane-fade [OPTION]... [FILE] ", "(default #0000FF)", "(default #FFFF00)",
          "wrap font or span in an HTML page", "read standard input",
          "Exit status: 0 on success, 1 when the input or the output fails, 2 for a usage error.",
          "Examples: lumivane-fade -f ansi notes.txt "}) {
        EXPECT_NE(words.find(said), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace lumivane::cli
