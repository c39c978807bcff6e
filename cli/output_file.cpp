#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivane::cli {
namespace {

// Symbolic links are followed at most this many times, as the kernel follows them.
constexpr int kMostLinks = 40;

// The file that `path` leads to, through any symbolic links, each relative one read from the
// folder of its link; `path` itself when it is no link. nullopt for a loop of links.
std::optional<std::string> FollowLinks(std::string path) {
    std::array<char, 4096> target{};
    for (int hop = 0; hop < kMostLinks; ++hop) {
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) == target.size()) {
            return path;  // no link (or none that can be followed): the file is here
        }
        const std::string_view next(target.data(), static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (next.starts_with('/') || slash == std::string::npos) {
            path = next;
        } else {
            path.resize(slash + 1);
            path += next;
        }
    }
    return std::nullopt;
}

// The mode a new file gets: everyone may read and write it, but for what the umask takes away.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile() : OutputFile(STDOUT_FILENO, "standard output") {}

OutputFile::OutputFile(int fd, std::string name) : OutputFile(fd, {}, {}) {
    name_ = std::move(name);
}

OutputFile::OutputFile(int fd, std::string path, std::string temporary)
    : fd_(fd), name_(path), path_(std::move(path)), temporary_(std::move(temporary)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(other.fd_),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      failure_(std::move(other.failure_)),
      finished_(other.finished_) {
    other.finished_ = true;  // the moved-from output has nothing left to clean up
    other.temporary_.clear();
    other.fd_ = -1;
}

std::variant<OutputFile, WriteFailure> OutputFile::Replacing(const std::string& path) {
    const std::optional<std::string> file = FollowLinks(path);
    if (!file) {
        return WriteFailure{path + ": " + std::strerror(ELOOP)};
    }
    // Beside the file, so that the rename stays on one file system.
    std::vector<char> temporary(file->begin(), file->end());
    const std::string_view suffix = ".lumivane-XXXXXX";
    temporary.insert(temporary.end(), suffix.begin(), suffix.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return WriteFailure{path + ": no temporary file could be made beside it (" +
                            std::strerror(errno) + "), so nothing was written"};
    }
    struct stat replaced {};
    const mode_t mode = stat(file->c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)
                            ? replaced.st_mode & 07777
                            : NewFileMode();
    OutputFile output(fd, *file, temporary.data());
    output.name_ = path;
    if (fchmod(fd, mode) != 0) {
        output.Fail(errno);
    }
    return output;
}

OutputFile::~OutputFile() {
    if (!finished_ && !temporary_.empty()) {
        close(fd_);
        unlink(temporary_.c_str());
    }
}

void OutputFile::Fail(int error) {
    if (!failure_) {
        failure_ = WriteFailure{name_ + ": " + std::strerror(error)};
    }
}

void OutputFile::Write(std::string_view bytes) {
    while (!bytes.empty() && !failure_) {
        const ssize_t wrote = write(fd_, bytes.data(), bytes.size());
        if (wrote > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(wrote));
        } else if (wrote == 0) {
            Fail(ENOSPC);  // no progress: a full device, as gnulib's full-write takes it
        } else if (errno == EPIPE) {
            // Whoever read the pipe has gone: end as the default for SIGPIPE ends a program.
            std::signal(SIGPIPE, SIG_DFL);
            std::raise(SIGPIPE);
            std::_Exit(EXIT_FAILURE);
        } else if (errno != EINTR) {
            Fail(errno);
        }
    }
}

std::optional<WriteFailure> OutputFile::Finish() {
    finished_ = true;
    if (close(fd_) != 0) {
        Fail(errno);
    }
    if (temporary_.empty()) {
        return failure_;
    }
    if (!failure_ && rename(temporary_.c_str(), path_.c_str()) != 0) {
        Fail(errno);
    }
    if (failure_) {
        unlink(temporary_.c_str());
    }
    return failure_;
}

}  // namespace lumivane::cli
