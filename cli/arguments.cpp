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
    static constexpr std::array<option, 8> kLongOptions = {{
        {"method", required_argument, nullptr, 'm'},
        {"start", required_argument, nullptr, 's'},
        {"end", required_argument, nullptr, 'e'},
        {"output", required_argument, nullptr, 'o'},
        {"page", no_argument, nullptr, 'p'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    }};
    Arguments arguments;
    // getopt_long keeps its place between calls; 0 starts it afresh. Its own messages are
    // replaced by ours.
    optind = 0;
    opterr = 0;
    while (true) {
        const int found = getopt_long(argc, argv, ":m:s:e:o:hV", kLongOptions.data(), nullptr);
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
            default: {
                const std::string option =
                    optopt != 0 ? std::string{'-', static_cast<char>(optopt)} : given;
                return UsageError{"unknown option " + Quoted(option)};
            }
        }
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
