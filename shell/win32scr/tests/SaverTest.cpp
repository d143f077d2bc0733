// SPDX-License-Identifier: MIT
// The screensaver's command line, and the monitors' animations running apart.
#include "animation/SeededAnimation.h"
#include "shell/win32scr/Arguments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct TCase {
    const wchar_t* CommandLine;
    TSaverMode Mode;
    std::uintptr_t Window;
};

void PrintTo(const TCase& c, std::ostream* out) {
    std::string narrow;
    for (const wchar_t* p = c.CommandLine; *p != 0; ++p) {
        narrow += static_cast<char>(*p);
    }
    *out << '"' << narrow << '"';
}

class Arguments : public testing::TestWithParam<TCase> {};

TEST_P(Arguments, AreReadAsWindowsPassesThem) {
    const TSaverArguments read = ParseSaverArguments(GetParam().CommandLine);
    EXPECT_EQ(read.Mode, GetParam().Mode);
    EXPECT_EQ(read.Window, GetParam().Window);
}

constexpr auto Saver = TSaverMode::Saver;
constexpr auto Preview = TSaverMode::Preview;
constexpr auto NoWindow = TSaverMode::PreviewWithoutWindow;
constexpr auto Settings = TSaverMode::Settings;
constexpr auto Password = TSaverMode::Password;
constexpr auto Unknown = TSaverMode::Unknown;

INSTANTIATE_TEST_SUITE_P(
    AnySpelling, Arguments,
    testing::Values(
        // The screensaver, in either case, with / or -, blanks around it.
        TCase{L"/s", Saver, 0}, TCase{L"/S", Saver, 0}, TCase{L"-s", Saver, 0},
        TCase{L"  -S\t", Saver, 0},
        // The preview: the window after a space or a colon.
        TCase{L"/p 1234", Preview, 1234}, TCase{L"/P:1234", Preview, 1234},
        TCase{L"-p   987654321", Preview, 987654321}, TCase{L"/p \"66\"", Preview, 66},
        TCase{L"/p 18446744073709551615", Preview, 18446744073709551615u},
        // ... and without a usable one.
        TCase{L"/p", NoWindow, 0}, TCase{L"/p:", NoWindow, 0}, TCase{L"/p 0", NoWindow, 0},
        TCase{L"/p x12", NoWindow, 0}, TCase{L"/p 0x1F", NoWindow, 0}, TCase{L"/p -5", NoWindow, 0},
        TCase{L"/p 18446744073709551616", NoWindow, 0},
        // The settings: none, /c, /c:HWND, /c HWND.
        TCase{L"", Settings, 0}, TCase{L"   ", Settings, 0}, TCase{L"/c", Settings, 0},
        TCase{L"-C", Settings, 0}, TCase{L"/c:4242", Settings, 4242},
        TCase{L"/C 4242", Settings, 4242},
        // The password setting of old Windows.
        TCase{L"/a", Password, 0}, TCase{L"/A 77", Password, 77}, TCase{L"-a:77", Password, 77},
        // Anything else.
        TCase{L"/x", Unknown, 0}, TCase{L"s", Unknown, 0}, TCase{L"/", Unknown, 0},
        TCase{L"/saver", Unknown, 0}, TCase{L"/s 12", Unknown, 0}, TCase{L"/s /c", Unknown, 0},
        TCase{L"/p 12 34", Unknown, 0}, TCase{L"/c:abc", Unknown, 0}, TCase{L"/c 1 2", Unknown, 0},
        TCase{L"/a zz", Unknown, 0}, TCase{L"--s", Unknown, 0}, TCase{L"/\u0161", Unknown, 0}));

// Keeps the bytes of the last frame it was shown.
class TSnapshot final : public skeinwell::TFrameTarget {
  public:
    void PresentFrame(const skeinwell::TTrailBitmap& frame) override {
        Bytes.clear();
        for (std::int32_t y = 0; y < frame.Height(); ++y) {
            const std::uint8_t* row = frame.Row(y);
            Bytes.insert(Bytes.end(), row, row + 3 * frame.Width());
        }
    }
    std::vector<std::uint8_t> Bytes;
};

TEST(MonitorAnimation, MonitorsSeededAtOnceShowDifferentPictures) {
    // Seeded within the same clock tick, as the monitors of one run are.
    skeinwell::TSeededAnimation first(0), second(1);
    first.Init(320, 200);
    second.Init(320, 200);
    TSnapshot a, b;
    for (int frame = 0; frame < 5; ++frame) {
        first.Step(a);
        second.Step(b);
    }
    EXPECT_NE(a.Bytes, b.Bytes);
}

TEST(MonitorAnimation, RunsAtTheSizeItIsGiven) {
    skeinwell::TSeededAnimation animation(3);
    animation.Init(1920, 1080);
    TSnapshot shot;
    animation.Step(shot);
    EXPECT_EQ(animation.Frame().Width(), 1920);
    EXPECT_EQ(animation.Frame().Height(), 1080);
    EXPECT_EQ(shot.Bytes.size(), std::size_t{1920} * 1080 * 3);
    EXPECT_THROW(animation.Init(1, 100), std::invalid_argument);
}

} // namespace
