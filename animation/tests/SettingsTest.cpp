// SPDX-License-Identifier: MIT
// The settings' one reading of what users write, and the animation they give at the defaults.
#include "animation/Settings.h"

#include "TestSupport.h"
#include "animation/AnimationFrame.h"
#include "animation/Hue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace skeinwell {
namespace {

TEST(Settings, DefaultsAreTheDesign) {
    const TSettings settings;
    EXPECT_EQ(settings.LineCount(), 3);
    EXPECT_EQ(settings.PenWidth(), PenWidth);
    EXPECT_EQ(settings.FadeAlpha(), FadeAlpha);
    EXPECT_EQ(settings.Speed(), MaxSpeed);
    EXPECT_EQ(settings.Colours(), TColours::Classic);
    EXPECT_EQ(SettingText(TSettingId::Trail, settings.Get(TSettingId::Trail)), "normal");
}

TEST(Settings, ReadsEachGoodAndBadInput) {
    const struct {
        const char* Name;
        const char* Text;
        std::optional<std::int32_t> Value;
        const char* Problem;
    } cases[] = {
        {"lines", "1", 1, ""},
        {"lines", "12", 12, ""},
        {"lines", "007", 7, ""},
        {"lines", "0", {}, "lines is a whole number from 1 to 12"},
        {"lines", "13", {}, "lines is a whole number from 1 to 12"},
        {"lines", "-1", {}, "lines is a whole number from 1 to 12"},
        {"lines", "+5", {}, "lines is a whole number from 1 to 12"},
        {"lines", "5.0", {}, "lines is a whole number from 1 to 12"},
        {"lines", " 5", {}, "lines is a whole number from 1 to 12"},
        {"lines", "5 ", {}, "lines is a whole number from 1 to 12"},
        {"lines", "five", {}, "lines is a whole number from 1 to 12"},
        {"lines", "", {}, "lines is a whole number from 1 to 12"},
        {"lines", "99999999999999999999", {}, "lines is a whole number from 1 to 12"},
        {"pen-width", "1", 1, ""},
        {"pen-width", "8", 8, ""},
        {"pen-width", "9", {}, "pen-width is a whole number from 1 to 8"},
        {"speed", "1", 1, ""},
        {"speed", "9", 9, ""},
        {"speed", "10", {}, "speed is a whole number from 1 to 9"},
        {"trail", "shortest", 0, ""},
        {"trail", "normal", 2, ""},
        {"trail", "longest", 4, ""},
        {"trail", "Long", {}, "trail is one of shortest, short, normal, long, longest"},
        {"trail", "2", {}, "trail is one of shortest, short, normal, long, longest"},
        {"trail", "", {}, "trail is one of shortest, short, normal, long, longest"},
        {"colours", "classic", 0, ""},
        {"colours", "changing", 1, ""},
        {"colours", "rainbow", {}, "colours is one of classic, changing"},
    };
    for (const auto& c : cases) {
        const std::optional<TSettingId> id = FindSetting(c.Name);
        ASSERT_TRUE(id) << c.Name;
        const TParsedSetting parsed = ParseSetting(*id, c.Text);
        EXPECT_EQ(parsed.Value, c.Value) << c.Name << " '" << c.Text << "'";
        EXPECT_EQ(parsed.Problem, c.Problem) << c.Name << " '" << c.Text << "'";
    }
    for (const char* unknown : {"Lines", "colors", "pen_width", "--lines", ""}) {
        EXPECT_FALSE(FindSetting(unknown)) << unknown;
    }
}

// A stored value is checked the same way: out of range leaves that setting alone.
TEST(Settings, SetRefusesValuesOutOfRange) {
    TSettings settings;
    const struct {
        TSettingId Id;
        std::int64_t Value;
        bool Taken;
    } cases[] = {
        {TSettingId::LineCount, 12, true}, {TSettingId::LineCount, 13, false},
        {TSettingId::LineCount, 0, false}, {TSettingId::Pen, 0x1'0000'0001, false},
        {TSettingId::Trail, 4, true},      {TSettingId::Trail, 5, false},
        {TSettingId::Trail, -1, false},    {TSettingId::Colours, 2, false},
    };
    for (const auto& c : cases) {
        const std::int32_t before = settings.Get(c.Id);
        EXPECT_EQ(settings.Set(c.Id, c.Value), c.Taken) << c.Value;
        EXPECT_EQ(settings.Get(c.Id), c.Taken ? c.Value : before) << c.Value;
    }
    EXPECT_EQ(settings.LineCount(), 12);
    EXPECT_EQ(settings.FadeAlpha(), 255);
}

// The trail's steps, short to long: each keeps a full colour longer than the one before.
TEST(Settings, TrailStepsGrowLonger) {
    for (std::size_t i = 1; i < TrailFadeAlphas.size(); ++i) {
        EXPECT_GT(TrailFadeAlphas[i], TrailFadeAlphas[i - 1]) << TrailWords[i];
    }
}

// Changing colours start at each line's classic hue and move one step a frame, all the way
// round; classic ones stay.
TEST(LineColor, ChangingColoursDriftThroughTheHues) {
    for (std::size_t line = 0; line < Lines.size(); ++line) {
        EXPECT_EQ(LineColor(TColours::Classic, line, 12345), Lines[line].Color);
        const std::int32_t start = HueOf(Lines[line].Color);
        for (const std::uint32_t frame : {0u, 1u, 700u, 1535u, 1536u, 4294967295u}) {
            EXPECT_EQ(LineColor(TColours::Changing, line, frame),
                      HueColor(static_cast<std::int32_t>((start + frame % HueSteps) % HueSteps)));
        }
    }
    // One step is one level of one channel.
    EXPECT_EQ(HueColor(0), 0x000000FFu);
    EXPECT_EQ(HueColor(1), 0x000001FFu);
    EXPECT_EQ(HueColor(254), 0x0000FEFFu);
    EXPECT_EQ(HueColor(255), 0x0000FFFFu);
    EXPECT_EQ(HueColor(HueSteps - 1), 0x000100FFu);
    EXPECT_EQ(HueColor(HueSteps), HueColor(0));
}

// A generator written out here, the same on every standard library (the distributions of
// <random> are not), so that one hash holds on every platform.
class TLcgRandom final : public TRandom {
  public:
    std::int32_t Random(std::int32_t n) override {
        State = State * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::int32_t>((State >> 33) % static_cast<std::uint64_t>(n));
    }

  private:
    std::uint64_t State = 1;
};

// At the defaults, the frames are those the design has always drawn, byte for byte: a hash of
// every frame of a run, taken from the program before it had settings.
TEST(Settings, TheDefaultsDrawTheDesignsFrames) {
    TAnimation animation;
    TLcgRandom random;
    InitAnimation(animation, 601, 305, random);
    testing::TCaptureTarget target;
    std::uint64_t hash = 14695981039346656037ull;
    for (int frame = 0; frame < 300; ++frame) {
        StepFrame(animation, random, target);
        for (std::int32_t y = 0; y < 305; ++y) {
            const std::uint8_t* row = animation.TrailBitmap.Row(y);
            for (std::int32_t x = 0; x < 3 * 601; ++x) {
                hash = (hash ^ row[x]) * 1099511628211ull;
            }
        }
    }
    EXPECT_EQ(hash, 0x56f2dc9fe4067e89ull);
}

} // namespace
} // namespace skeinwell
