// A page of 200 shadow hosts, each tree with its own <style> and 20
// elements, being changed while its styles are read: each round makes one
// change (a class in one tree, an attribute in the document, or a new
// <style> text in one tree) and reads a colour from every tree, as a
// component library restyling after an update does. What the cascade
// derives from a tree's sheets (their list) stays while nothing that gives
// the tree a sheet changed.
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/node.h"

namespace dom {
namespace {

constexpr int kHosts = 200;
constexpr int kElementsPerTree = 20;
constexpr char kSheet[] = ".on { color: rgb(0, 0, 9); } p { color: rgb(9, 0, 0); }";

enum class Change { kClassInATree, kAttributeInTheDocument, kStyleTextInATree };

struct Page {
  scoped_refptr<Document> document;
  std::vector<Element*> hosts;
  // The element of each tree whose colour is read, and the tree's <style>.
  std::vector<Element*> read;
  std::vector<Element*> styles;
};

Page MakePage() {
  Page page;
  page.document = ParseHtmlDocument("<div id=outside></div>", "https://site.test/");
  Element* body = page.document->GetElementById("outside")->ParentElement();
  std::string markup = std::string("<style>") + kSheet + "</style>";
  for (int i = 0; i < kElementsPerTree; ++i) {
    markup += "<p class=item>item</p>";
  }
  for (int i = 0; i < kHosts; ++i) {
    scoped_refptr<Element> host = page.document->CreateElement("x-card");
    body->AppendChild(host);
    scoped_refptr<Node> root = ParseHtmlFragment(page.document.get(), markup, "div");
    host->AttachShadowRoot(root);
    page.hosts.push_back(host.get());
    page.styles.push_back(root->FirstChild()->AsElement());
    page.read.push_back(root->children().back()->AsElement());
  }
  return page;
}

void Restyle(benchmark::State& state, Change change) {
  Page page = MakePage();
  Element* outside = page.document->GetElementById("outside");
  int round = 0;
  for (auto _ : state) {
    const size_t tree = round % kHosts;
    switch (change) {
      case Change::kClassInATree:
        page.read[tree]->SetAttribute("class", round % 2 ? "item on" : "item");
        break;
      case Change::kAttributeInTheDocument:
        outside->SetAttribute("data-round", std::to_string(round));
        break;
      case Change::kStyleTextInATree:
        page.styles[tree]->FirstChild()->set_data(round % 2 ? kSheet : std::string(kSheet) + " ");
        break;
    }
    for (Element* element : page.read) {
      benchmark::DoNotOptimize(page.document->Compute(*element, "color"));
    }
    ++round;
  }
}

void BM_ClassInATree(benchmark::State& state) { Restyle(state, Change::kClassInATree); }
void BM_AttributeInTheDocument(benchmark::State& state) {
  Restyle(state, Change::kAttributeInTheDocument);
}
void BM_StyleTextInATree(benchmark::State& state) { Restyle(state, Change::kStyleTextInATree); }

BENCHMARK(BM_ClassInATree);
BENCHMARK(BM_AttributeInTheDocument);
BENCHMARK(BM_StyleTextInATree);

}  // namespace
}  // namespace dom

BENCHMARK_MAIN();
