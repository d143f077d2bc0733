// SPDX-License-Identifier: MIT
#include "animation/TrailBitmap.h"

#include "animation/PixelKernels.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace skeinwell {

// Both size checks come before any member is touched, so a rejected size leaves the bitmap as it
// was. A width or height of 0 is accepted and gives no tiles.
void TTrailBitmap::Create(std::int32_t width, std::int32_t height, std::uint8_t fadeAlpha) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("a surface cannot be " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels");
    }
    const std::ptrdiff_t stride = RowStride(width);
    // Dividing the limit by height tests stride * height without computing a product that could
    // overflow; the test for 0 keeps the division defined.
    if (height != 0 && stride > std::numeric_limits<std::ptrdiff_t>::max() / height) {
        throw std::length_error("a surface of " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels is too large");
    }
    Bytes.Assign(static_cast<std::size_t>(stride * height), 0);
    // The view takes its pointer only after Assign has sized the storage, since resizing may move
    // it.
    View = {Bytes.Data(), width, height, stride};
    Alpha = fadeAlpha;
    Tiles.Reset(width, height, fadeAlpha);
    WholeFrameDue = true;
    CopyBits = nullptr;
}

// Zeroes Width pixels of each row, leaving any padding up to the stride alone.
void ClearTrail(const TPixelView& surface) {
    const auto rowBytes = static_cast<std::size_t>(surface.Width) * BytesPerPixel;
    for (std::int32_t y = 0; y < surface.Height; ++y) {
        std::memset(surface.Row(y), 0, rowBytes);
    }
}

// Reset puts every tile's count at 0, so an ordinary frame would pass them all by and a copy would
// keep its old picture. WholeFrameDue makes the next frame write the black tiles to it too.
void ClearTrail(TTrailBitmap& bitmap) {
    ClearTrail(bitmap.View);
    bitmap.Tiles.Reset(bitmap.Width(), bitmap.Height(), bitmap.Alpha);
    bitmap.WholeFrameDue = true;
}

// Works without a tile map, so every pixel is faded, black ones included.
void FadeTrail(const TPixelView& surface, std::uint8_t alpha) {
    const auto fade = Kernels().Fade;
    const auto rowBytes = static_cast<std::size_t>(surface.Width) * BytesPerPixel;
    for (std::int32_t y = 0; y < surface.Height; ++y) {
        fade(surface.Row(y), rowBytes, alpha);
    }
}

