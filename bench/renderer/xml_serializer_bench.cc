// An XML document back into text (XMLSerializer, an XML document's
// innerHTML): a feed of 4,000 entries under a root that declares eight
// prefixes, each entry using two of them and an attribute of a namespace
// no prefix stands for, so every element has prefixes in scope and many
// add a declaration of their own.
#include <string>

#include "benchmark/benchmark.h"
#include "renderer/dom/document.h"
#include "renderer/dom/xml_parser.h"
#include "renderer/dom/xml_serializer.h"

namespace dom {
namespace {

std::string FeedMarkup() {
  std::string markup = "<feed xmlns=\"urn:feed\"";
  for (int i = 0; i < 8; ++i) {
    markup += " xmlns:p" + std::to_string(i) + "=\"urn:p" + std::to_string(i) + "\"";
  }
  markup += ">";
  for (int i = 0; i < 4000; ++i) {
    const std::string p = "p" + std::to_string(i % 8);
    markup += "<entry id=\"" + std::to_string(i) + "\"><" + p + ":title>Entry &amp; more</" + p +
              ":title><" + p + ":link href=\"https://a.test/" + std::to_string(i) +
              "\"/><extra xmlns:e=\"urn:e\" e:kind=\"k\">text</extra></entry>";
  }
  return markup + "</feed>";
}

void BM_SerializeXmlFeed(benchmark::State& state) {
  base::expected<scoped_refptr<Document>, XmlParseError> parsed =
      ParseXmlDocument(FeedMarkup(), "application/xml", "https://a.test/feed");
  if (!parsed.has_value()) {
    state.SkipWithError("the feed did not parse");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = SerializeXml(*parsed.value());
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerializeXmlFeed);

}  // namespace
}  // namespace dom

BENCHMARK_MAIN();
