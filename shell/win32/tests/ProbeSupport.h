// SPDX-License-Identifier: MIT
// What the Windows probes of our tests share: their verdicts, captures of the screen, the colours
// a frame may have, counting the frames shown, and looking for what is left stale.
#pragma once

#include "animation/Lines.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

inline int Failures = 0;

inline void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    Failures += ok ? 0 : 1;
}

// What the screen shows in a rectangle: 32-bit pixels, 0x00RRGGBB, rows top to bottom.
class TCapture {
  public:
    explicit TCapture(const RECT& rect)
        : Left(rect.left), Top(rect.top), Width(rect.right - rect.left),
          Height(rect.bottom - rect.top) {
        Screen = GetDC(nullptr);
        Memory = CreateCompatibleDC(Screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = Width;
        info.bmiHeader.biHeight = -Height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        Bitmap = CreateDIBSection(Memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        Bits = static_cast<std::uint32_t*>(bits);
        SelectObject(Memory, Bitmap);
    }
    ~TCapture() {
        DeleteDC(Memory);
        DeleteObject(Bitmap);
        ReleaseDC(nullptr, Screen);
    }

    // Leaves what the screen shows in `rect` (screen coordinates) out of every later Take: those
    // pixels read as black. An empty rectangle leaves nothing out.
    void Hide(const RECT& rect) { Hidden = rect; }

    void Take() {
        BitBlt(Memory, 0, 0, Width, Height, Screen, Left, Top, SRCCOPY);
        GdiFlush();
        const RECT all{Left, Top, Left + Width, Top + Height};
        RECT part;
        if (IntersectRect(&part, &Hidden, &all)) {
            for (LONG y = part.top; y < part.bottom; ++y) {
                std::uint32_t* row = Bits + (y - Top) * Width;
                std::fill(row + (part.left - Left), row + (part.right - Left), 0);
            }
        }
    }
    std::uint32_t At(int x, int y) const { return Bits[y * Width + x] & 0xFFFFFF; }
    std::vector<std::uint32_t> Copy() const {
        return {Bits, Bits + static_cast<std::ptrdiff_t>(Width) * Height};
    }
    bool SameAs(const std::vector<std::uint32_t>& other) const {
        return std::equal(other.begin(), other.end(), Bits);
    }

    const int Left, Top, Width, Height;

  private:
    HDC Screen;
    HDC Memory;
    HBITMAP Bitmap;
    std::uint32_t* Bits;
    RECT Hidden{};
};

inline std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// A line's colour, as the screen shows it.
inline std::uint32_t Rgb(skeinwell::TColor color) {
    return Rgb(skeinwell::RedOf(color), skeinwell::GreenOf(color), skeinwell::BlueOf(color));
}

// The window program's lines' colours: the first of the core's table.
inline std::vector<std::uint32_t> DesignLineColours() {
    std::vector<std::uint32_t> colours;
    for (std::size_t k = 0; k < skeinwell::DesignLineCount; ++k) {
        colours.push_back(Rgb(skeinwell::Lines[k].Color));
    }
    return colours;
}

// The lines a frame is drawn with: their full colours, and the fade factor of their trails (a
// channel c becomes floor(c * Factor / 256) each frame). The window program's by default.
struct TLinePalette {
    std::vector<std::uint32_t> Colours = DesignLineColours();
    int Factor = 250;
};

// Every colour the drawing area can show: black, and each line colour faded n times.
inline std::set<std::uint32_t> FrameColours(const TLinePalette& palette = {}) {
    std::set<std::uint32_t> colours{0};
    for (std::uint32_t colour : palette.Colours) {
        int r = colour >> 16 & 255, g = colour >> 8 & 255, b = colour & 255;
        while (r + g + b > 0) {
            colours.insert(Rgb(r, g, b));
            r = r * palette.Factor / 256, g = g * palette.Factor / 256,
            b = b * palette.Factor / 256;
        }
    }
    return colours;
}

// Looks at every pixel of `frame` but those inside `skip` (screen coordinates), prints what it
// saw, and checks that each is black or a faded line colour, that every line is there at full
// colour, and that the trails fade through many levels. `what` names the part shown.
inline void CheckFramePixels(const TCapture& frame, const std::string& what, const RECT& skip = {},
                             const TLinePalette& palette = {}) {
    const std::set<std::uint32_t> allowed = FrameColours(palette);
    long strays = 0;
    std::uint32_t stray = 0;
    std::set<std::uint32_t> seen;
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            if (PtInRect(&skip, POINT{frame.Left + x, frame.Top + y})) {
                continue;
            }
            const std::uint32_t c = frame.At(x, y);
            seen.insert(c);
            if (!allowed.contains(c)) {
                ++strays;
                stray = c;
            }
        }
    }
    std::printf("shown=%dx%d+%d+%d\ndistinct_colours=%zu\nstray_pixels=%ld\n", frame.Width,
                frame.Height, frame.Left, frame.Top, seen.size(), strays);
    if (strays != 0) {
        std::printf("a_stray_colour=#%06X\n", stray);
    }
    const bool allFull = std::all_of(palette.Colours.begin(), palette.Colours.end(),
                                     [&](std::uint32_t c) { return seen.contains(c); });
    Check(strays == 0, ("every pixel of " + what + " is black or a faded line colour").c_str());
    Check(allFull, "every line is shown at full colour");
    Check(seen.size() > 30, "the trails fade through many levels");
}

