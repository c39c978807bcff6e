// Where the fade goes: standard output, or a file that it replaces only once the fade is whole.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace lumivane::cli {

struct WriteFailure {
    std::string message;  // where and what, such as "page.html: No space left on device"
};

class MarkupOutput {
public:
    // Writes to standard output.
    MarkupOutput();
    // Writes to `fd`, an open file that Finish closes, called `name` in messages.
    MarkupOutput(int fd, std::string name);
    // Writes to a new file beside `path`, which takes the place of `path` at Finish; the new
    // file gets the mode of the file it replaces, or a new file's. Where `path` is a symbolic
    // link, the file it leads to is replaced and the link stays.
    static std::variant<MarkupOutput, WriteFailure> Replacing(const std::string& path);

    MarkupOutput(MarkupOutput&& other) noexcept;
    MarkupOutput& operator=(MarkupOutput&&) = delete;
    MarkupOutput(const MarkupOutput&) = delete;
    MarkupOutput& operator=(const MarkupOutput&) = delete;
    // Without Finish, a file under way is removed.
    ~MarkupOutput();

    // Output goes through a fixed buffer. After a failure nothing more is written; Finish
    // reports it. A closed pipe ends the program at once, quietly, as it ends any program that
    // writes into one.
    void Write(std::string_view bytes);
    // The buffer's free room, at least `bytes` of it (which must not pass kMostRoom), for the
    // caller to write into directly and then Commit with the end of what it wrote.
    std::span<char> Room(std::size_t bytes);
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    static constexpr std::size_t kMostRoom = 4096;
    // Writes what is left, closes, and puts the file in its place.
    std::optional<WriteFailure> Finish();

private:
    MarkupOutput(int fd, std::string path, std::string temporary);
    void Flush();
    void Fail(int error);

    int fd_;
    std::string name_;       // for messages
    std::string path_;       // the file to replace; empty for standard output
    std::string temporary_;  // the file written meanwhile
    std::array<char, 65536> buffer_{};
    std::size_t used_ = 0;
    std::optional<WriteFailure> failure_;
    bool finished_ = false;
};

}  // namespace lumivane::cli
