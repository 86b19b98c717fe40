// getImageData of a drawn 512x512 canvas, with and without the site's
// pixel scrambling, and the scrambling alone; a script's wide canvas
// encoded as toDataURL encodes it, with and without the scrambling.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "components/talvex_shields/renderer/audio_farbling.h"
#include "components/talvex_shields/renderer/zelko_session_cache.h"
#include "renderer/canvas/canvas_2d.h"

namespace {

constexpr int kSize = 512;

// The gradient covers the whole canvas and the text lies over it, so neighbouring pixels vary
// instead of forming one flat colour. ParseCssColor() results are dereferenced unchecked, so the
// literals here have to be valid colours.
std::unique_ptr<canvas::Canvas2D> DrawnCanvas() {
  auto canvas = std::make_unique<canvas::Canvas2D>(kSize, kSize);
  canvas::Gradient gradient{0, 0, kSize, kSize, std::nullopt, {}};
  gradient.stops.emplace_back(0, *canvas::ParseCssColor("#f60"));
  gradient.stops.emplace_back(1, *canvas::ParseCssColor("#069"));
  canvas->SetFillStyle(canvas::Paint{{}, gradient});
  canvas->FillRect(0, 0, kSize, kSize);
  canvas->SetFont("32px Arial");
  canvas->SetFillStyle(canvas::Paint{*canvas::ParseCssColor("white"), std::nullopt});
  canvas->FillText("Cwm fjordbank glyphs vext quiz", 10, 100);
  return canvas;
}

void BM_GetImageData(benchmark::State& state) {
  std::unique_ptr<canvas::Canvas2D> canvas = DrawnCanvas();
  for (auto _ : state) {
    // Each iteration reads into a new vector, so allocating and filling 512 * 512 * 4 = 1,048,576
    // bytes is part of the time.
    std::vector<uint8_t> pixels = canvas->GetImageData(0, 0, kSize, kSize);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_GetImageData)->Unit(benchmark::kMillisecond);

// The same read as BM_GetImageData plus the scrambling, so the difference between the two is what
// the scrambling adds. The cache is made before the loop, from a fixed site and number, and its
// creation is not timed.
void BM_GetImageDataFarbled(benchmark::State& state) {
  std::unique_ptr<canvas::Canvas2D> canvas = DrawnCanvas();
  std::unique_ptr<talvex_shields::ZelkoSessionCache> cache =
      talvex_shields::ZelkoSessionCache::CreateForSite("example.com", 12345,
                                                       talvex_shields::FarblingLevel::kBalanced);
  for (auto _ : state) {
    std::vector<uint8_t> pixels = canvas->GetImageData(0, 0, kSize, kSize);
    cache->ScramblePixels(pixels.data(), pixels.size());
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_GetImageDataFarbled)->Unit(benchmark::kMillisecond);

// Scrambles one buffer in place again and again: from the second iteration on the input is the
// previous result, not the drawn canvas. That leaves copying and reading back out of the time.
void BM_ScramblePixels(benchmark::State& state) {
  std::vector<uint8_t> pixels = DrawnCanvas()->Snapshot();
  std::unique_ptr<talvex_shields::ZelkoSessionCache> cache =
      talvex_shields::ZelkoSessionCache::CreateForSite("example.com", 12345,
                                                       talvex_shields::FarblingLevel::kBalanced);
  for (auto _ : state) {
    cache->ScramblePixels(pixels.data(), pixels.size());
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_ScramblePixels)->Unit(benchmark::kMillisecond);

// toDataURL's encoding of a fingerprinting script's canvas (a wide one,
// mostly transparent, with a rectangle and text, as fingerprintjs2 draws
// it), without (0) and with (1) the site's pixel scrambling first.
void BM_EncodeScriptCanvas(benchmark::State& state) {
  canvas::Canvas2D canvas(2000, 200);
  canvas.SetFillStyle(canvas::Paint{*canvas::ParseCssColor("#f60"), std::nullopt});
  canvas.FillRect(125, 1, 62, 20);
  canvas.SetFont("11pt no-real-font-123");
  canvas.SetFillStyle(canvas::Paint{*canvas::ParseCssColor("#069"), std::nullopt});
  // The last four bytes are a single emoji in UTF-8, a character that text fonts often lack.
  canvas.FillText("Cwm fjordbank glyphs vext quiz, \xF0\x9F\x98\x83", 2, 15);
  std::unique_ptr<talvex_shields::ZelkoSessionCache> cache =
      talvex_shields::ZelkoSessionCache::CreateForSite("example.com", 12345,
                                                       talvex_shields::FarblingLevel::kBalanced);
  const std::vector<uint8_t> drawn = canvas.Snapshot();
  size_t bytes = 0;
  for (auto _ : state) {
    // ScramblePixels() changes its buffer, so each iteration starts from a copy of the drawing.
    // The copy is made with and without scrambling, which keeps the two times comparable.
    std::vector<uint8_t> pixels = drawn;
    if (state.range(0) == 1) {
      cache->ScramblePixels(pixels.data(), pixels.size());
    }
    const std::string png = canvas::Canvas2D::EncodePng(pixels, 2000, 200);
    // The counter shows the size from the last iteration; comparing it between the two arguments
    // shows how scrambling affects compression.
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeScriptCanvas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A second of samples at 44.1 kHz read back under each protecting level.
void BM_AudioFarbling(benchmark::State& state) {
  // Argument 0 measures the balanced level, 1 the maximum.
  const bool strict = state.range(0) == 1;
  std::unique_ptr<talvex_shields::ZelkoSessionCache> cache =
      talvex_shields::ZelkoSessionCache::CreateForSite(
          "example.com", 12345,
          strict ? talvex_shields::FarblingLevel::kMaximum : talvex_shields::FarblingLevel::kBalanced);
  // The parameters are dereferenced unchecked, so the level chosen above has to be one that has
  // them.
  const talvex_shields::AudioFarbling farbling(*cache->audio_parameters());
  std::vector<float> samples(44100, 0.25f);
  for (auto _ : state) {
    // Works in place on the same samples: the first pass starts from a constant 0.25, later ones
    // from the result of the pass before.
    farbling.JitterChannelSamples(samples.data(), samples.size());
    benchmark::DoNotOptimize(samples.data());
  }
}
BENCHMARK(BM_AudioFarbling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
