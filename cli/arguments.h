// The command line of lumivane-fade, and its help.
#pragma once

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

// Reads the words of the command line after the program's name, as GNU programs read theirs:
// "--opt=value" or "--opt value", any unambiguous start of a long option's name, short options
// bundled ("-mrandom", "-Vh"), options and the file in any order, "--" ending the options and
// "-" naming standard input. Its own reading, the same on every system.
std::variant<Arguments, UsageError> ParseArguments(std::span<const std::string_view> words);

// What --help shows: the usage, every option and every choice of the tables.
std::string HelpText();

// "#RRGGBB" or "RRGGBB", in either case, as the colour value that the window's swatch shows so.
std::optional<ColorValue> ParseColor(std::string_view text);

}  // namespace lumivane::cli
