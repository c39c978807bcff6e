// What the tests of lumivane-fade ask of the system beyond the program's own calls
// (cli/platform.h), each in one place for POSIX and Windows: a pipe, who runs them, and whether
// the system is a POSIX one.
#pragma once

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <array>
#include <optional>

namespace lumivane::testing {

// On POSIX a file has a mode, a folder opens as a file, and anyone makes a symbolic link. On
// Windows a file is read-only or not, by its attribute, no folder opens as a file, and a link
// takes a right that users lack (and MinGW's C++ library makes none).
#ifdef _WIN32
inline constexpr bool kPosix = false;
#else
inline constexpr bool kPosix = true;
#endif

// A pipe's two ends, reading and writing, in binary mode; nullopt where none can be made.
inline std::optional<std::array<int, 2>> MakePipe() {
    std::array<int, 2> ends{};
#ifdef _WIN32
    const int made = _pipe(ends.data(), 1U << 16U, _O_BINARY);
#else
    const int made = pipe(ends.data());
#endif
    return made == 0 ? std::optional(ends) : std::nullopt;
}

// Whether the tests run as root, whom POSIX lets write any file.
inline bool RunAsRoot() {
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}

}  // namespace lumivane::testing
