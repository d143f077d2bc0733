// SPDX-License-Identifier: MIT
#include "shell/waylandsaver/BufferPair.h"

#include "animation/CacheLineMemory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace skeinwell::waylandsaver {

namespace {

// Shares frames with the compositor through two pixel buffers laid end to end in one memory file,
// copying into each just the tiles it lacks. Resize has to come first, since it makes the mapping,
// the buffers and the tile grid the other steps work on. For each frame, MarkChanged must run
// before Fill: it flags the changed tiles in both buffers, and Fill clears the flags of the one it
// writes, so the other's wait for its own turn. Held is set by Fill and dropped when the release
// event reaches Released.
constexpr std::size_t BytesPerBufferPixel = 4;

// libwayland keeps the pointer to this table and does not copy it, so it has to outlive every
// buffer.
const wl_buffer_listener BufferListener = {
    [](void* data, wl_buffer* buffer) { TBufferPair::Released(data, buffer); }};

} // namespace

TBufferPair::~TBufferPair() {
    Release();
}

// The null checks and resets let this run before the first Resize and again in the destructor.
void TBufferPair::Release() {
    for (TBuffer& buffer : Buffers) {
        if (buffer.Buffer != nullptr) {
            wl_buffer_destroy(buffer.Buffer);
        }
        buffer.Buffer = nullptr;
        buffer.Pixels = nullptr;
        buffer.Held = false;
    }
    // The compositor keeps its own mapping of the pool for as long as it needs one.
    if (Mapping != nullptr) {
        munmap(Mapping, MappingBytes);
    }
    Mapping = nullptr;
    MappingBytes = 0;
}

// If this throws, the old buffers are already gone: FreeBuffer then gives -1, while Width and
// Height still tell the former size.
void TBufferPair::Resize(std::int32_t width, std::int32_t height) {
    Release();
    // Each row on cache lines of its own, as in the frame's surface: the pool starts on a page,
    // and a buffer is a whole number of rows.
    const auto stride = static_cast<std::size_t>(Bgrx32Stride(width));
    const std::size_t bytes = stride * std::size_t(height);
    const std::string frame =
        "a " + std::to_string(width) + " x " + std::to_string(height) + " frame";
    const int fd = memfd_create("skeinwell-wayland-frames", MFD_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error(
            "cannot go on: no shared memory for " + frame + ": " +
            (errno == EMFILE ? std::string("the limit on open files (ulimit -n) is reached")
                             : std::strerror(errno)));
    }
    // ftruncate only sizes the file; its pages are found when first written, and a lack of
    // them shows as SIGBUS then, so they are asked for now.
    int error = ftruncate(fd, static_cast<off_t>(2 * bytes)) != 0
                    ? errno
                    : posix_fallocate(fd, 0, static_cast<off_t>(2 * bytes));
    // posix_fallocate returns its error number and leaves errno alone, hence the two sources of
    // this value.
    if (error != 0) {
        close(fd);
        throw std::runtime_error("cannot go on: cannot make room for " + frame + ": " +
                                 std::strerror(error));
    }
    void* mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        // Saved first, because close may overwrite errno.
        error = errno;
        close(fd);
        throw std::runtime_error("cannot go on: cannot make room for " + frame + ": " +
                                 std::strerror(error));
    }
    wl_shm_pool* pool = wl_shm_create_pool(Shm, fd, static_cast<std::int32_t>(2 * bytes));
    // The mapping and the pool request, which carries its own duplicate of the descriptor, keep
    // the memory alive.
    close(fd);
    Mapping = mapped;
    MappingBytes = 2 * bytes;
    BufferWidth = width;
    BufferHeight = height;
    Tiles.Reset(width, height);
    const std::size_t tileCount = std::size_t(Tiles.Columns()) * std::size_t(Tiles.Rows());
    for (std::size_t i = 0; i < Buffers.size(); ++i) {
        TBuffer& buffer = Buffers[i];
        buffer.Buffer =
            wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * bytes), width, height,
                                      static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(buffer.Buffer, &BufferListener, this);
        buffer.Pixels = static_cast<std::uint8_t*>(mapped) + i * bytes;
        buffer.Stale.assign(tileCount, 1);
    }
    // Buffers made from a pool keep its memory in use after the pool object is destroyed.
    wl_shm_pool_destroy(pool);
}

void TBufferPair::Released(void* data, wl_buffer* released) {
    for (TBuffer& buffer : static_cast<TBufferPair*>(data)->Buffers) {
        if (buffer.Buffer == released) {
            buffer.Held = false;
        }
    }
}

// The lower index wins when both are free. Check for -1 before calling Fill, which does not test
// its index.
int TBufferPair::FreeBuffer() const {
    for (std::size_t i = 0; i < Buffers.size(); ++i) {
        if (Buffers[i].Buffer != nullptr && !Buffers[i].Held) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The map must have the same grid as Tiles. Flags are only ever set here, so a buffer passed over
// for several frames gathers all their changes.
void TBufferPair::MarkChanged(const TTileMap& tiles) {
    for (std::int32_t row = 0; row < Tiles.Rows(); ++row) {
        for (std::int32_t column = 0; column < Tiles.Columns(); ++column) {
            if (tiles.Changed(column, row)) {
                // With 10 columns, column 3 of row 2 is flag 23.
                const std::size_t at =
                    std::size_t(row) * std::size_t(Tiles.Columns()) + std::size_t(column);
                Buffers[0].Stale[at] = 1;
                Buffers[1].Stale[at] = 1;
            }
        }
    }
}

wl_buffer* TBufferPair::Fill(int index, const TTrailBitmap& frame) {
    TBuffer& buffer = Buffers[static_cast<std::size_t>(index)];
    const std::ptrdiff_t stride = Bgrx32Stride(BufferWidth);
    const TConstPixelView surface = frame.Pixels();
    std::uint8_t* flags = buffer.Stale.data();
    for (std::int32_t row = 0; row < Tiles.Rows(); ++row, flags += Tiles.Columns()) {
        for (std::int32_t column = 0; column < Tiles.Columns();) {
            if (flags[column] == 0) {
                ++column;
                continue;
            }
            // Neighbouring stale tiles go in one copy: flags 0 1 1 0 1 give columns 1 to 2, then
            // column 4.
            const std::int32_t first = column;
            for (; column < Tiles.Columns() && flags[column] != 0; ++column) {
                flags[column] = 0;
            }
            const TRect left = Tiles.TileRect(first, row);
            const TRect right = Tiles.TileRect(column - 1, row);
            const TConstPixelView run{surface.Row(left.Y) + std::ptrdiff_t{left.X} * BytesPerPixel,
                                      right.X + right.Width - left.X, left.Height, surface.Stride};
            CopyToBgrx32(run,
                         buffer.Pixels + left.Y * stride +
                             std::ptrdiff_t{left.X} * std::ptrdiff_t{BytesPerBufferPixel},
                         stride);
        }
    }
    // Set before the caller has attached the buffer; if it is never committed, no release comes
    // and it stays held until the next Resize.
    buffer.Held = true;
    return buffer.Buffer;
}

} // namespace skeinwell::waylandsaver
