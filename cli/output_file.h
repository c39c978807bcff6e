// Where the fade goes: standard output, or a file that it replaces only once the fade is whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <lumivane/output_buffer.h>

namespace lumivane::cli {

struct WriteFailure {
    std::string message;  // where and what, such as "page.html: No space left on device"
};

class OutputFile {
public:
    // Writes to standard output.
    static OutputFile StandardOutput();
    // Writes to `fd`, an open file that Finish closes, called `name` in messages.
    OutputFile(int fd, std::string name);
    // Writes to a new file beside `path`, which takes the place of `path` at Finish; the new
    // file gets the mode of the file it replaces, or a new file's. Where `path` is a symbolic
    // link, the file it leads to is replaced and the link stays. A device or a pipe, which no
    // file can replace, is written into as it stands.
    static std::variant<OutputFile, WriteFailure> Replacing(const std::string& path);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without Finish, a file under way is removed.
    ~OutputFile();

    // Writes all of `bytes`, or fails. After a failure nothing more is written; Finish reports
    // it. A closed pipe ends the program at once, quietly, as it ends any program that writes
    // into one. A console (Windows') gets the characters of the UTF-8, a file or a pipe the bytes.
    void Write(std::string_view bytes);
    // Closes, and puts the file in its place, synced first.
    std::optional<WriteFailure> Finish();

private:
    OutputFile(int fd, std::string path, std::string temporary);
    void Fail(int error);
    void Send(std::string_view bytes);

    int fd_;
    std::string name_;       // for messages
    std::string path_;       // the file to replace; empty for standard output
    std::string temporary_;  // the file written meanwhile
    std::optional<WriteFailure> failure_;
    bool finished_ = false;
    bool console_ = false;
    std::string unfinished_;  // for a console: what Write had before a character's end
};

// The fade's buffer in front of an output file: what is written goes out in large writes.
class FileBuffer final : public FixedOutputBuffer<char, std::size_t{1} << 16U> {
public:
    explicit FileBuffer(OutputFile& file) : file_(file) {}

private:
    void Drain(std::string_view bytes) override { file_.Write(bytes); }

    OutputFile& file_;
};

}  // namespace lumivane::cli
