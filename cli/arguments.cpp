#include "arguments.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace lumivane::cli {
namespace {

// Gives 0 to 15, or -1 for any other character, so that a bad digit can be told from '0'.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#RRGGBB" of a colour value, as ParseColor reads it: the engine's web colour text, the
// channels red first, whose digits are ASCII.
std::string WebColorText(ColorValue color) {
    const Channels channels = SplitColor(color);
    const std::u16string digits = MakeColor2(channels.red, channels.green, channels.blue);
    std::string text = "#";
    std::ranges::transform(digits, std::back_inserter(text),
                           [](char16_t digit) { return static_cast<char>(digit); });
    return text;
}

// The option that a long option's name names or starts, or an error: none, or several, does.
std::variant<const Option*, UsageError> FindLong(std::span<const Option> options,
                                                 std::string_view typed, std::string_view word) {
    const auto found = Matching(options, typed);
    if (found.size() == 1) {
        return found.front();
    }
    // The unknown option is quoted as the whole word, with any "=value"; an ambiguous one below is
    // quoted by its name alone, next to the options it could mean.
    if (found.empty()) {
        return UsageError{"unknown option " + Quoted(word)};
    }
    return UsageError{"option " + Quoted("--" + std::string(typed)) + " is ambiguous: it is " +
                      Listed(found, "or", "--")};
}

const Option* FindShort(std::span<const Option> options, char letter) {
    const auto found = std::ranges::find(options, letter, &Option::letter);
    // An option without a short form has '\0' as its letter, so a NUL must be turned away or it
    // would find such an option. The pointer leads into `options`, which has to outlive it.
    return letter != '\0' && found != options.end() ? &*found : nullptr;
}

// The choice that `typed` names into `chosen`, or the error that says why none is.
template <typename Value, std::size_t N>
std::optional<UsageError> Choose(const std::array<Choice<Value>, N>& table, std::string_view typed,
                                 std::string_view kind, const Choice<Value>*& chosen) {
    // `chosen` changes only on success; after an error it still points to the choice it had
    // before.
    auto found = FindChoice(table, typed, kind);
    if (auto* message = std::get_if<std::string>(&found)) {
        return UsageError{std::move(*message)};
    }
    chosen = std::get<const Choice<Value>*>(found);
    return std::nullopt;
}

// Takes an option's value into `arguments`; an error where the value is not one it takes.
std::optional<UsageError> Apply(const Option& option, std::string_view value,
                                Arguments& arguments) {
    // Each case returns. An option given twice simply stores again, so its last good value stands,
    // except for --help and --version, where the first stands.
    switch (option.id) {
        case OptionId::Method:
            return Choose(kMethods, value, "method", arguments.method);
        case OptionId::Format:
            return Choose(kFormats, value, "format", arguments.format);
        case OptionId::Start:
        case OptionId::End:
            if (const auto color = ParseColor(value)) {
                (option.id == OptionId::Start ? arguments.start : arguments.end) = *color;
                return std::nullopt;
            }
            return UsageError{Quoted(value) +
                              " is no colour: it is six hexadecimal digits, #RRGGBB or RRGGBB"};
        case OptionId::Output:
            arguments.output = std::string(value);
            return std::nullopt;
        case OptionId::Page:
            arguments.page = true;
            return std::nullopt;
        case OptionId::Help:
        case OptionId::Version:
            // The first one given answers, as a GNU program ends at the first.
            if (arguments.request == Arguments::Request::Fade) {
                arguments.request = option.id == OptionId::Help ? Arguments::Request::Help
                                                                : Arguments::Request::Version;
            }
            return std::nullopt;
    }
    return std::nullopt;
}

// The check in ParseArguments and the names in PageFormats both go by this test, so the messages
// list just the formats that --page accepts.
bool IsHtml(const Choice<Format>& format) {
    return format.value.html;
}

// The formats that --page takes, joined by `conjunction`.
std::string PageFormats(std::string_view conjunction) {
    return NamesOf(kFormats, conjunction, IsHtml);
}

// Reads the words one by one: the options in them, the rest as files. It reads on past a
// mistake, as getopt_long does, so that a --help or --version after it is found; the first
// mistake is the one it reports.
class Reader {
public:
    // Only views are kept: the words and the options must outlive the Reader, and the words also
    // the files it collects.
    Reader(std::span<const std::string_view> words, std::span<const Option> options)
        : words_(words), options_(options) {}

    std::optional<UsageError> Read(Arguments& arguments, std::vector<std::string_view>& files) {
        bool options = true;
        while (at_ < words_.size()) {
            // `at_` moves on before the word is dealt with, so that Valued finds the option's
            // value at `at_`.
            const std::string_view word = words_[at_++];
            // A lone "-" is a file, and so is an empty word. After "--" every word is one, even if
            // it starts with '-'.
            if (!options || word == "-" || !word.starts_with('-')) {
                files.push_back(word);
            } else if (word == "--") {
                options = false;
            } else if (word.starts_with("--")) {
                Note(Long(word, arguments));
            } else {
                Short(word, arguments);
            }
        }
        return error_;
    }

private:
    void Note(std::optional<UsageError> error) {
        // Called with the outcome of each option, so it is often given nullopt, which leaves
        // `error_` empty.
        if (!error_) {
            error_ = std::move(error);
        }
    }

