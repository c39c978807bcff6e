// The command line of lumivane-fade, and its help.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <lumivane/color.h>
#include <lumivane/fade.h>

#include "choices.h"

namespace lumivane::cli {

// What the command line asks for.
struct Arguments {
    enum class Request { Fade, Help, Version };
    Request request = Request::Fade;
    const Choice<FadeMethod>* method = kMethods.data();
    const Choice<Format>* format = kFormats.data();
    // The window's swatches at start: blue and yellow.
    ColorValue start = kDefaultStartColor;
    ColorValue end = kDefaultEndColor;
    std::string input = "-";  // standard input
    std::optional<std::string> output;
    bool page = false;
};

struct UsageError {
    std::string message;
};

enum class OptionId { Method, Format, Start, End, Output, Page, Help, Version };

// An option of the command line, and its line in --help.
struct Option {
    char letter;             // the short form's letter; none where it is '\0'
    std::string_view name;   // the long form's
    std::string_view value;  // the name of its value in --help; empty where it takes none
    OptionId id;
};

inline constexpr std::array<Option, 8> kOptions = {{
    {'m', "method", "METHOD", OptionId::Method},
    {'f', "format", "FORMAT", OptionId::Format},
    {'s', "start", "COLOR", OptionId::Start},
    {'e', "end", "COLOR", OptionId::End},
    {'o', "output", "FILE", OptionId::Output},
    {'\0', "page", "", OptionId::Page},
    {'h', "help", "", OptionId::Help},
    {'V', "version", "", OptionId::Version},
}};

// Reads the words of the command line after the program's name, as GNU programs read theirs:
// "--opt=value" or "--opt value", any unambiguous start of a long option's name or of a
// method's or format's, short options bundled ("-mrandom", "-Vh"), options and the file in any
// order, "--" ending the options and "-" naming standard input. --help and --version answer
// whatever else stands on the line, a mistake included; where both do, the first one given.
// Otherwise the first mistake is the error. Its own reading, the same on every system.
// `options` is the table it reads them by: kOptions, or a test's own.
std::variant<Arguments, UsageError> ParseArguments(std::span<const std::string_view> words,
                                                   std::span<const Option> options = kOptions);

// What --help shows: the usage, every option and every choice of the tables.
std::string HelpText();

// "#RRGGBB" or "RRGGBB", in either case, as the colour value that the window's swatch shows so.
std::optional<ColorValue> ParseColor(std::string_view text);

}  // namespace lumivane::cli
