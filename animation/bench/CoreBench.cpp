// SPDX-License-Identifier: MIT
// Frame costs against the cheapest thing that touches the same memory: a memcpy of a buffer the
// size of the surface, or, for the frames with their 32-bit copy (FrameAndCopy, and
// FrameThenWholeCopy, the copy made whole after each frame), of the 32-bit frame. Each run
// times, right after its own loop, as many memcpys as it ran, and reports its time as a multiple
// of theirs in the counter vs_memcpy; the
// medians of those ratios are summed up on stderr at the end, so that the output Google
// Benchmark writes (console, --benchmark_format=json, --benchmark_out) stays its own.

#include "animation/AnimationFrame.h"
#include "animation/CacheLineMemory.h"
#include "animation/PixelKernels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace skeinwell {
namespace {

struct TSize {
    std::int32_t Width;
    std::int32_t Height;
};

constexpr TSize Sizes[] = {{601, 305}, {1920, 1080}, {3840, 2160}};

std::string SizeName(TSize size) {
    return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

std::size_t SurfaceBytes(TSize size) {
    return static_cast<std::size_t>(RowStride(size.Width) * size.Height);
}

class TNullTarget final : public TFrameTarget {
  public:
    void PresentFrame(const TTrailBitmap& frame) override {
        benchmark::DoNotOptimize(frame.Row(0));
    }
};

// A surface full of trails, so that the fade has real work on every byte.
void FillWithNoise(const TPixelView& surface) {
    std::mt19937 engine(1);
    for (std::int32_t y = 0; y < surface.Height; ++y) {
        for (std::int32_t i = 0; i < surface.Width * BytesPerPixel; ++i) {
            surface.Row(y)[i] = static_cast<std::uint8_t>(engine());
        }
    }
}

using TClock = std::chrono::steady_clock;

class TMemcpyBuffers {
  public:
    explicit TMemcpyBuffers(std::size_t bytes) : From(bytes, 1), To(bytes, 2) {
        benchmark::DoNotOptimize(To.data());
    }
    void Copy() {
        std::memcpy(To.data(), From.data(), From.size());
        benchmark::ClobberMemory();
    }

  private:
    std::vector<std::uint8_t> From;
    std::vector<std::uint8_t> To;
};

// Runs `work` in the benchmark's loop, then the same number of memcpys of `bytes`, and reports
// the first time as a multiple of the second.
template <typename TWork>
void RunAgainstMemcpy(benchmark::State& state, std::size_t bytes, TWork&& work) {
    TMemcpyBuffers buffers(bytes);
    const auto start = TClock::now();
    for (auto _ : state) {
        work();
    }
    const auto worked = TClock::now() - start;
    const auto copyStart = TClock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        buffers.Copy();
    }
    const auto copied = TClock::now() - copyStart;
    state.counters["vs_memcpy"] = std::chrono::duration<double>(worked).count() /
                                  std::chrono::duration<double>(copied).count();
}

void Memcpy(benchmark::State& state, TSize size) {
    TMemcpyBuffers buffers(SurfaceBytes(size));
    for (auto _ : state) {
        buffers.Copy();
    }
}

void Fade(benchmark::State& state, TSize size) {
    TTrailBitmap bitmap;
    bitmap.Create(size.Width, size.Height);
    FillWithNoise(bitmap.Pixels());
    RunAgainstMemcpy(state, SurfaceBytes(size), [&] {
        FadeTrail(bitmap.Pixels());
        benchmark::ClobberMemory();
    });
    state.SetLabel(Kernels().Name);
}

void Frame(benchmark::State& state, TSize size) {
    TAnimation animation;
    TSeededRandom random(20);
    InitAnimation(animation, size.Width, size.Height, random);
    FillWithNoise(animation.TrailBitmap.Pixels());
    TNullTarget target;
    RunAgainstMemcpy(state, SurfaceBytes(size), [&] { StepFrame(animation, random, target); });
}

// Keeps a 32-bit copy of the frame, as a window's image or shared-memory segment would: with
// `kept`, the frame writes into it only what changed; without, the target expands the whole
// surface after each frame, as the window programs that read only the surface do. Its rows
// start on cache lines, as a program that chooses its copy's layout makes them (Bgrx32Stride).
class TBgrx32Target final : public TFrameTarget {
  public:
    TBgrx32Target(TSize size, bool kept)
        : Size(size), Kept(kept), Stride(Bgrx32Stride(size.Width)),
          Copy(static_cast<std::size_t>(Stride * size.Height)) {}

    static std::size_t Bgrx32Bytes(TSize size) {
        return std::size_t{4} * static_cast<std::size_t>(size.Width) *
               static_cast<std::size_t>(size.Height);
    }

    TBgrx32Copy FrameCopy() override {
        if (!Kept) {
            return {};
        }
        return {Copy.Data(), Size.Width, Size.Height, Stride, Holds};
    }
    void PresentFrame(const TTrailBitmap& frame) override {
        if (!Kept) {
            CopyToBgrx32(frame.Pixels(), Copy.Data(), Stride);
        }
        Holds = true;
        benchmark::DoNotOptimize(Copy.Data());
    }

  private:
    TSize Size;
    bool Kept;
    std::ptrdiff_t Stride;
    TCacheLineBytes Copy;
    bool Holds = false;
};

// The animation's steady state: a fixed seed, 300 frames in, each frame with its 32-bit copy.
struct TSteadyState {
    TSteadyState(TSize size, bool kept) : Target(size, kept) {
        InitAnimation(Animation, size.Width, size.Height, Random);
        for (int frame = 0; frame < 300; ++frame) {
            StepFrame(Animation, Random, Target);
        }
    }

