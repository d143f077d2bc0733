// SPDX-License-Identifier: MIT
// Which visuals take the frames' 32-bit pixels as they are, and what is said of the others.

#include "shell/x11saver/Visual.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace {

using skeinwell::x11saver::TVisualFacts;
using skeinwell::x11saver::VisualProblem;

// The baseline that the cases below start from; each case but the first changes only the facts it
// is about.
constexpr TVisualFacts TrueColor24{
    XCB_VISUAL_CLASS_TRUE_COLOR, 24, 0xff0000, 0x00ff00, 0x0000ff, 32, true};

// Takes the facts by value, so the change lands on a copy and the baseline stays as it is. The
// change is a plain function pointer, so a lambda passed here can capture nothing.
TVisualFacts With(TVisualFacts facts, void (*change)(TVisualFacts&)) {
    change(facts);
    return facts;
}

TEST(VisualProblem, Takes24And32BitTrueColorAndNothingElse) {
    const struct {
        TVisualFacts Facts;
        // The exact text expected, empty for a visual that is taken.
        const char* Problem;
    } cases[] = {
        {TrueColor24, ""},
        {With(TrueColor24, [](TVisualFacts& f) { f.Depth = 32; }), ""},
        {With(TrueColor24,
              [](TVisualFacts& f) {
                  f.Class = XCB_VISUAL_CLASS_PSEUDO_COLOR;
                  f.Depth = 8;
                  f.BitsPerPixel = 8;
              }),
         "8-bit PseudoColor"},
        {With(TrueColor24, [](TVisualFacts& f) { f.Class = XCB_VISUAL_CLASS_DIRECT_COLOR; }),
         "24-bit DirectColor"},
        {With(TrueColor24,
              [](TVisualFacts& f) {
                  // Both values change, yet the text expected names only depth and class: a wrong
                  // depth hides the pixel size.
                  f.Depth = 16;
                  f.BitsPerPixel = 16;
              }),
         "16-bit TrueColor"},
        {With(TrueColor24,
              [](TVisualFacts& f) {
                  // Swapping red and blue leaves the depth at 24, so only the masks can give this
                  // visual away.
                  f.RedMask = 0x0000ff;
                  f.BlueMask = 0xff0000;
              }),
         "24-bit TrueColor with red in 0x0000ff, green in 0x00ff00 and blue in 0xff0000"},
        {With(TrueColor24, [](TVisualFacts& f) { f.BitsPerPixel = 24; }),
         "24-bit TrueColor stored in 24 bits a pixel"},
        {With(TrueColor24, [](TVisualFacts& f) { f.LeastSignificantFirst = false; }),
         "24-bit TrueColor stored most significant byte first"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ carries on after a mismatch, so one run reports every failing case.
        EXPECT_EQ(VisualProblem(c.Facts), c.Problem);
    }
}

} // namespace
