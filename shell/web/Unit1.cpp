// SPDX-License-Identifier: MIT
// The page's window TForm1 as the page's script calls it: ChooseSetting for each setting in the
// page's address, FormCreate once, when the canvas has its size, Timer1Timer on every tick, and
// ChangedRects to learn what to put on the canvas.
#include "animation/Fade.h"
#include "animation/SeededAnimation.h"
#include "animation/Settings.h"
#include "shell/web/PaintBox.h"

#include <array>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <optional>
#include <string>
#include <type_traits>

namespace {

TPaintBox PaintBox1;
skeinwell::TSettings Settings;
std::array<bool, skeinwell::SettingCount> Given{};
std::string Warning;

} // namespace

extern "C" {

// The timer's interval, in milliseconds: the period the fade is tuned to.
EMSCRIPTEN_KEEPALIVE int Timer1Interval() {
    return skeinwell::FramePeriodMs;
}

// One setting from the page's address, `name`=`value` (skeinwell.html?lines=5), before
// FormCreate. Returns "" when it is taken, and otherwise the warning for the console: a name
// that is no setting, a value the setting does not take, or a setting given again is ignored,
// and the setting keeps its value.
EMSCRIPTEN_KEEPALIVE const char* ChooseSetting(const char* name, const char* value) {
    using namespace skeinwell;
    const std::string given = std::string(name) + "=" + value;
    const std::optional<TSettingId> id = FindSetting(name);
    Warning.clear();
    if (!id) {
        std::string names;
        for (const TSettingInfo& info : SettingInfos) {
            names += (names.empty() ? "" : ", ");
            names += info.Name;
        }
        Warning =
            "Skeinwell ignored " + given + ": there is no such setting; the settings are " + names;
        return Warning.c_str();
    }
    const auto index = static_cast<std::size_t>(*id);
    const std::string keeps = "; " + std::string(SettingInfos[index].Name) + " stays " +
                              SettingText(*id, Settings.Get(*id));
    if (Given[index]) {
        Warning = "Skeinwell ignored " + given + ": the setting is given twice" + keeps;
        return Warning.c_str();
    }
    Given[index] = true;
    const TParsedSetting parsed = ParseSetting(*id, value);
    if (!parsed.Value) {
        Warning = "Skeinwell ignored " + given + ": " + parsed.Problem + keeps;
        return Warning.c_str();
    }
    Settings.Set(*id, *parsed.Value);
    return "";
}

// Sets the animation up at the canvas's size in device pixels, with the settings chosen, and
// returns where the RGBA pixels of every frame will be.
EMSCRIPTEN_KEEPALIVE std::uint8_t* FormCreate(std::int32_t width, std::int32_t height) {
    PaintBox1.Create(width, height);
    skeinwell::InitAnimation(width, height, Settings);
    return PaintBox1.Pixels();
}

EMSCRIPTEN_KEEPALIVE void Timer1Timer() {
    skeinwell::StepFrame(PaintBox1);
}

// The parts of the pixels the last frame changed, the only ones the page puts on the canvas:
// ChangedRectCount rectangles from ChangedRects on, each four 32-bit words, x, y, width, height.
static_assert(std::is_standard_layout_v<skeinwell::TRect> && sizeof(skeinwell::TRect) == 16);

EMSCRIPTEN_KEEPALIVE const skeinwell::TRect* ChangedRects() {
    return PaintBox1.ChangedRects().data();
}

EMSCRIPTEN_KEEPALIVE std::int32_t ChangedRectCount() {
    return static_cast<std::int32_t>(PaintBox1.ChangedRects().size());
}

} // extern "C"
