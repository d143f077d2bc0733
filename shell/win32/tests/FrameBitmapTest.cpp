// SPDX-License-Identifier: MIT
// TFrameBitmap: what it puts on a device context, frame after frame, is the whole frame, though
// it draws only what changed; Paint puts back any part of it.
#include "shell/win32/FrameBitmap.h"

#include "animation/AnimationFrame.h"
#include "animation/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// A bitmap in memory that stands in for the screen, pixels 0x00RRGGBB, rows top to bottom.
class TScreen {
  public:
    TScreen(std::int32_t width, std::int32_t height) : Width(width), Height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        Dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        Bitmap = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        Bits = static_cast<std::uint32_t*>(bits);
        Previous = SelectObject(Dc, Bitmap);
    }
    ~TScreen() {
        SelectObject(Dc, Previous);
        DeleteDC(Dc);
        DeleteObject(Bitmap);
    }
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    // Every pixel to a colour no frame has, as if something else were drawn there.
    void Wipe() {
        GdiFlush();
        for (std::int32_t i = 0; i < Width * Height; ++i) {
            Bits[i] = Wiped;
        }
    }
    // What GDI has drawn so far, once it has finished drawing.
    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return Bits[y * Width + x] & 0xFFFFFF;
    }
    long Count(std::uint32_t colour) const {
        GdiFlush();
        long count = 0;
        for (std::int32_t y = 0; y < Height; ++y) {
            for (std::int32_t x = 0; x < Width; ++x) {
                count += At(x, y) == colour;
            }
        }
        return count;
    }

    static constexpr std::uint32_t Wiped = 0xFF00FF;
    const std::int32_t Width, Height;
    HDC Dc = nullptr;

  private:
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Previous = nullptr;
    std::uint32_t* Bits = nullptr;
};

// Frames go to the screen through the bitmap, as the drawing area sends them. With `lend`
// false the target keeps no copy in it, as a window painting a frame it did not draw does.
class TScreenTarget final : public skeinwell::TFrameTarget {
  public:
    TScreenTarget(TFrameBitmap& bitmap, TScreen& screen) : Bitmap(bitmap), Screen(screen) {}
    skeinwell::TBgrx32Copy FrameCopy() override {
        return Lend ? Bitmap.FrameCopy() : skeinwell::TBgrx32Copy{};
    }
    void PresentFrame(const skeinwell::TTrailBitmap& frame) override {
        Bitmap.Present(Screen.Dc, frame);
    }
    bool Lend = true;

  private:
    TFrameBitmap& Bitmap;
    TScreen& Screen;
};

// Where the screen first fails to show the frame, as "x, y", or "" when it shows all of it.
std::string FirstDifference(const TScreen& screen, const skeinwell::TTrailBitmap& frame) {
    GdiFlush();
    for (std::int32_t y = 0; y < frame.Height(); ++y) {
        const std::uint8_t* row = frame.Row(y);
        for (std::int32_t x = 0; x < frame.Width(); ++x) {
            const std::uint32_t want = std::uint32_t{row[3 * x + 2]} << 16 |
                                       std::uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
            if (screen.At(x, y) != want) {
                std::ostringstream place;
                place << x << ", " << y;
                return place.str();
            }
        }
    }
    return "";
}

struct TSize {
    std::int32_t Width, Height;
};

// Sizes that are and are not whole numbers of tiles, and the window's own.
class FrameBitmapSizes : public ::testing::TestWithParam<TSize> {};

TEST_P(FrameBitmapSizes, TheScreenShowsEveryFrameWholeThoughOnlyChangesAreDrawn) {
    const TSize size = GetParam();
    TScreen screen(size.Width, size.Height);
    screen.Wipe();
    TFrameBitmap bitmap;
    bitmap.Reserve(size.Width, size.Height);
    TScreenTarget target(bitmap, screen);
    skeinwell::TAnimation animation;
    skeinwell::TSeededRandom random(7);
    skeinwell::InitAnimation(animation, size.Width, size.Height, random);
    long partial = 0;
    for (int frame = 1; frame <= 400; ++frame) {
        // Now and then a frame that keeps no copy in the bitmap, which is then drawn whole,
        // and after it one that finds the bitmap holding a frame the animation did not write.
        target.Lend = frame % 97 != 0;
        skeinwell::StepFrame(animation, random, target);
        ASSERT_EQ(FirstDifference(screen, animation.TrailBitmap), "") << "frame " << frame;
        if (frame % 50 == 0) {
            // Drawn over by something else: the next frame draws only what it changed, and
            // Paint puts the rest back.
            screen.Wipe();
            skeinwell::StepFrame(animation, random, target);
            partial += screen.Count(TScreen::Wiped) > 0;
            ASSERT_TRUE(bitmap.Paint(screen.Dc, RECT{0, 0, size.Width, size.Height}));
            ASSERT_EQ(FirstDifference(screen, animation.TrailBitmap), "") << "painted " << frame;
        }
    }
    // The frames of a running animation leave much of a screen alone, unless it is a few tiles
    // that the lines cross all the time.
    if (size.Width >= 600) {
        EXPECT_GT(partial, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameBitmapSizes,
                         ::testing::Values(TSize{601, 305}, TSize{640, 320}, TSize{97, 23},
                                           TSize{1920, 1080}));

TEST(FrameBitmap, ANewAnimationOfAnotherSizeIsShownWhole) {
    TScreen screen(700, 400);
    TFrameBitmap bitmap;
    TScreenTarget target(bitmap, screen);
    skeinwell::TAnimation animation;
    skeinwell::TSeededRandom random(3);
    for (const TSize size : {TSize{601, 305}, TSize{700, 400}, TSize{130, 70}}) {
        bitmap.Reserve(size.Width, size.Height);
        skeinwell::InitAnimation(animation, size.Width, size.Height, random);
        screen.Wipe();
        for (int frame = 1; frame <= 60; ++frame) {
            skeinwell::StepFrame(animation, random, target);
            ASSERT_EQ(FirstDifference(screen, animation.TrailBitmap), "")
                << size.Width << " x " << size.Height << ", frame " << frame;
        }
    }
}

TEST(FrameBitmap, PaintsNothingBeforeTheFirstFrameAndOnlyWhatIsAsked) {
    TScreen screen(200, 100);
    screen.Wipe();
    TFrameBitmap bitmap;
    EXPECT_FALSE(bitmap.Paint(screen.Dc, RECT{0, 0, 200, 100}));
    bitmap.Reserve(120, 60);
    EXPECT_FALSE(bitmap.HasFrame());
    EXPECT_FALSE(bitmap.Paint(screen.Dc, RECT{0, 0, 200, 100}));
    EXPECT_EQ(screen.Count(TScreen::Wiped), 200L * 100);

    TScreenTarget target(bitmap, screen);
    skeinwell::TAnimation animation;
    skeinwell::TSeededRandom random(5);
    skeinwell::InitAnimation(animation, 120, 60, random);
    skeinwell::StepFrame(animation, random, target);
    screen.Wipe();
    // A part reaching beyond the frame draws the frame's share of it and nothing more.
    ASSERT_TRUE(bitmap.Paint(screen.Dc, RECT{100, 40, 200, 100}));
    EXPECT_EQ(screen.Count(TScreen::Wiped), 200L * 100 - 20 * 20);
    GdiFlush();
    EXPECT_NE(screen.At(100, 40), TScreen::Wiped);
    EXPECT_EQ(screen.At(99, 40), TScreen::Wiped);
}

} // namespace
