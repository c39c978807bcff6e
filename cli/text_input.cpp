#include "text_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "utf8_decoder.h"

namespace lumivane::cli {
namespace {

ReadFailure TooLong(std::size_t mostUnits) {
    return {"longer than the " + std::to_string(mostUnits) + " units of text the program takes"};
}

}  // namespace

std::variant<std::u16string, ReadFailure> ReadText(int fd, std::size_t mostUnits) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return ReadFailure{std::strerror(errno)};
    }
    if (S_ISDIR(status.st_mode)) {
        return ReadFailure{std::strerror(EISDIR)};
    }
    try {
        std::u16string units;
        // A file of n bytes holds at most n units: reserved at once, the text is held once.
        if (S_ISREG(status.st_mode) && status.st_size > 0) {
            const auto size = static_cast<std::size_t>(status.st_size);
            units.reserve(size < mostUnits ? size : mostUnits);
        }
        Utf8Decoder decoder;
        std::array<char, 65536> buffer{};
        while (true) {
            const ssize_t got = read(fd, buffer.data(), buffer.size());
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return ReadFailure{std::strerror(errno)};
            }
            if (got == 0) {
                break;
            }
            if (!decoder.Add({buffer.data(), static_cast<std::size_t>(got)}, units)) {
                return ReadFailure{"not UTF-8 at byte " + std::to_string(decoder.BadByte())};
            }
            if (units.size() > mostUnits) {
                return TooLong(mostUnits);
            }
        }
        if (!decoder.Finish()) {
            return ReadFailure{"not UTF-8 at byte " + std::to_string(decoder.BadByte()) +
                               ": the text ends inside a character"};
        }
        return units;
    } catch (const std::bad_alloc&) {
        return ReadFailure{"too large for the memory there is"};
    } catch (const std::length_error&) {
        return ReadFailure{"too large for the memory there is"};
    }
}

}  // namespace lumivane::cli
