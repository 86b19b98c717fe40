// The cascade of a page with many rules: 20,000 rules in one sheet against
// 2,000 elements, each element's value of a property resolved once, as
// getComputedStyle asks. Each case puts the rules' subjects in a different
// bucket: classes, ids and attributes (keyed by the attribute's name).
// Without a bucket every element tries every rule: the attribute case ran
// so before its bucket (1.6 s of CPU against 9.5 ms after, on a loaded
// machine), as a rule whose subject is only a shared tag still does.
#include <string>

#include "benchmark/benchmark.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/html_parser.h"

namespace dom {
namespace {

constexpr int kRules = 20000;
constexpr int kElements = 2000;

enum class Subject { kClass, kId, kAttribute };

std::string RuleSubject(Subject subject, int i) {
  switch (subject) {
    case Subject::kClass:
      return ".c" + std::to_string(i);
    case Subject::kId:
      return "#e" + std::to_string(i);
    case Subject::kAttribute:
      return "[data-k" + std::to_string(i % 500) + "=\"" + std::to_string(i) + "\"]";
  }
  return "";
}

std::string ElementMarkup(Subject subject, int i) {
  const std::string n = std::to_string(i * (kRules / kElements));
  switch (subject) {
    case Subject::kClass:
      return "<div class=\"c" + n + " other\"></div>";
    case Subject::kId:
      return "<div id=\"e" + n + "\"></div>";
    case Subject::kAttribute:
      return "<div data-k" + std::to_string((i * (kRules / kElements)) % 500) + "=\"" + n +
             "\"></div>";
  }
  return "";
}

void ResolveEveryElement(benchmark::State& state) {
  const Subject subject = static_cast<Subject>(state.range(0));
  std::string html = "<html><head><style>";
  for (int i = 0; i < kRules; ++i) {
    html += RuleSubject(subject, i) + " { color: rgb(1, 2, 3); }\n";
  }
  html += "</style></head><body>";
  for (int i = 0; i < kElements; ++i) {
    html += ElementMarkup(subject, i);
  }
  html += "</body></html>";
  scoped_refptr<Document> document = ParseHtmlDocument(html, "https://bench.test/");
  std::vector<Element*> elements;
  for (Element* element = document->Body()->FirstElementChild(); element;
       element = element->NextElementSibling()) {
    elements.push_back(element);
  }
  size_t matched = 0;
  for (auto _ : state) {
    for (Element* element : elements) {
      matched += document->ResolvedValue(*element, "color") == "rgb(1, 2, 3)";
    }
  }
  state.counters["matched"] = static_cast<double>(matched) / state.iterations();
  state.SetItemsProcessed(state.iterations() * elements.size());
}

BENCHMARK(ResolveEveryElement)
    ->ArgName("subject")
    ->Arg(static_cast<int>(Subject::kClass))
    ->Arg(static_cast<int>(Subject::kId))
    ->Arg(static_cast<int>(Subject::kAttribute))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dom

BENCHMARK_MAIN();
