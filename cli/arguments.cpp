#include "arguments.h"

#include <getopt.h>

#include <array>
#include <cstddef>

namespace lumivane::cli {
namespace {

struct MethodOption {
    std::string_view name;
    FadeMethod method;
};
constexpr std::array kMethodOptions = {MethodOption{"original", FadeMethod::Original},
                                       MethodOption{"new", FadeMethod::New},
                                       MethodOption{"random", FadeMethod::Random}};

// `text` in single quotes, as a message names what it was given.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

constexpr std::array<option, 9> kLongOptions = {{
    {"method", required_argument, nullptr, 'm'},
    {"format", required_argument, nullptr, 'f'},
    {"start", required_argument, nullptr, 's'},
    {"end", required_argument, nullptr, 'e'},
    {"output", required_argument, nullptr, 'o'},
    {"page", no_argument, nullptr, 'p'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
}};

// What getopt_long refused, named as the user typed it. `refused` is getopt_long's optopt: 0
// for an unknown long option, whose word is `word`; an unknown short option; or the value of a
// long option given a value it does not take, whose word is then `word` (naming the option by
// any unambiguous start of its name).
std::string Refusal(int refused, std::string_view word) {
    if (refused == 0) {
        return "unknown option " + Quoted(word);
    }
    const std::size_t equals = word.find('=');
    if (word.starts_with("--") && equals != std::string_view::npos && equals > 2) {
        const std::string_view typed = word.substr(2, equals - 2);
        for (const option& known : kLongOptions) {
            if (known.name != nullptr && known.val == refused && known.has_arg == no_argument &&
                std::string_view(known.name).starts_with(typed)) {
                return "option " + Quoted(word.substr(0, equals)) + " takes no value";
            }
        }
    }
    return "unknown option " + Quoted(std::string{'-', static_cast<char>(refused)});
}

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

}  // namespace

std::optional<ColorValue> ParseColor(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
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
    return PackColor(blue, green, red);
}

std::optional<FadeMethod> ParseMethod(std::string_view name) {
    for (const MethodOption& option : kMethodOptions) {
        if (name == option.name) {
            return option.method;
        }
    }
    return std::nullopt;
}

std::variant<Arguments, UsageError> ParseArguments(int argc, char* argv[]) {
    Arguments arguments;
    // getopt_long keeps its place between calls; 0 starts it afresh. Its own messages are
    // replaced by ours.
    optind = 0;
    opterr = 0;
    while (true) {
        const int found = getopt_long(argc, argv, ":m:f:s:e:o:hV", kLongOptions.data(), nullptr);
        if (found == -1) {
            break;
        }
        const std::string_view value = optarg != nullptr ? optarg : "";
        const std::string given = argv[optind - 1];
        switch (found) {
            case 'm':
                if (const auto method = ParseMethod(value)) {
                    arguments.method = *method;
                    break;
                }
                return UsageError{"unknown method " + Quoted(value) +
                                  ": it is original, new or random"};
            case 'f':
                if (const auto format = ParseFormat(value)) {
                    arguments.format = *format;
                    break;
                }
                return UsageError{"unknown format " + Quoted(value) +
                                  ": it is font, span, bbcode or ansi"};
            case 's':
            case 'e':
                if (const auto color = ParseColor(value)) {
                    (found == 's' ? arguments.start : arguments.end) = *color;
                    break;
                }
                return UsageError{Quoted(value) +
                                  " is no colour: it is six hexadecimal digits, #RRGGBB or RRGGBB"};
            case 'o':
                arguments.output = std::string(value);
                break;
            case 'p':
                arguments.page = true;
                break;
            case 'h':
                arguments.request = Arguments::Request::Help;
                break;
            case 'V':
                arguments.request = Arguments::Request::Version;
                break;
            case ':':
                return UsageError{"option " + Quoted(given) + " needs a value"};
            default:
                return UsageError{Refusal(optopt, given)};
        }
    }
    if (arguments.page && !IsHtml(arguments.format)) {
        return UsageError{"--page makes an HTML page, for the font and span formats only, not " +
                          std::string(FormatName(arguments.format))};
    }
    if (argc - optind > 1) {
        return UsageError{"only one FILE can be given"};
    }
    if (optind < argc) {
        arguments.input = argv[optind];
    }
    return arguments;
}

}  // namespace lumivane::cli
