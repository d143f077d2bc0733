// SPDX-License-Identifier: MIT
#include "shell/waylandsaver/OutputView.h"

#include "shell/common/FrameSize.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <stdexcept>
#include <string>
#include <unistd.h>
#include <wayland-client.h>

namespace skeinwell::waylandsaver {

namespace {

// A compositor that asks for more than MaxFrameSide either way is not believed: the size, in the
// words around it ("a 20000 x 20000 surface"), is thrown.
void CheckSize(std::int64_t width, std::int64_t height, const char* before, const char* after) {
    if (width > MaxFrameSide || height > MaxFrameSide) {
        throw std::runtime_error(std::string("cannot go on: ") + before + std::to_string(width) +
                                 " x " + std::to_string(height) + after +
                                 "; the most it can be is " + std::to_string(MaxFrameSide) + " x " +
                                 std::to_string(MaxFrameSide));
    }
}

TOutputView& ViewOf(void* data) {
    return *static_cast<TOutputView*>(data);
}

const wl_output_listener OutputListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, const char*, const char*, std::int32_t) {},
    .mode = [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
    .done =
        [](void* data, wl_output*) {
            TOutputView& view = ViewOf(data);
            view.Guarded([&] { view.OutputDone(); });
        },
    .scale = [](void* data, wl_output*, std::int32_t scale) { ViewOf(data).OutputScaleIs(scale); },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const zwlr_layer_surface_v1_listener LayerSurfaceListener = {
    .configure =
        [](void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
           std::uint32_t height) {
            TOutputView& view = ViewOf(data);
            view.Guarded([&] { view.Configure(serial, width, height); });
        },
    .closed = [](void* data, zwlr_layer_surface_v1*) { ViewOf(data).SurfaceClosedByCompositor(); },
};

} // namespace

TOutputView::TOutputView(const TShell& shell, wl_output* output, std::uint32_t name,
                         const TSettings& settings)
    // Each output's generator is seeded apart from the others' and from other processes'.
    : Shell(shell), Output(output), GlobalName(name), Settings(settings),
      Animation(static_cast<std::uint32_t>(getpid()) * 2654435761u ^ name), Buffers(shell.Shm) {
    wl_output_add_listener(Output, &OutputListener, this);
}

TOutputView::~TOutputView() {
    DropSurface();
    if (wl_output_get_version(Output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(Output);
    } else {
        wl_output_destroy(Output);
    }
}

void TOutputView::DropSurface() {
    if (LayerSurface != nullptr) {
        zwlr_layer_surface_v1_destroy(LayerSurface);
    }
    if (Surface != nullptr) {
        wl_surface_destroy(Surface);
    }
    LayerSurface = nullptr;
    Surface = nullptr;
    SurfaceClosed = false;
    Drawable = false;
    LogicalWidth = LogicalHeight = 0;
    BufferScale = 0;
}

void TOutputView::OutputDone() {
    OutputScale = PendingScale > 0 ? PendingScale : 1;
    if (Surface == nullptr) {
        MakeSurface();
    } else {
        Fit();
    }
}

// Over everything on the output, windows and panels alike, taking every key.
void TOutputView::MakeSurface() {
    Surface = wl_compositor_create_surface(Shell.Compositor);
    wl_surface_set_user_data(Surface, this);
    LayerSurface = zwlr_layer_shell_v1_get_layer_surface(
        Shell.LayerShell, Surface, Output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "screensaver");
    zwlr_layer_surface_v1_add_listener(LayerSurface, &LayerSurfaceListener, this);
    zwlr_layer_surface_v1_set_anchor(
        LayerSurface, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                          ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(LayerSurface, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(LayerSurface, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        LayerSurface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    // The first commit carries no buffer; the compositor answers with a configure.
    wl_surface_commit(Surface);
}

void TOutputView::Configure(std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
    zwlr_layer_surface_v1_ack_configure(LayerSurface, serial);
    CheckSize(width, height, "the compositor asks for a ", " surface");
    if (static_cast<std::int32_t>(width) != LogicalWidth ||
        static_cast<std::int32_t>(height) != LogicalHeight) {
        // Every pixel is opaque: a compositor need not draw what lies beneath.
        wl_region* opaque = wl_compositor_create_region(Shell.Compositor);
        wl_region_add(opaque, 0, 0, static_cast<std::int32_t>(width),
                      static_cast<std::int32_t>(height));
        wl_surface_set_opaque_region(Surface, opaque);
        wl_region_destroy(opaque);
    }
    LogicalWidth = static_cast<std::int32_t>(width);
    LogicalHeight = static_cast<std::int32_t>(height);
    // A new scale comes before the configure of the size it makes, and the output's done only
    // after: taking it now saves drawing once at the new size and the old scale.
    OutputScale = PendingScale > 0 ? PendingScale : 1;
    Fit();
    // A configure may come with nothing changed, and still wants a commit to take it.
    if (Drawable) {
        FrameDue = true;
        DrawIfDue();
    }
}

// The animation and the buffers at the surface's size in device pixels. The scale is said
// again whenever it changes, even when the buffers keep their size (half the logical size at
// twice the scale).
void TOutputView::Fit() {
    if (LogicalWidth <= 0 || LogicalHeight <= 0) {
        return;
    }
    const std::int64_t width = std::int64_t{LogicalWidth} * OutputScale;
    const std::int64_t height = std::int64_t{LogicalHeight} * OutputScale;
    CheckSize(width, height, "an output of ", " pixels");
    if (BufferScale != OutputScale) {
        BufferScale = OutputScale;
        wl_surface_set_buffer_scale(Surface, BufferScale);
        FrameDue = true;
    }
    if (Drawable && width == Buffers.Width() && height == Buffers.Height()) {
        return;
    }
    // Below 2 x 2 there is no room for the points: wait for a bigger surface.
    Drawable = width >= 2 && height >= 2;
    if (!Drawable) {
        return;
    }
    const auto w = static_cast<std::int32_t>(width);
    const auto h = static_cast<std::int32_t>(height);
    Animation.Init(w, h, Settings);
    Buffers.Resize(w, h);
    FrameDue = true;
}

void TOutputView::DrawIfDue() {
    if (!FrameDue || !Drawable || SurfaceClosed || Surface == nullptr) {
        return;
    }
    DrawingInto = Buffers.FreeBuffer();
    if (DrawingInto < 0) {
        return;
    }
    FrameDue = false;
    Animation.Step(*this);
}

void TOutputView::PresentFrame(const TTrailBitmap& frame) {
    const TTileMap& tiles = frame.TileMap();
    Buffers.MarkChanged(tiles);
    wl_buffer* buffer = Buffers.Fill(DrawingInto, frame);
    wl_surface_attach(Surface, buffer, 0, 0);
    // What the compositor shows is the last frame: only what this one changed is new to it.
    // Areas a tile apart go as one: fewer areas for the compositor to paint one by one, for a
    // tile's worth more each.
    tiles.ForEachChangedArea(1, [&](const TRect& rect) {
        wl_surface_damage_buffer(Surface, rect.X, rect.Y, rect.Width, rect.Height);
    });
    wl_surface_commit(Surface);
}

} // namespace skeinwell::waylandsaver
