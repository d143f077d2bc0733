// SPDX-License-Identifier: MIT
// Holding stderr back: a file in memory stands in for it, and the real one is kept aside.
#include "shell/common/HeldStderr.h"

#include <array>
#include <atomic>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace skeinwell {

namespace {

// stderr as it was before the outermost hold; -1 while nothing holds it, or once it has been
// given back for good.
std::atomic<int> OutermostSaved{-1};

} // namespace

THeldStderr::THeldStderr() {
    Held = memfd_create("skeinwell-stderr", MFD_CLOEXEC);
    if (Held < 0) {
        return;
    }
    Saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (Saved < 0) {
        close(Held);
        Held = -1;
        return;
    }
    int none = -1;
    Outermost = OutermostSaved.compare_exchange_strong(none, Saved);
    dup2(Held, STDERR_FILENO);
}

THeldStderr::~THeldStderr() {
    if (Held < 0) {
        return;
    }
    // The outermost hold gives stderr back only if no last word has done so already.
    int saved = Saved;
    if (!Outermost || OutermostSaved.compare_exchange_strong(saved, -1)) {
        dup2(Saved, STDERR_FILENO);
        close(Saved);
    }
    close(Held);
}

std::string THeldStderr::Text() const {
    if (Held < 0) {
        return {};
    }
    std::array<char, 512> text{};
    const ssize_t length = pread(Held, text.data(), text.size() - 1, 0);
    std::string said(text.data(), length > 0 ? static_cast<size_t>(length) : 0);
    for (char& c : said) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    while (!said.empty() && said.back() == ' ') {
        said.pop_back();
    }
    return said;
}

void RestoreStderr() {
    const int saved = OutermostSaved.exchange(-1);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

} // namespace skeinwell
