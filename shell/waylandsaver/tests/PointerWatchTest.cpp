// SPDX-License-Identifier: MIT
// The pointer's slack: how far its moves may take it, in device pixels, before the run ends.
#include "shell/waylandsaver/PointerWatch.h"

#include <gtest/gtest.h>

namespace skeinwell::waylandsaver {
namespace {

struct TMove {
    const char* What;
    double X;
    double Y;
    int Scale;
    bool Ends;
};

// Entered at (100, 200), then one move each.
const TMove Moves[] = {
    {"no move at all", 100, 200, 1, false},
    {"a pixel right", 101, 200, 1, false},
    {"the slack itself, along x", 104, 200, 1, false},
    {"the slack itself, along both", 96, 204, 1, false},
    {"a quarter pixel past the slack", 104.25, 200, 1, true},
    {"one past the slack, up", 100, 195, 1, true},
    {"one past the slack, left", 95, 200, 1, true},
    {"a long way", 600, 700, 1, true},
    {"at scale 2, two logical pixels are four device pixels", 102, 200, 2, false},
    {"at scale 2, three logical pixels are six", 103, 200, 2, true},
    {"at scale 3, one and a half logical pixels are 4.5", 100, 201.5, 3, true},
};

TEST(PointerWatchTest, AMoveEndsTheRunOnlyBeyondTheSlack) {
    for (const TMove& move : Moves) {
        TPointerWatch watch;
        watch.Entered(100, 200);
        EXPECT_EQ(watch.Moved(move.X, move.Y, move.Scale), move.Ends) << move.What;
    }
}

// Small moves add up, back and forth, from the first place the pointer was seen.
TEST(PointerWatchTest, MovesAddUp) {
    TPointerWatch watch;
    EXPECT_FALSE(watch.Moved(10, 10, 1)) << "the first place seen, with no enter before it";
    for (int step = 1; step <= 4; ++step) {
        EXPECT_FALSE(watch.Moved(10 + step, 10, 1)) << step;
    }
    EXPECT_FALSE(watch.Moved(6, 10, 1)) << "back past the start, 4 to the left of it";
    EXPECT_TRUE(watch.Moved(5, 10, 1));
}

// An enter anywhere, on another surface or where the compositor moved the pointer when it
// laid the outputs out anew, is no move; the moves on either side of it still add up.
TEST(PointerWatchTest, EnteringIsNoMove) {
    TPointerWatch watch;
    watch.Entered(640, 360);
    EXPECT_FALSE(watch.Moved(643, 360, 1));
    watch.Entered(0, 360);
    EXPECT_FALSE(watch.Moved(1, 360, 1)) << "3 + 1 pixels to the right";
    EXPECT_TRUE(watch.Moved(2, 360, 1)) << "3 + 2 pixels to the right";
}

} // namespace
} // namespace skeinwell::waylandsaver
