// SPDX-License-Identifier: MIT
// Which window the program takes from its arguments and XSCREENSAVER_WINDOW.

#include "shell/x11saver/Arguments.h"

#include "shell/common/Failure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using skeinwell::TFailure;
using skeinwell::x11saver::ChooseTarget;
using skeinwell::x11saver::ParseWindowId;
using skeinwell::x11saver::TTarget;
using TKind = TTarget::TKind;

// Both spellings of one id must agree: 0x1a00003 is 27262979 in decimal, so the first three cases
// expect the same number. Blanks around the number are accepted, blanks inside it are not. The
// range ends at 0xffffffff, or 4294967295; one more, in either base, gives no id instead of
// wrapping round to 0.
TEST(ParseWindowId, ReadsHexAfter0xAndDecimalOtherwise) {
    const struct {
        const char* Text;
        // Empty means the text was refused. Zero is refused too, so a caller never gets an id of
        // 0.
        std::optional<std::uint32_t> Id;
    } cases[] = {
        {"0x1a00003", 0x1a00003},
        {"0X1A00003", 0x1a00003},
        {"27262979", 27262979},
        {" 0x400007\n", 0x400007},
        {"0xffffffff", 0xffffffff},
        // Not a window: nothing, zero, junk after the number, too big, a sign, hex without 0x.
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"0", std::nullopt},
        {"0x0", std::nullopt},
        {"12ab", std::nullopt},
        {"0x1 2", std::nullopt},
        {"0x100000000", std::nullopt},
        {"4294967296", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1a00003", std::nullopt},
    };
    for (const auto& c : cases) {
        // The quotes make an empty text, or blanks at its ends, visible in a failure message.
        EXPECT_EQ(ParseWindowId(c.Text), c.Id) << "'" << c.Text << "'";
    }
}

// One call of ChooseTarget and the target expected from it. Window is 0 wherever Kind is Root or
// Help.
struct TChoice {
    std::vector<std::string_view> Arguments;
    // Null stands for a variable that is not set, which is a different input from "" even though
    // both leave the choice to the arguments.
    const char* ScreensaverWindow;
    TKind Kind;
    std::uint32_t Window;
};

// The order of precedence is help, then the screensaver's window, then the last target among the
// arguments. So --root with 0x1a00003 set gives that window, while --help added to the same two
// gives Help and no window.
TEST(ChooseTarget, TheScreensaversWindowWinsOverTheArguments) {
    const TChoice cases[] = {
        {{"--root"}, nullptr, TKind::Root, 0},
        {{"-root"}, nullptr, TKind::Root, 0},
        {{"--window-id", "0x2a"}, nullptr, TKind::Window, 0x2a},
        {{"-window-id", "42"}, nullptr, TKind::Window, 42},
        // The last of the arguments counts, as with other screensaver programs.
        {{"--window-id", "0x2a", "--root"}, nullptr, TKind::Root, 0},
        {{"--root"}, "0x1a00003", TKind::Window, 0x1a00003},
        {{"--window-id", "0x2a"}, "0x1a00003", TKind::Window, 0x1a00003},
        {{}, "27262979", TKind::Window, 27262979},
        // Set but empty is as good as unset.
        {{"--root"}, "", TKind::Root, 0},
        {{"--root", "--help"}, "0x1a00003", TKind::Help, 0},
    };
    for (const TChoice& c : cases) {
        const TTarget target = ChooseTarget(c.Arguments, c.ScreensaverWindow);
        EXPECT_EQ(target.Kind, c.Kind) << c.Arguments.size() << " arguments";
        EXPECT_EQ(target.Window, c.Window);
    }
}

