// How fast the library converts pixels, through the suite and on one thread.
//
//   lum_bench [--quick | --large] [Google Benchmark's options]
//
// Images have 4 megapixels; with --large 16, and with --quick so few that the figures mean nothing.
//
// Times are also given in yardsticks, which carry over between machines better than seconds do. One is the
// time of sending every byte of an image of 4-byte pixels through a table. Each measurement takes turns with
// the yardstick, and of both the best time counts. The columns are:
//
//   Mpx/s       megapixels a second
//   yardsticks  the time
//   extra       how many yardsticks more than with the transform's own packings
//   limit       the aim for `extra`, or else for `yardsticks`, with random samples on x86-64 with AVX2
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>

#include "image.h"
#include "profiles.h"

namespace lum::bench {
namespace {

struct Size {
  uint32_t side;
  int iterations;
};

// Each name becomes part of a benchmark's name, where case tells depths apart: prgb has samples of
// 1 byte, PRGB of 2. With a packing of 0, the descriptor's channels say where the samples lie.
constexpr Layout kPaddedRGB8{"prgb", kLUMPackPaddedRGB8, kLUMSpaceRGB, 1, 4};
constexpr Layout kPaddedLab8{"plab", kLUMPackPaddedLab8, kLUMSpaceLab, 1, 4};
constexpr Layout kCMYK8{"cmyk", kLUMPackCMYK8, kLUMSpaceCMYK, 1, 4};
constexpr Layout kPaddedRGB15{"PRGB", kLUMPackPaddedRGB15, kLUMSpaceRGB, 2, 4};
constexpr Layout kCMYK15{"CMYK", kLUMPackCMYK15, kLUMSpaceCMYK, 2, 4};
constexpr Layout kPaddedRGBFloat{"fRGB", kLUMPackPaddedRGBFloat, kLUMSpaceRGB, 4, 4};
constexpr Layout kRGB8{"rgb", kLUMPackRGB8, kLUMSpaceRGB, 1, 3};
constexpr Layout kChannelsRGB8{"RGB8", 0, kLUMSpaceRGB, 1, 3};
constexpr Layout kChannelsRGBA8{"RGBA8", 0, kLUMSpaceRGB, 1, 4};
constexpr Layout kChannelsCMYK8{"CMYK8", 0, kLUMSpaceCMYK, 1, 4};
constexpr Layout kChannelsRGB16{"RGB16", 0, kLUMSpaceRGB, 2, 3, kLUMBufferFullRange};
constexpr Layout kChannelsRGBFloat{"RGB32f", 0, kLUMSpaceRGB, 4, 3};

// MakeTransform adds the optimising step only if `optimized` is set; otherwise the transform is
// measured as first made.
struct Link {
  const char* name;
  Device source, destination;
  bool optimized;
};

constexpr Link kMatrix{"optimised_matrix", Device::kSRGB, Device::kWideRGB, true};
constexpr Link kRGBToCMYK{"optimised", Device::kSRGB, Device::kPress, true};
constexpr Link kLabToRGB{"optimised", Device::kLab, Device::kSRGB, true};
constexpr Link kCMYKToRGB{"optimised", Device::kPress, Device::kSRGB, true};
constexpr Link kCMYKToCMYK{"optimised", Device::kPress, Device::kOtherPress, true};
constexpr Link kEngineMatrix{"engine_matrix", Device::kSRGB, Device::kWideRGB, false};
constexpr Link kEngineCMYKToRGB{"engine", Device::kPress, Device::kSRGB, false};

struct Ends {
  Layout source, destination;
};

// With `native` set, the same transform also runs between those layouts, and `limit` applies to
// the difference of the two times.
struct Conversion {
  Link link;
  Ends ends;
  double limit;
  std::optional<Ends> native = std::nullopt;
};

constexpr double kExtraLimit = 1.5;

constexpr Conversion kConversions[] = {
    {kMatrix, {kPaddedRGB8, kPaddedRGB8}, 1.2},
    {kRGBToCMYK, {kPaddedRGB8, kCMYK8}, 3.2},
    {kLabToRGB, {kPaddedLab8, kPaddedRGB8}, 3.6},
    {kCMYKToRGB, {kCMYK8, kPaddedRGB8}, 4.5},
    {kCMYKToCMYK, {kCMYK8, kCMYK8}, 8},
    {kEngineMatrix, {kPaddedRGB15, kPaddedRGB15}, 4},
    {kEngineMatrix, {kPaddedRGBFloat, kPaddedRGBFloat}, 3.2},
    {kEngineCMYKToRGB, {kCMYK15, kPaddedRGB15}, 10},
    {kMatrix, {kRGB8, kRGB8}, kExtraLimit, Ends{kPaddedRGB8, kPaddedRGB8}},
    {kMatrix, {kChannelsRGB8, kChannelsRGB8}, kExtraLimit, Ends{kPaddedRGB8, kPaddedRGB8}},
    {kMatrix, {kChannelsRGBA8, kChannelsRGBA8}, kExtraLimit, Ends{kPaddedRGB8, kPaddedRGB8}},
    {kRGBToCMYK, {kChannelsRGB8, kChannelsCMYK8}, kExtraLimit, Ends{kPaddedRGB8, kCMYK8}},
    {kEngineMatrix, {kRGB8, kRGB8}, kExtraLimit, Ends{kPaddedRGB8, kPaddedRGB15}},
    {kEngineMatrix, {kChannelsRGB16, kChannelsRGB16}, kExtraLimit, Ends{kPaddedRGB15, kPaddedRGB15}},
    {kEngineMatrix,
     {kChannelsRGBFloat, kChannelsRGBFloat},
     kExtraLimit,
     Ends{kPaddedRGBFloat, kPaddedRGBFloat}},
};

struct Making {
  const char* name;
  Link link;
  double limit;
};

constexpr Making kMakings[] = {{"matrix", kMatrix, 0.25},
                               {"RGB_to_CMYK", kRGBToCMYK, 1},
                               {"CMYK_to_RGB", kCMYKToRGB, 1},
                               {"CMYK_to_CMYK", kCMYKToCMYK, 3}};

// Keeps the shortest time, since a disturbance can only lengthen a run. It starts at infinity, so
// the first run always replaces it.
class BestTime {
 public:
  // Answers this run's time.
  template <class Work>
  double Run(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best_ = std::min(best_, elapsed.count());
    return elapsed.count();
  }

