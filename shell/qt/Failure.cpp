// SPDX-License-Identifier: MIT
// The one way the program fails: the kinds of failure and their phrases, and the last line.
#include "shell/qt/Failure.h"

#include "shell/qt/HeldStderr.h"

#include <atomic>
#include <unistd.h>

namespace skeinwell {

namespace {

struct TFailurePhrases {
    TFailure Kind;
    const char* Starting;
    const char* Running;
};

constexpr TFailurePhrases Phrases[] = {
    {TFailure::Display, "cannot open a window", "cannot go on"},
    {TFailure::Program, "cannot start", "cannot go on"},
};

std::atomic<bool> RunningNow{false};

const char* PhraseFor(TFailure kind) {
    for (const TFailurePhrases& phrases : Phrases) {
        if (phrases.Kind == kind) {
            return RunningNow ? phrases.Running : phrases.Starting;
        }
    }
    return "cannot go on";
}

} // namespace

void MarkRunning() {
    RunningNow = true;
}

bool IsRunning() {
    return RunningNow;
}

void Fail(TFailure kind, const std::string& why) {
    // One line, however many threads fail at once.
    static std::atomic_flag failing;
    if (failing.test_and_set()) {
        for (;;) {
            pause();
        }
    }
    RestoreStderr();
    std::string line = std::string("skeinwell: ") + PhraseFor(kind) + ": " + why;
    for (char& c : line) {
        if (c == '\n') {
            c = ' ';
        }
    }
    line += '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(1);
}

} // namespace skeinwell
