// SPDX-License-Identifier: MIT
#include "shell/x11saver/ScreenImage.h"

#include "animation/CacheLineMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcbext.h>

namespace skeinwell::x11saver {

namespace {

constexpr std::size_t BytesPerScreenPixel = 4;

// Segments travel as file descriptors, which only a local socket carries.
bool LocalConnection(xcb_connection_t* connection) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address),
                       &length) == 0 &&
           address.ss_family == AF_UNIX;
}

bool ServerHasShm12(xcb_connection_t* connection, std::uint8_t& completionEvent) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (extension == nullptr || extension->present == 0) {
        return false;
    }
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    const bool fdPassing =
        version != nullptr && (version->major_version > 1 ||
                               (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    completionEvent = static_cast<std::uint8_t>(extension->first_event + XCB_SHM_COMPLETION);
    return fdPassing;
}

} // namespace

TScreenImage::TScreenImage(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth)
    : Connection(connection), Window(window), Depth(depth), Gc(xcb_generate_id(connection)) {
    const std::uint32_t noExposures = 0;
    xcb_create_gc(Connection, Gc, Window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    SharedMemory = LocalConnection(Connection) && ServerHasShm12(Connection, CompletionEvent);
}

TScreenImage::~TScreenImage() {
    ReleaseSegment();
    xcb_free_gc(Connection, Gc);
}

void TScreenImage::ReleaseSegment() {
    if (Segment == nullptr) {
        return;
    }
    // The server keeps its own mapping until it has handled the detach, which comes after
    // every put that reads from it.
    xcb_shm_detach(Connection, SegmentId);
    munmap(Segment, SegmentBytes);
    Segment = nullptr;
    AwaitingCompletion = false;
}

void TScreenImage::Resize(std::int32_t width, std::int32_t height) {
    Width = width;
    Height = height;
    Copy.Forget();
    WholePutDue = true;
    // Rows on cache lines of their own, as in the frame's surface: the segment starts on a page,
    // and the server is told the padded width of its rows.
    const std::size_t rowBytes = std::size_t(width) * BytesPerScreenPixel;
    const std::size_t bytes = std::size_t(Stride()) * std::size_t(height);
    if (!SharedMemory) {
        UsePlainImages(bytes, rowBytes);
        return;
    }
    ReleaseSegment();
    if (!ShareSegment(bytes)) {
        // No segment (memfd_create refused or missing, no descriptor left, a file-size limit
        // below the frame), or the server cannot map it (a different machine behind a local
        // socket, say): put images instead, from now on.
        SharedMemory = false;
        UsePlainImages(bytes, rowBytes);
    }
}

bool TScreenImage::ShareSegment(std::size_t bytes) {
    const int fd = memfd_create("skeinwell-frame", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    void* mapped = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
        mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (mapped == MAP_FAILED) {
        close(fd);
        return false;
    }
    SegmentId = xcb_generate_id(Connection);
    // xcb closes the descriptor once it is sent; the server only reads the segment.
    const auto attach = xcb_shm_attach_fd_checked(Connection, SegmentId, fd, 1);
    if (xcb_generic_error_t* error = xcb_request_check(Connection, attach)) {
        std::free(error);
        munmap(mapped, bytes);
        return false;
    }
    Segment = static_cast<std::uint8_t*>(mapped);
    SegmentBytes = bytes;
    return true;
}

void TScreenImage::UsePlainImages(std::size_t bytes, std::size_t rowBytes) {
    Pixels.Assign(bytes, 0);
    // As many rows a request as the server takes (with BIG-REQUESTS, some 16 MB), and room to
    // gather them: never more than the frame, never less than one of its rows.
    RequestBytes = std::size_t(xcb_get_maximum_request_length(Connection)) * 4 -
                   sizeof(xcb_put_image_request_t);
    Staging.assign(std::min(bytes, std::max(RequestBytes, rowBytes)), 0);
}

bool TScreenImage::Busy() {
    if (AwaitingReply) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(Connection, ReplySequence, &reply, &error) != 0) {
            AwaitingReply = false;
        }
        std::free(reply);
        std::free(error);
    }
    return AwaitingCompletion || AwaitingReply;
}

