// The fade's text handed to a caller's sink, a piece at a time.
#pragma once

#include <cstddef>
#include <string_view>

#include <lumivane/fade.h>
#include <lumivane/output_buffer.h>

namespace lumivane::detail {

// Small enough to stay in the cache, so that the memory the text ends up in is written once,
// front to back.
inline constexpr std::size_t kPieceUnits = 8192;

class SinkBuffer final : public FixedOutputBuffer<char16_t, kPieceUnits> {
public:
    explicit SinkBuffer(const MarkupSink& sink) : sink_(sink) {}

private:
    void Drain(std::u16string_view units) override { sink_(units); }

    const MarkupSink& sink_;
};

}  // namespace lumivane::detail
