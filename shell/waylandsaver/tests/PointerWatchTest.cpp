// SPDX-License-Identifier: MIT
// The pointer's slack: how far it may move from where it was first seen, in device pixels.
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

// From a start at (100, 200), one move each.
const TMove Moves[] = {
    {"standing still", 100, 200, 1, false},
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
        EXPECT_FALSE(watch.Strayed(100, 200, move.Scale)) << "the first place seen";
        EXPECT_EQ(watch.Strayed(move.X, move.Y, move.Scale), move.Ends) << move.What;
    }
}

// Small moves add up only as far as where they lead: the start is kept, not the last place.
TEST(PointerWatchTest, SmallMovesCountFromTheStart) {
    TPointerWatch watch;
    EXPECT_FALSE(watch.Strayed(10, 10, 1));
    for (int step = 1; step <= 4; ++step) {
        EXPECT_FALSE(watch.Strayed(10 + step, 10, 1)) << step;
    }
    EXPECT_TRUE(watch.Strayed(15, 10, 1));
}

} // namespace
} // namespace skeinwell::waylandsaver
