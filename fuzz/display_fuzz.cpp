// libFuzzer target for how the text area cuts a text for its display. The input is read front
// to back:
//
//   length, 1 byte    the text is its units repeated until it is at least length * 160 units
//                     long, so that short inputs reach lines long enough to be broken for the
//                     display
//   cuts, 1 byte      cuts % 8 places where the text is handed over in parts, 2 bytes each,
//                     little-endian, taken modulo the text's length and sorted
//   text              the rest, as UTF-16 units, little-endian
//
// The display must read back as exactly the text, hold nothing the editor takes for its own,
// keep its lines short, and come out the same however the text is cut. A check that fails prints
// what broke and traps, which libFuzzer reports as a crash along with the input.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display_check.h"
#include "require.h"

using lumivane::fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const qsizetype length = data[0] * 160;
    const std::size_t cutCount = data[1] % 8;
    std::size_t at = 2;
    std::vector<std::uint16_t> cutBytes;
    for (std::size_t k = 0; k < cutCount && at + 1 < size; ++k, at += 2) {
        cutBytes.push_back(static_cast<std::uint16_t>(data[at] | data[at + 1] << 8));
    }
    QString units;
    for (; at + 1 < size; at += 2) {
        units += QChar(static_cast<char16_t>(data[at] | data[at + 1] << 8));
    }
    const QString text =
        units.isEmpty() ? units : units.repeated(std::max<qsizetype>(1, length / units.size() + 1));
    std::vector<qsizetype> cuts;
    for (const std::uint16_t cut : cutBytes) {
        cuts.push_back(text.isEmpty() ? 0 : cut % (text.size() + 1));
    }
    std::sort(cuts.begin(), cuts.end());

    const auto whole = lumivane::testing::CutForDisplay(text, {});
    const QString fault = lumivane::testing::DisplayFault(text, whole);
    Require(fault.isEmpty(), fault.toStdString());
    Require(lumivane::testing::CutForDisplay(text, cuts) == whole,
            "cut into parts, the display differs");
    return 0;
}