    // "--name", "--name=value" or "--name value".
    std::optional<UsageError> Long(std::string_view word, Arguments& arguments) {
        // For "--format=ansi", `equals` is 8, the typed name is the 6 characters from 2, "format",
        // and the value starts at 9. The word starts with "--", so `equals` is at least 2 and the
        // subtraction cannot wrap.
        const std::size_t equals = word.find('=');
        const std::string_view typed =
            word.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
        const auto found = FindLong(options_, typed, word);
        if (const auto* error = std::get_if<UsageError>(&found)) {
            return *error;
        }
        const Option& option = *std::get<const Option*>(found);
        const std::string_view named = word.substr(0, equals);
        if (option.value.empty()) {
            // It is the '=' that counts, not what follows it: an option without a value refuses
            // "--name=" too.
            if (equals != std::string_view::npos) {
                return UsageError{"option " + Quoted(named) + " takes no value"};
            }
            return Apply(option, {}, arguments);
        }
        // With an '=' the value is in this word even when it is empty, so "--output=" passes an
        // empty value on and leaves the next word alone.
        if (equals != std::string_view::npos) {
            return Apply(option, word.substr(equals + 1), arguments);
        }
        return Valued(option, named, arguments);
    }

    // "-x", "-xvalue", "-x value", and several bundled: "-Vh". A letter it does not know is a
    // mistake, and the letters after it are read on.
    void Short(std::string_view word, Arguments& arguments) {
        // Starts behind the '-'. In "-Vh" neither letter takes a value, so both are applied, and
        // the version, asked for first, is what gets answered.
        for (std::size_t k = 1; k < word.size(); ++k) {
            const Option* option = FindShort(options_, word[k]);
            if (option == nullptr) {
                Note(UsageError{"unknown option " + Quoted(std::string{'-', word[k]})});
            } else if (option->value.empty()) {
                Note(Apply(*option, {}, arguments));
            } else if (k + 1 < word.size()) {
                // The rest of the word is the value, an '=' included, so no letters are left to
                // read: "-fansi" gives "ansi".
                Note(Apply(*option, word.substr(k + 1), arguments));
                return;
            } else {
                Note(Valued(*option, std::string{'-', word[k]}, arguments));
            }
        }
    }

    // The option's value is the next word, whatever it is.
    std::optional<UsageError> Valued(const Option& option, std::string_view named,
                                     Arguments& arguments) {
        // `at_` is already past the option's own word, so being at the end means that nothing
        // follows it.
        if (at_ == words_.size()) {
            return UsageError{"option " + Quoted(named) + " needs a value"};
        }
        // Stepping past the value keeps Read from taking it for an option or a file.
        return Apply(option, words_[at_++], arguments);
    }

    std::span<const std::string_view> words_;
    std::span<const Option> options_;
    // The next word to read, shared by Read and Valued.
    std::size_t at_ = 0;
    std::optional<UsageError> error_;
};

// The widest line of --help, so that it fits a terminal of 80 columns.
constexpr std::size_t kHelpWidth = 79;
// Where an option's text starts.
constexpr std::size_t kTextColumn = 23;

// Where the word at the start of `text` ends: at its first space, but for a space inside a tag
// such as <FONT COLOR=#...>, which would no longer read as one.
std::size_t WordEnd(std::string_view text) {
    std::size_t space = text.find(' ');
    const std::size_t open = text.substr(0, space).rfind('<');
    if (open != std::string_view::npos &&
        text.substr(open, space - open).find('>') == std::string_view::npos) {
        const std::size_t close = text.find('>', open);
        space = close == std::string_view::npos ? close : text.find(' ', close);
    }
    return space;
}

// `text` after `first` on its first line, broken at spaces into lines of kHelpWidth columns at
// most, the lines after the first indented by `indent`; a word longer than a line stands alone.
void AddWrapped(std::string& help, std::string first, std::string_view text, std::size_t indent) {
    std::string line = std::move(first);
    const std::size_t start = line.size();
    while (!text.empty()) {
        const std::size_t space = WordEnd(text);
        const std::string_view word = text.substr(0, space);
        if (line.size() > start && line.size() + 1 + word.size() > kHelpWidth) {
            help += line;
            help += '\n';
            line.assign(indent, ' ');
        } else if (line.size() > start) {
            line += ' ';
        }
        line += word;
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    help += line;
    help += '\n';
}

// One option's lines of --help: the option, then its text, each line of which starts a line of
// its own at kTextColumn, and one that wraps goes on `hang` columns further in.
void AddOption(std::string& help, const Option& option, std::string_view text, std::size_t hang) {
    std::string line = "  ";
    line += option.letter != '\0' ? std::string{'-', option.letter, ','} : std::string("   ");
    line += " --";
    line += option.name;
    if (!option.value.empty()) {
        line += '=';
        line += option.value;
    }
    line.resize(std::max(line.size() + 2, kTextColumn), ' ');
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t newline = std::min(text.find('\n', from), text.size());
        AddWrapped(help, line, text.substr(from, newline - from), kTextColumn + hang);
        line.assign(kTextColumn, ' ');
        from = newline + 1;
    }
}

// A choice option's text: each choice on a line, the default first.
template <typename Value, std::size_t N>
std::string ChoiceLines(const std::array<Choice<Value>, N>& table) {
    std::string text;
    for (const Choice<Value>& choice : table) {
        text += text.empty() ? "" : "\n";
        text += choice.name;
        // The default is told by its address, the table's first entry, so the loop must go by
        // reference, and reordering a table moves the label.
        text += &choice == table.data() ? " (the default): " : ": ";
        text += choice.help;
    }
    return text;
}

std::string OptionText(OptionId id) {
    switch (id) {
        case OptionId::Method:
            return ChoiceLines(kMethods);
        case OptionId::Format:
            return ChoiceLines(kFormats);
        case OptionId::Start:
            return "the start colour, #RRGGBB or RRGGBB (default " +
                   WebColorText(kDefaultStartColor) + ")";
        case OptionId::End:
            return "the end colour (default " + WebColorText(kDefaultEndColor) + ")";
        case OptionId::Output:
            return "write to FILE, which is replaced only once the fade is whole; a symbolic "
                   "link stays, and the file it leads to is replaced; a device or a pipe is "
                   "written into as it stands";
        case OptionId::Page:
            return "wrap " + PageFormats("or") + " in an HTML page that declares UTF-8";
        case OptionId::Help:
            return "show this help and exit";
        case OptionId::Version:
            return "show the version and exit";
    }
    return {};
}

}  // namespace

