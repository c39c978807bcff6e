#include "output_file.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "platform.h"
#include "utf8_check.h"

namespace lumivane::cli {

OutputFile OutputFile::StandardOutput() {
    return {platform::kStandardOutput, "standard output"};
}

OutputFile::OutputFile(int fd, std::string name) : OutputFile(fd, {}, {}) {
    name_ = std::move(name);
}

// name_ copies path before path_ moves from it: the members are declared, and so initialized, in
// that order.
OutputFile::OutputFile(int fd, std::string path, std::string temporary)
    : fd_(fd),
      name_(path),
      path_(std::move(path)),
      temporary_(std::move(temporary)),
      console_(platform::IsConsole(fd)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(other.fd_),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      failure_(std::move(other.failure_)),
      finished_(other.finished_),
      console_(other.console_),
      unfinished_(std::move(other.unfinished_)) {
    other.finished_ = true;  // the moved-from output has nothing left to clean up
    other.temporary_.clear();
    other.fd_ = -1;
}

std::variant<OutputFile, WriteFailure> OutputFile::Replacing(const std::string& path) {
    // A device or a pipe has no file to put in its place: what is written goes into it as it
    // stands, as a shell's ">" does, so that -o /dev/null, /dev/stdout or a named pipe stays what
    // it is (and root does not swap a device for a file).
    if (platform::KindOfFile(path) == platform::FileKind::Other) {
        const int fd = platform::OpenForWriting(path);
        if (fd < 0) {
            return WriteFailure{path + ": " + platform::ErrorText(errno)};
        }
        return OutputFile(fd, path);
    }
    const std::optional<std::string> file = platform::FollowLinks(path);
    if (!file) {
        return WriteFailure{path + ": " + platform::ErrorText(errno)};
    }
    if (platform::IsReadOnly(*file)) {
        return WriteFailure{path + ": the file is read-only, so nothing was written"};
    }
    // Beside the file, so that putting it in place stays on one file system.
    std::string temporary;
    const int fd = platform::CreateBeside(*file, temporary);
    if (fd < 0 && errno == ENOENT) {
        // The one reason a new file cannot be made beside a file that need not exist yet.
        return WriteFailure{path + ": its folder does not exist, so nothing was written"};
    }
    if (fd < 0) {
        return WriteFailure{path + ": no temporary file could be made beside it (" +
                            platform::ErrorText(errno) + "), so nothing was written"};
    }
    OutputFile output(fd, *file, temporary);
    output.name_ = path;
    if (platform::TakePermissions(fd, *file) != 0) {
        output.Fail(errno);
    }
    return output;
}

OutputFile::~OutputFile() {
    if (!finished_ && !temporary_.empty()) {
        platform::Close(fd_);
        platform::Remove(temporary_);
    }
}

void OutputFile::Fail(int error) {
    if (!failure_) {
        failure_ = WriteFailure{name_ + ": " + platform::ErrorText(error)};
    }
}

void OutputFile::Write(std::string_view bytes) {
    if (!console_) {
        Send(bytes);
        return;
    }
    // A console takes whole characters: one that the buffer cut waits for its end.
    unfinished_ += bytes;
    const std::size_t whole = WholeCharacters(unfinished_);
    Send(std::string_view(unfinished_).substr(0, whole));
    // Erased only after Send, whose view points into this string.
    unfinished_.erase(0, whole);
}

void OutputFile::Send(std::string_view bytes) {
    while (!bytes.empty() && !failure_) {
        const std::ptrdiff_t wrote = console_ ? platform::WriteText(fd_, bytes)
                                              : platform::Write(fd_, bytes.data(), bytes.size());
        if (wrote > 0) {
            // A short write is no error: if 4 of 10 bytes went, the loop sends the other 6.
            bytes.remove_prefix(static_cast<std::size_t>(wrote));
        } else if (wrote == 0) {
            Fail(ENOSPC);  // no progress: a full device, as gnulib's full-write takes it
        } else if (errno == EPIPE) {
            platform::EndForClosedPipe();  // whoever read the pipe has gone
        } else if (errno != EINTR) {
            Fail(errno);
        }
    }
}

std::optional<WriteFailure> OutputFile::Finish() {
    finished_ = true;
    Send(unfinished_);
    // Synced before the swap, so that the name does not come to lead to contents a power cut could
    // still lose.
    if (!temporary_.empty() && !failure_ && platform::Sync(fd_) != 0) {
        Fail(errno);
    }
    if (platform::Close(fd_) != 0) {
        Fail(errno);
    }
    if (temporary_.empty()) {
        return failure_;
    }
    if (!failure_ && platform::Replace(temporary_, path_) != 0) {
        Fail(errno);
    }
    if (failure_) {
        platform::Remove(temporary_);
    }
    return failure_;
}

}  // namespace lumivane::cli
