// SPDX-License-Identifier: MIT
#include "shell/common/SettingsOptions.h"

#include "shell/common/Failure.h"
#include "shell/common/ShownText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace skeinwell {

namespace {

// The setting an option names: --pen-width or -pen-width.
std::optional<TSettingId> SettingOption(std::string_view argument) {
    // Two dashes are tested first because they also start with one: the other way round,
    // --pen-width would be looked up as "-pen-width".
    if (argument.starts_with("--")) {
        argument.remove_prefix(2);
    } else if (argument.starts_with("-")) {
        argument.remove_prefix(1);
    } else {
        return std::nullopt;
    }
    return FindSetting(argument);
}

// What a setting's option takes: "1..12", "shortest|short|normal|long|longest".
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

} // namespace

bool TSettingsOptions::Take(std::span<const std::string_view> arguments, std::size_t& at) {
    // The option itself is shown as given: it is one of the settings' names, with its dashes.
    const std::string_view option = arguments[at];
    const std::optional<TSettingId> id = SettingOption(option);
    if (!id) {
        return false;
    }
    const auto index = static_cast<std::size_t>(*id);
    if (Given[index]) {
        throw TFailure(std::string(option) + " is given twice");
    }
    Given[index] = true;
    if (at + 1 == arguments.size()) {
        // Nothing is left to read here; the empty text is parsed only for its Problem, which words
        // what the option takes.
        throw TFailure(std::string(option) + " needs a value: " + ParseSetting(*id, {}).Problem);
    }
    // Whatever follows is taken as the value, even with a dash in front: "--lines --speed" tries
    // "--speed" as the number of lines. Leaving at on the value lets a caller that steps by one go
    // on to the next option.
    const std::string_view text = arguments[++at];
    const TParsedSetting parsed = ParseSetting(*id, text);
    if (!parsed.Value) {
        throw TFailure(std::string(option) + " " + Quoted(text) + ": " + parsed.Problem);
    }
    Chosen.Set(*id, *parsed.Value);
    return true;
}

std::string SettingsOptionsHelp() {
    std::string help;
    for (const TSettingInfo& info : SettingInfos) {
        help += "\n    [--" + std::string(info.Name) + " " + Values(info) + "]";
    }
    help += "\nThe settings' defaults:";
    // The index doubles as the TSettingId, so SettingInfos must keep the order of that enum, or
    // defaults would be written out as another setting's.
    for (std::size_t i = 0; i < SettingCount; ++i) {
        help += " --" + std::string(SettingInfos[i].Name) + " " +
                SettingText(static_cast<TSettingId>(i), SettingInfos[i].Default);
    }
    return help;
}

void PrintUsage(std::string_view usage) {
    const std::string help = std::string(usage) + SettingsOptionsHelp() + "\n";
    // stdout may be buffered, so a full disk can show up only at the flush; checking fwrite alone
    // would let lost text pass as printed.
    if (std::fwrite(help.data(), 1, help.size(), stdout) != help.size() ||
        std::fflush(stdout) != 0) {
        throw TFailure(std::string("cannot write the usage: ") + std::strerror(errno));
    }
}

} // namespace skeinwell
