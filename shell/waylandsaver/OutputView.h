// SPDX-License-Identifier: MIT
// One output's screensaver: an overlay layer surface over all of it, its own animation at the
// output's size in device pixels, and the frames committed to it.
#pragma once

#include "animation/AnimationFrame.h"
#include "animation/SeededAnimation.h"
#include "animation/Settings.h"
#include "shell/waylandsaver/BufferPair.h"

#include <cstdint>
#include <exception>

struct wl_compositor;
struct wl_output;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

namespace skeinwell::waylandsaver {

// What every output's view needs of the compositor.
struct TShell {
    wl_compositor* Compositor = nullptr;
    wl_shm* Shm = nullptr;
    zwlr_layer_shell_v1* LayerShell = nullptr;
};

class TOutputView final : public TFrameTarget {
  public:
    // Takes the output, bound from the registry's global `name`; its surface is made once the
    // output has described itself, and drawn on with `settings`.
    TOutputView(const TShell& shell, wl_output* output, std::uint32_t name,
                const TSettings& settings);
    ~TOutputView() override;
    TOutputView(const TOutputView&) = delete;
    TOutputView& operator=(const TOutputView&) = delete;

    std::uint32_t Name() const { return GlobalName; }
    // The compositor closed the surface: it will not be shown again.
    bool Closed() const { return SurfaceClosed; }
    // Destroys the closed surface; the output's next description makes a new one (an output
    // turned off and on again).
    void DropSurface();
    bool HasSurface() const { return Surface != nullptr; }

    // Device pixels to a logical one.
    int Scale() const { return OutputScale; }

    wl_surface* SurfaceProxy() const { return Surface; }

    // Rethrows what went wrong in a listener: exceptions must not unwind through libwayland.
    void RethrowFailure() const {
        if (Failure) {
            std::rethrow_exception(Failure);
        }
    }
    template <typename TAction>
    void Guarded(TAction&& action) {
        try {
            action();
        } catch (...) {
            Failure = std::current_exception();
        }
    }

    // A frame period has passed: the next frame is due.
    void Tick() { FrameDue = true; }
    // Draws the due frame into a buffer the compositor does not hold, if there is one.
    void DrawIfDue();

    // The frame lends no 32-bit memory: the buffers are filled from its surface.
    void PresentFrame(const TTrailBitmap& frame) override;

    // The listeners' way in.
    void OutputScaleIs(std::int32_t scale) { PendingScale = scale; }
    void OutputDone();
    void Configure(std::uint32_t serial, std::uint32_t width, std::uint32_t height);
    void SurfaceClosedByCompositor() { SurfaceClosed = true; }

  private:
    void MakeSurface();
    void Fit();

    const TShell& Shell;
    wl_output* Output;
    std::uint32_t GlobalName;
    wl_surface* Surface = nullptr;
    zwlr_layer_surface_v1* LayerSurface = nullptr;
    bool SurfaceClosed = false;
    std::exception_ptr Failure;

    std::int32_t PendingScale = 1;
    int OutputScale = 1;
    // The surface's size in logical units, as the last configure gave it; 0 until then.
    std::int32_t LogicalWidth = 0;
    std::int32_t LogicalHeight = 0;
    // The scale the committed buffers are drawn at.
    int BufferScale = 0;

    TSettings Settings;
    TSeededAnimation Animation;
    bool Drawable = false;
    bool FrameDue = false;
    TBufferPair Buffers;
    int DrawingInto = -1;
};

} // namespace skeinwell::waylandsaver
