// SPDX-License-Identifier: MIT
// Memory whose rows start on cache lines: the row stride for 24- and 32-bit pixels, and bytes
// that start on a cache line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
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

// Allocates on cache lines.
template <typename T>
struct TCacheLineAllocator {
    using value_type = T;

    TCacheLineAllocator() = default;
    template <typename U>
    explicit TCacheLineAllocator(const TCacheLineAllocator<U>& /*other*/) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(
            ::operator new (count * sizeof(T), std::align_val_t{CacheLineBytes}));
    }
    void deallocate(T* memory, std::size_t /*count*/) {
        ::operator delete (memory, std::align_val_t{CacheLineBytes});
    }

    friend bool operator==(const TCacheLineAllocator&, const TCacheLineAllocator&) = default;
};

// Bytes that start on a cache line.
using TCacheLineBytes = std::vector<std::uint8_t, TCacheLineAllocator<std::uint8_t>>;

} // namespace skeinwell