  double Seconds() const { return best_; }

 private:
  double best_ = INFINITY;
};

// Kept out of line so that the compiler cannot fit the loop to what it knows about the table at
// the call.
[[gnu::noinline]] void LookUp(const uint8_t* source, uint8_t* destination, size_t count,
                              const uint8_t* table) {
  for (size_t i = 0; i < count; ++i) {
    destination[i] = table[source[i]];
    asm volatile("");  // keeps the loop from being vectorised
  }
}

// Its images have the side of the measured ones: 2048 gives 2048 * 2048 * 4 = 16777216 bytes a
// run. Measure divides one best time by the other, so Run has to come first.
class Yardstick {
 public:
  explicit Yardstick(uint32_t side)
      : bytes_(size_t{side} * side * 4),
        source_(kPaddedRGB8, side, Content::kRandom),
        destination_(kPaddedRGB8, side, Content::kSmooth) {
    // Filled from the back, so table_[0] is 255 and table_[255] is 0.
    std::iota(std::rbegin(table_), std::rend(table_), 0);
  }

  void Run() {
    time_.Run([&] { LookUp(source_.Bytes(), destination_.Bytes(), bytes_, table_); });
  }
  double Measure(const BestTime& time) const { return time.Seconds() / time_.Seconds(); }

 private:
  size_t bytes_;
  Image source_, destination_;
  uint8_t table_[256];
  BestTime time_;
};

// A transform at work on one image.
struct Job {
  // The transform is only borrowed and must outlive the job. The images are initialised from the
  // member `side`, which therefore has to be declared before them. The destination is filled as
  // well, so its memory has been written to before the first timed run.
  Job(const Transform& with, const Ends& ends, uint32_t imageSide, Content content)
      : transform(with.get()),
        side(imageSide),
        source(ends.source, side, content),
        destination(ends.destination, side, Content::kSmooth) {}

  double Run() {
    return time.Run([&] {
      Check(lum.ApplyGeneral(transform, &source.Descriptor(), &destination.Descriptor(), side, side, nullptr),
            "ApplyGeneral");
    });
  }

