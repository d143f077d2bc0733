// SPDX-License-Identifier: MIT
// The settings' options as the Linux screensaver programs read them.

#include "shell/common/SettingsOptions.h"

#include "shell/common/Failure.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using skeinwell::TFailure;
using skeinwell::TSettingId;
using skeinwell::TSettings;
using skeinwell::TSettingsOptions;

// Every argument read as a setting's option or its value; the settings they give.
TSettings ReadAll(const std::vector<std::string_view>& arguments) {
    // One object takes the whole list, so the settings add up from option to option, and a setting
    // named twice would be refused as a repeat.
    TSettingsOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Take moves i on to the value, so the option's own place is kept for the check and the
        // messages below.
        const std::size_t option = i;
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning settings cannot do.
        EXPECT_TRUE(options.Take(arguments, i)) << "not taken: " << arguments[option];
        // The loop's own step then passes the value: with "--lines", "5", "--pen-width", "2", i
        // goes 0 to 1, then 2 to 3.
        EXPECT_EQ(i, option + 1) << "not moved onto the value of " << arguments[option];
    }
    return options.Settings();
}

// Starts from default settings, so whatever a row leaves out is expected to keep its default.
TSettings With(std::initializer_list<std::pair<TSettingId, std::int32_t>> values) {
    TSettings settings;
    for (const auto& [id, value] : values) {
        // A value that Set refuses is reported here, not left to show up as a puzzling mismatch
        // later.
        EXPECT_TRUE(settings.Set(id, value));
    }
    return settings;
}

// Whole settings are compared, so an option that also disturbed another setting would fail. Words
// become numbers by their place in the list, from 0: shortest is 0, long 3, longest 4.
TEST(SettingsOptions, TakesEachSettingWithOneDashOrTwo) {
    using enum TSettingId;
    const struct {
        std::vector<std::string_view> Arguments;
        TSettings Settings;
    } cases[] = {
        {{}, TSettings{}},
        {{"--lines", "1"}, With({{LineCount, 1}})},
        {{"-lines", "12"}, With({{LineCount, 12}})},
        {{"--pen-width", "8"}, With({{Pen, 8}})},
        {{"-pen-width", "1"}, With({{Pen, 1}})},
        {{"--trail", "shortest"}, With({{Trail, 0}})},
        {{"-trail", "longest"}, With({{Trail, 4}})},
        {{"--speed", "9"}, With({{Speed, 9}})},
        {{"--colours", "changing"}, With({{Colours, 1}})},
        // The default said aloud is still the default.
        {{"--colours", "classic", "--trail", "normal"}, TSettings{}},
        {{"--lines", "5", "--pen-width", "2", "--trail", "long", "--speed", "6", "--colours",
          "changing"},
         With({{LineCount, 5}, {Pen, 2}, {Trail, 3}, {Speed, 6}, {Colours, 1}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(c.Arguments), c.Settings) << c.Arguments.size() << " arguments";
    }
    // Follows one word through to the number derived from it: long is trail 3, whose fade alpha is
    // 253.
    EXPECT_EQ(ReadAll({"--trail", "long"}).FadeAlpha(), 253);
}

// A refusal must leave the index where it was, so that the caller can still read the same argument
// as its own. Several of these are near misses: another spelling, three dashes, no dash, a value
// joined with an equals sign.
TEST(SettingsOptions, LeavesEveryOtherArgumentToTheProgram) {
    TSettingsOptions options;
    for (const std::string_view other :
         {"--root", "-window-id", "lines", "--colors", "---lines", "--lines=5", "--", "-", ""}) {
        // The 5 is a value that lines accepts, so a near miss wrongly matched to it would be taken
        // and noticed.
        const std::vector<std::string_view> arguments{other, "5"};
        std::size_t at = 0;
        EXPECT_FALSE(options.Take(arguments, at)) << other;
        EXPECT_EQ(at, 0u) << other;
    }
    // The same object met every argument above, so this shows that none of them left a trace in
    // the settings.
    EXPECT_EQ(options.Settings(), TSettings{});
}

// An argument of 100 KB.
const std::string Long(100'000, '7');

// The messages are compared whole, so rewording one, or changing a range or a list of words, means
// changing its rows here.
TEST(SettingsOptions, SaysWhatItCannotUse) {
    const struct {
        std::vector<std::string_view> Arguments;
        const char* Message;
    } cases[] = {
        // A value out of range, not a number, an unknown word, missing; one setting twice.
        {{"--lines", "0"}, "--lines '0': lines is a whole number from 1 to 12"},
        {{"--speed", "fast"}, "--speed 'fast': speed is a whole number from 1 to 9"},
        {{"--pen-width", "0"}, "--pen-width '0': pen-width is a whole number from 1 to 8"},
        {{"--pen-width", "2.5"}, "--pen-width '2.5': pen-width is a whole number from 1 to 8"},
        {{"--trail", "forever"},
         "--trail 'forever': trail is one of shortest, short, normal, long, longest"},
        {{"--trail", ""}, "--trail '': trail is one of shortest, short, normal, long, longest"},
        {{"--colours", "Changing"}, "--colours 'Changing': colours is one of classic, changing"},
        {{"--colours"}, "--colours needs a value: colours is one of classic, changing"},
        {{"-lines"}, "-lines needs a value: lines is a whole number from 1 to 12"},
        // The argument after an option is its value, whatever it looks like.
        {{"--lines", "--speed", "2"}, "--lines '--speed': lines is a whole number from 1 to 12"},
        {{"--speed", "-5"}, "--speed '-5': speed is a whole number from 1 to 9"},
        // Twice is refused before the second value is looked at.
        {{"--speed", "2", "--lines", "4", "--speed", "2"}, "--speed is given twice"},
        {{"--trail", "short", "-trail", "forever"}, "-trail is given twice"},
        // What comes from outside stays on one short line that moves no terminal.
        {{"--lines", "5\nskeinwell: a line of its own"},
         "--lines '5\\nskeinwell: a line of its own': lines is a whole number from 1 to 12"},
        {{"--colours", "\x1b[2J'"}, "--colours '\\x1b[2J\\'': colours is one of classic, changing"},
        {{"--speed", std::string_view(Long)},
         "--speed '7777777777777777777777777777777777777777...': speed is a whole number from 1 "
         "to 9"},
    };
    for (const auto& c : cases) {
        // A new object for each row; otherwise a setting given in one row could count as already
        // given in the next.
        TSettingsOptions options;
        try {
            for (std::size_t i = 0; i < c.Arguments.size(); ++i) {
                ASSERT_TRUE(options.Take(c.Arguments, i)) << c.Arguments[i];
            }
            ADD_FAILURE() << "no failure; expected: " << c.Message;
        } catch (const TFailure& failure) {
            // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
            EXPECT_STREQ(failure.what(), c.Message);
        }
    }
}

// The text opens with a line break and ends without one, so it can follow directly on a usage
// line.
TEST(SettingsOptions, HelpListsEveryOptionsValuesAndTheDefaults) {
    EXPECT_EQ(skeinwell::SettingsOptionsHelp(),
              "\n    [--lines 1..12]"
              "\n    [--pen-width 1..8]"
              "\n    [--trail shortest|short|normal|long|longest]"
              "\n    [--speed 1..9]"
              "\n    [--colours classic|changing]"
              "\nThe settings' defaults: --lines 3 --pen-width 3 --trail normal --speed 3 "
              "--colours classic");
}

} // namespace
