// Runs a fuzz target over saved inputs without libFuzzer, so that its seeds, and every input that
// once broke something, are checked in every build and by every compiler:
//
//   NAME_fuzz_replay FILE-OR-FOLDER...
//
// A folder gives every file beneath it, in order of path, so that runs are alike. Each input's
// name is printed before it runs, since a failing check in the target aborts or traps and ends
// the run there. An argument that cannot be read, or a folder without inputs, fails the run with
// its name.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Says on stderr, in the program's name, why an argument or input fails the run.
class Complainer {
public:
    explicit Complainer(std::string program) : program_(std::move(program)) {}

    void operator()(const fs::path& path, const std::string& why) const {
        std::fprintf(stderr, "%s: %s: %s\n", program_.c_str(), path.c_str(), why.c_str());
    }
    const std::string& Program() const { return program_; }

private:
    std::string program_;
};

// The inputs an argument names: itself, or everything but folders beneath a folder, sorted. What
// is there but is no regular file is kept, so that reading it fails the run rather than leaving
// it out unseen.
std::optional<std::vector<fs::path>> InputsOf(const fs::path& argument,
                                              const Complainer& complain) {
    std::error_code error;
    if (!fs::is_directory(argument, error)) {
        return std::vector<fs::path>{argument};  // reading it tells what is wrong, if anything
    }
    std::vector<fs::path> inputs;
    for (fs::recursive_directory_iterator it(argument, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code unknown;  // a broken link, say: reading it names the fault
        if (!it->is_directory(unknown)) {
            inputs.push_back(it->path());
        }
    }
    if (error) {
        complain(argument, error.message());
        return std::nullopt;
    }
    if (inputs.empty()) {
        complain(argument, "holds no input");
        return std::nullopt;
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// The whole of a regular file, or nothing if any of it cannot be read.
std::optional<std::vector<std::uint8_t>> Contents(const fs::path& path,
                                                  const Complainer& complain) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        // Checked before opening, since opening a pipe would wait for a writer.
        complain(path, error ? error.message() : "not a regular file");
        return std::nullopt;
    }
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        complain(path, std::strerror(errno));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(std::size_t{1} << 16U);
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (std::ferror(file.get()) != 0) {
        complain(path, std::strerror(errno));
        return std::nullopt;
    }
    return bytes;
}

// Hands the target a copy exactly as long as the input, as libFuzzer does, so that reading one
// byte past its end is a sanitizer's report.
void Replay(std::span<const std::uint8_t> bytes) {
    const auto exact = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), exact.get());
    LLVMFuzzerTestOneInput(exact.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    const Complainer complain(argc > 0 ? fs::path(argv[0]).filename().string() : "replay");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", complain.Program().c_str());
        return 2;
    }
    bool failed = false;
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const auto inputs = InputsOf(argv[i], complain);
        if (!inputs) {
            failed = true;
            continue;
        }
        for (const fs::path& input : *inputs) {
            const auto bytes = Contents(input, complain);
            if (!bytes) {
                failed = true;
                continue;
            }
            // Flushed first, so that the name stands above whatever the target prints as it fails.
            std::printf("replaying %s\n", input.c_str());
            std::fflush(stdout);
            Replay(*bytes);
            ++replayed;
        }
    }
    std::printf("%s: replayed %zu inputs\n", complain.Program().c_str(), replayed);
    return failed ? 1 : 0;
}