  LUMTransform* transform;
  uint32_t side;
  Image source, destination;
  BestTime time;
};

// Makes the transform once, then runs the yardstick, the native job and the job in turn, so that a
// slow spell of the machine falls on all of them. Only the job's own time is reported for the
// iteration.
void MeasureConversion(benchmark::State& state, const Conversion& conversion, uint32_t side,
                       Content content) {
  const Link& link = conversion.link;
  const Transform transform =
      MakeTransform(MakeProfile(link.source), MakeProfile(link.destination), link.optimized);
  Yardstick yardstick(side);
  Job job(transform, conversion.ends, side, content);
  // Emplaced rather than assigned, because a Job holds Images, which cannot be copied.
  std::optional<Job> native;
  if (conversion.native) native.emplace(transform, *conversion.native, side, content);

  for (auto _ : state) {
    yardstick.Run();
    if (native) native->Run();
    state.SetIterationTime(job.Run());
  }
  // Starting with 1e-6 makes the whole product a double. A side of 2048 and a best time of 2 ms
  // give 4.194 / 0.002, about 2097.
  state.counters["Mpx/s"] = 1e-6 * side * side / job.time.Seconds();
  state.counters["yardsticks"] = yardstick.Measure(job.time);
  // Both times are divided by the same yardstick: 2.6 against 1.4 gives an extra of 1.2.
  if (native) state.counters["extra"] = yardstick.Measure(job.time) - yardstick.Measure(native->time);
  if (content == Content::kRandom) state.counters["limit"] = conversion.limit;
}

// Nothing outlives an iteration, so the library has nothing to share with the next.
void MeasureMaking(benchmark::State& state, const Making& making, uint32_t side) {
  Yardstick yardstick(side);
  BestTime time;
  for (auto _ : state) {
    const Profile source = MakeProfile(making.link.source),
                  destination = MakeProfile(making.link.destination);
    yardstick.Run();
    // Declared outside the timed lambda, so that releasing the finished transform is not counted.
    // The release of the unoptimised one happens inside MakeTransform and is.
    Transform transform;
    state.SetIterationTime(time.Run([&] { transform = MakeTransform(source, destination, true); }));
  }
  state.counters["yardsticks"] = yardstick.Measure(time);
  state.counters["limit"] = making.limit;
}

void RegisterAll(Size size) {
  // Manual time makes the benchmark report what SetIterationTime was given, which leaves out the
  // yardstick. The fixed count means that each best time is picked from the same number of runs.
  // The arguments are taken by value, as the benchmarks run only after RegisterAll has returned.
  const auto add = [&](const std::string& name, auto... call) {
    benchmark::RegisterBenchmark(name.c_str(), call...)
        ->UseManualTime()
        ->Iterations(size.iterations)
        ->Unit(benchmark::kMillisecond);
  };
  for (const auto& [content, name] :
       {std::pair{Content::kRandom, "random/"}, {Content::kSmooth, "smooth/"}}) {
    for (const Conversion& c : kConversions) {
      // Gives names such as random/optimised_matrix/prgb_to_prgb.
      add(std::string(name) + c.link.name + "/" + c.ends.source.name + "_to_" + c.ends.destination.name,
          MeasureConversion, c, size.side, content);
    }
  }
  for (const Making& making : kMakings)
    add(std::string("make_and_optimise/") + making.name, MeasureMaking, making, size.side);
}

// Has to be called after benchmark::Initialize, which removes the options it knows, so that at
// most one argument is left. The rounds fall as the images grow: a side of 4096 has four times the
// pixels of 2048, and gets 5 rounds instead of 15. An empty answer means that the arguments were
// not understood.
std::optional<Size> ChooseSize(int argc, char** argv) {
  if (argc == 1) return Size{2048, 15};
  if (argc == 2 && argv[1] == std::string("--quick")) return Size{64, 1};
  if (argc == 2 && argv[1] == std::string("--large")) return Size{4096, 5};
  return std::nullopt;
}

}  // namespace
}  // namespace lum::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto size = lum::bench::ChooseSize(argc, argv);
  if (!size) {
    benchmark::ReportUnrecognizedArguments(argc, argv);
    return EXIT_FAILURE;
  }
  // The suites are bound only if the library has started. Check turns a failure of either step
  // into an exit before a benchmark can call through them.
  const bool started = LUMInitialize(LUMHostGetProcAddress, nullptr) && LUMHostBindSuites(&lum::bench::lum);
  lum::bench::Check(started ? kLUMSuccess : kLUMGeneralFailure, "LUMInitialize");
  lum::bench::RegisterAll(*size);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Comes last: the benchmarks release their profiles and transforms through the suites as each
  // one returns.
  LUMTerminate();
}
