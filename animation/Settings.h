// SPDX-License-Identifier: MIT
// The settings a screensaver's user may choose, said once: names, ranges, defaults, one reading.
#pragma once

#include "animation/EndpointMotion.h"
#include "animation/Fade.h"
#include "animation/StrokeSpans.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skeinwell {

// What a screensaver's user may choose, the same on every platform. Each setting is a whole
// number in its range; those chosen by word have a word for each number from Min up.
enum class TSettingId : std::size_t { LineCount, Pen, Trail, Speed, Colours };
inline constexpr std::size_t SettingCount = 5;

// How the lines are coloured: each in its colour of the line table, or drifting through the
// hues from there.
enum class TColours : std::int32_t { Classic, Changing };

struct TSettingInfo {
    // As written on command lines, in URLs and in the registry: --pen-width, pen-width=2.
    std::string_view Name;
    std::int32_t Min;
    std::int32_t Max;
    std::int32_t Default;
    // Empty for a number; otherwise the words for Min, Min + 1, ... Max.
    std::span<const std::string_view> Words;
};

// The trail's steps, from short to long, and the fade factor of each (FadesToBlackFor gives
// how many frames a full colour takes to reach black: 31, 53, 103, 155 and 255).
inline constexpr std::array<std::string_view, 5> TrailWords{"shortest", "short", "normal", "long",
                                                            "longest"};
inline constexpr std::array<std::uint8_t, 5> TrailFadeAlphas{224, 240, FadeAlpha, 253, 255};
inline constexpr std::int32_t NormalTrail = 2;
static_assert(TrailFadeAlphas[NormalTrail] == FadeAlpha, "the normal trail is the design's");

inline constexpr std::array<std::string_view, 2> ColoursWords{"classic", "changing"};

// Every line of the table, or the design's three.
inline constexpr std::int32_t MaxLineCount = static_cast<std::int32_t>(Lines.size());
inline constexpr std::int32_t DefaultLineCount = static_cast<std::int32_t>(DesignLineCount);
inline constexpr std::int32_t MaxSpeedSetting = 9;

// Indexed by TSettingId.
inline constexpr std::array<TSettingInfo, SettingCount> SettingInfos{{
    {"lines", 1, MaxLineCount, DefaultLineCount, {}},
    {"pen-width", MinPenWidth, MaxPenWidth, PenWidth, {}},
    {"trail", 0, static_cast<std::int32_t>(TrailWords.size()) - 1, NormalTrail, TrailWords},
    {"speed", 1, MaxSpeedSetting, MaxSpeed, {}},
    {"colours", 0, 1, static_cast<std::int32_t>(TColours::Classic), ColoursWords},
}};

constexpr const TSettingInfo& InfoOf(TSettingId id) {
    return SettingInfos[static_cast<std::size_t>(id)];
}

constexpr bool WordsCoverTheRange(const TSettingInfo& info) {
    return info.Words.empty() ||
           info.Words.size() == static_cast<std::size_t>(info.Max - info.Min + 1);
}
constexpr bool EverySettingHolds() {
    for (const TSettingInfo& info : SettingInfos) {
        if (info.Min > info.Default || info.Default > info.Max || !WordsCoverTheRange(info)) {
            return false;
        }
    }
    return true;
}
static_assert(EverySettingHolds(), "a default out of its range, or words missing");

// One whole set, always valid: it starts at the defaults, and Set refuses a value out of range.
class TSettings {
  public:
    constexpr TSettings() {
        for (std::size_t i = 0; i < SettingCount; ++i) {
            Values[i] = SettingInfos[i].Default;
        }
    }

    constexpr std::int32_t Get(TSettingId id) const { return Values[static_cast<std::size_t>(id)]; }
    // False, and nothing changed, when `value` is outside the setting's range.
    constexpr bool Set(TSettingId id, std::int64_t value) {
        const TSettingInfo& info = InfoOf(id);
        if (value < info.Min || value > info.Max) {
            return false;
        }
        Values[static_cast<std::size_t>(id)] = static_cast<std::int32_t>(value);
        return true;
    }

    constexpr std::int32_t LineCount() const { return Get(TSettingId::LineCount); }
    constexpr std::int32_t PenWidth() const { return Get(TSettingId::Pen); }
    constexpr std::uint8_t FadeAlpha() const {
        return TrailFadeAlphas[static_cast<std::size_t>(Get(TSettingId::Trail))];
    }
    constexpr std::int32_t Speed() const { return Get(TSettingId::Speed); }
    constexpr TColours Colours() const { return static_cast<TColours>(Get(TSettingId::Colours)); }

    friend constexpr bool operator==(const TSettings&, const TSettings&) = default;

  private:
    std::array<std::int32_t, SettingCount> Values{};
};

// The setting called `name` (as in SettingInfos), if there is one.
std::optional<TSettingId> FindSetting(std::string_view name);

// What `text` gives for setting `id`, the one reading of every program: a decimal whole number
// in range, or, for a setting chosen by word, one of its words, exactly.
struct TParsedSetting {
    std::optional<std::int32_t> Value;
    // Why there is none, when there is none: "lines go from 1 to 12", "trail is one of ...".
    std::string Problem;
};
TParsedSetting ParseSetting(TSettingId id, std::string_view text);

// The value as users write it: the number, or its word.
std::string SettingText(TSettingId id, std::int32_t value);

} // namespace skeinwell
