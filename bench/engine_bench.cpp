// How fast GenerateFade writes markup, next to the least that writing the same amount of
// output costs on this machine: a freshly allocated buffer of the same size, filled once.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumivane/fade.h>

#include "ratio_reporter.h"
#include "sample_text.h"

namespace {

using lumivane::FadeMethod;

// Each method is run at each of these lengths, and the length ends the benchmark's name, where the
// ratio table reads it back.
constexpr std::size_t kLengths[] = {15, 32'767, 1'000'000};

// Narrows unit by unit, so the result is UTF-8 only while every unit is ASCII.
std::string Utf8(std::u16string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

void Generate(benchmark::State& state, FadeMethod method, const std::u16string& text) {
    for (auto _ : state) {
        auto markup =
            lumivane::GenerateFade(text, lumivane::MethodName(method), lumivane::kDefaultStartColor,
                                   lumivane::kDefaultEndColor);
        benchmark::DoNotOptimize(markup);
    }
    // Items are characters of the input, not of the markup.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// Fills `outputSize` units but counts `characters` items, so that its rate stands per input
// character, as Generate's does.
void FillBaseline(benchmark::State& state, std::size_t outputSize, std::size_t characters) {
    for (auto _ : state) {
        std::u16string buffer(outputSize, u'x');
        // Letting the pointer escape and then clobbering memory makes the compiler really store
        // the fill; otherwise it could drop a buffer that nobody reads.
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(characters));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::size_t length : kLengths) {
        const std::u16string text = lumivane::testing::SampleProse(length);
        for (const FadeMethod method : lumivane::kFadeMethods) {
            const std::string suffix =
                Utf8(lumivane::MethodName(method)) + "/" + std::to_string(length);
            // The baseline needs the markup's size, so the markup is made once here, outside any
            // timing.
            const std::size_t outputSize =
                lumivane::GenerateFade(text, lumivane::MethodName(method),
                                       lumivane::kDefaultStartColor, lumivane::kDefaultEndColor)
                    ->size();
            const std::string generate = "GenerateFade/" + suffix;
            const std::string baseline = "FillBaseline/" + suffix;
            // The benchmark keeps its own copies of the name and arguments, so it can run after
            // these locals are gone.
            benchmark::RegisterBenchmark(generate.c_str(), Generate, method, text)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(baseline.c_str(), FillBaseline, outputSize, length)
                ->Unit(benchmark::kMicrosecond);
            // The reporter looks times up by these exact names; a pair of which one half was
            // filtered out gets no line.
            pairs.emplace_back(generate, baseline);
        }
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    lumivane::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("GenerateFade vs baseline", "ns/char", pairs,
                         [](const std::string& name, double seconds) {
                             // The last '/' is the one before the length, whatever the method's
                             // name holds. One millisecond at 1000000 characters gives 0.001 * 1e9
                             // / 1000000 = 1 ns/char.
                             const double characters = std::stod(name.substr(name.rfind('/') + 1));
                             return seconds * 1e9 / characters;
                         });
    benchmark::Shutdown();
    return 0;
}