    TAnimation Animation;
    TSeededRandom Random{1};
    TBgrx32Target Target;
};

// Frames from the steady state on, against a memcpy of the 32-bit frame.
void FrameWithCopy(benchmark::State& state, TSize size, bool kept) {
    TSteadyState steady(size, kept);
    RunAgainstMemcpy(state, TBgrx32Target::Bgrx32Bytes(size),
                     [&] { StepFrame(steady.Animation, steady.Random, steady.Target); });
    state.SetLabel(Kernels().Name);
}

// The frame's three strokes alone, from the same steady state as FrameAndCopy and with its copy,
// the points moving as they do there: what the strokes cost of a frame, against the same memcpy.
void Strokes(benchmark::State& state, TSize size) {
    TSteadyState steady(size, true);
    TAnimation& animation = steady.Animation;
    RunAgainstMemcpy(state, TBgrx32Target::Bgrx32Bytes(size), [&] {
        MoveEndpoints(animation.MovingEndpoints(), animation.Bounds, steady.Random);
        for (std::size_t k = 0; k < DesignLineCount; ++k) {
            const TLine& line = Lines[k];
            const TEndpoint& from = animation.Endpoints[line.From];
            const TEndpoint& to = animation.Endpoints[line.To];
            StrokeSegment(animation.TrailBitmap, from.X, from.Y, to.X, to.Y, line.Color);
        }
        benchmark::ClobberMemory();
    });
    state.SetLabel(Kernels().Name);
}

// Passes everything on to the reporter the command line chose, keeping the median ratios.
class TRatioSummary final : public benchmark::BenchmarkReporter {
  public:
    explicit TRatioSummary(benchmark::BenchmarkReporter& display) : Display(display) {}

    bool ReportContext(const Context& context) override { return Display.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const auto ratio = run.counters.find("vs_memcpy");
            if ((median || single) && !run.error_occurred && ratio != run.counters.end()) {
                Ratios[run.run_name.function_name] = ratio->second.value;
            }
        }
        Display.ReportRuns(runs);
    }
    void Finalize() override { Display.Finalize(); }

    // On stderr, so that it never mixes with the chosen format on stdout.
    void PrintTable() const {
        struct TTarget {
            const char* Name;
            TSize Size;
            double Most; // 0: no target
        };
        const TTarget targets[] = {
            {"FadeTrail", Sizes[0], 1.5},
            {"FadeTrail", Sizes[1], 0.0},
            {"FadeTrail", Sizes[2], 1.0},
            {"StepFrame", Sizes[0], 2.0},
            {"StepFrame", Sizes[1], 0.0},
            {"StepFrame", Sizes[2], 0.0},
            {"FrameAndCopy", Sizes[0], 0.9},
            {"FrameAndCopy", Sizes[1], 0.3},
            {"FrameAndCopy", Sizes[2], 0.07},
            {"FrameThenWholeCopy", Sizes[0], 0.0},
            {"FrameThenWholeCopy", Sizes[1], 0.0},
            {"FrameThenWholeCopy", Sizes[2], 0.0},
            {"Strokes", Sizes[0], 0.0},
            {"Strokes", Sizes[1], 0.0},
            {"Strokes", Sizes[2], 0.0},
        };
        bool header = false;
        for (const TTarget& t : targets) {
            const auto ratio = Ratios.find(std::string(t.Name) + "/" + SizeName(t.Size));
            if (ratio == Ratios.end()) {
                continue;
            }
            if (!header) {
                std::fprintf(stderr, "\nMedian time as a multiple of a memcpy in the same run "
                                     "(of the surface; of the 32-bit frame for the frames "
                                     "with their copy):\n");
                header = true;
            }
            char target[40] = "";
            if (t.Most > 0) {
                std::snprintf(target, sizeof target, "target <= %.2g %s", t.Most,
                              ratio->second <= t.Most ? "ok" : "MISSED");
            }
            std::fprintf(stderr, "  %-24s %6.3fx  %s\n", ratio->first.c_str(), ratio->second,
                         target);
        }
    }

  private:
    benchmark::BenchmarkReporter& Display;
    std::map<std::string, double> Ratios;
};

} // namespace
} // namespace skeinwell

int main(int argc, char** argv) {
    using namespace skeinwell;
    for (const TSize size : Sizes) {
        benchmark::RegisterBenchmark(("memcpy/" + SizeName(size)).c_str(), Memcpy, size);
        benchmark::RegisterBenchmark(("FadeTrail/" + SizeName(size)).c_str(), Fade, size);
        benchmark::RegisterBenchmark(("StepFrame/" + SizeName(size)).c_str(), Frame, size);
    }
    for (const TSize size : Sizes) {
        benchmark::RegisterBenchmark(("FrameAndCopy/" + SizeName(size)).c_str(), FrameWithCopy,
                                     size, true);
        benchmark::RegisterBenchmark(("FrameThenWholeCopy/" + SizeName(size)).c_str(),
                                     FrameWithCopy, size, false);
        benchmark::RegisterBenchmark(("Strokes/" + SizeName(size)).c_str(), Strokes, size);
    }
    // Repeated runs and their medians, unless the command line asks otherwise: this machine
    // is shared, and one run can land on a busy moment.
    std::vector<char*> args{argv[0]};
    char repetitions[] = "--benchmark_repetitions=9";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    char minTime[] = "--benchmark_min_time=0.05";
    args.insert(args.end(), {repetitions, aggregatesOnly, minTime});
    args.insert(args.end(), argv + 1, argv + argc);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The reporter --benchmark_format asks for; the library keeps it for the whole run.
    TRatioSummary summary(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.PrintTable();
    benchmark::Shutdown();
    return 0;
}
