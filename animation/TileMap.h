// SPDX-License-Identifier: MIT
// Which tiles of a surface may hold a lit pixel, and which changed in the last frame.
#pragma once

#include "animation/Fade.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace skeinwell {

// A tile is this many pixels across and down; those at the right and bottom edges are cut short
// by the surface. A tile's row is one step of the widest fused kernel (32 pixels), and no
// wider: wider tiles made the fade visit more of the black pixels between the trails than the
// longer runs saved; neighbouring lit tiles still make one long run.
inline constexpr std::int32_t TileWidth = 32;
inline constexpr std::int32_t TileHeight = 16;

// A rectangle of pixels: its top-left corner and its size.
struct TRect {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const TRect&, const TRect&) = default;
};

// Each tile counts the fades it may still take before all its pixels are sure to be black: a
// stroke sets the count to FadesToBlackFor the surface's factor, each fade of the tile takes one
// off, and at 0 the tile
// is black and the fade passes it by. Tiles a frame faded or drew on are marked changed until
// the next frame begins. Allocated once, with the surface.
class TTileMap {
  public:
    // The tiles of a width x height surface that fades by `fadeAlpha`, all black and all changed.
    void Reset(std::int32_t width, std::int32_t height, std::uint8_t fadeAlpha = FadeAlpha);

    std::int32_t Columns() const { return ColumnCount; }
    std::int32_t Rows() const { return RowCount; }

    bool Lit(std::int32_t column, std::int32_t row) const { return FadesLeftAt(column, row) != 0; }
    bool Changed(std::int32_t column, std::int32_t row) const {
        return ChangedFlags[Index(column, row)] != 0;
    }
    std::uint8_t FadesLeftAt(std::int32_t column, std::int32_t row) const {
        return FadesLeft[Index(column, row)];
    }

    // The tile's pixels, cut short at the surface's edges.
    TRect TileRect(std::int32_t column, std::int32_t row) const;

    // Calls visit(const TRect&) for each run of changed tiles along a row of tiles, rows top to
    // bottom, runs left to right. Allocates nothing.
    template <typename TVisit>
    void ForEachChangedRect(TVisit&& visit) const {
        for (std::int32_t row = 0; row < RowCount; ++row) {
            for (std::int32_t column = 0; column < ColumnCount;) {
                if (!Changed(column, row)) {
                    ++column;
                    continue;
                }
                const std::int32_t first = column;
                while (column < ColumnCount && Changed(column, row)) {
                    ++column;
                }
                const TRect left = TileRect(first, row);
                const TRect right = TileRect(column - 1, row);
                visit(TRect{left.X, left.Y, right.X + right.Width - left.X, left.Height});
            }
        }
    }

    // Pixels from..to of row y were drawn on: their tiles are lit for as many more fades as take
    // a channel to black, and changed.
    // Inline: a stroke marks each of its spans, a few pixels of one tile, two at most.
    void MarkDrawn(std::int32_t y, std::int32_t from, std::int32_t to) {
        const std::size_t at = Index(0, y / TileHeight);
        const auto last = static_cast<std::size_t>(to / TileWidth);
        for (auto column = static_cast<std::size_t>(from / TileWidth); column <= last; ++column) {
            FadesLeft[at + column] = DrawnFades;
            ChangedFlags[at + column] = 1;
        }
    }
    // The same for the rows of a stroke: pixels from[i]..to[i] of row first + i, for each i below
    // count where from[i] <= to[i].
    void MarkDrawnRows(std::int32_t first, std::int32_t count, const std::int32_t* from,
                       const std::int32_t* to);
    // Anything may have been drawn anywhere.
    void MarkAllDrawn();
    // Every tile changed, whatever it holds.
    void MarkAllChanged();
    // A new frame begins: nothing has changed yet.
    void ClearChanged();

    // A run of neighbouring tiles along a row of tiles, columns First to End - 1, all lit or all
    // black.
    struct TRun {
        std::int32_t First;
        std::int32_t End;
        bool Lit;
    };
    // The runs of lit tiles along one row of tiles, left to right, and with `black` the runs
    // of black tiles between them too. In memory the map keeps for it: valid until the next call.
    std::span<const TRun> Runs(std::int32_t row, bool black);

    // One row of tiles' counts and changed flags, Columns() of each, for the fade's pass.
    std::uint8_t* FadesLeftRow(std::int32_t row) {
        return FadesLeft.data() + std::ptrdiff_t{row} * ColumnCount;
    }
    std::uint8_t* ChangedRow(std::int32_t row) {
        return ChangedFlags.data() + std::ptrdiff_t{row} * ColumnCount;
    }

  private:
    std::size_t Index(std::int32_t column, std::int32_t row) const {
        return static_cast<std::size_t>(std::ptrdiff_t{row} * ColumnCount + column);
    }

    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t ColumnCount = 0;
    std::int32_t RowCount = 0;
    // What a stroke sets its tiles' counts to.
    std::uint8_t DrawnFades = FadesToBlack;
    std::vector<std::uint8_t> FadesLeft;
    std::vector<std::uint8_t> ChangedFlags;
    std::vector<TRun> RowRuns;
};

} // namespace skeinwell
