// What live ranges cost the tree's edits: 1,000 children appended and
// removed and 1,000 text insertions, in a document that holds no range,
// in one whose ranges are all in another document (the edits look at an
// empty list, as with none at all), and in one that holds 1 or 100 ranges
// (each edit moves the points it must). On a loaded machine: ranges in
// another document cost the edits nothing measurable (1.00 of none), one
// range in the document 1.02, a hundred 1.97.
// Removing subtrees beside 100 ranges 200 levels down cost 63 ms a round
// while each point walked up for each removal, 12.6 ms since the walks
// stop where an earlier one passed (a walk's answer kept for its nodes).
#include <memory>
#include <vector>

#include "benchmark/benchmark.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/live_range.h"

namespace dom {
namespace {

enum class Held { kNone, kElsewhere, kHere };

void TreeEdits(benchmark::State& state, Held held) {
  scoped_refptr<Document> document =
      ParseHtmlDocument("<div id=box></div><p id=text>some text</p>", "https://site.test/");
  scoped_refptr<Document> other = ParseHtmlDocument("<p>other</p>", "https://site.test/");
  Element* box = document->GetElementById("box");
  Node* text = document->GetElementById("text")->FirstChild();
  std::vector<std::unique_ptr<LiveRange>> ranges;
  for (int64_t i = 0; held != Held::kNone && i < state.range(0); ++i) {
    auto range = std::make_unique<LiveRange>(held == Held::kHere ? document.get() : other.get());
    if (held == Held::kHere) {
      range->Set(text, 2, text, 4);
    }
    ranges.push_back(std::move(range));
  }
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      box->AppendChild(document->CreateTextNode("x"));
    }
    while (box->FirstChild()) {
      box->FirstChild()->Remove();
    }
    for (int i = 0; i < 1000; ++i) {
      text->ReplaceData("some text", 0, 0, 0);
    }
  }
}

// Subtrees (an element holding a text) appended to and removed from a
// box beside a chain of `kDepth` elements, the ranges all in the chain's
// deepest text: each removal asks of every point whether the subtree holds
// it, which a walk up from each point answers.
void SubtreeRemovals(benchmark::State& state) {
  constexpr int kDepth = 200;
  scoped_refptr<Document> document =
      ParseHtmlDocument("<div id=box></div><div id=chain></div>", "https://site.test/");
  Element* box = document->GetElementById("box");
  Node* deepest = document->GetElementById("chain");
  for (int i = 0; i < kDepth; ++i) {
    scoped_refptr<Node> child = document->CreateElement("span");
    deepest->AppendChild(child);
    deepest = child.get();
  }
  scoped_refptr<Node> owned_text = document->CreateTextNode("some text");
  deepest->AppendChild(owned_text);
  Node* text = owned_text.get();
  std::vector<std::unique_ptr<LiveRange>> ranges;
  for (int64_t i = 0; i < state.range(0); ++i) {
    ranges.push_back(std::make_unique<LiveRange>(text));
    ranges.back()->Set(text, 2, text, 4);
  }
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      scoped_refptr<Node> item = document->CreateElement("b");
      item->AppendChild(document->CreateTextNode("x"));
      box->AppendChild(std::move(item));
    }
    while (box->FirstChild()) {
      box->FirstChild()->Remove();
    }
  }
}

void BM_NoRange(benchmark::State& state) { TreeEdits(state, Held::kNone); }
void BM_RangesInAnotherDocument(benchmark::State& state) { TreeEdits(state, Held::kElsewhere); }
void BM_RangesInTheDocument(benchmark::State& state) { TreeEdits(state, Held::kHere); }

BENCHMARK(BM_NoRange)->Arg(0);
BENCHMARK(BM_RangesInAnotherDocument)->Arg(100);
BENCHMARK(BM_RangesInTheDocument)->Arg(1)->Arg(100);
BENCHMARK(SubtreeRemovals)->Name("BM_SubtreeRemovalsBesideDeepRanges")->Arg(0)->Arg(1)->Arg(100);

}  // namespace
}  // namespace dom

BENCHMARK_MAIN();
