// SPDX-License-Identifier: MIT
// The frames' way to the window: a MIT-SHM segment that the 24-to-32-bit copy writes straight
// into, or plain put-image requests where the server cannot share memory with us.
#pragma once

#include "animation/AnimationFrame.h"

#include <cstdint>
#include <vector>
#include <xcb/xcb.h>

namespace skeinwell::x11saver {

class TScreenImage final : public TFrameTarget {
  public:
    // Shares memory with the server where it can: over a local socket, with MIT-SHM 1.2 (whose
    // segments are passed as file descriptors); otherwise puts images.
    TScreenImage(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth);
    ~TScreenImage() override;
    TScreenImage(const TScreenImage&) = delete;
    TScreenImage& operator=(const TScreenImage&) = delete;

    bool SharesMemory() const { return SharedMemory; }

    // Makes room for frames of this size; the next frame may be of no other.
    void Resize(std::int32_t width, std::int32_t height);

    // True while the server may still be reading the last frame: a new one must wait, since
    // the segment (or the link) is still in use.
    bool Busy();

    // Takes the completion event that says the server is done with the segment; false for any
    // other event.
    bool HandleEvent(const xcb_generic_event_t& event);

    void PresentFrame(const TTrailBitmap& frame) override;

  private:
    void ReleaseSegment();
    void PutPlainImage(const TTrailBitmap& frame);

    xcb_connection_t* Connection;
    xcb_window_t Window;
    std::uint8_t Depth;
    xcb_gcontext_t Gc;
    bool SharedMemory = false;
    std::uint8_t CompletionEvent = 0;

    // The segment as this program maps it, and its id on the server.
    std::uint8_t* Segment = nullptr;
    std::size_t SegmentBytes = 0;
    std::uint32_t SegmentId = 0;
    bool AwaitingCompletion = false;

    // Without shared memory: the frame in the server's format, and a round trip after each
    // frame so that frames never queue up on a slow link.
    std::vector<std::uint8_t> Pixels;
    bool AwaitingReply = false;
    unsigned int ReplySequence = 0;

    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

} // namespace skeinwell::x11saver
