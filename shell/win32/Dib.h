// SPDX-License-Identifier: MIT
// Frames as 24-bit top-down DIBs, the form in which they go to the screen.
#pragma once

#include "animation/TrailSurface.h"

#include <cstddef>
#include <cstdint>
#include <windows.h>

// Bytes in a row of a 24-bit DIB: 3 a pixel, rounded up to a multiple of 4.
std::size_t DibStride(std::int32_t width);
// The header of a `width` x `height` 24-bit DIB with its rows top to bottom, as the trail
// surface has them.
BITMAPINFO DibInfo(std::int32_t width, std::int32_t height);
// The frame's pixel bytes, which are a DIB of its size: its rows follow each other 4-byte
// aligned, as a DIB's do. Throws std::logic_error when they do not.
const std::uint8_t* DibBits(const skeinwell::TTrailBitmap& frame);
// Draws the DIB `bits` that `info` describes on `dc` at (0, 0), 1:1.
void DrawDib(HDC dc, const BITMAPINFO& info, const void* bits);
// Draws the whole frame on `dc` at (0, 0), 1:1, straight from the surface's bytes.
void DrawFrame(HDC dc, const skeinwell::TTrailBitmap& frame);
