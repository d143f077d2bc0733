// SPDX-License-Identifier: MIT
// The one way the program fails: the kinds of failure and their phrases, and the last line.
#include "shell/qt/Failure.h"

#include "shell/common/HeldStderr.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <unistd.h>

namespace skeinwell {

namespace {

struct TFailurePhrases {
    TFailure Kind;
    const char* Starting;
    const char* Running;
};

// One row a kind, in TFailure's order: what the line says while the program starts, and once it
// runs.
constexpr std::array<TFailurePhrases, 2> Phrases = {{
    {TFailure::Display, "cannot open a window", "cannot go on"},
    {TFailure::Program, "cannot start", "cannot go on"},
}};
static_assert(Phrases[0].Kind == TFailure::Display && Phrases[1].Kind == TFailure::Program);

std::atomic<bool> RunningNow{false};

const char* PhraseFor(TFailure kind) {
    const TFailurePhrases& phrases = Phrases[static_cast<size_t>(kind)];
    return RunningNow ? phrases.Running : phrases.Starting;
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
