// Parses a page's HTML (with gumbo, as HTML5 parses it) into a Document.
//
// Limits, so that no page can exhaust the parser or the renderer: input
// past kMaxHtmlBytes (or kMaxHtmlTags tags) is cut, and so is markup from
// the first element nested past kMaxParserNesting, or from the tag where
// the tree builder's steps (each tag walks the elements open around it)
// would pass kMaxParserSteps; elements nested deeper than kMaxTreeDepth
// are placed at that depth (as browsers' tree builders do). The limits
// are far past real pages: a long table or document keeps all of itself.
//
// Pure function of its input; safe on any thread.
#ifndef RENDERER_DOM_HTML_PARSER_H_
#define RENDERER_DOM_HTML_PARSER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"

namespace dom {

// As much as a document's response may hold.
inline constexpr size_t kMaxHtmlBytes = 16u << 20;
inline constexpr size_t kMaxHtmlTags = 1000000;
inline constexpr int kMaxTreeDepth = 512;
inline constexpr size_t kMaxParserNesting = 4096;
// About a second of the tree builder's time on a slow machine.
inline constexpr size_t kMaxParserSteps = size_t{256} << 20;

// Always returns a document with <html>, <head> and <body>.
scoped_refptr<Document> ParseHtmlDocument(std::string_view html, std::string url);

// Parses `html` as a whole document's markup into `fragment` (a fragment
// of the document that will hold it), under the same limits; returns its
// doctype node, if it has one, for the document to take first. Scripts
// in it are left to run when the fragment joins a document.
scoped_refptr<Node> ParseHtmlDocumentInto(std::string_view html, Node* fragment);

// Whether the scripts of a parsed fragment run once it joins a document
// (a range's contextual fragment) or never (innerHTML's markup).
enum class FragmentScripts { kNeverRun, kRunWhenInserted };

// Parses `html` as the content of a `context_tag` element of
// `context_namespace` (innerHTML's rule: an <svg>'s markup is SVG) into a
// new document fragment of `document`, under the same limits.
scoped_refptr<Node> ParseHtmlFragment(
    Document* document, std::string_view html, std::string_view context_tag,
    Element::Namespace context_namespace = Element::Namespace::kHtml,
    FragmentScripts scripts = FragmentScripts::kNeverRun);

// Builds a page's document as its own parser goes through the markup, so
// that the page's scripts run at their place: when a parser-inserted
// script runs, the tree holds what the markup gave up to that script's end
// tag, and no more. Text the running script writes (document.write) goes
// into the input right after that end tag and is parsed in its place, its
// own scripts with it.
//
// gumbo parses whole documents; this parses the whole input, then builds
// gumbo's nodes into the document in the order of their places in the
// input, pausing after each script. A write parses the input again, with
// the written text in it, and goes on with the nodes not built yet.
class HtmlDocumentParser {
 public:
  // Writes past this many in one document are dropped (a script that
  // writes itself would otherwise go on for ever), and so are writes once
  // the input parsed again for them has come to kMaxReparsedBytes: each
  // script that writes has the whole input parsed again, so a long page of
  // many writing scripts would keep the parser busy for minutes.
  static constexpr size_t kMaxWrites = 1000;
  static constexpr size_t kMaxReparsedBytes = size_t{32} << 20;

  HtmlDocumentParser(std::string_view html, std::string url);
  HtmlDocumentParser(const HtmlDocumentParser&) = delete;
  HtmlDocumentParser& operator=(const HtmlDocumentParser&) = delete;
  ~HtmlDocumentParser();

  Document* document() const { return document_.get(); }

  // Builds on up to the next script element (outside templates) and its
  // text, and returns it; null once the whole input is built.
  Element* BuildToNextScript();
  // Builds what comes before the next script element, without it.
  void BuildToBeforeNextScript();
  bool finished() const;

  // Between these, the script BuildToNextScript returned last is running:
  // what it writes goes in after its end tag.
  void BeginScript() { writable_ = true; }
  void EndScript() { writable_ = false; }
  // False when there is no place to write to (no parser-inserted script is
  // running) or the document has written too much.
  bool Write(std::string_view text);

 private:
  struct Item;

  void Parse();
  void Build(size_t index);
  void InsertBuilt(size_t index);
  // Parses the input again with the pending writes in it; keeps the nodes
  // built so far.
  void TakeWrites();
  Element* BuildOn(bool stop_before_script);

  scoped_refptr<Document> document_;
  std::string input_;
  void* output_ = nullptr;  // gumbo's parse of `input_`
  std::vector<Item> items_;             // gumbo's nodes in tree order
  std::vector<uint32_t> build_order_;   // indices of `items_`, by place
  size_t next_ = 0;                     // into `build_order_`
  int32_t last_built_root_ = -1;        // the document's last child built
  size_t insertion_point_ = 0;          // in `input_`
  std::string pending_writes_;
  size_t writes_ = 0;
  size_t reparsed_bytes_ = 0;
  bool writable_ = false;
  bool doctype_built_ = false;
};

}  // namespace dom

#endif  // RENDERER_DOM_HTML_PARSER_H_
