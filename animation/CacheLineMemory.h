// SPDX-License-Identifier: MIT
// Memory whose rows start on cache lines: the row stride for 24- and 32-bit pixels, and bytes
// that start on a cache line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skeinwell {

// A cache line, and the step of the widest vector kernel: a row that starts on one is read and
// written by whole lines, none split between two loads.
inline constexpr std::ptrdiff_t CacheLineBytes = 64;

// Bytes in one row of `width` pixels of `bytesPerPixel` bytes, rounded up to whole cache lines.
// The bytes after the pixels are alignment and are never read or written.
constexpr std::ptrdiff_t CacheLineStride(std::int32_t width, int bytesPerPixel) {
    return (std::ptrdiff_t{bytesPerPixel} * width + CacheLineBytes - 1) & ~(CacheLineBytes - 1);
}

// The stride for a 32-bit copy of a frame (TBgrx32Copy), for a program that chooses its copy's
// layout: with its memory from TCacheLineBytes, every row starts on a cache line.
constexpr std::ptrdiff_t Bgrx32Stride(std::int32_t width) {
    return CacheLineStride(width, 4);
}

// Bytes that start on a cache line, all of them set by Assign: a vector holding a line more
// than asked for, used from its first line on. Moved, never copied, so the start stays where it
// is.
class TCacheLineBytes {
  public:
    TCacheLineBytes() = default;
    explicit TCacheLineBytes(std::size_t count, std::uint8_t value = 0) { Assign(count, value); }
    TCacheLineBytes(TCacheLineBytes&&) = default;
    TCacheLineBytes& operator=(TCacheLineBytes&&) = default;
    TCacheLineBytes(const TCacheLineBytes&) = delete;
    TCacheLineBytes& operator=(const TCacheLineBytes&) = delete;

    void Assign(std::size_t count, std::uint8_t value) {
        Memory.assign(count + CacheLineBytes - 1, value);
        const auto address = reinterpret_cast<std::uintptr_t>(Memory.data());
        Start = static_cast<std::size_t>((0 - address) % CacheLineBytes);
        Count = count;
    }

    std::uint8_t* Data() { return Memory.data() + Start; }
    const std::uint8_t* Data() const { return Memory.data() + Start; }
    std::size_t Size() const { return Count; }

  private:
    std::vector<std::uint8_t> Memory;
    std::size_t Start = 0;
    std::size_t Count = 0;
};

} // namespace skeinwell