// The settings are read from the arguments even when the window is not: here 0x2a overrides
// --root, and the options on both sides of --root still count.
TEST(ChooseTarget, TakesTheSettingsOptions) {
    using skeinwell::TColours;
    const std::vector<std::string_view> arguments{"--lines", "5",         "--pen-width", "2",
                                                  "--trail", "long",      "--root",      "--speed",
                                                  "6",       "--colours", "changing"};
    const TTarget target = ChooseTarget(arguments, "0x2a");
    EXPECT_EQ(target.Kind, TKind::Window);
    EXPECT_EQ(target.Settings.LineCount(), 5);
    EXPECT_EQ(target.Settings.PenWidth(), 2);
    // The fade has no option of its own name: 253 is what "--trail long" turns into.
    EXPECT_EQ(target.Settings.FadeAlpha(), 253);
    EXPECT_EQ(target.Settings.Speed(), 6);
    EXPECT_EQ(target.Settings.Colours(), TColours::Changing);
    // None given: the design's.
    EXPECT_EQ(ChooseTarget(std::vector<std::string_view>{"--root"}, nullptr).Settings,
              skeinwell::TSettings{});
    // One dash works as well as two for a setting, and 12 is the highest line count allowed.
    const TTarget single = ChooseTarget(std::vector<std::string_view>{"-lines", "12"}, "42");
    EXPECT_EQ(single.Settings.LineCount(), 12);
}
// An argument of 100 KB.
const std::string Long(100'000, '-');

// Messages are compared whole, so a change of wording in ChooseTarget must be made here too. In
// the escaped cases a doubled backslash in the source is a single one in the message: a real
// newline in the argument comes back as the two characters \n.
TEST(ChooseTarget, SaysWhatItCannotUse) {
    const struct {
        std::vector<std::string_view> Arguments;
        const char* ScreensaverWindow;
        const char* Message;
    } cases[] = {
        {{},
         nullptr,
         "no window to draw on: run it from a screensaver, or give --root or "
         "--window-id ID; usage: skeinwell [--root | --window-id ID]"},
        {{"--window-id"},
         nullptr,
         "--window-id needs a window id; usage: skeinwell [--root | --window-id ID]"},
        {{"--window-id", "window"}, nullptr, "--window-id 'window' is not a window id"},
        {{"--root"}, "0xzz", "XSCREENSAVER_WINDOW '0xzz' is not a window id"},
        {{"--fps"},
         nullptr,
         "unknown argument '--fps'; usage: skeinwell [--root | --window-id ID]"},
        // The settings' options among the others (their own cases are in SettingsOptionsTest):
        // a bad value, and one setting twice with another option between.
        {{"--root", "--lines", "13"},
         nullptr,
         "--lines '13': lines is a whole number from 1 to 12"},
        {{"--lines", "5", "--root", "-lines", "5"}, nullptr, "-lines is given twice"},
        {{"--colors", "changing"},
         "0x2a",
         "unknown argument '--colors'; usage: skeinwell [--root | --window-id ID]"},
        // A bad argument is reported even when the window comes from the screensaver.
        {{"--roots"},
         "0x2a",
         "unknown argument '--roots'; usage: skeinwell [--root | --window-id ID]"},
        // What comes from outside stays on one short line that moves no terminal.
        {{"--window-id", "0x2a\nskeinwell: a line of its own"},
         nullptr,
         "--window-id '0x2a\\nskeinwell: a line of its own' is not a window id"},
        {{"--root"},
         "\x1b]0;title\x07\x1b[2J\t\r",
         "XSCREENSAVER_WINDOW '\\x1b]0;title\\x07\\x1b[2J\\t\\r' is not a window id"},
        {{"--window-id", "it's\\ caf\xc3\xa9 \x7f"},
         nullptr,
         "--window-id 'it\\'s\\\\ caf\\xc3\\xa9 \\x7f' is not a window id"},
        {{std::string_view(Long)},
         nullptr,
         "unknown argument '----------------------------------------...'; usage: skeinwell "
         "[--root | --window-id ID]"},
    };
    for (const auto& c : cases) {
        try {
            // The returned target is dropped, since each of these cases has to end in a TFailure.
            ChooseTarget(c.Arguments, c.ScreensaverWindow);
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no failure; expected: " << c.Message;
        } catch (const TFailure& failure) {
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(failure.what(), c.Message);
        }
    }
}

} // namespace
