// SPDX-License-Identifier: MIT
// Holding stderr back: while a hold lasts, what is written to stderr goes into memory instead.
#pragma once

#include <string>

namespace skeinwell {

// While one lives, stderr points at a file in memory; at its end stderr points where it did
// before. Holds may nest. Where no such file can be made, stderr is left as it is.
class THeldStderr {
  public:
    THeldStderr();
    ~THeldStderr();
    THeldStderr(const THeldStderr&) = delete;
    THeldStderr& operator=(const THeldStderr&) = delete;

    // What was written to stderr so far (the first 511 bytes), on one line, without the
    // spaces at its end.
    std::string Text() const;

  private:
    int Held = -1;
    int Saved = -1;
    bool Outermost = false;
};

// Points stderr where it pointed before the outermost hold, at once and for good: for a last
// word, from any thread, while holds are still alive.
void RestoreStderr();

} // namespace skeinwell
