// Times the load of every picture in the current folder, the shrink, and the copy of a frame.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <set>

#include "bench/HeapMeter.h"
#include "filter/FrameStore.h"
#include "filter/StretchBilinear.h"
#include "platform/graphics/Picture.h"
#include "readers/Rastrel.h"
#include "tests/support/Files.h"

namespace tovrin::test {
namespace {

// Loads the picture once outside the timed loop, just to learn how many pixels the results are to
// be divided by.
void Load(benchmark::State& state, const std::filesystem::path& file) {
  TPicture picture;
  picture.LoadFromFile(file);
  // The leading 1.0 makes the whole product a double, so a large picture cannot overflow int.
  const double pixels = 1.0 * picture.Graphic()->Width() * picture.Graphic()->Height();

  // The picture above is still alive here, so its memory belongs to the baseline and not to the
  // peak.
  const HeapMeter heap;
  for ([[maybe_unused]] auto round : state) benchmark::DoNotOptimize(LoadFrame(file));
  // The library multiplies the pixels by the rounds, divides by the time and inverts the result,
  // which leaves seconds per pixel. With 1,000,000 pixels, 10 rounds and 0.05 s, that is 0.05 /
  // 10,000,000 = 5 ns.
  state.counters["time/pixel"] = {pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
  state.counters["peak bytes/pixel"] = static_cast<double>(heap.PeakBytes()) / pixels;
}

// Both bitmaps are made before the loop, so the time is that of the stretch alone. The width
// shrinks by exactly 3, the height by slightly more, as 4000 / 1333 is not whole.
void Shrink6000x4000(benchmark::State& state) {
  const TBitmap source(6000, 4000, pf32bit);
  TBitmap frame(2000, 1333, pf32bit);
  for ([[maybe_unused]] auto round : state) StretchBilinear(source, frame, 0, 0, 6000, 4000, 0, 0, 2000, 1333);
}
BENCHMARK(Shrink6000x4000);

constexpr int FrameWidth = 1920, FrameHeight = 1080;
// Four bytes for each 32-bit pixel: 4 * 1920 * 1080 = 8,294,400.
constexpr std::size_t FrameSize = std::size_t{4} * FrameWidth * FrameHeight;

void CopyOneFrame(benchmark::State& state) {
  const TBitmap frame(FrameWidth, FrameHeight, pf32bit);
  Bytes sample(FrameSize);
  // Created after both buffers, so that they are not counted.
  const HeapMeter heap;
  for ([[maybe_unused]] auto round : state)
    benchmark::DoNotOptimize(CopyFrame(frame, sample, FrameWidth, RowOrder::BottomUp));
  // This is the total for all rounds: one allocation in each copy would show as the number of
  // rounds.
  state.counters["allocations"] = static_cast<double>(heap.Allocations());
}
BENCHMARK(CopyOneFrame);

// Copies as many bytes as CopyOneFrame does, so the two times can be compared directly.
void PlainMemcpy(benchmark::State& state) {
  const Bytes frame(FrameSize, 0xFF);
  Bytes sample(FrameSize);
  for ([[maybe_unused]] auto round : state) {
    benchmark::DoNotOptimize(std::memcpy(sample.data(), frame.data(), FrameSize));
    // Makes the compiler treat the copied bytes as read, so it cannot drop the copies.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlainMemcpy);

// The temporary stream is closed at the end of the statement, so the file is complete before
// RegisterLoads lists the folder.
void Save(const std::string& name, const Bytes& file) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::ssize(file));
}

// The formats that make-pictures has no tool for, as rows of 100-byte literal packets.
void WriteRarerFormats(int side, const std::string& size) {
  // Builds one row of side / 100 packets. The side must be a multiple of 100, or the last packet
  // would run past the row. The fill value wraps at 256: the packet at x = 300 is filled with 44.
  const auto packets = [&](int header) {
    Bytes row;
    for (int x = 0; x < side; x += 100) Append(row, Join(header, Bytes(100, static_cast<std::uint8_t>(x))));
    return row;
  };
  Save("raw-" + size + ".cel", CelFile(side, side, {}, Bytes(static_cast<std::size_t>(side) * side)));
  Save("rle-" + size + ".cut", CutFile(side, std::vector(side, packets(100))));
  Save("rle-" + size + ".rla",
       RlaFile({.width = side, .top = side - 1}, std::vector(side, std::vector(3, packets(-100)))));

  const PspWriter psp{.width = side, .height = side, .compression = 1};
  Bytes plane;
  for (const Bytes& row : std::vector(side, packets(100))) Append(plane, row);
  Save("rle-" + size + ".psp", psp.File({}, {psp.Channel(1, plane), psp.Channel(2, plane), psp.Channel(3, plane)}));
}

void RegisterLoads() {
  WriteRarerFormats(1000, "1");
  WriteRarerFormats(4000, "16");
  Save("base.pcd", PhotoCDFile(0, [](int plane, int x, int y) { return x + y + 64 * plane; }));
  const std::set<std::filesystem::path> files(std::filesystem::directory_iterator("."), {});
  for (const auto& file : files)
    benchmark::RegisterBenchmark(("Load/" + file.extension().string().substr(1) + "/" + file.stem().string()).c_str(),
                                 Load, file);
}

}  // namespace
}  // namespace tovrin::test

// The reader formats and the loads must be registered before the benchmarks run. Setting the
// threshold by hand also stops glibc from raising it as large blocks are freed.
int main(int argc, char** argv) {
  // As on Windows, every large block is fresh from the system, and costs its page faults.
  mallopt(M_MMAP_THRESHOLD, 512 * 1024);
  tovrin::RegisterReaderFormats();
  tovrin::test::RegisterLoads();
  benchmark::Initialize(&argc, argv);
  benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
}
