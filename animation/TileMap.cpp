// SPDX-License-Identifier: MIT
#include "animation/TileMap.h"

#include "animation/Fade.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

namespace {

constexpr std::uint64_t LowBits = 0x0101010101010101;
constexpr std::uint64_t HighBits = 0x8080808080808080;

std::uint64_t LoadWord(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The index of the word's first byte (in memory) that is not 0, of a word that has one.
std::int32_t FirstSetByte(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(word) / 8;
    } else {
        return std::countl_zero(word) / 8;
    }
}

// The first count from `column` on that is not 0 (lit), or `end`: eight tiles a step, as most
// of a row is black.
std::int32_t NextLit(const std::uint8_t* counts, std::int32_t column, std::int32_t end) {
    for (; column + 8 <= end; column += 8) {
        if (const std::uint64_t word = LoadWord(counts + column); word != 0) {
            return column + FirstSetByte(word);
        }
    }
    while (column < end && counts[column] == 0) {
        ++column;
    }
    return column;
}

// The first count from `column` on that is 0 (black), or `end`. A byte's high bit in
// (word - LowBits) & ~word is set for each 0 byte, and possibly for a 1 byte above a 0 one,
// never below: the first one set is the first 0 byte.
std::int32_t NextBlack(const std::uint8_t* counts, std::int32_t column, std::int32_t end) {
    for (; column + 8 <= end; column += 8) {
        const std::uint64_t word = LoadWord(counts + column);
        if (const std::uint64_t zeros = (word - LowBits) & ~word & HighBits; zeros != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                return column + FirstSetByte(zeros);
            }
            break;
        }
    }
    while (column < end && counts[column] != 0) {
        ++column;
    }
    return column;
}

} // namespace

std::span<const TTileMap::TRun> TTileMap::Runs(std::int32_t row, bool black) {
    const std::uint8_t* const fadesLeft = FadesLeftRow(row);
    std::size_t count = 0;
    for (std::int32_t column = 0; column < ColumnCount;) {
        const std::int32_t lit = NextLit(fadesLeft, column, ColumnCount);
        if (black && lit > column) {
            RowRuns[count++] = {column, lit, false};
        }
        if (lit == ColumnCount) {
            break;
        }
        column = NextBlack(fadesLeft, lit, ColumnCount);
        RowRuns[count++] = {lit, column, true};
    }
    return {RowRuns.data(), count};
}

TRect TTileMap::TileRect(std::int32_t column, std::int32_t row) const {
    const std::int32_t x = column * TileWidth;
    const std::int32_t y = row * TileHeight;
    // At Width 70, column 2 starts at 64 and is min(32, 6) = 6 wide.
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
