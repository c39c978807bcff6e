// fade_floor: the least work that lumivane-fade's Random Colors output in ANSI or BBCode needs,
// as a bare loop, so that cli_bench.py can measure how far the program stands from it.
//
//     fade_floor -f ansi|bbcode FILE
//
// It writes the bytes that lumivane-fade -m random writes for the text of FILE (from the program's
// random source in its fixed start), for text such as the benchmark's: UTF-8 whose only control
// characters are CR and LF. What it does is what that output needs and no more: two draws and the
// colour's arithmetic for each character, the colour a browser shows for its digits, the digits
// of the format and the bytes. It maps the file whole, which costs less than the program's read,
// and neither checks that it is UTF-8 nor knows of any other format, method or character; its
// colours are drawn a batch ahead, its digits come from tables, and its output goes out in large
// writes.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include <lumivane/color.h>

namespace {

// The colour of two draws, rounded half to even: (65000 × u1 + 1) × (300 × u2).
std::uint32_t RandomColor(lumivane::Pcg32Random& random) {
    const float u1 = random.Draw();
    const float u2 = random.Draw();
    const double product =
        (65000.0 * static_cast<double>(u1) + 1.0) * static_cast<double>(300.0F * u2);
    constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52
    return static_cast<std::uint32_t>((product + kNoFractionBits) - kNoFractionBits);
}

// The colour, 0xRRGGBB, that a browser shows for the markup's `digits` digits of `value`, by
// HTML's rules for a legacy colour value: for the counts other than four to six, which are rare,
// out of the loop.
[[gnu::noinline]] std::uint32_t ShownOfOtherCounts(std::uint32_t value, int digits) {
    const auto digit = [value](int fromEnd) { return value >> (4 * fromEnd) & 0xFU; };
    const auto byte = [value](int fromEnd) { return value >> (4 * fromEnd) & 0xFFU; };
    switch (digits) {
        case 1:
            return digit(0) << 16U;
        case 2:
            return digit(1) << 16U | digit(0) << 8U;
        case 3:
            return digit(2) * 0x11U << 16U | digit(1) * 0x11U << 8U | digit(0) * 0x11U;
        default:  // seven: the zeros in front of all three parts go, then two digits each
            if (digit(6) == 0 && digit(3) == 0 && digit(0) == 0) {
                return byte(4) << 16U | byte(1) << 8U;
            }
            return byte(5) << 16U | byte(2) << 8U | digit(0) << 4U;
    }
}

std::uint32_t Shown(std::uint32_t value, int digits) {
    if (digits >= 4 && digits <= 6) [[likely]] {
        return value << (4 * (6 - digits)) & 0xFFFFFFU;
    }
    return ShownOfOtherCounts(value, digits);
}

// A colour drawn ahead, and how many hexadecimal digits the markup gives it.
struct Drawn {
    std::uint32_t value;
    int digits;
};

// A channel in decimal and a ';', in the low bytes, and how many digits in the top byte.
constexpr std::array<std::uint64_t, 256> kDecimals = [] {
    std::array<std::uint64_t, 256> decimals{};
    for (unsigned n = 0; n < 256; ++n) {
        std::uint64_t text = 0;
        std::uint64_t length = 0;
        for (const unsigned place : {100U, 10U, 1U}) {
            if (n >= place || place == 1) {
                text |= std::uint64_t{'0' + n / place % 10} << (8 * length++);
            }
        }
        decimals[n] = text | std::uint64_t{';'} << (8 * length) | length << 56U;
    }
    return decimals;
}();

// The two upper-case hexadecimal digits of each byte.
constexpr std::array<std::uint16_t, 256> kHexPairs = [] {
    std::array<std::uint16_t, 256> pairs{};
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (unsigned n = 0; n < 256; ++n) {
        pairs[n] = static_cast<std::uint16_t>(kDigits[n >> 4U] | kDigits[n & 0xFU] << 8U);
    }
    return pairs;
}();

char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* PutDecimal(char* out, std::uint32_t channel) {
    const std::uint64_t decimal = kDecimals[channel & 0xFFU];
    const auto units = static_cast<std::uint32_t>(decimal);
    std::memcpy(out, &units, sizeof(units));
    return out + (decimal >> 56U);
}

char* PutHex(char* out, std::uint32_t color) {
    for (const unsigned shift : {16U, 8U, 0U}) {
        std::memcpy(out, &kHexPairs[color >> shift & 0xFFU], 2);
        out += 2;
    }
    return out;
}

// The file whole, mapped rather than read: no copy, and no fresh memory to fill.
std::string_view MapWhole(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0 || status.st_size == 0) {
        return {};
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* const mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    close(fd);
    return mapped == MAP_FAILED ? std::string_view()
                                : std::string_view(static_cast<char*>(mapped), size);
}

void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (wrote <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

enum class Format { Ansi, Bbcode };

// The whole output of `text` in `format`, into standard output.
template <Format Form>
void Fade(std::string_view text) {
    constexpr std::size_t kBuffer = std::size_t{1} << 16U;
    constexpr std::size_t kMostPerCharacter = 64;
    std::vector<char> buffer(kBuffer);
    char* out = buffer.data();
    char* const last = buffer.data() + kBuffer - kMostPerCharacter;

    lumivane::Pcg32Random random;
    std::array<Drawn, 64> batch{};
    const Drawn* next = batch.data() + batch.size();
    bool colored = false;
    const char* in = text.data();
    const char* const end = in + text.size();
    // Where four bytes can be read: before the last three.
    const char* const wide = end - std::min<std::size_t>(text.size(), 3);
    while (in < end) {
        if (out > last) {
            WriteAll({buffer.data(), static_cast<std::size_t>(out - buffer.data())});
            out = buffer.data();
        }
        if (next == batch.data() + batch.size()) {
            for (Drawn& drawn : batch) {
                const std::uint32_t value = RandomColor(random);
                drawn = {value, std::max((static_cast<int>(std::bit_width(value)) + 3) / 4, 1)};
            }
            next = batch.data();
        }
        const Drawn color = *next++;
        const auto lead = static_cast<unsigned char>(*in);
        if (lead == '\n' || lead == '\r') {
            if (Form == Format::Ansi && colored) {
                out = Put(out, "\x1B[39m");
            }
            colored = false;
            *out++ = *in++;
            continue;
        }
        // Bytes of the character by its first byte's upper half, with no branch.
        const std::size_t length = 0x4322'1111'1111'1111ULL >> (lead >> 4U << 2U) & 0xFU;
        const std::uint32_t shown = Shown(color.value, color.digits);
        if constexpr (Form == Format::Ansi) {
            out = Put(out, "\x1B[38;2;");
            out = PutDecimal(out, shown >> 16U) + 1;
            out = PutDecimal(out, shown >> 8U) + 1;
            out = PutDecimal(out, shown);
            *out++ = 'm';
        } else {
            out = PutHex(Put(out, "[color=#"), shown);
            *out++ = ']';
        }
        // Four bytes at once where four can be read; what is past the character is overwritten.
        if (in < wide) {
            std::memcpy(out, in, 4);
        } else {
            std::memcpy(out, in, length);
        }
        out += length;
        in += length;
        if constexpr (Form == Format::Bbcode) {
            out = Put(out, "[/color]");
        }
        colored = true;
    }
    if (Form == Format::Ansi && colored) {
        out = Put(out, "\x1B[39m");
    }
    WriteAll({buffer.data(), static_cast<std::size_t>(out - buffer.data())});
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() != 3 || arguments[0] != "-f" ||
        (arguments[1] != "ansi" && arguments[1] != "bbcode")) {
        std::fputs("usage: fade_floor -f ansi|bbcode FILE\n", stderr);
        return 2;
    }
    const std::string_view text = MapWhole(argv[3]);
    if (arguments[1] == "ansi") {
        Fade<Format::Ansi>(text);
    } else {
        Fade<Format::Bbcode>(text);
    }
    return 0;
}
