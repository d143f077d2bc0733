#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screen image's tests against an Xvfb with MIT-SHM, and against one without it.
#   screen-image-e2e.sh PATH_TO_SCREEN_IMAGE_TESTS
set -euo pipefail
tests=$1
source "$(dirname "$0")/../../../scripts/test-lib.sh"

start_xvfb display -screen 0 640x480x24
check "through a shared segment: the frame, pixel for pixel" \
    env DISPLAY="$display" SKEINWELL_EXPECT_SHM=1 "$tests"
start_xvfb display -screen 0 640x480x24 -extension MIT-SHM
check "through put images: the frame, pixel for pixel" \
    env DISPLAY="$display" SKEINWELL_EXPECT_SHM=0 "$tests"
finish
