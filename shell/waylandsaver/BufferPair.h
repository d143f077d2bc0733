// SPDX-License-Identifier: MIT
// An output's two wl_shm buffers in one memfd, and what each lacks of the frame since it was
// last written.
#pragma once

#include "animation/TileMap.h"
#include "animation/TrailBitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct wl_buffer;
struct wl_shm;

namespace skeinwell::waylandsaver {

// The compositor may hold the buffer it shows until the next one replaces it, so frames go to
// whichever of the two it has released. A buffer is brought up to date from the frame's own
// surface with only the tiles that changed since that buffer was last written, which with two
// buffers is this frame's changes and the last one's, turned into 32 bits on the way.
class TBufferPair {
  public:
    explicit TBufferPair(wl_shm* shm) : Shm(shm) {}
    ~TBufferPair();
    TBufferPair(const TBufferPair&) = delete;
    TBufferPair& operator=(const TBufferPair&) = delete;

    // Two buffers of width x height XRGB8888 pixels, each all out of date. Throws
    // std::runtime_error, naming the frame's size, when their memory cannot be had.
    void Resize(std::int32_t width, std::int32_t height);

    // One buffer the compositor does not hold, or none (-1).
    int FreeBuffer() const;

    // The frame's changed tiles are out of date in both buffers.
    void MarkChanged(const TTileMap& tiles);

    // Brings buffer `index` up to date from `frame`, of the buffers' size, and returns it, held
    // by the compositor from now until it releases it.
    wl_buffer* Fill(int index, const TTrailBitmap& frame);

    std::int32_t Width() const { return BufferWidth; }
    std::int32_t Height() const { return BufferHeight; }

    // The compositor is done with `buffer`.
    static void Released(void* data, wl_buffer* buffer);

  private:
    struct TBuffer {
        wl_buffer* Buffer = nullptr;
        std::uint8_t* Pixels = nullptr;
        bool Held = false;
        // One flag a tile, row by row: the tile differs from the frame.
        std::vector<std::uint8_t> Stale;
    };
    void Release();

    wl_shm* Shm;
    std::array<TBuffer, 2> Buffers{};
    void* Mapping = nullptr;
    std::size_t MappingBytes = 0;
    std::int32_t BufferWidth = 0;
    std::int32_t BufferHeight = 0;
    TTileMap Tiles;
};

} // namespace skeinwell::waylandsaver
