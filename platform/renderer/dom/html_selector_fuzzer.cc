// Page HTML and a selector from filter lists or page scripts, into the
// document tree, the selector engine, style sheets and the cascade.
// Input: selector text, a NUL byte, then the HTML.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "renderer/dom/document.h"
#include "renderer/dom/html_parser.h"
#include "renderer/dom/selector.h"
#include "renderer/dom/style_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string_view selector = input.substr(0, split);
  std::string_view html = split == std::string_view::npos ? input : input.substr(split + 1);
  scoped_refptr<dom::Document> document = dom::ParseHtmlDocument(html, "https://fuzz.test/");
  std::optional<dom::SelectorList> list = dom::SelectorList::Parse(selector);
  if (list) {
    std::vector<dom::Element*> found =
        document->QuerySelectorAll(*document, *list).value_or(std::vector<dom::Element*>());
    // A selector that parses must make one rule of a user sheet, no more.
    std::string rule = std::string(selector) + "{display:none !important}";
    scoped_refptr<dom::StyleSheet> sheet = dom::StyleSheet::Parse(rule, dom::StyleSheet::Origin::kUser);
    if (sheet->rules().size() != 1) {
      __builtin_trap();
    }
    document->AddUserStyleSheet(sheet);
    for (dom::Element* element : found) {
      if (document->ComputedDisplay(*element) != "none") {
        __builtin_trap();
      }
    }
  }
  scoped_refptr<dom::StyleSheet> sheet =
      dom::StyleSheet::Parse(selector, dom::StyleSheet::Origin::kAuthor);
  document->SetAdoptedStyleSheets({sheet});
  for (dom::Node* node = document->FirstChild(); node; node = node->NextInTree(document.get())) {
    if (dom::Element* element = node->AsElement()) {
      (void)document->ComputedDisplay(*element);
    }
  }
  return 0;
}
