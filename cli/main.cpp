// lumivane-fade: the fade of the Lumivane window, in a pipe.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <variant>

#include "arguments.h"
#include "fade.h"
#include "formats.h"
#include "lumivane_version.h"
#include "markup_output.h"
#include "text_input.h"

namespace {

using lumivane::cli::Arguments;

constexpr std::string_view kHelp = R"(Usage: lumivane-fade [OPTION]... [FILE]
Give every character of the UTF-8 text of FILE a colour of its own, fading from a start colour
towards an end colour as Lumivane's Generate does, and write it to standard output: as the
window's HTML markup, as HTML5, as BBCode or in a terminal's colours. With no FILE, or when FILE
is -, read standard input.

  -m, --method=METHOD  original (the default), new or random: the window's Original Fade,
                       New Fade and Random Colors
  -f, --format=FORMAT  font (the default): the window's markup, <FONT COLOR=#...>c</FONT>
                       span: HTML5, <span style="color:#RRGGBB">c</span>, with <br> at line ends
                       bbcode: [color=#RRGGBB]c[/color], for forums
                       ansi: a terminal's 24-bit colours
  -s, --start=COLOR    the start colour, #RRGGBB or RRGGBB (default #0000FF)
  -e, --end=COLOR      the end colour (default #FFFF00)
  -o, --output=FILE    write to FILE, which is replaced only once the fade is whole; a symbolic
                       link stays, and the file it leads to is replaced
      --page           wrap font or span in an HTML page that declares UTF-8
  -h, --help           show this help and exit
  -V, --version        show the version and exit

Every format shows each character in the colour a browser shows the window's markup in.

Examples:
  lumivane-fade -f ansi notes.txt            a preview in the terminal
  lumivane-fade -f bbcode -m new post.txt    a forum post
  lumivane-fade -f span --page -o hello.html hello.txt
                                             an HTML5 page

An empty text gives nothing: nothing is written. Exit status: 0 on success, 1 when the input or
the output fails, 2 for a usage error.
)";

constexpr std::string_view kPageHead =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>Lumivane</title>\n</head>\n<body>\n";
constexpr std::string_view kPageTail = "\n</body>\n</html>\n";

int Complain(const std::string& what, int status) {
    std::fprintf(stderr, "lumivane-fade: %s\n", what.c_str());
    return status;
}

// Help and version go to standard output; a failure to write them counts as one.
int Say(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0 || std::fclose(stdout) != 0) {
        return Complain(std::string("standard output: ") + std::strerror(errno), 1);
    }
    return 0;
}

int Fade(const Arguments& arguments) {
    const bool standardInput = arguments.input == "-";
    const std::string name = standardInput ? "standard input" : arguments.input;
    const int fd = standardInput ? STDIN_FILENO : open(arguments.input.c_str(), O_RDONLY);
    if (fd < 0) {
        return Complain(name + ": " + std::strerror(errno), 1);
    }
    auto read = lumivane::cli::ReadText(fd);
    if (!standardInput) {
        close(fd);
    }
    if (const auto* failure = std::get_if<lumivane::cli::ReadFailure>(&read)) {
        return Complain(name + ": " + failure->message, 1);
    }
    const std::string& text = std::get<std::string>(read);
    if (text.empty()) {
        return 0;  // no change: nothing to write
    }

    std::variant<lumivane::cli::MarkupOutput, lumivane::cli::WriteFailure> opened =
        arguments.output && *arguments.output != "-"
            ? lumivane::cli::MarkupOutput::Replacing(*arguments.output)
            : lumivane::cli::MarkupOutput();
    if (const auto* failure = std::get_if<lumivane::cli::WriteFailure>(&opened)) {
        return Complain(failure->message, 1);
    }
    auto& output = std::get<lumivane::cli::MarkupOutput>(opened);
    if (arguments.page) {
        output.Write(kPageHead);
    }
    lumivane::cli::WriteFade(text, arguments.format, arguments.method, arguments.start,
                             arguments.end, output);
    if (arguments.page) {
        output.Write(kPageTail);
    }
    if (const auto failure = output.Finish()) {
        return Complain(failure->message, 1);
    }
    return 0;
}

int Run(int argc, char* argv[]) {
    const auto parsed = lumivane::cli::ParseArguments(argc, argv);
    if (const auto* error = std::get_if<lumivane::cli::UsageError>(&parsed)) {
        Complain(error->message, 2);
        std::fputs("Try 'lumivane-fade --help' for more information.\n", stderr);
        return 2;
    }
    const auto& arguments = std::get<Arguments>(parsed);
    switch (arguments.request) {
        case Arguments::Request::Help:
            return Say(kHelp);
        case Arguments::Request::Version:
            return Say("lumivane-fade (Lumivane) " + std::string(lumivane::kVersion) + "\n");
        case Arguments::Request::Fade:
            break;
    }
    return Fade(arguments);
}

}  // namespace

// Memory that runs out past the reading of the text, for the output's few small strings, is the
// one failure left that throws: it ends the program with a message and status 1 like the others.
int main(int argc, char* argv[]) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& failure) {
        return Complain(failure.what(), 1);
    }
}
