// SPDX-License-Identifier: MIT
// What TScreenImage puts on an X server is the frame, pixel for pixel: whole and by changed
// areas, at widths whose rows are padded and ones whose are not, through a shared segment or
// put images (SKEINWELL_EXPECT_SHM=1 or 0 says which the server in DISPLAY allows).
#include "shell/x11saver/ScreenImage.h"

#include "animation/TrailBitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace skeinwell::x11saver {
namespace {

struct TFree {
    void operator()(void* memory) const { std::free(memory); }
};

class ScreenImageTest : public ::testing::TestWithParam<std::int32_t> {
  protected:
    void SetUp() override {
        Connection = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(Connection), 0) << "no X server in DISPLAY";
        Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
        ASSERT_EQ(Screen->root_depth, 24);
    }
    void TearDown() override { xcb_disconnect(Connection); }

    // The pixmap's pixels, against the frame's: the first that differs, or "".
    std::string Differences(xcb_pixmap_t pixmap, const TTrailBitmap& frame) {
        std::unique_ptr<xcb_get_image_reply_t, TFree> image(
            xcb_get_image_reply(Connection,
                                xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0,
                                              static_cast<std::uint16_t>(frame.Width()),
                                              static_cast<std::uint16_t>(frame.Height()), ~0u),
                                nullptr));
        if (!image) {
            return "no image";
        }
        const std::uint8_t* got = xcb_get_image_data(image.get());
        for (std::int32_t y = 0; y < frame.Height(); ++y) {
            for (std::int32_t x = 0; x < frame.Width(); ++x) {
                const std::uint8_t* want = frame.Row(y) + x * BytesPerPixel;
                const std::uint8_t* pixel = got + (std::ptrdiff_t{y} * frame.Width() + x) * 4;
                if (pixel[0] != want[0] || pixel[1] != want[1] || pixel[2] != want[2]) {
                    return "pixel " + std::to_string(x) + ", " + std::to_string(y);
                }
            }
        }
        return "";
    }

    // Handles the server's events until the image may take the next frame.
    void WaitUntilFree(TScreenImage& image) {
        xcb_flush(Connection);
        while (image.Busy()) {
            std::unique_ptr<xcb_generic_event_t, TFree> event(xcb_wait_for_event(Connection));
            ASSERT_TRUE(event);
            image.HandleEvent(*event);
        }
    }

    xcb_connection_t* Connection = nullptr;
    xcb_screen_t* Screen = nullptr;
};

TEST_P(ScreenImageTest, PutsTheFrameWholeAndThenWhatChanged) {
    const std::int32_t width = GetParam();
    const std::int32_t height = 37;
    const xcb_pixmap_t pixmap = xcb_generate_id(Connection);
    xcb_create_pixmap(Connection, 24, pixmap, Screen->root, static_cast<std::uint16_t>(width),
                      height);
    TScreenImage image(Connection, pixmap, 24);
    const char* expectShm = std::getenv("SKEINWELL_EXPECT_SHM");
    ASSERT_NE(expectShm, nullptr);
    EXPECT_EQ(image.SharesMemory(), std::string(expectShm) == "1");
    image.Resize(width, height);

    // Every pixel its own colour where lit, and a few tiles' worth left black between the lit
    // ones, so that the changed areas start and end mid-row.
    TTrailBitmap frame;
    frame.Create(width, height);
    const TPixelView pixels = frame.Pixels();
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = pixels.Row(y) + x * BytesPerPixel;
            const bool lit = (x / TileWidth + y / TileHeight) % 3 != 1;
            pixel[0] = lit ? static_cast<std::uint8_t>(x * 7 + y) : 0;
            pixel[1] = lit ? static_cast<std::uint8_t>(x >> 3 ^ y * 5) : 0;
            pixel[2] = lit ? static_cast<std::uint8_t>(255 - x - y * 3) : 0;
        }
    }
    image.PresentFrame(frame);
    EXPECT_EQ(Differences(pixmap, frame), "") << "the whole frame";
    for (int step = 1; step <= 4; ++step) {
        WaitUntilFree(image);
        BeginFrameWithFade(frame, image.FrameCopy());
        image.PresentFrame(frame);
        EXPECT_EQ(Differences(pixmap, frame), "") << "faded frame " << step;
    }
    xcb_free_pixmap(Connection, pixmap);
}

// Rows of a single pixel, of a cache line exactly, of one pixel more, and the design's width.
INSTANTIATE_TEST_SUITE_P(Widths, ScreenImageTest, ::testing::Values(1, 16, 17, 601));

} // namespace
} // namespace skeinwell::x11saver
