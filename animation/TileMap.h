// SPDX-License-Identifier: MIT
// Which tiles of a surface may hold a lit pixel, and which changed in the last frame.
#pragma once

#include "animation/Fade.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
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

    // Calls visit(const TRect&) with rectangles that never overlap and together cover every
    // changed tile, fewer and bigger than the runs: along a row of tiles, runs at most maxGap
    // unchanged tiles apart go as one (what lies between is unchanged, so showing it again is
    // harmless), and a run that spans the same columns as an area in the row of tiles above
    // makes that area taller. Each area is visited once it can grow no more, so not in any
    // order. Allocates nothing; one call at a time.
    template <typename TVisit>
    void ForEachChangedArea(std::int32_t maxGap, TVisit&& visit) const {
        TArea* above = OpenAreas.data();
        TArea* below = NextAreas.data();
        std::size_t aboveCount = 0;
        for (std::int32_t row = 0; row < RowCount; ++row) {
            std::size_t next = 0;
            std::size_t belowCount = 0;
            for (std::int32_t column = 0; column < ColumnCount;) {
                if (!Changed(column, row)) {
                    ++column;
                    continue;
                }
                const std::int32_t first = column;
                // One past the run's last changed tile.
                std::int32_t end = column + 1;
                for (std::int32_t c = end; c < ColumnCount && c - end <= maxGap; ++c) {
                    if (Changed(c, row)) {
                        end = c + 1;
                    }
                }
                column = end;
                // The areas above that begin left of this run grow no more.
                while (next < aboveCount && above[next].First < first) {
                    visit(std::as_const(above[next].Rect));
                    ++next;
                }
                const TRect tile = TileRect(first, row);
                if (next < aboveCount && above[next].First == first && above[next].End == end) {
                    below[belowCount] = above[next++];
                    below[belowCount++].Rect.Height += tile.Height;
                    continue;
                }
                const TRect last = TileRect(end - 1, row);
                below[belowCount++] = {
                    {tile.X, tile.Y, last.X + last.Width - tile.X, tile.Height}, first, end};
            }
            for (; next < aboveCount; ++next) {
                visit(std::as_const(above[next].Rect));
            }
            std::swap(above, below);
            aboveCount = belowCount;
        }
        for (std::size_t i = 0; i < aboveCount; ++i) {
            visit(std::as_const(above[i].Rect));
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
    // The runs of lit tiles along one row of tiles, left to right. In memory the map keeps for
    // them: valid until the next call of either.
    std::span<const TRun> LitRuns(std::int32_t row) { return Runs(row, false); }
    // The same, with the runs of black tiles between them too: the whole row.
    std::span<const TRun> LitAndBlackRuns(std::int32_t row) { return Runs(row, true); }

    // One row of tiles' counts and changed flags, Columns() of each, for the fade's pass.
    std::uint8_t* FadesLeftRow(std::int32_t row) {
        return FadesLeft.data() + std::ptrdiff_t{row} * ColumnCount;
    }
    std::uint8_t* ChangedRow(std::int32_t row) {
        return ChangedFlags.data() + std::ptrdiff_t{row} * ColumnCount;
    }

  private:
    std::span<const TRun> Runs(std::int32_t row, bool black);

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

    // ForEachChangedArea's areas that reach down to the row of tiles before, and to the current
    // one, left to right: the columns they span and their pixels. Room for one a tile, made once.
    struct TArea {
        TRect Rect;
        std::int32_t First;
        std::int32_t End;
    };
    mutable std::vector<TArea> OpenAreas;
    mutable std::vector<TArea> NextAreas;
};

} // namespace skeinwell
