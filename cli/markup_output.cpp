#include "markup_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "surrogates.h"

namespace lumivane::cli {
namespace {

// Markup is nearly all ASCII: it goes across this many units at a time, in a loop that the
// compiler turns into a few vector instructions.
constexpr std::size_t kRun = 16;

// Writes the `kRun` units at `units` as bytes at `out`, if all are ASCII.
bool CopyAsciiRun(const char16_t* units, char* out) {
    unsigned bits = 0;
    for (std::size_t k = 0; k < kRun; ++k) {
        bits |= units[k];
    }
    if ((bits & 0xFF80U) != 0) {
        return false;
    }
    for (std::size_t k = 0; k < kRun; ++k) {
        out[k] = static_cast<char>(units[k]);
    }
    return true;
}

// Writes the UTF-8 of `codePoint` at `out` and returns the position behind it.
char* EncodeCodePoint(char32_t codePoint, char* out) {
    const auto byte = [](char32_t value) { return static_cast<char>(value); };
    if (codePoint < 0x80) {
        *out++ = byte(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = byte(0xC0 | (codePoint >> 6U));
        *out++ = byte(0x80 | (codePoint & 0x3FU));
    } else if (codePoint < 0x10000) {
        *out++ = byte(0xE0 | (codePoint >> 12U));
        *out++ = byte(0x80 | ((codePoint >> 6U) & 0x3FU));
        *out++ = byte(0x80 | (codePoint & 0x3FU));
    } else {
        *out++ = byte(0xF0 | (codePoint >> 18U));
        *out++ = byte(0x80 | ((codePoint >> 12U) & 0x3FU));
        *out++ = byte(0x80 | ((codePoint >> 6U) & 0x3FU));
        *out++ = byte(0x80 | (codePoint & 0x3FU));
    }
    return out;
}

constexpr std::size_t kSpare = 16;

// The mode a new file gets: everyone may read and write it, but for what the umask takes away.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

MarkupOutput::MarkupOutput() : MarkupOutput(STDOUT_FILENO, {}, {}) {
    name_ = "standard output";
}

MarkupOutput::MarkupOutput(int fd, std::string path, std::string temporary)
    : fd_(fd), name_(path), path_(std::move(path)), temporary_(std::move(temporary)) {}

MarkupOutput::MarkupOutput(MarkupOutput&& other) noexcept
    : fd_(other.fd_),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      buffer_(other.buffer_),
      used_(other.used_),
      highSurrogate_(other.highSurrogate_),
      failure_(std::move(other.failure_)),
      finished_(other.finished_) {
    other.finished_ = true;  // the moved-from output has nothing left to clean up
    other.temporary_.clear();
    other.fd_ = -1;
}

std::variant<MarkupOutput, WriteFailure> MarkupOutput::Replacing(const std::string& path) {
    // Beside the file, so that the rename stays on one file system.
    std::vector<char> temporary(path.begin(), path.end());
    const std::string_view suffix = ".lumivane-XXXXXX";
    temporary.insert(temporary.end(), suffix.begin(), suffix.end());
    temporary.push_back('\0');
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return WriteFailure{path + ": " + std::strerror(errno)};
    }
    struct stat replaced {};
    const mode_t mode = stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)
                            ? replaced.st_mode & 07777
                            : NewFileMode();
    MarkupOutput output(fd, path, temporary.data());
    if (fchmod(fd, mode) != 0) {
        output.Fail(errno);
    }
    return output;
}

MarkupOutput::~MarkupOutput() {
    if (!finished_ && !temporary_.empty()) {
        close(fd_);
        unlink(temporary_.c_str());
    }
}

void MarkupOutput::Fail(int error) {
    if (!failure_) {
        failure_ = WriteFailure{name_ + ": " + std::strerror(error)};
    }
}

void MarkupOutput::Flush() {
    std::size_t done = 0;
    while (done < used_ && !failure_) {
        const ssize_t wrote = write(fd_, buffer_.data() + done, used_ - done);
        if (wrote >= 0) {
            done += static_cast<std::size_t>(wrote);
        } else if (errno == EPIPE) {
            // Whoever read the pipe has gone: end as the default for SIGPIPE ends a program.
            std::signal(SIGPIPE, SIG_DFL);
            std::raise(SIGPIPE);
            std::_Exit(EXIT_FAILURE);
        } else if (errno != EINTR) {
            Fail(errno);
        }
    }
    used_ = 0;
}

void MarkupOutput::Write(std::u16string_view units) {
    if (failure_) {
        return;
    }
    std::size_t at = 0;
    while (at < units.size()) {
        // The loop below stops 16 bytes before the end: more than a unit (three bytes at most)
        // or a pair (four) takes.
        if (used_ + kSpare >= buffer_.size()) {
            Flush();
            if (failure_) {
                return;
            }
        }
        char* out = buffer_.data() + used_;
        char* const end = buffer_.data() + buffer_.size() - kSpare;
        while (at < units.size() && out < end) {
            if (at + kRun <= units.size() && highSurrogate_ == 0 && out + kRun <= end + kSpare &&
                CopyAsciiRun(&units[at], out)) {
                at += kRun;
                out += kRun;
                continue;
            }
            const char16_t unit = units[at++];
            if (highSurrogate_ != 0) {
                const char16_t high = std::exchange(highSurrogate_, 0);
                if (IsLowSurrogate(unit)) {
                    out = EncodeCodePoint(0x10000 + ((high - 0xD800U) << 10U) + (unit - 0xDC00U),
                                          out);
                    continue;
                }
                out = EncodeCodePoint(0xFFFD, out);  // a lone half has no UTF-8
            }
            if (IsHighSurrogate(unit)) {
                highSurrogate_ = unit;
            } else {
                out = EncodeCodePoint(IsLowSurrogate(unit) ? 0xFFFD : unit, out);
            }
        }
        used_ = static_cast<std::size_t>(out - buffer_.data());
    }
}

void MarkupOutput::Write(std::string_view utf8) {
    while (!utf8.empty() && !failure_) {
        if (used_ == buffer_.size()) {
            Flush();
        }
        const std::size_t part = std::min(utf8.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, utf8.data(), part);
        used_ += part;
        utf8.remove_prefix(part);
    }
}

std::optional<WriteFailure> MarkupOutput::Finish() {
    if (highSurrogate_ != 0) {
        highSurrogate_ = 0;
        Write(std::string_view("\xEF\xBF\xBD"));
    }
    Flush();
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
