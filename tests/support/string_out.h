// An OutputBuffer that collects all that it is handed in a string: the writer's whole output, for
// the tests and fuzz targets that read it back.
#pragma once

#include <string>
#include <string_view>

#include <lumivane/output_buffer.h>

namespace lumivane::testing {

template <typename Char>
class StringOut final : public FixedOutputBuffer<Char, OutputBuffer<Char>::kMostRoom> {
public:
    std::basic_string<Char> text;

private:
    void Drain(std::basic_string_view<Char> units) override { text += units; }
};

}  // namespace lumivane::testing