namespace {

// Strides are in bytes and a copied pixel takes four: a surface 100 pixels wide needs a stride of
// at least 400. Widening before the multiplication keeps it from overflowing 32 bits.
void CheckRoom(const TBgrx32Copy& copy, std::int32_t width, std::int32_t height) {
    if (copy.Width < width || copy.Height < height || copy.Stride < std::ptrdiff_t{4} * width) {
        throw std::invalid_argument("a 32-bit copy of " + std::to_string(copy.Width) + " x " +
                                    std::to_string(copy.Height) + " pixels, " +
                                    std::to_string(copy.Stride) +
                                    " bytes a row, has no room for a surface of " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
}

} // namespace

// Call this before the frame's strokes: it resets the changed flags they add to, and records the
// copy PaintSpans writes to. Skipping black tiles relies on the copy already being black there,
// which holds only for the same buffer and stride, still holding the last frame.
void BeginFrameWithFade(TTrailBitmap& bitmap, const TBgrx32Copy& copy) {
    const TPixelView& view = bitmap.View;
    TTileMap& tiles = bitmap.Tiles;
    if (copy.Bits != nullptr) {
        // Checked before any state changes, so a throw leaves the due whole frame and the
        // remembered copy intact.
        CheckRoom(copy, view.Width, view.Height);
    }
    // Whole: every tile is visited, the black ones only copied, and all count as changed.
    const bool whole =
        bitmap.WholeFrameDue ||
        (copy.Bits != nullptr && (!copy.HoldsLastFrame || copy.Bits != bitmap.CopyBits ||
                                  copy.Stride != bitmap.CopyStride));
    // These are updated only after `whole` has been worked out from their old values.
    bitmap.WholeFrameDue = false;
    bitmap.CopyBits = copy.Bits;
    bitmap.CopyStride = copy.Stride;
    if (whole) {
        tiles.MarkAllChanged();
    } else {
        tiles.ClearChanged();
    }

    const auto fade = Kernels().Fade;
    const auto fadeCopyRows = Kernels().FadeCopyRows;
    const auto expand = Kernels().Expand;
    const std::uint8_t alpha = bitmap.Alpha;
    const bool copyBlack = whole && copy.Bits != nullptr;
    for (std::int32_t row = 0; row < tiles.Rows(); ++row) {
        std::uint8_t* const fadesLeft = tiles.FadesLeftRow(row);
        const std::int32_t top = row * TileHeight;
        // The last row of tiles may be short: at height 40, row 2 runs from 32 to min(48, 40) =
        // 40.
        const std::int32_t bottom = std::min(top + TileHeight, view.Height);
        // Run by run of lit tiles (and, when the copy is written whole, of black ones), each
        // down its rows; a run of lit tiles whose copy holds the last frame takes one call.
        const std::span<const TTileMap::TRun> runs =
            copyBlack ? tiles.LitAndBlackRuns(row) : tiles.LitRuns(row);
        for (const TTileMap::TRun& run : runs) {
            const std::int32_t left = run.First * TileWidth;
            // Cut at the right edge likewise: at width 100, tiles 2 to 3 start at 64 and give
            // min(128, 100) - 64 = 36 pixels.
            const auto pixels =
                static_cast<std::size_t>(std::min(run.End * TileWidth, view.Width) - left);
            std::uint8_t* from = view.Row(top) + std::ptrdiff_t{left} * BytesPerPixel;
            if (copy.Bits == nullptr) {
                for (std::int32_t y = top; y < bottom; ++y, from += view.Stride) {
                    fade(from, pixels * BytesPerPixel, alpha);
                }
                continue;
            }
            std::uint8_t* to = copy.Bits + top * copy.Stride + std::ptrdiff_t{left} * 4;
            if (run.Lit && !whole) {
                fadeCopyRows(from, view.Stride, to, copy.Stride, pixels, bottom - top, alpha);
                continue;
            }
            // The copy holds nothing of these pixels yet: all of it is written.
            for (std::int32_t y = top; y < bottom; ++y, from += view.Stride, to += copy.Stride) {
                // A black run's pixels are already 0, so fading is skipped, but they are still
                // expanded to overwrite what the copy held.
                if (run.Lit) {
                    fade(from, pixels * BytesPerPixel, alpha);
                }
                expand(from, to, pixels);
            }
        }
        // Each lit tile one fade nearer black, and changed; without a branch, so that the
        // compiler takes the row a vector at a time.
        std::uint8_t* const changed = tiles.ChangedRow(row);
        // Runs after the row's fades, which chose their tiles by the old counts: a tile at 1 gets
        // its last fade, drops to 0 and is still marked changed. Subtracting `lit` keeps 0 from
        // wrapping to 255, and the OR preserves flags set by MarkAllChanged.
        for (std::int32_t column = 0; column < tiles.Columns(); ++column) {
            const auto lit = static_cast<std::uint8_t>(fadesLeft[column] != 0);
            fadesLeft[column] = static_cast<std::uint8_t>(fadesLeft[column] - lit);
            changed[column] = static_cast<std::uint8_t>(changed[column] | lit);
        }
    }
}

// Writes through the copy pointer saved by BeginFrameWithFade, so that buffer must stay valid
// while strokes are painted. Marking the tiles restores their full count, without which later
// fades would skip the new pixels.
void TTrailBitmap::PaintSpans(std::int32_t first, std::int32_t count,
                              const stroke::TStrokeRows& rows, const TSpanColor& color) {
    Kernels().FillSpans({View.Bits, View.Stride, CopyBits, CopyStride}, first, count, rows, color);
    Tiles.MarkDrawnRows(first, count, rows.From, rows.To);
}

// The destination needs room for Height rows placed toStride bytes apart, each taking four bytes a
// pixel.
void CopyToBgrx32(const TConstPixelView& surface, std::uint8_t* to, std::ptrdiff_t toStride) {
    const auto expand = Kernels().Expand;
    const auto width = static_cast<std::size_t>(surface.Width);
    for (std::int32_t y = 0; y < surface.Height; ++y) {
        expand(surface.Row(y), to + y * toStride, width);
    }
}

} // namespace skeinwell
