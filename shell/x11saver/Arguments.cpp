// SPDX-License-Identifier: MIT
#include "shell/x11saver/Arguments.h"

#include "shell/common/Failure.h"
#include "shell/common/SettingsOptions.h"
#include "shell/common/ShownText.h"

#include <charconv>
#include <string>

namespace skeinwell::x11saver {

namespace {

// The result is a view into the caller's text, so it lasts only as long as that text does; all
// blanks give an empty view.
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

TTarget Target(TTarget::TKind kind, std::uint32_t window = 0) {
    TTarget target;
    target.Kind = kind;
    target.Window = window;
    return target;
}

} // namespace

std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
    text = Trimmed(text);
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // std::from_chars takes no "0x" itself, even in base 16: it would read the 0 and stop at
        // the x.
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    // The end must be reached, or "12ab" would pass as 12; 4294967296 fails as out of range, and a
    // bare "0x" leaves nothing to read.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || id == 0) {
        return std::nullopt;
    }
    return id;
}

// Among the arguments the last target wins: "--window-id 5 --root" gives the root.
TTarget ChooseTarget(std::span<const std::string_view> arguments, const char* screensaverWindow) {
    std::optional<TTarget> chosen;
    TSettingsOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Returns at once, so later arguments go unchecked, but a bad one before it has
            // already thrown.
            return Target(TTarget::TKind::Help);
        }
        if (options.Take(arguments, i)) {
            continue;
        }
        if (argument == "--root" || argument == "-root") {
            chosen = Target(TTarget::TKind::Root);
        } else if (argument == "--window-id" || argument == "-window-id") {
            if (i + 1 == arguments.size()) {
                throw TFailure(std::string(argument) + " needs a window id; " + std::string(Usage));
            }
            // Stepping i past the id keeps the loop from reading it as an argument of its own.
            chosen = Target(TTarget::TKind::Window, WindowIdOrFail(arguments[++i], argument));
        } else {
            throw TFailure("unknown argument " + Quoted(argument) + "; " + std::string(Usage));
        }
    }
    // An empty one is as good as unset.
    if (screensaverWindow != nullptr && !Trimmed(screensaverWindow).empty()) {
        // Replaces the arguments' choice only after the loop, so a malformed --window-id still
        // fails when the variable is set.
        chosen = Target(TTarget::TKind::Window,
                        WindowIdOrFail(screensaverWindow, "XSCREENSAVER_WINDOW"));
    }
    if (!chosen) {
        throw TFailure("no window to draw on: run it from a screensaver, or give --root or "
                       "--window-id ID; " +
                       std::string(Usage));
    }
    // Set last because each Target() starts with default settings; options given before --root
    // would otherwise be lost.
    chosen->Settings = options.Settings();
    return *chosen;
}

} // namespace skeinwell::x11saver
