// lumivane-fade: the fade of the Lumivane window, in a pipe.

#include <cerrno>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <lumivane/fade.h>
#include <lumivane/fade_format.h>

#include "arguments.h"
#include "lumivane_version.h"
#include "output_file.h"
#include "platform.h"
#include "text_input.h"

namespace {

using lumivane::cli::Arguments;
using lumivane::cli::OutputFile;
using lumivane::cli::ReadFailure;
using lumivane::cli::WriteFailure;

constexpr std::string_view kPageHead =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>Lumivane</title>\n</head>\n<body>\n";
constexpr std::string_view kPageTail = "\n</body>\n</html>\n";

namespace platform = lumivane::cli::platform;

int Complain(const std::string& what, int status) {
    platform::Say("lumivane-fade: " + what + "\n", platform::Stream::StandardError);
    return status;
}

// Help and version go to standard output; a failure to write them counts as one.
int Say(std::string_view text) {
    if (!platform::Say(text, platform::Stream::StandardOutput)) {
        if (errno == EPIPE) {
            platform::EndForClosedPipe();
        }
        return Complain("standard output: " + platform::ErrorText(errno), 1);
    }
    return 0;
}

// The text to fade, read whole; where it cannot be had, a failure that names it.
std::variant<lumivane::cli::TextStore, ReadFailure> ReadInput(const std::string& input) {
    const bool standardInput = input == "-";
    const std::string name = standardInput ? "standard input" : input;
    const int fd = standardInput ? platform::kStandardInput : platform::OpenForReading(input);
    if (fd < 0) {
        return ReadFailure{name + ": " + platform::ErrorText(errno)};
    }
    auto read = lumivane::cli::ReadText(fd);
    if (!standardInput) {
        platform::Close(fd);
    }
    if (auto* failure = std::get_if<ReadFailure>(&read)) {
        failure->message = name + ": " + failure->message;
    }
    return read;
}

// The fade of `text` as the arguments ask, into `file`, and its end.
std::optional<WriteFailure> WriteOut(std::string_view text, const Arguments& arguments,
                                     OutputFile& file) {
    lumivane::cli::FileBuffer out(file);
    if (arguments.page) {
        out.Write(kPageHead);
    }
    lumivane::WriteFade(text, arguments.format->value.fade, arguments.method->value,
                        arguments.start, arguments.end, out, lumivane::ProgramRandom());
    if (arguments.page) {
        out.Write(kPageTail);
    }
    out.Flush();
    return file.Finish();
}

// The fade into the output that `opened` is, or the failure to open it, said.
int WriteTo(std::variant<OutputFile, WriteFailure> opened, std::string_view text,
            const Arguments& arguments) {
    if (const auto* failure = std::get_if<WriteFailure>(&opened)) {
        return Complain(failure->message, 1);
    }
    if (const auto failure = WriteOut(text, arguments, std::get<OutputFile>(opened))) {
        return Complain(failure->message, 1);
    }
    return 0;
}

int Fade(const Arguments& arguments) {
    const auto input = ReadInput(arguments.input);
    if (const auto* failure = std::get_if<ReadFailure>(&input)) {
        return Complain(failure->message, 1);
    }
    const std::string_view text = std::get<lumivane::cli::TextStore>(input).Text();
    if (text.empty()) {
        return 0;  // no change: nothing to write
    }
    if (arguments.output && *arguments.output != "-") {
        return WriteTo(OutputFile::Replacing(*arguments.output), text, arguments);
    }
    std::optional<platform::TerminalColors> colors;
    if (arguments.format->value.terminal) {
        colors.emplace(arguments.format->value.fade.reset);
        if (!colors->Shown()) {
            return Complain(
                "standard output: this console shows no terminal colours (Windows shows them from "
                "Windows 10 on), so nothing was written",
                1);
        }
    }
    return WriteTo(OutputFile::StandardOutput(), text, arguments);
}

int Run(const std::vector<std::string>& commandLine) {
    const std::vector<std::string_view> words(commandLine.begin(), commandLine.end());
    const auto parsed = lumivane::cli::ParseArguments(words);
    if (const auto* error = std::get_if<lumivane::cli::UsageError>(&parsed)) {
        return Complain(error->message + "\nTry 'lumivane-fade --help' for more information.", 2);
    }
    const auto& arguments = std::get<Arguments>(parsed);
    switch (arguments.request) {
        case Arguments::Request::Help:
            return Say(lumivane::cli::HelpText());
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
        const auto commandLine = platform::Start(argc, argv);
        if (!commandLine) {
            return Complain("the command line could not be read: " + platform::ErrorText(errno), 2);
        }
        return Run(*commandLine);
    } catch (const std::exception& failure) {
        return Complain(failure.what(), 1);
    }
}
