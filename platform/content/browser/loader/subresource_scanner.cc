#include "content/browser/loader/subresource_scanner.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <string>

#include "base/strings/string_util.h"

namespace content {
namespace {

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) {
    return std::string();
  }
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool IsElement(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && node->name &&
         base::EqualsCaseInsensitiveASCII(reinterpret_cast<const char*>(node->name), name);
}

// The resource type of a <link>, by its relation; none when the relation
// loads nothing (canonical, alternate, ...).
std::optional<ResourceType> LinkType(const std::string& rel) {
  const std::string lower = base::ToLowerASCII(rel);
  if (lower.find("stylesheet") != std::string::npos) return ResourceType::kStylesheet;
  if (lower.find("icon") != std::string::npos) return ResourceType::kFavicon;
  if (lower.find("preload") != std::string::npos) return ResourceType::kSubResource;
  if (lower.find("prefetch") != std::string::npos) return ResourceType::kPrefetch;
  return std::nullopt;
}

class Scanner {
 public:
  explicit Scanner(const GURL& document_url) : base_url_(document_url) {}

  void Walk(xmlNode* node, int depth) {
    // Deeply nested markup gets no deeper look; the parser caps it too.
    if (depth > 256) return;
    for (; node; node = node->next) {
      Visit(node);
      Walk(node->children, depth + 1);
    }
  }

  std::vector<SubresourceReference> Take() { return std::move(found_); }

 private:
  void Visit(xmlNode* node) {
    if (IsElement(node, "base")) {
      // The first <base href> counts, as in a browser.
      if (!base_seen_) {
        GURL base = base_url_.Resolve(Attribute(node, "href"));
        if (base.is_valid()) {
          base_url_ = base;
          base_seen_ = true;
        }
      }
    } else if (IsElement(node, "img")) {
      Add(Attribute(node, "src"), ResourceType::kImage);
    } else if (IsElement(node, "script")) {
      const std::string src = Attribute(node, "src");
      if (!src.empty()) {
        Add(src, ResourceType::kScript);
      } else {
        ScanScriptText(node);
      }
    } else if (IsElement(node, "link")) {
      if (std::optional<ResourceType> type = LinkType(Attribute(node, "rel"))) {
        Add(Attribute(node, "href"), *type);
      }
    } else if (IsElement(node, "iframe") || IsElement(node, "frame")) {
      Add(Attribute(node, "src"), ResourceType::kSubFrame);
    } else if (IsElement(node, "audio") || IsElement(node, "video") ||
               IsElement(node, "source")) {
      Add(Attribute(node, "src"), ResourceType::kMedia);
    } else if (IsElement(node, "object")) {
      Add(Attribute(node, "data"), ResourceType::kObject);
    }
  }

  // String literals passed to fetch( or to .open("METHOD", of an inline
  // script: the requests a page's script makes at load time.
  void ScanScriptText(xmlNode* script) {
    xmlChar* content = xmlNodeGetContent(script);
    if (!content) return;
    const std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    for (size_t at = text.find("fetch("); at != std::string::npos;
         at = text.find("fetch(", at + 1)) {
      if (std::optional<std::string> literal = LiteralAt(text, at + 6)) {
        Add(*literal, ResourceType::kXhr);
      }
    }
    for (size_t at = text.find(".open("); at != std::string::npos;
         at = text.find(".open(", at + 1)) {
      // The method literal, a comma, then the URL literal.
      size_t after_method = 0;
      if (!LiteralAt(text, at + 6, &after_method)) continue;
      size_t comma = text.find_first_not_of(" \t\r\n", after_method);
      if (comma == std::string::npos || text[comma] != ',') continue;
      if (std::optional<std::string> literal = LiteralAt(text, comma + 1)) {
        Add(*literal, ResourceType::kXhr);
      }
    }
  }

  // The quoted string starting at `at` (after blanks), without escapes;
  // `end` receives the position after its closing quote.
  static std::optional<std::string> LiteralAt(const std::string& text, size_t at,
                                              size_t* end = nullptr) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) return std::nullopt;
    const char quote = text[at];
    if (quote != '"' && quote != '\'' && quote != '`') return std::nullopt;
    const size_t close = text.find(quote, at + 1);
    if (close == std::string::npos) return std::nullopt;
    std::string literal = text.substr(at + 1, close - at - 1);
    if (literal.find('\\') != std::string::npos || literal.find("${") != std::string::npos) {
      return std::nullopt;  // Built at run time: not a literal URL.
    }
    if (end) *end = close + 1;
    return literal;
  }

  void Add(const std::string& reference, ResourceType type) {
    if (reference.empty() || found_.size() >= kMaxSubresourceReferences) return;
    GURL url = base_url_.Resolve(base::TrimWhitespaceASCII(reference, base::TRIM_ALL));
    // Web resources, and an internal page's own internal ones (the loader
    // factory serves a page only what its own host has), as an extension's
    // page its extension's files.
    const bool internal =
        (base_url_.SchemeIs("redoze") && url.SchemeIs("redoze")) ||
        (base_url_.SchemeIs("redoze-extension") && url.SchemeIs("redoze-extension") &&
         url.host() == base_url_.host());
    if (!url.is_valid() || !(url.SchemeIsHTTPOrHTTPS() || internal)) return;
    found_.push_back(SubresourceReference{url.GetWithoutRef(), type});
  }

  GURL base_url_;
  bool base_seen_ = false;
  std::vector<SubresourceReference> found_;
};

}  // namespace

std::vector<SubresourceReference> FindSubresourceReferences(std::string_view html,
                                                            const GURL& document_url) {
  if (html.empty() || html.size() > INT_MAX) {
    return {};
  }
  htmlDocPtr document = htmlReadMemory(
      html.data(), static_cast<int>(html.size()), document_url.spec().c_str(), "UTF-8",
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!document) {
    return {};
  }
  Scanner scanner(document_url);
  scanner.Walk(xmlDocGetRootElement(document), 0);
  xmlFreeDoc(document);
  return scanner.Take();
}

}  // namespace content
