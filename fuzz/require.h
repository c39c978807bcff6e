// The check of every fuzz target: one that fails prints what broke and where, and traps, which
// libFuzzer reports as a crash along with the input.
#pragma once

#include <cstdio>
#include <string_view>

namespace lumivane::fuzzing {

// Prints what broke, and where, and traps. (Where, by the builtins that GCC and clang 14 both
// have: clang 14 has no std::source_location.)
inline void Require(bool holds, std::string_view what, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE()) {
    if (!holds) {
        std::fprintf(stderr, "%s:%d: %.*s\n", file, line, static_cast<int>(what.size()),
                     what.data());
        __builtin_trap();
    }
}

}  // namespace lumivane::fuzzing