bool TScreenImage::HandleEvent(const xcb_generic_event_t& event) {
    const std::uint8_t type = event.response_type & 0x7f;
    if (type == XCB_EXPOSE) {
        // What the server cleared is not among the tiles the next frame changes.
        if (reinterpret_cast<const xcb_expose_event_t&>(event).window == Window) {
            WholePutDue = true;
        }
        return true;
    }
    if (!SharedMemory || type != CompletionEvent) {
        return false;
    }
    // A completion for a segment already replaced says nothing about the current one.
    const auto& completion = reinterpret_cast<const xcb_shm_completion_event_t&>(event);
    if (Segment != nullptr && completion.shmseg == SegmentId) {
        AwaitingCompletion = false;
    }
    return true;
}

std::uint8_t* TScreenImage::Bits() {
    return SharedMemory ? Segment : Pixels.Data();
}

std::ptrdiff_t TScreenImage::Stride() const {
    return Bgrx32Stride(Width);
}

TBgrx32Copy TScreenImage::FrameCopy() {
    return Copy.Lend(Bits(), Width, Height, Stride());
}

void TScreenImage::PresentFrame(const TTrailBitmap& frame) {
    if (frame.Width() != Width || frame.Height() != Height || Bits() == nullptr) {
        return;
    }
    // A frame drawn without its copy here is copied in whole, and put whole.
    if (!Copy.KeptBy(frame)) {
        CopyToBgrx32(frame.Pixels(), Bits(), Stride());
        WholePutDue = true;
    }
    bool sent = false;
    const auto put = [&](const TRect& rect, bool last) {
        if (SharedMemory) {
            PutSharedRect(rect, last);
        } else {
            PutPlainRect(rect);
        }
        sent = true;
    };
    if (WholePutDue) {
        WholePutDue = false;
        put({0, 0, Width, Height}, true);
    } else {
        // Fewer, bigger requests: changed areas that bridge a tile between runs (what lies
        // between is unchanged on the screen and in the copy alike). Each goes once the next is
        // known, so that the last is known to be last.
        TRect pending{};
        frame.TileMap().ForEachChangedArea(1, [&](const TRect& area) {
            if (pending.Width > 0) {
                put(pending, false);
            }
            pending = area;
        });
        if (pending.Width > 0) {
            put(pending, true);
        }
    }
    if (!sent) {
        return;
    }
    if (SharedMemory) {
        AwaitingCompletion = true;
    } else {
        ReplySequence = xcb_get_input_focus(Connection).sequence;
        AwaitingReply = true;
    }
    xcb_flush(Connection);
}

// Only the last put of a frame asks for the completion event: the server handles them in
// order, so when it is done with that one it is done with the segment.
void TScreenImage::PutSharedRect(const TRect& rect, bool last) {
    xcb_shm_put_image(Connection, Window, Gc,
                      static_cast<std::uint16_t>(std::size_t(Stride()) / BytesPerScreenPixel),
                      static_cast<std::uint16_t>(Height), static_cast<std::uint16_t>(rect.X),
                      static_cast<std::uint16_t>(rect.Y), static_cast<std::uint16_t>(rect.Width),
                      static_cast<std::uint16_t>(rect.Height), static_cast<std::int16_t>(rect.X),
                      static_cast<std::int16_t>(rect.Y), Depth, XCB_IMAGE_FORMAT_Z_PIXMAP,
                      last ? 1 : 0, SegmentId, 0);
}

// A put-image takes its rows packed, so the rectangle's rows are gathered from the frame's
// padded ones, as many a request as one may carry. xcb has taken the data (into its buffer, or
// onto the socket) by the time the request returns, so the room is free again at once.
void TScreenImage::PutPlainRect(const TRect& rect) {
    const auto stride = std::size_t(Stride());
    const std::size_t rowBytes = std::size_t(rect.Width) * BytesPerScreenPixel;
    const auto rowsEach = static_cast<std::int32_t>(
        std::max<std::size_t>(1, std::min(RequestBytes, Staging.size()) / rowBytes));
    for (std::int32_t top = rect.Y; top < rect.Y + rect.Height; top += rowsEach) {
        const std::int32_t rows = std::min(rowsEach, rect.Y + rect.Height - top);
        const std::uint8_t* from =
            Pixels.Data() + std::size_t(top) * stride + std::size_t(rect.X) * BytesPerScreenPixel;
        for (std::int32_t row = 0; row < rows; ++row) {
            std::memcpy(Staging.data() + std::size_t(row) * rowBytes,
                        from + std::size_t(row) * stride, rowBytes);
        }
        xcb_put_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, Gc,
                      static_cast<std::uint16_t>(rect.Width), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(rect.X), static_cast<std::int16_t>(top), 0, Depth,
                      static_cast<std::uint32_t>(std::size_t(rows) * rowBytes), Staging.data());
    }
}

} // namespace skeinwell::x11saver
