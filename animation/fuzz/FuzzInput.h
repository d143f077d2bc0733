// SPDX-License-Identifier: MIT
// A fuzzer's bytes read as a stream of values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace skeinwell::fuzz {

// Reads a fuzzer's bytes as a stream of values; past the end every read is 0.
class TFuzzInput {
  public:
    TFuzzInput(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

    bool Empty() const { return Offset >= Size; }

    template <typename T>
    T Take() {
        T value{};
        const std::size_t n = Offset + sizeof(T) <= Size ? sizeof(T) : Size - Offset;
        if (Offset < Size) {
            std::memcpy(&value, Data + Offset, n);
        }
        Offset += sizeof(T);
        return value;
    }

  private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Offset = 0;
};

} // namespace skeinwell::fuzz
