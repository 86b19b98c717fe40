// An SVG image of 1,000 squares drawn to a 1000x1000 picture, each square
// clipped by a clipPath of its own (as QR Code Styling clips its modules),
// against the same squares unclipped: 60 ms a picture against 15 ms on the
// machine that wrote this. Each clipped element draws into groups no
// larger than its clip's box (here the allocator's untouched pages made
// groups of the whole picture cost about as much).
#include <string>

#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "renderer/frame/svg_image.h"

namespace content {
namespace {

std::string Squares(bool clipped) {
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'><defs>";
  for (int i = 0; clipped && i < 1000; ++i) {
    const int x = (i % 40) * 25, y = (i / 40) * 25;
    svg += "<clipPath id='c" + std::to_string(i) + "'><rect x='" + std::to_string(x) + "' y='" +
           std::to_string(y) + "' width='20' height='20'/></clipPath>";
  }
  svg += "</defs>";
  for (int i = 0; i < 1000; ++i) {
    const int x = (i % 40) * 25, y = (i / 40) * 25;
    svg += "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) +
           "' width='24' height='24' fill='red'" +
           (clipped ? " clip-path='url(#c" + std::to_string(i) + ")'" : std::string()) + "/>";
  }
  return svg + "</svg>";
}

void BM_RasterizeSquares(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  const std::string svg = Squares(state.range(0) != 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RasterizeSvgImage(svg, 1000, 1000, 1 << 20));
  }
}
BENCHMARK(BM_RasterizeSquares)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace content

BENCHMARK_MAIN();
