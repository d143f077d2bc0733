// SPDX-License-Identifier: MIT
#include "animation/Settings.h"

#include <algorithm>

namespace skeinwell {

std::optional<TSettingId> FindSetting(std::string_view name) {
    for (std::size_t i = 0; i < SettingCount; ++i) {
        if (SettingInfos[i].Name == name) {
            // SettingInfos is indexed by TSettingId, so the position found is the id itself.
            return static_cast<TSettingId>(i);
        }
    }
    return std::nullopt;
}

TParsedSetting ParseSetting(TSettingId id, std::string_view text) {
    const TSettingInfo& info = InfoOf(id);
    if (!info.Words.empty()) {
        for (std::size_t i = 0; i < info.Words.size(); ++i) {
            if (info.Words[i] == text) {
                // A word's value is its position counted from Min: "normal", at 2 in the trail's
                // words, gives 0 + 2.
                return {info.Min + static_cast<std::int32_t>(i), {}};
            }
        }
        std::string words;
        for (const std::string_view word : info.Words) {
            if (!words.empty()) {
                words += ", ";
            }
            words += word;
        }
        return {std::nullopt, std::string(info.Name) + " is one of " + words};
    }
    // Digits only: no sign, no blanks, nothing after them. Past the range's top the value stops
    // growing, so that no string of digits can overflow it.
    std::int64_t value = 0;
    // Empty text must be refused here, since the loop would leave value at 0, which looks like a
    // number given.
    bool number = !text.empty();
    for (const char c : text) {
        number = number && c >= '0' && c <= '9';
        value = std::min<std::int64_t>(10 * value + (c - '0'), std::int64_t{info.Max} + 1);
    }
    // Max + 1 is the mark of a number too large: for speed, with Max 9, "123" goes 1, 10, 10 and
    // is refused, while "007" ends at 7 and is taken.
    if (number && value >= info.Min && value <= info.Max) {
        return {static_cast<std::int32_t>(value), {}};
    }
    return {std::nullopt, std::string(info.Name) + " is a whole number from " +
                              std::to_string(info.Min) + " to " + std::to_string(info.Max)};
}

std::string SettingText(TSettingId id, std::int32_t value) {
    const TSettingInfo& info = InfoOf(id);
    // The range is checked before indexing Words; a value outside it is written as a plain number.
    // Within it, ParseSetting turns the word back into the same value.
    if (!info.Words.empty() && value >= info.Min && value <= info.Max) {
        return std::string(info.Words[static_cast<std::size_t>(value - info.Min)]);
    }
    return std::to_string(value);
}

} // namespace skeinwell