std::optional<ColorValue> ParseColor(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    // Exactly six digits keep the value within 24 bits, so `rgb` cannot overflow and the red part
    // needs no mask. Only one '#' is dropped; a second one fails as a digit.
    if (text.size() != 6) {
        return std::nullopt;
    }
    int rgb = 0;
    for (const char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        rgb = rgb * 16 + digit;
    }
    // Written red, green, blue; held blue, green, red.
    const int red = rgb >> 16;
    const int green = (rgb >> 8) & 0xFF;
    const int blue = rgb & 0xFF;
    // "#FF8000" is read as red 255, green 128 and blue 0, and packed as PackColor(0, 128, 255).
    return PackColor(blue, green, red);
}

std::variant<Arguments, UsageError> ParseArguments(std::span<const std::string_view> words,
                                                   std::span<const Option> options) {
    Arguments arguments;
    std::vector<std::string_view> files;
    const auto error = Reader(words, options).Read(arguments, files);
    // Has to come before the error is looked at: "--bogus --help" shows the help, though the
    // Reader noted a mistake.
    if (arguments.request != Arguments::Request::Fade) {
        return arguments;  // whatever else stands on the line, as GNU programs answer them
    }
    if (error) {
        return *error;
    }
    // Checked after all words are read, so --page may stand before or after the format it goes
    // with.
    if (arguments.page && !IsHtml(*arguments.format)) {
        return UsageError{"--page makes an HTML page, for the " + PageFormats("and") +
                          " formats only, not " + std::string(arguments.format->name)};
    }
    if (files.size() > 1) {
        return UsageError{"only one FILE can be given"};
    }
    // With no FILE, `input` keeps the value that Arguments starts with.
    if (!files.empty()) {
        arguments.input = files.front();
    }
    return arguments;
}

std::string HelpText() {
    std::string help = "Usage: lumivane-fade [OPTION]... [FILE]\n";
    AddWrapped(help, "",
               "Give every character of the UTF-8 text of FILE a colour of its own, fading from a "
               "start colour towards an end colour as Lumivane's Generate does, and write it to "
               "standard output: as the window's HTML markup, as HTML5, as BBCode or in a "
               "terminal's colours. With no FILE, or when FILE is -, read standard input.",
               0);
    help += '\n';
    for (const Option& option : kOptions) {
        const bool choices = option.id == OptionId::Method || option.id == OptionId::Format;
        AddOption(help, option, OptionText(option.id), choices ? 2 : 0);
    }
    help += '\n';
    AddWrapped(help, "",
               "Every format shows each character in the colour a browser shows the window's "
               "markup in.",
               0);
    help +=
        "\nExamples:\n"
        "  lumivane-fade -f ansi notes.txt            a preview in the terminal\n"
        "  lumivane-fade -f bbcode -m new post.txt    a forum post\n"
        "  lumivane-fade -f span --page -o hello.html hello.txt\n"
        "                                             an HTML5 page\n\n";
    AddWrapped(help, "",
               "An empty text gives nothing: nothing is written. Exit status: 0 on success, 1 "
               "when the input or the output fails, 2 for a usage error.",
               0);
    return help;
}

}  // namespace lumivane::cli