// Frame changes counted over `time`. A capture that spans two frames sees them as one, so on a
// busy machine a count falls a few short of the frames shown; the exact rate has a test of its
// own, and these counts only need to tell an animation at full speed from one that stalls or
// halves.
inline long CountChanges(TCapture& frame, std::chrono::milliseconds time) {
    frame.Take();
    std::vector<std::uint32_t> last = frame.Copy();
    long changes = 0;
    const auto end = TClock::now() + time;
    while (TClock::now() < end) {
        std::this_thread::sleep_for(2ms);
        frame.Take();
        if (!frame.SameAs(last)) {
            ++changes;
            last = frame.Copy();
        }
    }
    return changes;
}

// Counts the changes of `frame`'s picture over `seconds` and checks that they come 20 times a
// second. Once the trails have filled in, every frame changes the picture: each pixel that is not
// black gets darker. A busy machine can make the count fall short (a frame it is too late for is
// skipped, and a capture that spans two frames sees one), never exceed: on two cores beside CI's
// other lanes it fell to 19.3 a second while the program kept its schedule. So the rate may be
// at most 1 % over 20 and 10 % under; a 50 ms timer rounded to Windows' 15.6 ms tick (16 a
// second) still fails, and the schedule itself is held to its grid by the timer's own tests.
inline int CheckFrameRate(TCapture& frame, double seconds) {
    frame.Take();
    std::vector<std::uint32_t> last = frame.Copy();
    long changes = 0;
    TClock::time_point first{}, latest{};
    const auto end = TClock::now() + std::chrono::duration<double>(seconds + 0.2);
    while (TClock::now() < end) {
        std::this_thread::sleep_for(2ms);
        frame.Take();
        const auto now = TClock::now();
        if (!frame.SameAs(last)) {
            if (changes++ == 0) {
                first = now;
            }
            latest = now;
            last = frame.Copy();
        }
    }
    const double span = std::chrono::duration<double>(latest - first).count();
    const double rate = changes > 1 ? static_cast<double>(changes - 1) / span : 0;
    std::printf("frames=%ld\nseconds=%.3f\nrate=%.3f\n", changes - 1, span, rate);
    Check(span >= seconds - 2, "frames were counted over the whole time");
    Check(rate >= 18.0 && rate <= 20.2, "20 frames a second, never more, at most 10 % fewer");
    return Failures > 0;
}

// Writes `frame` as a binary PPM file, which ImageMagick reads.
inline bool WritePpm(const TCapture& frame, const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", frame.Width, frame.Height);
    std::vector<unsigned char> row(static_cast<std::size_t>(frame.Width) * 3);
    bool written = true;
    for (int y = 0; y < frame.Height && written; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            const std::uint32_t pixel = frame.At(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(pixel >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(pixel >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(pixel);
        }
        written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && written;
}

// Takes `frame` twice, 1 s apart, into the files `first` and `second`, for the test scripts'
// comparison of what stayed stale (check_nothing_stale).
inline int CaptureTwiceASecondApart(TCapture& frame, const std::wstring& first,
                                    const std::wstring& second) {
    frame.Take();
    Check(WritePpm(frame, first), "the first capture is written");
    std::this_thread::sleep_for(1s);
    frame.Take();
    Check(WritePpm(frame, second), "the second capture is written");
    return Failures > 0;
}
