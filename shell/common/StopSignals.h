// SPDX-License-Identifier: MIT
// SIGTERM (what every screensaver and idle daemon sends to end us) and SIGINT, as a descriptor
// to poll, for the screensaver programs' loops.
#pragma once

namespace skeinwell {

class TStopSignals {
  public:
    // Blocks both, so that they wait for the loop instead of ending the process in the middle
    // of a frame; call it before anything else.
    TStopSignals();
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

    // Readable once either has come.
    int Descriptor() const { return Fd; }

  private:
    int Fd;
};

} // namespace skeinwell
