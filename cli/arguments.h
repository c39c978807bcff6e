// The command line of lumivane-fade.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "fade.h"
#include "formats.h"

namespace lumivane::cli {

// What the command line asks for.
struct Arguments {
    enum class Request { Fade, Help, Version };
    Request request = Request::Fade;
    FadeMethod method = FadeMethod::Original;
    Format format = Format::Font;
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

// Reads the command line as getopt_long does: "--opt=value" or "--opt value", short options
// bundled, options and the file in any order, "--" ending the options.
std::variant<Arguments, UsageError> ParseArguments(int argc, char* argv[]);

// "#RRGGBB" or "RRGGBB", in either case, as the colour value that the window's swatch shows so.
std::optional<ColorValue> ParseColor(std::string_view text);

// The method that a name of the command line ("original", "new", "random") stands for.
std::optional<FadeMethod> ParseMethod(std::string_view name);

}  // namespace lumivane::cli
