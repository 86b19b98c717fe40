// A served document's bytes into the text the parser reads, for a page of
// about 1 MiB: UTF-8 as most pages are (well-formed, so passed through),
// Shift_JIS through ICU's converter, windows-1252 through its table.
#include <string>

#include "benchmark/benchmark.h"
#include "renderer/frame/text_decoding.h"

namespace content {
namespace {

constexpr size_t kDocumentBytes = 1 << 20;

std::string DocumentOf(std::string_view head, std::string_view unit) {
  std::string out(head);
  while (out.size() < kDocumentBytes) {
    out += unit;
  }
  return out;
}

void Decode(benchmark::State& state, const std::string& bytes, const char* charset) {
  for (auto _ : state) {
    DecodedDocument document = DecodeHtmlDocument(std::string(bytes), charset);
    benchmark::DoNotOptimize(document.text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_DecodeUtf8Document(benchmark::State& state) {
  static const std::string bytes = DocumentOf("<!doctype html><meta charset=utf-8>",
                                              "<p class=x>caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\x96</p>\n");
  Decode(state, bytes, "");
}
BENCHMARK(BM_DecodeUtf8Document);

void BM_DecodeShiftJisDocument(benchmark::State& state) {
  static const std::string bytes = DocumentOf("<!doctype html>", "<p>\x82\xa0\x88\x9f\xb1 abc</p>\n");
  Decode(state, bytes, "shift_jis");
}
BENCHMARK(BM_DecodeShiftJisDocument);

void BM_DecodeWindows1252Document(benchmark::State& state) {
  static const std::string bytes = DocumentOf("<!doctype html>", "<p>caf\xe9 \x80 abc</p>\n");
  Decode(state, bytes, "");
}
BENCHMARK(BM_DecodeWindows1252Document);

}  // namespace
}  // namespace content

BENCHMARK_MAIN();
