// SPDX-License-Identifier: MIT
// The frame that fades and copies only the lit tiles, held to one that fades every pixel,
// strokes and copies the whole surface, bit for bit, frame after frame; and the changed tiles it
// reports, held to what really changed.
#include "AllocationCounter.h"
#include "TestSupport.h"
#include "animation/AnimationFrame.h"
#include "animation/Fade.h"
#include "animation/StrokeSegment.h"
#include "animation/oracles/PixelColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace skeinwell {
namespace {

using testing::TBgrx32Target;
using testing::TCaptureTarget;

// The frame done the long way on a surface of its own: every pixel faded, the lines stroked at
// the points the animation moved to, the whole surface copied out.
class TFullFrame {
  public:
    TFullFrame(std::int32_t width, std::int32_t height, const TSettings& settings = {})
        : Settings(settings), Stride(std::ptrdiff_t{4} * width),
          Copy(static_cast<std::size_t>(Stride * height)) {
        Surface.Create(width, height);
        View = Surface.Pixels();
    }

    void Step(const TEndpoints& points) {
        FadeTrail(View, Settings.FadeAlpha());
        for (std::size_t i = 0; i < static_cast<std::size_t>(Settings.LineCount()); ++i) {
            const TLine& line = Lines[i];
            StrokeSegment(View, points[line.From].X, points[line.From].Y, points[line.To].X,
                          points[line.To].Y, LineColor(Settings.Colours(), i, FrameNumber),
                          Settings.PenWidth());
        }
        ++FrameNumber;
        CopyToBgrx32(View, Copy.data(), Stride);
    }

    TSettings Settings;
    TTrailBitmap Surface;
    TPixelView View;
    std::ptrdiff_t Stride;
    std::vector<std::uint8_t> Copy;
    std::uint32_t FrameNumber = 0;
};

struct TFrameCase {
    const char* Name;
    std::int32_t Width;
    std::int32_t Height;
    int Frames;
};

// Sizes that are no multiple of the tile, one just under and one just over, and the least.
constexpr TFrameCase Cases[] = {
    {"design size", 601, 305, 2500},    {"just under a tile", 63, 15, 1200},
    {"just over a tile", 65, 17, 1200}, {"wide and flat", 1283, 41, 600},
    {"narrow and tall", 7, 333, 600},   {"least", 2, 2, 300},
};

std::string Where(const TFrameCase& c, int frame) {
    return std::string(c.Name) + " (" + std::to_string(c.Width) + " x " + std::to_string(c.Height) +
           "), frame " + std::to_string(frame);
}

// The same pixels, row by row, the alignment bytes aside.
void ExpectSurfacesEqual(const TTrailBitmap& fast, const TTrailBitmap& full,
                         const std::string& where) {
    const auto rowBytes = static_cast<std::size_t>(fast.Width()) * BytesPerPixel;
    for (std::int32_t y = 0; y < fast.Height(); ++y) {
        ASSERT_EQ(std::memcmp(fast.Row(y), full.Row(y), rowBytes), 0) << where << ", row " << y;
    }
}

void ExpectCopiesEqual(const TBgrx32Target& fast, const TFullFrame& full,
                       const std::string& where) {
    const auto rowBytes = static_cast<std::size_t>(fast.Width) * 4;
    for (std::int32_t y = 0; y < fast.Height; ++y) {
        ASSERT_EQ(std::memcmp(fast.Row(y), full.Copy.data() + y * full.Stride, rowBytes), 0)
            << where << ", row " << y << " of the 32-bit copy";
    }
}

// Every pixel that differs from the frame before lies in a tile reported changed, and every lit
// pixel in a tile counted lit.
void ExpectTilesTellTheTruth(const TTrailBitmap& frame, const std::vector<std::uint8_t>& before,
                             const std::string& where) {
    const TTileMap& tiles = frame.TileMap();
    for (std::int32_t y = 0; y < frame.Height(); ++y) {
        const std::uint8_t* now = frame.Row(y);
        const std::uint8_t* then = before.data() + y * frame.Stride();
        for (std::int32_t x = 0; x < frame.Width(); ++x) {
            const std::int32_t column = x / TileWidth;
            const std::int32_t row = y / TileHeight;
            const TColor c = oracles::ColorOf(now + 3 * x);
            ASSERT_TRUE(c == 0 || tiles.Lit(column, row))
                << where << ": pixel " << x << ", " << y << " is lit in a black tile";
            ASSERT_TRUE(c == oracles::ColorOf(then + 3 * x) || tiles.Changed(column, row))
                << where << ": pixel " << x << ", " << y << " changed in an unchanged tile";
        }
    }
}

// The changed areas, with a gap of none, one and a few tiles bridged: each inside the surface,
// no two overlapping, and every pixel that differs from the frame before inside one.
void ExpectAreasHoldTheChanges(const TTrailBitmap& frame, const std::vector<std::uint8_t>& before,
                               const std::string& where) {
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(frame.Width()) *
                                      static_cast<std::size_t>(frame.Height()));
    for (const std::int32_t maxGap : {0, 1, 3}) {
        std::fill(covered.begin(), covered.end(), std::uint8_t{0});
        frame.TileMap().ForEachChangedArea(maxGap, [&](const TRect& area) {
            ASSERT_TRUE(area.Width > 0 && area.Height > 0 && area.X >= 0 && area.Y >= 0 &&
                        area.X + area.Width <= frame.Width() &&
                        area.Y + area.Height <= frame.Height())
                << where << ": an area beyond the surface";
            for (std::int32_t y = area.Y; y < area.Y + area.Height; ++y) {
                for (std::int32_t x = area.X; x < area.X + area.Width; ++x) {
                    ASSERT_EQ(
                        covered[std::size_t(y) * std::size_t(frame.Width()) + std::size_t(x)]++, 0)
                        << where << ", gap " << maxGap << ": areas overlap at " << x << ", " << y;
                }
            }
        });
        for (std::int32_t y = 0; y < frame.Height(); ++y) {
            const std::uint8_t* now = frame.Row(y);
            const std::uint8_t* then = before.data() + y * frame.Stride();
            for (std::int32_t x = 0; x < frame.Width(); ++x) {
                ASSERT_TRUE(oracles::ColorOf(now + 3 * x) == oracles::ColorOf(then + 3 * x) ||
                            covered[std::size_t(y) * std::size_t(frame.Width()) + std::size_t(x)] !=
                                0)
                    << where << ", gap " << maxGap << ": pixel " << x << ", " << y
                    << " changed outside every area";
            }
        }
    }
}

