// SPDX-License-Identifier: MIT
#include "animation/TileMap.h"

#include "animation/Fade.h"

#include <algorithm>

namespace skeinwell {

static_assert(FadesToBlackFor(255) <= 255, "a tile's count is one byte");

void TTileMap::Reset(std::int32_t width, std::int32_t height, std::uint8_t fadeAlpha) {
    DrawnFades = static_cast<std::uint8_t>(FadesToBlackFor(fadeAlpha));
    Width = width;
    Height = height;
    ColumnCount = (width + TileWidth - 1) / TileWidth;
    RowCount = (height + TileHeight - 1) / TileHeight;
    const auto tiles = static_cast<std::size_t>(ColumnCount) * static_cast<std::size_t>(RowCount);
    FadesLeft.assign(tiles, 0);
    ChangedFlags.assign(tiles, 1);
    // Lit and black runs alternate, so a row has at most one per tile.
    RowRuns.resize(static_cast<std::size_t>(ColumnCount));
    OpenAreas.resize(static_cast<std::size_t>(ColumnCount));
    NextAreas.resize(static_cast<std::size_t>(ColumnCount));
}

std::span<const TTileMap::TRun> TTileMap::Runs(std::int32_t row, bool black) {
    const std::uint8_t* const fadesLeft = FadesLeftRow(row);
    std::size_t count = 0;
    for (std::int32_t column = 0; column < ColumnCount;) {
        const bool lit = fadesLeft[column] != 0;
        const std::int32_t first = column;
        while (column < ColumnCount && (fadesLeft[column] != 0) == lit) {
            ++column;
        }
        if (lit || black) {
            RowRuns[count++] = {first, column, lit};
        }
    }
    return {RowRuns.data(), count};
}

TRect TTileMap::TileRect(std::int32_t column, std::int32_t row) const {
    const std::int32_t x = column * TileWidth;
    const std::int32_t y = row * TileHeight;
    return {x, y, std::min(TileWidth, Width - x), std::min(TileHeight, Height - y)};
}

void TTileMap::MarkAllDrawn() {
    std::fill(FadesLeft.begin(), FadesLeft.end(), DrawnFades);
    MarkAllChanged();
}

void TTileMap::MarkAllChanged() {
    std::fill(ChangedFlags.begin(), ChangedFlags.end(), std::uint8_t{1});
}

void TTileMap::ClearChanged() {
    std::fill(ChangedFlags.begin(), ChangedFlags.end(), std::uint8_t{0});
}

void TTileMap::MarkDrawnRows(std::int32_t first, std::int32_t count, const std::int32_t* from,
                             const std::int32_t* to) {
    // Held here, as a byte stored through one pointer might otherwise be the next one.
    std::uint8_t* const fadesLeft = FadesLeft.data();
    std::uint8_t* const changed = ChangedFlags.data();
    const std::uint8_t fades = DrawnFades;
    const auto columns = static_cast<std::size_t>(ColumnCount);
    for (std::int32_t i = 0; i < count; ++i) {
        if (from[i] > to[i]) {
            continue;
        }
        // Rows and pixels are never negative here. Most spans lie in one tile or two: their
        // first and last tile are marked without a branch, and any between them after.
        const std::size_t at = static_cast<std::size_t>(first + i) / TileHeight * columns;
        const std::size_t firstTile = at + static_cast<std::size_t>(from[i]) / TileWidth;
        const std::size_t lastTile = at + static_cast<std::size_t>(to[i]) / TileWidth;
        fadesLeft[firstTile] = fades;
        changed[firstTile] = 1;
        fadesLeft[lastTile] = fades;
        changed[lastTile] = 1;
        for (std::size_t tile = firstTile + 1; tile < lastTile; ++tile) {
            fadesLeft[tile] = fades;
            changed[tile] = 1;
        }
    }
}

} // namespace skeinwell
