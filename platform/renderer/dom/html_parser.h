// Parses a page's HTML (with gumbo, as HTML5 parses it) into a Document.
//
// Limits, so that no page can exhaust the parser or the renderer: input
// past kMaxHtmlBytes is cut; elements nested deeper than kMaxTreeDepth
// are placed at that depth (as browsers' tree builders do).
//
// Pure function of its input; safe on any thread.
#ifndef RENDERER_DOM_HTML_PARSER_H_
#define RENDERER_DOM_HTML_PARSER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/memory/scoped_refptr.h"
#include "renderer/dom/document.h"

namespace dom {

inline constexpr size_t kMaxHtmlBytes = 4u << 20;
inline constexpr size_t kMaxHtmlTags = 50000;
inline constexpr int kMaxTreeDepth = 512;

// Always returns a document with <html>, <head> and <body>.
scoped_refptr<Document> ParseHtmlDocument(std::string_view html, std::string url);

// Parses `html` as the content of a `context_tag` element (innerHTML's
// rule) into a new document fragment of `document`, under the same limits.
scoped_refptr<Node> ParseHtmlFragment(Document* document, std::string_view html,
                                      std::string_view context_tag);

}  // namespace dom

#endif  // RENDERER_DOM_HTML_PARSER_H_