std::vector<std::uint8_t> SurfaceBytes(const TTrailBitmap& frame) {
    const std::uint8_t* first = frame.Row(0);
    return {first, first + frame.Stride() * frame.Height()};
}

// One frame of the tiled animation and of the full one, held to each other: the surface, the
// copy, the tiles the frame says it changed, and the areas that must hold every change.
void StepBoth(TAnimation& animation, TRandom& random, TFullFrame& full, TBgrx32Target& target,
              const std::string& where) {
    const std::vector<std::uint8_t> before = SurfaceBytes(animation.TrailBitmap);
    StepFrame(animation, random, target);
    full.Step(animation.Endpoints);
    ExpectSurfacesEqual(animation.TrailBitmap, full.Surface, where);
    ExpectCopiesEqual(target, full, where);
    ExpectTilesTellTheTruth(animation.TrailBitmap, before, where);
    ExpectAreasHoldTheChanges(animation.TrailBitmap, before, where);
}

// With a 32-bit copy kept by the frame, both the surface and the copy; now and then the target
// says its memory is new, which the frame must write whole.
TEST(TiledFrame, MatchesTheFullFrameWithItsCopy) {
    for (const TFrameCase& c : Cases) {
        TAnimation animation;
        TSeededRandom random(7);
        InitAnimation(animation, c.Width, c.Height, random);
        TFullFrame full(c.Width, c.Height);
        TBgrx32Target target(c.Width, c.Height);
        for (int frame = 1; frame <= c.Frames; ++frame) {
            if (frame % 397 == 0) {
                target.Renew();
                std::fill(target.Copy.begin(), target.Copy.end(), std::uint8_t{0x5A});
            }
            StepBoth(animation, random, full, target, Where(c, frame));
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        EXPECT_EQ(target.Frames, c.Frames);
    }
}

TSettings Chosen(std::int32_t lines, std::int32_t penWidth, std::string_view trail,
                 std::int32_t speed, std::string_view colours) {
    TSettings settings;
    EXPECT_TRUE(settings.Set(TSettingId::LineCount, lines));
    EXPECT_TRUE(settings.Set(TSettingId::Pen, penWidth));
    EXPECT_TRUE(settings.Set(TSettingId::Trail, *ParseSetting(TSettingId::Trail, trail).Value));
    EXPECT_TRUE(settings.Set(TSettingId::Speed, speed));
    EXPECT_TRUE(
        settings.Set(TSettingId::Colours, *ParseSetting(TSettingId::Colours, colours).Value));
    return settings;
}

// A screensaver's settings: the most lines and the fewest, thin and wide pens, short and long
// trails, slow and fast, classic and changing colours; each held to the full frame.
TEST(TiledFrame, MatchesTheFullFrameAtOtherSettings) {
    const struct {
        TSettings Settings;
        TFrameCase Size;
    } cases[] = {
        {Chosen(12, 1, "shortest", 9, "changing"), {"12 lines", 601, 305, 800}},
        {Chosen(1, 8, "longest", 1, "classic"), {"1 line", 65, 17, 600}},
        {Chosen(7, 2, "long", 6, "changing"), {"7 lines", 1283, 41, 400}},
        {Chosen(5, 5, "short", 4, "classic"), {"5 lines", 7, 333, 400}},
    };
    for (const auto& [settings, c] : cases) {
        TAnimation animation;
        animation.Settings = settings;
        TSeededRandom random(9);
        InitAnimation(animation, c.Width, c.Height, random);
        TFullFrame full(c.Width, c.Height, settings);
        TBgrx32Target target(c.Width, c.Height);
        for (int frame = 1; frame <= c.Frames; ++frame) {
            StepBoth(animation, random, full, target, Where(c, frame));
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

// Without a copy, as the window programs present today: the surface alone.
TEST(TiledFrame, MatchesTheFullFrameWithoutACopy) {
    for (const TFrameCase& c : Cases) {
        TAnimation animation;
        TSeededRandom random(8);
        InitAnimation(animation, c.Width, c.Height, random);
        TFullFrame full(c.Width, c.Height);
        TCaptureTarget target;
        for (int frame = 1; frame <= c.Frames; ++frame) {
            StepFrame(animation, random, target);
            full.Step(animation.Endpoints);
            ExpectSurfacesEqual(animation.TrailBitmap, full.Surface, Where(c, frame));
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

// Started again at another size, the one animation and its target go on matching a full frame
// of the new size; so they do after noise written straight into the pixels, and after frames
// without a copy between frames with one.
TEST(TiledFrame, MatchesTheFullFrameAcrossAResizeAndOutsideWrites) {
    TAnimation animation;
    TSeededRandom random(21);
    TBgrx32Target target(601, 305);
    TCaptureTarget noCopy;
    for (auto [width, height] : {std::pair{601, 305}, std::pair{130, 47}, std::pair{1000, 200}}) {
        InitAnimation(animation, width, height, random);
        target.Resize(width, height);
        TFullFrame full(width, height);
        const TFrameCase c{"after a resize", width, height, 700};
        for (int frame = 1; frame <= c.Frames; ++frame) {
            if (frame == 350) {
                std::mt19937 engine(5);
                const TPixelView pixels = animation.TrailBitmap.Pixels();
                for (std::int32_t y = 0; y < height; y += 3) {
                    for (std::int32_t i = 0; i < width * BytesPerPixel; i += 5) {
                        pixels.Row(y)[i] = full.View.Row(y)[i] = std::uint8_t(engine());
                    }
                }
            }
            const bool withCopy = frame % 50 < 45;
            StepFrame(animation, random, withCopy ? static_cast<TFrameTarget&>(target) : noCopy);
            full.Step(animation.Endpoints);
            const std::string where = Where(c, frame);
            ExpectSurfacesEqual(animation.TrailBitmap, full.Surface, where);
            if (withCopy) {
                ExpectCopiesEqual(target, full, where);
            }
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

// A bitmap that fades by another factor, against the full frame at that factor: its tiles stay
// lit as long as that factor takes to black (255 takes 255 fades, 1 takes 2), and no longer.
// Random lines, some far outside, for the first frames; then none, until all is black.
TEST(TiledFrame, MatchesTheFullFrameAtOtherFactors) {
    constexpr std::int32_t Width = 203;
    constexpr std::int32_t Height = 71;
    const std::uint8_t factors[] = {0, 1, 128, 200, 240, 250, 254, 255};
    for (std::uint8_t alpha : factors) {
        TTrailBitmap bitmap;
        bitmap.Create(Width, Height, alpha);
        EXPECT_EQ(bitmap.FadeAlpha(), alpha);
        TFullFrame full(Width, Height);
        TBgrx32Target target(Width, Height);
        std::mt19937 engine(alpha + 1u);
        const auto coordinate = [&](std::int32_t size) {
            return static_cast<std::int32_t>(engine() % static_cast<unsigned>(size + 60)) - 30;
        };
        const int drawing = 150;
        const int frames = drawing + FadesToBlackFor(alpha) + 1;
        for (int frame = 1; frame <= frames; ++frame) {
            const std::vector<std::uint8_t> before = SurfaceBytes(bitmap);
            BeginFrameWithFade(bitmap, target.FrameCopy());
            FadeTrail(full.View, alpha);
            for (int line = 0; frame <= drawing && line < 3; ++line) {
                const std::int32_t x1 = coordinate(Width), y1 = coordinate(Height);
                const std::int32_t x2 = coordinate(Width), y2 = coordinate(Height);
                const TColor color = engine() & 0xFFFFFF;
                StrokeSegment(bitmap, x1, y1, x2, y2, color);
                StrokeSegment(full.View, x1, y1, x2, y2, color);
            }
            target.PresentFrame(bitmap);
            CopyToBgrx32(full.View, full.Copy.data(), full.Stride);
            const std::string where =
                "factor " + std::to_string(alpha) + ", frame " + std::to_string(frame);
            ExpectSurfacesEqual(bitmap, full.Surface, where);
            ExpectCopiesEqual(target, full, where);
            ExpectTilesTellTheTruth(bitmap, before, where);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        const TTileMap& tiles = bitmap.TileMap();
        for (std::int32_t row = 0; row < tiles.Rows(); ++row) {
            for (std::int32_t column = 0; column < tiles.Columns(); ++column) {
                EXPECT_FALSE(tiles.Lit(column, row)) << "factor " << int{alpha};
            }
        }
        StrokeSegment(bitmap, 0, 0, 0, 0, clLime);
        EXPECT_EQ(tiles.FadesLeftAt(0, 0), FadesToBlackFor(alpha)) << "factor " << int{alpha};
    }
}

TEST(TiledFrame, RefusesACopyWithNoRoomForTheSurface) {
    TAnimation animation;
    TSeededRandom random(3);
    InitAnimation(animation, 100, 50, random);
    for (auto [width, height] : {std::pair{99, 50}, std::pair{100, 49}}) {
        TBgrx32Target target(width, height);
        EXPECT_THROW(StepFrame(animation, random, target), std::invalid_argument);
    }
    TBgrx32Target narrowRows(100, 50);
    narrowRows.Stride = 399;
    EXPECT_THROW(StepFrame(animation, random, narrowRows), std::invalid_argument);
}

// Once the lines are gone, the trails go black within FadesToBlack frames and the frame then
// touches nothing: no tile lit, none changed.
TEST(TiledFrame, LeavesBlackTilesAlone) {
    TAnimation animation;
    TSeededRandom random(4);
    InitAnimation(animation, 300, 100, random);
    TBgrx32Target target(300, 100);
    for (int frame = 0; frame < 50; ++frame) {
        StepFrame(animation, random, target);
    }
    // Every point far outside, where no line can reach the surface.
    for (TEndpoint& p : animation.Endpoints) {
        p = {-1000, -1000, 0, 0};
    }
    animation.Bounds = {-2000, -2000, -10, -10};
    for (int frame = 0; frame < FadesToBlack; ++frame) {
        StepFrame(animation, random, target);
    }
    const TTileMap& tiles = animation.TrailBitmap.TileMap();
    bool anyChanged = false;
    for (std::int32_t row = 0; row < tiles.Rows(); ++row) {
        for (std::int32_t column = 0; column < tiles.Columns(); ++column) {
            EXPECT_FALSE(tiles.Lit(column, row)) << column << ", " << row;
            anyChanged = anyChanged || tiles.Changed(column, row);
        }
    }
    EXPECT_TRUE(anyChanged) << "the last fade to black changed nothing";
    StepFrame(animation, random, target);
    int changed = 0;
    tiles.ForEachChangedRect([&](const TRect&) { ++changed; });
    EXPECT_EQ(changed, 0);
}

TEST(TileMap, ReportsRunsOfChangedTilesCutAtTheEdges) {
    TTileMap tiles;
    tiles.Reset(3 * TileWidth + 5, TileHeight + 3); // 4 x 2 tiles, the last ones cut short
    std::vector<TRect> rects;
    tiles.ForEachChangedRect([&](const TRect& r) { rects.push_back(r); });
    EXPECT_EQ(rects, (std::vector<TRect>{{0, 0, 3 * TileWidth + 5, TileHeight},
                                         {0, TileHeight, 3 * TileWidth + 5, 3}}));
    tiles.ClearChanged();
    tiles.MarkDrawn(TileHeight + 2, 3 * TileWidth + 4, 3 * TileWidth + 4); // the last pixel
    tiles.MarkDrawn(5, 10, TileWidth);                                     // two tiles
    rects.clear();
    tiles.ForEachChangedRect([&](const TRect& r) { rects.push_back(r); });
    EXPECT_EQ(rects, (std::vector<TRect>{{0, 0, 2 * TileWidth, TileHeight},
                                         {3 * TileWidth, TileHeight, 5, 3}}));
    EXPECT_EQ(tiles.FadesLeftAt(1, 0), FadesToBlack);
    EXPECT_FALSE(tiles.Lit(2, 0));
}

// Lit and black runs of long rows of tiles, against the picture they were drawn from: runs that
// start and end on either side of eight-tile steps, single tiles, whole rows; with tiles lit for
// many fades and for one.
TEST(TileMap, SplitsEachRowIntoLitAndBlackRuns) {
    const char* const rows[] = {
        "...................", "###################", "#.#.#.#.#.#.#.#.#.#", ".......##.......##.",
        "########.########..", "#.......#.......#..", "..........#########", "#######...........#",
    };
    for (const std::uint8_t alpha : {FadeAlpha, std::uint8_t{0}}) {
        const auto columns = static_cast<std::int32_t>(std::strlen(rows[0]));
        TTileMap tiles;
        tiles.Reset(columns * TileWidth, static_cast<std::int32_t>(std::size(rows)) * TileHeight,
                    alpha);
        for (std::int32_t row = 0; row < static_cast<std::int32_t>(std::size(rows)); ++row) {
            for (std::int32_t column = 0; column < columns; ++column) {
                if (rows[row][column] == '#') {
                    tiles.MarkDrawn(row * TileHeight, column * TileWidth, column * TileWidth);
                }
            }
        }
        for (std::int32_t row = 0; row < static_cast<std::int32_t>(std::size(rows)); ++row) {
            for (const bool black : {false, true}) {
                std::string picture(static_cast<std::size_t>(columns), ' ');
                std::int32_t end = 0;
                for (const TTileMap::TRun& run :
                     black ? tiles.LitAndBlackRuns(row) : tiles.LitRuns(row)) {
                    EXPECT_LT(run.First, run.End);
                    // Runs of a kind never touch; with the black ones, they leave no gap.
                    EXPECT_TRUE(black ? run.First == end : run.First > end || run.First == 0);
                    std::fill(picture.begin() + run.First, picture.begin() + run.End,
                              run.Lit ? '#' : '.');
                    end = run.End;
                }
                std::string want = rows[row];
                if (!black) {
                    std::replace(want.begin(), want.end(), '.', ' ');
                }
                EXPECT_EQ(picture, want) << "row " << row << (black ? " with black runs" : "")
                                         << ", fade factor " << int{alpha};
            }
        }
    }
}

// The tiles a stroke marks, as a picture: row by row of tiles, '#' changed, '.' not.
TTileMap MapOf(std::initializer_list<const char*> rows, std::int32_t lastWidth = TileWidth,
               std::int32_t lastHeight = TileHeight) {
    const auto columns = static_cast<std::int32_t>(std::strlen(*rows.begin()));
    const auto count = static_cast<std::int32_t>(rows.size());
    TTileMap tiles;
    tiles.Reset((columns - 1) * TileWidth + lastWidth, (count - 1) * TileHeight + lastHeight);
    tiles.ClearChanged();
    std::int32_t row = 0;
    for (const char* picture : rows) {
        for (std::int32_t column = 0; column < columns; ++column) {
            if (picture[column] == '#') {
                tiles.MarkDrawn(row * TileHeight, column * TileWidth, column * TileWidth);
            }
        }
        ++row;
    }
    return tiles;
}

// Areas in tiles: column, row, columns across, rows down.
std::vector<TRect> AreasInTiles(const TTileMap& tiles, std::int32_t maxGap) {
    std::vector<TRect> areas;
    tiles.ForEachChangedArea(maxGap, [&](const TRect& r) {
        areas.push_back({r.X / TileWidth, r.Y / TileHeight, (r.Width + TileWidth - 1) / TileWidth,
                         (r.Height + TileHeight - 1) / TileHeight});
    });
    std::sort(areas.begin(), areas.end(), [](const TRect& a, const TRect& b) {
        return std::pair(a.Y, a.X) < std::pair(b.Y, b.X);
    });
    return areas;
}

TEST(TileMap, MergesChangedTilesIntoAreas) {
    const struct {
        const char* Name;
        TTileMap Tiles;
        std::int32_t MaxGap;
        std::vector<TRect> Areas;
    } cases[] = {
        {"none changed", MapOf({"....", "...."}), 1, {}},
        {"runs one tile apart, unbridged",
         MapOf({"#.##", "#.##"}),
         0,
         {{0, 0, 1, 2}, {2, 0, 2, 2}}},
        {"runs one tile apart, bridged", MapOf({"#.##", "#.##"}), 1, {{0, 0, 4, 2}}},
        {"a gap wider than the bridge", MapOf({"#..#"}), 1, {{0, 0, 1, 1}, {3, 0, 1, 1}}},
        {"a gap as wide as the bridge", MapOf({"#..#"}), 2, {{0, 0, 4, 1}}},
        {"other columns below start anew",
         MapOf({"##..", "###.", "###.", ".#.."}),
         0,
         {{0, 0, 2, 1}, {0, 1, 3, 2}, {1, 3, 1, 1}}},
        {"an area ends where a row has none",
         MapOf({"#...", "....", "#..."}),
         0,
         {{0, 0, 1, 1}, {0, 2, 1, 1}}},
        {"side by side, each down its own columns",
         MapOf({"#.#.", "#.#.", "#..."}),
         0,
         {{0, 0, 1, 3}, {2, 0, 1, 2}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AreasInTiles(c.Tiles, c.MaxGap), c.Areas) << c.Name;
    }
}

TEST(TileMap, CutsAreasAtTheEdgesAndAllocatesNothing) {
    const TTileMap tiles = MapOf({"..##", "..##"}, 5, 3);
    std::vector<TRect> areas;
    areas.reserve(4);
    const std::size_t before = testing::AllocationsSoFar();
    tiles.ForEachChangedArea(1, [&](const TRect& r) { areas.push_back(r); });
    EXPECT_EQ(testing::AllocationsSoFar() - before, 0u);
    EXPECT_EQ(areas, (std::vector<TRect>{{2 * TileWidth, 0, TileWidth + 5, TileHeight + 3}}));
}

} // namespace
} // namespace skeinwell
