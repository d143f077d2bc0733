// SPDX-License-Identifier: MIT
// Frame costs against the cheapest thing that touches the same memory: a memcpy of a buffer
// the size of the surface. After the usual table, prints each fade and frame as a multiple of
// the memcpy time at the same size, measured in this same run.

#include "animation/AnimationFrame.h"
#include "animation/PixelKernels.h"

#include <benchmark/benchmark.h>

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

class TNullTarget final : public TFrameTarget {
  public:
    void PresentFrame(const TTrailBitmap& frame) override {
        benchmark::DoNotOptimize(frame.Row(0));
    }
};

class TBenchRandom final : public TRandom {
  public:
    std::int32_t Random(std::int32_t n) override {
        return std::uniform_int_distribution<std::int32_t>{0, n - 1}(Engine);
    }

  private:
    std::mt19937 Engine{20};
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

void Memcpy(benchmark::State& state, TSize size) {
    const auto bytes = static_cast<std::size_t>(RowStride(size.Width) * size.Height);
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}

void Fade(benchmark::State& state, TSize size) {
    TTrailBitmap bitmap;
    bitmap.Create(size.Width, size.Height);
    FillWithNoise(bitmap.Pixels());
    for (auto _ : state) {
        FadeTrail(bitmap.Pixels());
        benchmark::ClobberMemory();
    }
    state.SetLabel(FastestFadeKernel().Name);
}

void Frame(benchmark::State& state, TSize size) {
    TAnimation animation;
    TBenchRandom random;
    InitAnimation(animation, size.Width, size.Height, random);
    FillWithNoise(animation.TrailBitmap.Pixels());
    TNullTarget target;
    for (auto _ : state) {
        StepFrame(animation, random, target);
    }
}

// Keeps each run's time per iteration, and prints the ratios once all have run.
class TRatioReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The median of the repetitions where there are several, else the one run.
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if ((median || single) && !run.error_occurred) {
                Nanoseconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                    1e9;
            }
        }
    }

    void PrintRatios() const {
        struct TTarget {
            const char* Name;
            TSize Size;
            double Most;
        };
        const TTarget targets[] = {
            {"FadeTrail", Sizes[0], 1.5}, {"FadeTrail", Sizes[1], 0.0},
            {"FadeTrail", Sizes[2], 1.0}, {"StepFrame", Sizes[0], 2.0},
            {"StepFrame", Sizes[1], 0.0}, {"StepFrame", Sizes[2], 0.0},
        };
        std::printf(
            "\nMedians, as multiples of memcpy at the same size:\n%-24s %10s %10s %8s %8s\n",
            "vs memcpy", "ns", "memcpy ns", "ratio", "target");
        for (const TTarget& t : targets) {
            const std::string name = std::string(t.Name) + "/" + SizeName(t.Size);
            const auto run = Nanoseconds.find(name);
            const auto reference = Nanoseconds.find("memcpy/" + SizeName(t.Size));
            if (run == Nanoseconds.end() || reference == Nanoseconds.end()) {
                continue;
            }
            const double ratio = run->second / reference->second;
            char target[16] = "-";
            if (t.Most > 0) {
                std::snprintf(target, sizeof target, "<= %.1f %s", t.Most,
                              ratio <= t.Most ? "ok" : "MISSED");
            }
            std::printf("%-24s %10.0f %10.0f %7.2fx %s\n", name.c_str(), run->second,
                        reference->second, ratio, target);
        }
    }

  private:
    std::map<std::string, double> Nanoseconds;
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
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
