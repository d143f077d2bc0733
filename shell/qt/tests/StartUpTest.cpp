// SPDX-License-Identifier: MIT
// Start-up's parts that work below Qt: the one line a failure prints, stderr held back and given
// back, and the standard streams opened where they are closed.

#include "shell/common/HeldStderr.h"
#include "shell/qt/Failure.h"
#include "shell/qt/StandardStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Exercises start-up's helpers on the process's real descriptors 0 to 2, and judges them by the
// exact text written or by which file a descriptor refers to. Failures are run in child processes,
// because Fail ends the process it is called in. The other tests redirect or close this process's
// own streams, so each has to leave them as it found them for the tests that follow.
void Say(std::string_view text) {
    ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// Whether two open files are the same file.
bool SameFile(const struct stat& a, const struct stat& b) {
    // An inode number is unique only within its own device, so both have to match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct stat StatusOf(int fd) {
    struct stat status {};
    // EXPECT, not ASSERT, since an ASSERT can only return from a void function; after a failure
    // the zeroed status is returned.
    EXPECT_EQ(fstat(fd, &status), 0) << "fd " << fd << " is not open";
    return status;
}

TEST(Fail, PrintsOneLineForTheKindAndTheMomentAndEndsWithOne) {
    using skeinwell::TFailure;
    const struct {
        TFailure Kind;
        bool Running;
        // A pattern searched for in the child's stderr; the anchors make any output before or
        // after the line a failure.
        const char* Line;
    } cases[] = {
        {TFailure::Display, false, "^skeinwell: cannot open a window: the reason, on one line\n$"},
        {TFailure::Program, false, "^skeinwell: cannot start: the reason, on one line\n$"},
        {TFailure::Display, true, "^skeinwell: cannot go on: the reason, on one line\n$"},
        {TFailure::Program, true, "^skeinwell: cannot go on: the reason, on one line\n$"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                if (c.Running) {
                    // Runs in the child, so the mark ends with it and does not reach the next
                    // case.
                    skeinwell::MarkRunning();
                }
                skeinwell::Fail(c.Kind, "the reason,\non one line");
            },
            testing::ExitedWithCode(1), c.Line);
    }
}

TEST(HeldStderr, KeepsWhatIsWrittenThroughNestedHoldsAndGivesStderrBack) {
    const struct stat before = StatusOf(STDERR_FILENO);
    {
        const skeinwell::THeldStderr outer;
        Say("first\nline\n");
        {
            const skeinwell::THeldStderr inner;
            Say("inner  \n");
            EXPECT_EQ(inner.Text(), "inner");
        }
        Say("last");
        // The line breaks in "first\nline\n" have become single spaces, and the inner hold's text
        // is absent.
        EXPECT_EQ(outer.Text(), "first line last");
        EXPECT_FALSE(SameFile(StatusOf(STDERR_FILENO), before));
    }
    EXPECT_TRUE(SameFile(StatusOf(STDERR_FILENO), before));

    // A last word gives stderr back at once, and the hold's end leaves it so.
    {
        const skeinwell::THeldStderr held;
        skeinwell::RestoreStderr();
        EXPECT_TRUE(SameFile(StatusOf(STDERR_FILENO), before));
    }
    EXPECT_TRUE(SameFile(StatusOf(STDERR_FILENO), before));
}

TEST(OpenStandardStreams, OpensDevNullInPlaceOfEachClosedStreamAndNothingElse) {
    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {0, 1, 2}};
    for (const std::vector<int>& closed : cases) {
        // The streams are put back before anything is checked, so that the test's own output
        // reaches them.
        std::array<int, 3> kept{};
        std::array<struct stat, 3> before{};
        std::array<struct stat, 3> after{};
        std::array<bool, 3> open{};
        for (int fd = 0; fd < 3; ++fd) {
            // Copies go to 10 or above, so they never fill a number the case is about to close.
            kept[fd] = fcntl(fd, F_DUPFD_CLOEXEC, 10);
            ASSERT_GE(kept[fd], 0);
            before[fd] = StatusOf(fd);
        }
        for (const int fd : closed) {
            close(fd);
        }
        skeinwell::OpenStandardStreams();
        for (int fd = 0; fd < 3; ++fd) {
            // Only recorded here: a failure reported now could go to /dev/null.
            open[fd] = fstat(fd, &after[fd]) == 0;
        }
        // Takes the lowest free number, which is above 2 only when 0, 1 and 2 are all in use.
        const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        close(next);
        for (int fd = 0; fd < 3; ++fd) {
            dup2(kept[fd], fd);
            close(kept[fd]);
        }

        for (int fd = 0; fd < 3; ++fd) {
            const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
            SCOPED_TRACE(testing::Message() << "fd " << fd << (wasClosed ? " closed" : " open")
                                            << " of " << closed.size() << " closed");
            // Stops here if the stream is closed, as after[fd] was then never filled in.
            ASSERT_TRUE(open[fd]);
            EXPECT_TRUE(SameFile(after[fd], wasClosed ? null : before[fd]));
        }
        EXPECT_GT(next, 2) << "the next file took a standard stream's number";
    }
}

} // namespace
