// Reads and writes a document shaped like a profile's settings file:
// nested dictionaries of short strings, numbers, booleans and lists.
#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "benchmark/benchmark.h"

namespace {

// The dotted path splits at the dots inside `host` too, so site 4 lands under profile,
// content_settings, site4, example: two levels per site, not one. Its values are shields true (4 %
// 3 is 1), blocked 28 and ratio about 1.33.
base::Value::Dict MakeDocument(int sites) {
  base::Value::Dict root;
  for (int i = 0; i < sites; ++i) {
    std::string host = "site" + base::NumberToString(i) + ".example";
    base::Value::Dict site;
    site.Set("shields", i % 3 != 0);
    site.Set("blocked", i * 7);
    site.Set("ratio", i / 3.0);
    // A two-byte UTF-8 character and quotes that JSON has to escape, so neither direction handles
    // plain ASCII alone.
    site.Set("note", "caf\xC3\xA9 \"quoted\" text");
    site.Set("lists", base::Value::List().Append("easylist").Append(i));
    root.SetByDottedPath("profile.content_settings." + host, std::move(site));
  }
  return root;
}

void BM_JsonRead(benchmark::State& state) {
  // Built and written once, before the loop, so that just the parsing and the freeing of its
  // result are timed.
  const std::string json =
      *base::WriteJson(MakeDocument(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::optional<base::Value> value = base::JSONReader::Read(json);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_JsonRead)->Arg(100)->Arg(2000);

void BM_JsonWrite(benchmark::State& state) {
  const base::Value::Dict document =
      MakeDocument(static_cast<int>(state.range(0)));
  size_t size = 0;
  for (auto _ : state) {
    std::optional<std::string> json = base::WriteJson(document);
    // Each pass writes the same document, so the last length stands for all of them in the byte
    // count below.
    size = json->size();
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(size));
}
BENCHMARK(BM_JsonWrite)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
