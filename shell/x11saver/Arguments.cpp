// SPDX-License-Identifier: MIT
#include "shell/x11saver/Arguments.h"

#include "shell/common/ShownText.h"
#include "shell/x11saver/Failure.h"

#include <array>
#include <charconv>
#include <string>

namespace skeinwell::x11saver {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\n");
    return text.substr(first, last - first + 1);
}

std::uint32_t WindowIdOrFail(std::string_view text, std::string_view from) {
    const auto id = ParseWindowId(text);
    if (!id) {
        throw TFailure(std::string(from) + " " + Quoted(text) + " is not a window id");
    }
    return *id;
}

// The setting an option names: --pen-width or -pen-width.
std::optional<TSettingId> SettingOption(std::string_view argument) {
    if (argument.starts_with("--")) {
        argument.remove_prefix(2);
    } else if (argument.starts_with("-")) {
        argument.remove_prefix(1);
    } else {
        return std::nullopt;
    }
    return FindSetting(argument);
}

// What a setting's option takes: "1 .. 12", "shortest|short|normal|long|longest".
std::string Values(const TSettingInfo& info) {
    if (info.Words.empty()) {
        return std::to_string(info.Min) + ".." + std::to_string(info.Max);
    }
    std::string words;
    for (const std::string_view word : info.Words) {
        if (!words.empty()) {
            words += '|';
        }
        words += word;
    }
    return words;
}

TTarget Target(TTarget::TKind kind, std::uint32_t window = 0) {
    TTarget target;
    target.Kind = kind;
    target.Window = window;
    return target;
}

} // namespace

std::string Help() {
    std::string help(Usage);
    for (const TSettingInfo& info : SettingInfos) {
        help += "\n    [--" + std::string(info.Name) + " " + Values(info) + "]";
    }
    help += "\nThe settings' defaults:";
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const auto id = static_cast<TSettingId>(i);
        help += " --" + std::string(SettingInfos[i].Name) + " " +
                SettingText(id, SettingInfos[i].Default);
    }
    return help;
}

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
    text = Trimmed(text);
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || id == 0) {
        return std::nullopt;
    }
    return id;
}

TTarget ChooseTarget(std::span<const std::string_view> arguments, const char* screensaverWindow) {
    std::optional<TTarget> chosen;
    TSettings settings;
    std::array<bool, SettingCount> given{};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            return Target(TTarget::TKind::Help);
        }
        if (const std::optional<TSettingId> id = SettingOption(argument)) {
            const auto index = static_cast<std::size_t>(*id);
            if (given[index]) {
                throw TFailure(std::string(argument) + " is given twice");
            }
            given[index] = true;
            if (i + 1 == arguments.size()) {
                throw TFailure(std::string(argument) +
                               " needs a value: " + ParseSetting(*id, {}).Problem);
            }
            const std::string_view text = arguments[++i];
            const TParsedSetting parsed = ParseSetting(*id, text);
            if (!parsed.Value) {
                throw TFailure(std::string(argument) + " '" + std::string(text) +
                               "': " + parsed.Problem);
            }
            settings.Set(*id, *parsed.Value);
        } else if (argument == "--root" || argument == "-root") {
            chosen = Target(TTarget::TKind::Root);
        } else if (argument == "--window-id" || argument == "-window-id") {
            if (i + 1 == arguments.size()) {
                throw TFailure(std::string(argument) + " needs a window id; " + std::string(Usage));
            }
            chosen = Target(TTarget::TKind::Window, WindowIdOrFail(arguments[++i], argument));
        } else {
            throw TFailure("unknown argument " + Quoted(argument) + "; " + std::string(Usage));
        }
    }
    // An empty one is as good as unset.
    if (screensaverWindow != nullptr && !Trimmed(screensaverWindow).empty()) {
        chosen = Target(TTarget::TKind::Window,
                        WindowIdOrFail(screensaverWindow, "XSCREENSAVER_WINDOW"));
    }
    if (!chosen) {
        throw TFailure("no window to draw on: run it from a screensaver, or give --root or "
                       "--window-id ID; " +
                       std::string(Usage));
    }
    chosen->Settings = settings;
    return *chosen;
}

} // namespace skeinwell::x11saver
