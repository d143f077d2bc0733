// SPDX-License-Identifier: MIT
// The frames' way to the window: a MIT-SHM segment that the frame keeps its 32-bit copy in, or
// plain put-image requests where the server cannot share memory with us; either way only the
// parts of the frame that changed are put on the screen.
#pragma once

#include "animation/AnimationFrame.h"
#include "animation/CacheLineMemory.h"
#include "animation/FrameCopyState.h"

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

    // Takes the completion event that says the server is done with the segment, and the
    // window's exposures (after which the next frame is put whole); false for any other event.
    bool HandleEvent(const xcb_generic_event_t& event);

    TBgrx32Copy FrameCopy() override;
    void PresentFrame(const TTrailBitmap& frame) override;

  private:
    // The 32-bit copy: in the segment, or in Pixels; either way each row starts on a cache line.
    std::uint8_t* Bits();
    std::ptrdiff_t Stride() const;
    void ReleaseSegment();
    // A segment of that size, shared with the server; false where there can be none.
    bool ShareSegment(std::size_t bytes);
    void UsePlainImages(std::size_t bytes, std::size_t rowBytes);
    void PutSharedRect(const TRect& rect, bool last);
    void PutPlainRect(const TRect& rect);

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

    // Without shared memory: the frame in the server's format, room for one request's worth of
    // a rectangle's rows, and a round trip after each frame so that frames never queue up on a
    // slow link.
    TCacheLineBytes Pixels;
    std::vector<std::uint8_t> Staging;
    std::size_t RequestBytes = 0;
    bool AwaitingReply = false;
    unsigned int ReplySequence = 0;

    // Whether the 32-bit copy holds the last frame: from the second frame at a size on, only
    // what changed is written to it.
    TFrameCopyState Copy;
    // The window lost some of its picture (it was exposed): the next frame is put whole.
    bool WholePutDue = true;

    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

} // namespace skeinwell::x11saver
