// SPDX-License-Identifier: MIT
// The drawing area's one conversion of a frame: 24-bit blue, green, red to opaque RGBA.
#include "shell/web/PaintBox.h"

#include <cstddef>
#include <stdexcept>

void TPaintBox::Create(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("TPaintBox: negative size");
    }
    Rgba.assign(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    Width = width;
    Height = height;
}

// One pass over each row, written so that the compiler turns it into byte shuffles.
void TPaintBox::PresentFrame(const skeinwell::TTrailBitmap& frame) {
    if (frame.Width() != Width || frame.Height() != Height) {
        throw std::invalid_argument("TPaintBox: the frame is not the drawing area's size");
    }
    const auto pixels = static_cast<std::size_t>(Width);
    std::uint8_t* to = Rgba.data();
    for (std::int32_t y = 0; y < Height; ++y, to += 4 * pixels) {
        const std::uint8_t* from = frame.Row(y);
        for (std::size_t x = 0; x < pixels; ++x) {
            to[4 * x + 0] = from[3 * x + 2];
            to[4 * x + 1] = from[3 * x + 1];
            to[4 * x + 2] = from[3 * x + 0];
            to[4 * x + 3] = 0xFF;
        }
    }
}
