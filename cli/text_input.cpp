/*
 * Reads a descriptor to its end into one block of memory aligned for large pages, then checks what
 * came. ReadText sizes a TextStore from what the platform reports, reads straight into its unused
 * room, records the size, looks for a UTF-8 fault, steps over a byte order mark and last measures
 * the length. Failures come back as messages, a std::bad_alloc from the store included.
 */
#include "text_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform.h"
#include "utf8_check.h"

namespace lumivane::cli {
namespace {

constexpr std::size_t kReadSize = 65536;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The size of a large page of memory, where the system has them (2 MiB on x86-64): the store
// starts at such a boundary and takes whole ones.
constexpr std::size_t kLargePage = std::size_t{1} << 21U;

std::size_t RoundedUp(std::size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

TextStore::TextStore(std::size_t bytes) : capacity_(RoundedUp(std::max<std::size_t>(bytes, 1))) {
    // Near the top of size_t the rounding wraps to a small number, which the first test sees; the
    // second keeps the extra page added below from wrapping.
    if (capacity_ < bytes || capacity_ > std::numeric_limits<std::size_t>::max() - kLargePage) {
        throw std::bad_alloc();
    }
    mapped_ = capacity_ + kLargePage;
    mapping_ = platform::TakeMemory(mapped_);
    if (mapping_ == nullptr) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapping_);
    // Moves up to the next boundary: a mapping 0x1000 past one has its data 0x1FF000 further on,
    // and the outer remainder makes an aligned one move by 0. The shift is under one large page,
    // so capacity_ bytes still fit in mapped_.
    data_ = static_cast<char*>(mapping_) + (kLargePage - start % kLargePage) % kLargePage;
}

TextStore::TextStore(TextStore&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      size_(std::exchange(other.size_, 0)),
      skip_(std::exchange(other.skip_, 0)) {}

TextStore& TextStore::operator=(TextStore&& other) noexcept {
    // `moved` ends up with the old mapping and releases it on return; a store assigned to itself
    // keeps its contents.
    TextStore moved(std::move(other));
    std::swap(mapping_, moved.mapping_);
    std::swap(mapped_, moved.mapped_);
    std::swap(data_, moved.data_);
    std::swap(capacity_, moved.capacity_);
    std::swap(size_, moved.size_);
    std::swap(skip_, moved.skip_);
    return *this;
}

TextStore::~TextStore() {
    if (mapping_ != nullptr) {
        platform::GiveMemory(mapping_, mapped_);
    }
}

void TextStore::Grow(std::size_t bytes) {
    if (bytes <= capacity_) {
        return;
    }
    TextStore larger(std::max(bytes, capacity_ * 2));
    if (size_ > 0) {
        std::memcpy(larger.data_, data_, size_);
    }
    larger.size_ = size_;
    larger.skip_ = skip_;
    *this = std::move(larger);
}

std::variant<TextStore, ReadFailure> ReadText(int fd, std::size_t mostBytes) {
    const std::optional<platform::FileInfo> file = platform::Inspect(fd);
    if (!file) {
        return ReadFailure{platform::ErrorText(errno)};
    }
    if (file->kind == platform::FileKind::Folder) {
        return ReadFailure{platform::ErrorText(EISDIR)};
    }
    try {
        // A file's size is known: with room for it and one more read, the text is held once.
        std::size_t expected = kReadSize;
        if (file->kind == platform::FileKind::Regular && file->size > 0) {
            expected = static_cast<std::size_t>(std::min<std::uint64_t>(file->size, mostBytes)) + 1;
        }
        TextStore text(expected);
        std::size_t used = 0;
        while (true) {
            if (used == text.Capacity()) {
                // Grow copies only size_ bytes, so the count so far must be set first. Without
                // more room the next read would ask for zero bytes, and its 0 would pass for the
                // end of input.
                text.SetSize(used);
                text.Grow(used + kReadSize);
            }
            const std::ptrdiff_t got =
                platform::Read(fd, text.Data() + used, text.Capacity() - used);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return ReadFailure{platform::ErrorText(errno)};
            }
            if (got == 0) {
                break;
            }
            used += static_cast<std::size_t>(got);
            // Whether a mark is there is not yet known, so its three bytes are allowed on top of
            // the limit; past that, reading stops, even for endless input.
            if (used > mostBytes + kByteOrderMark.size()) {
                break;
            }
        }
        text.SetSize(used);
        // Runs before the mark is skipped, so the offset counts from the input's first byte.
        if (const auto fault = FindUtf8Fault(text.Text())) {
            return ReadFailure{"not UTF-8 at byte " + std::to_string(fault->offset) +
                               (fault->cutShort ? ": the text ends inside a character" : "")};
        }
        if (text.Text().starts_with(kByteOrderMark)) {
            text.Skip(kByteOrderMark.size());
        }
        if (text.Text().size() > mostBytes) {
            return ReadFailure{"longer than the " + std::to_string(mostBytes) +
                               " bytes of text the program takes"};
        }
        return text;
    } catch (const std::bad_alloc&) {
        return ReadFailure{"too large for the memory there is"};
    }
}

}  // namespace lumivane::cli
