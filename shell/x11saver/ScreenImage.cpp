// SPDX-License-Identifier: MIT
#include "shell/x11saver/ScreenImage.h"

#include "shell/x11saver/Failure.h"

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
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * BytesPerScreenPixel;
    if (!SharedMemory) {
        Pixels.assign(bytes, 0);
        return;
    }
    ReleaseSegment();
    const int fd = memfd_create("skeinwell-frame", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        throw TFailure("cannot go on: no memory for a " + std::to_string(width) + " x " +
                       std::to_string(height) + " frame");
    }
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        close(fd);
        throw TFailure("cannot go on: no memory for a " + std::to_string(width) + " x " +
                       std::to_string(height) + " frame");
    }
    SegmentId = xcb_generate_id(Connection);
    // xcb closes the descriptor once it is sent; the server only reads the segment.
    const auto attach = xcb_shm_attach_fd_checked(Connection, SegmentId, fd, 1);
    if (xcb_generic_error_t* error = xcb_request_check(Connection, attach)) {
        // The server cannot map it (a different machine behind a local socket, say): put
        // images instead.
        std::free(error);
        munmap(mapped, bytes);
        SharedMemory = false;
        Pixels.assign(bytes, 0);
        return;
    }
    Segment = static_cast<std::uint8_t*>(mapped);
    SegmentBytes = bytes;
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
    if (!SharedMemory || (event.response_type & 0x7f) != CompletionEvent) {
        return false;
    }
    // A completion for a segment already replaced says nothing about the current one.
    const auto& completion = reinterpret_cast<const xcb_shm_completion_event_t&>(event);
    if (Segment != nullptr && completion.shmseg == SegmentId) {
        AwaitingCompletion = false;
    }
    return true;
}

void TScreenImage::PresentFrame(const TTrailBitmap& frame) {
    if (frame.Width() != Width || frame.Height() != Height) {
        return;
    }
    if (!SharedMemory) {
        PutPlainImage(frame);
        return;
    }
    const auto stride = static_cast<std::ptrdiff_t>(std::size_t(Width) * BytesPerScreenPixel);
    CopyToBgrx32(frame.Pixels(), Segment, stride);
    const auto width = static_cast<std::uint16_t>(Width);
    const auto height = static_cast<std::uint16_t>(Height);
    xcb_shm_put_image(Connection, Window, Gc, width, height, 0, 0, width, height, 0, 0, Depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 1, SegmentId, 0);
    AwaitingCompletion = true;
    xcb_flush(Connection);
}

void TScreenImage::PutPlainImage(const TTrailBitmap& frame) {
    const std::size_t rowBytes = std::size_t(Width) * BytesPerScreenPixel;
    CopyToBgrx32(frame.Pixels(), Pixels.data(), static_cast<std::ptrdiff_t>(rowBytes));
    // As many rows a request as the server takes (with BIG-REQUESTS, some 16 MB).
    const std::size_t requestBytes = std::size_t(xcb_get_maximum_request_length(Connection)) * 4 -
                                     sizeof(xcb_put_image_request_t);
    const auto rowsEach =
        static_cast<std::int32_t>(std::max<std::size_t>(1, requestBytes / rowBytes));
    for (std::int32_t top = 0; top < Height; top += rowsEach) {
        const std::int32_t rows = std::min(rowsEach, Height - top);
        xcb_put_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, Gc,
                      static_cast<std::uint16_t>(Width), static_cast<std::uint16_t>(rows), 0,
                      static_cast<std::int16_t>(top), 0, Depth,
                      static_cast<std::uint32_t>(std::size_t(rows) * rowBytes),
                      Pixels.data() + std::size_t(top) * rowBytes);
    }
    ReplySequence = xcb_get_input_focus(Connection).sequence;
    AwaitingReply = true;
    xcb_flush(Connection);
}

} // namespace skeinwell::x11saver
