// An OutputBuffer whose storage is on the heap and ends exactly where the room it hands out
// ends, so that a writer that stores past the room it was given stores past the storage: under
// AddressSanitizer, past the allocation, which it reports; in any other build, into guard units
// behind the storage, which the buffer checks as it hands its units on (and throws).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <lumivane/output_buffer.h>

namespace lumivane::testing {

namespace detail {

// The storage, made before the OutputBuffer that uses it, as a base class before it: kMostRoom
// units, and behind them the guard (none under AddressSanitizer, which guards the allocation).
template <typename Char>
struct WalledStorage {
    static constexpr std::size_t kUnits = OutputBuffer<Char>::kMostRoom;
    static constexpr std::size_t kGuardUnits = lumivane::detail::kUnderAddressSanitizer ? 0 : 256;
    // A unit that no writer stores: not UTF-8, and a noncharacter that the tests do not write.
    static constexpr Char kGuard = static_cast<Char>(sizeof(Char) == 1 ? 0xFF : 0xFFFF);

    WalledStorage() : units(std::make_unique_for_overwrite<Char[]>(kUnits + kGuardUnits)) {
        std::fill_n(units.get() + kUnits, kGuardUnits, kGuard);
    }
    std::span<Char> Storage() { return {units.get(), kUnits}; }
    bool GuardKept() const {
        return std::all_of(units.get() + kUnits, units.get() + kUnits + kGuardUnits,
                           [](Char unit) { return unit == kGuard; });
    }

    std::unique_ptr<Char[]> units;
};

}  // namespace detail

// The whole output, as text. `lead` units of filler come first and are taken off again, so that
// the room's end falls at another place in the text for each `lead`.
template <typename Char>
class WalledBuffer final : private detail::WalledStorage<Char>, public OutputBuffer<Char> {
public:
    explicit WalledBuffer(std::size_t lead = 0) : OutputBuffer<Char>(this->Storage()), lead_(lead) {
        this->Write(std::basic_string<Char>(lead, Char{'.'}));
    }

    // Everything written, after the lead; flushes.
    std::basic_string<Char> Text() {
        this->Flush();
        Check();
        return text_.substr(std::min(lead_, text_.size()));
    }

private:
    void Drain(std::basic_string_view<Char> units) override {
        Check();
        text_ += units;
    }
    // Throws, as a sink may, so that the writer stops there and a test sees why.
    void Check() const {
        if (!this->GuardKept()) {
            throw std::logic_error("a store past the end of the room");
        }
    }

    std::size_t lead_;
    std::basic_string<Char> text_;
};

}  // namespace lumivane::testing
