#include "text_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "utf8_check.h"

namespace lumivane::cli {
namespace {

constexpr std::size_t kReadSize = 65536;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::variant<std::string, ReadFailure> ReadText(int fd, std::size_t mostBytes) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return ReadFailure{std::strerror(errno)};
    }
    if (S_ISDIR(status.st_mode)) {
        return ReadFailure{std::strerror(EISDIR)};
    }
    try {
        std::string text;
        // A file's size is known: with room for it and one more read, the text is held once.
        if (S_ISREG(status.st_mode) && status.st_size > 0) {
            const auto size = static_cast<std::uint64_t>(status.st_size);
            text.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, mostBytes)) + 1);
        }
        std::size_t used = 0;
        while (true) {
            if (used == text.size()) {
                text.resize(std::max(text.capacity(), used + kReadSize));
            }
            const ssize_t got = read(fd, text.data() + used, text.size() - used);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return ReadFailure{std::strerror(errno)};
            }
            if (got == 0) {
                break;
            }
            used += static_cast<std::size_t>(got);
            if (used > mostBytes + kByteOrderMark.size()) {
                break;
            }
        }
        text.resize(used);
        if (const auto fault = FindUtf8Fault(text)) {
            return ReadFailure{"not UTF-8 at byte " + std::to_string(fault->offset) +
                               (fault->cutShort ? ": the text ends inside a character" : "")};
        }
        if (text.starts_with(kByteOrderMark)) {
            text.erase(0, kByteOrderMark.size());
        }
        if (text.size() > mostBytes) {
            return ReadFailure{"longer than the " + std::to_string(mostBytes) +
                               " bytes of text the program takes"};
        }
        return text;
    } catch (const std::bad_alloc&) {
        return ReadFailure{"too large for the memory there is"};
    } catch (const std::length_error&) {
        return ReadFailure{"too large for the memory there is"};
    }
}

}  // namespace lumivane::cli
