#include "renderer/dom/html_parser.h"

#include <gumbo.h>

#include "base/strings/string_util.h"

#include <algorithm>
#include <string_view>
#include <cstring>
#include <optional>
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

namespace dom {
namespace {

// gumbo's options: its error list is never read, and each error keeps a
// copy of the open-element stack, so a deep document cut short (every
// element left open at its end is an error) would cost depth squared.
const GumboOptions& ParserOptions() {
  static const GumboOptions options = [] {
    GumboOptions result = kGumboDefaultOptions;
    result.max_errors = 0;
    return result;
  }();
  return options;
}

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Elements that never hold others (void) or whose next sibling closes them
// (implied end tags): neither makes the open-element stack deeper.
bool NestsInTheStack(std::string_view name) {
  static constexpr std::string_view kNotNesting[] = {
      "area", "base", "basefont", "bgsound", "br", "col", "colgroup", "caption", "dd", "dt",
      "embed", "frame", "hr", "img", "input", "keygen", "li", "link", "meta", "option",
      "optgroup", "p", "param", "rb", "rp", "rt", "rtc", "source", "tbody", "td", "tfoot", "th",
      "thead", "tr", "track", "wbr"};
  return std::find(std::begin(kNotNesting), std::end(kNotNesting), name) == std::end(kNotNesting);
}

// Elements whose content is text up to their own end tag.
bool HoldsRawText(std::string_view name) {
  static constexpr std::string_view kRawText[] = {"iframe", "noembed", "noframes", "noscript",
                                                  "script", "style", "textarea", "title", "xmp"};
  return std::find(std::begin(kRawText), std::end(kRawText), name) != std::end(kRawText);
}

// Where the markup would first open an element deeper than kMaxParserNesting,
// or where its tags' steps would pass kMaxParserSteps (npos when neither
// happens). A rough tokenizer: start tags of nesting elements count one
// deeper and every end tag one shallower; comments, declarations and raw
// text count nothing. gumbo's steps for a tag walk the open-element stack,
// so each tag costs the depth it is at: many tags deep in a tree that
// stays open would take the parser minutes.
size_t FirstTooCostlyTag(std::string_view html) {
  size_t depth = 0;
  size_t steps = 0;
  size_t i = 0;
  const auto skip_past = [&](std::string_view end) {
    const size_t at = html.find(end, i);
    i = at == std::string_view::npos ? html.size() : at + end.size();
  };
  while ((i = html.find('<', i)) != std::string_view::npos) {
    const size_t tag_start = i;
    if (html.substr(i, 4) == "<!--") {
      i += 4;
      skip_past("-->");
      continue;
    }
    const bool end_tag = i + 1 < html.size() && html[i + 1] == '/';
    size_t name_start = i + (end_tag ? 2 : 1);
    if (name_start >= html.size() || !IsAsciiAlpha(html[name_start])) {
      // "<!doctype", "<?", "< " and the like: no element.
      ++i;
      if (i < html.size() && (html[i] == '!' || html[i] == '?' || html[i] == '/')) {
        skip_past(">");
      }
      continue;
    }
    size_t name_end = name_start;
    while (name_end < html.size() && html[name_end] != '>' && html[name_end] != '/' &&
           !base::IsAsciiWhitespace(html[name_end])) {
      ++name_end;
    }
    std::string name = base::ToLowerASCII(html.substr(name_start, name_end - name_start));
    // The tag ends at the first '>' outside a quoted attribute value.
    char quote = 0;
    size_t close = name_end;
    for (; close < html.size(); ++close) {
      const char c = html[close];
      if (quote) {
        quote = c == quote ? 0 : quote;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    i = close < html.size() ? close + 1 : html.size();
    steps += depth + 1;
    if (steps > kMaxParserSteps) {
      return tag_start;
    }
    if (end_tag) {
      depth -= depth > 0 ? 1 : 0;
      continue;
    }
    const bool self_closing = close > name_start && close < html.size() && html[close - 1] == '/';
    if (name == "plaintext") {
      return std::string_view::npos;
    }
    if (HoldsRawText(name)) {
      // Up to its end tag, in any case.
      const std::string lowered_end = "</" + name;
      size_t at = i;
      while ((at = html.find("</", at)) != std::string_view::npos &&
             base::ToLowerASCII(html.substr(at, lowered_end.size())) != lowered_end) {
        at += 2;
      }
      i = at == std::string_view::npos ? html.size() : at;
      continue;
    }
    if (self_closing || !NestsInTheStack(name)) {
      continue;
    }
    if (++depth > kMaxParserNesting) {
      return tag_start;
    }
  }
  return std::string_view::npos;
}

// Cuts `html` so that gumbo sees at most kMaxHtmlBytes and kMaxHtmlTags
// tag openings, and no element nested past kMaxParserNesting: its tree
// (and the recursion that frees it) stays bounded, and so does its time.
std::string_view BoundedInput(std::string_view html) {
  html = html.substr(0, std::min(html.size(), kMaxHtmlBytes));
  size_t tags = 0;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<' && ++tags > kMaxHtmlTags) {
      html = html.substr(0, i);
      break;
    }
  }
  return html.substr(0, std::min(html.size(), FirstTooCostlyTag(html)));
}

Element::Namespace NamespaceOf(const GumboElement& element) {
  switch (element.tag_namespace) {
    case GUMBO_NAMESPACE_SVG:
      return Element::Namespace::kSvg;
    case GUMBO_NAMESPACE_MATHML:
      return Element::Namespace::kMathMl;
    case GUMBO_NAMESPACE_HTML:
      break;
  }
  return Element::Namespace::kHtml;
}

std::string TagName(const GumboElement& element) {
  GumboStringPiece original = element.original_tag;
  gumbo_tag_from_original_text(&original);
  if (element.tag_namespace == GUMBO_NAMESPACE_SVG && original.data) {
    // SVG's mixed-case names, as the tree builder adjusts them
    // ("foreignobject" is foreignObject); the others in lower case.
    if (const char* adjusted = gumbo_normalize_svg_tagname(&original)) {
      return adjusted;
    }
  }
  if (element.tag != GUMBO_TAG_UNKNOWN) {
    return gumbo_normalized_tagname(element.tag);
  }
  std::string name = base::ToLowerASCII(
      std::string_view(original.data ? original.data : "", original.data ? original.length : 0));
  // The tokenizer reads a NUL in a tag name as U+FFFD; the original text
  // still holds the NUL.
  for (size_t at = name.find('\0'); at != std::string::npos; at = name.find('\0', at)) {
    name.replace(at, 1, "\xEF\xBF\xBD");
  }
  return name;
}

// The length of the text that `markup`, text alone, reads as (its
// character references decoded, its line breaks made LF): none when it
// holds anything but text.
std::optional<size_t> TextLengthOf(std::string_view markup) {
  GumboOptions options = ParserOptions();
  options.fragment_context = GUMBO_TAG_DIV;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  GumboOutput* output = gumbo_parse_with_options(&options, markup.data(), markup.size());
  if (!output) {
    return std::nullopt;
  }
  std::optional<size_t> length;
  if (output->root && output->root->type == GUMBO_NODE_ELEMENT) {
    length = 0;
    const GumboVector& children = output->root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      auto* child = static_cast<const GumboNode*>(children.data[i]);
      if (child->type != GUMBO_NODE_TEXT && child->type != GUMBO_NODE_WHITESPACE) {
        length.reset();
        break;
      }
      *length += strlen(child->v.text.text);
    }
  }
  gumbo_destroy_output(&options, output);
  return length;
}

// gumbo closes a form at its end tag before it inserts the text read just
// before that tag ("<form><input>\n</form>"): that text comes out as the
// form's next sibling, run together with any text after the tag. The part
// of such a text node that the markup has before "</form" is the form's
// last child.
struct TextOfForm {
  const GumboNode* form = nullptr;
  size_t bytes = 0;  // the text's first bytes that are the form's
};
std::optional<TextOfForm> FormThatOwnsText(const GumboNode& text) {
  if ((text.type != GUMBO_NODE_TEXT && text.type != GUMBO_NODE_WHITESPACE) || !text.parent ||
      text.index_within_parent == 0) {
    return std::nullopt;
  }
  const GumboVector* siblings = text.parent->type == GUMBO_NODE_DOCUMENT
                                    ? &text.parent->v.document.children
                                    : &text.parent->v.element.children;
  if (text.index_within_parent > siblings->length) {
    return std::nullopt;
  }
  auto* previous = static_cast<const GumboNode*>(siblings->data[text.index_within_parent - 1]);
  if (previous->type != GUMBO_NODE_ELEMENT || previous->v.element.tag != GUMBO_TAG_FORM) {
    return std::nullopt;
  }
  const GumboStringPiece& original = text.v.text.original_text;
  if (!original.data) {
    return std::nullopt;
  }
  const std::string_view markup(original.data, original.length);
  const std::string lower = base::ToLowerASCII(markup);
  const size_t end_tag = lower.find("</form");
  if (end_tag == std::string::npos || end_tag == 0) {
    return std::nullopt;
  }
  // The markup before the tag is the text's start as it was written; a
  // character reference or a carriage return reads otherwise, so it is
  // read again on its own.
  const std::string_view before = markup.substr(0, end_tag);
  std::optional<size_t> bytes = before.size();
  if (before.find_first_of("&\r") != std::string_view::npos) {
    bytes = TextLengthOf(before);
  }
  if (!bytes || *bytes == 0 || *bytes > strlen(text.v.text.text)) {
    return std::nullopt;
  }
  return TextOfForm{previous, *bytes};
}

// Gives `element` the attribute: one of no namespace by its name, or a
// foreign element's xlink, xml or xmlns one (the foreign-content
// adjustment's) in its namespace, with its prefix (xlink:href), as the DOM
// names them; gumbo gives their local names alone.
void AddParsedAttribute(const GumboAttribute& attribute, Element* element) {
  QualifiedName name;
  name.local_name = attribute.name;
  switch (attribute.attr_namespace) {
    case GUMBO_ATTR_NAMESPACE_XLINK:
      name.ns = kXlinkNamespaceUri;
      name.prefix = "xlink";
      break;
    case GUMBO_ATTR_NAMESPACE_XML:
      name.ns = kXmlNamespaceUri;
      name.prefix = "xml";
      break;
    case GUMBO_ATTR_NAMESPACE_XMLNS:
      name.ns = kXmlnsNamespaceUri;
      if (name.local_name != "xmlns") {
        name.prefix = "xmlns";
      }
      break;
    case GUMBO_ATTR_NAMESPACE_NONE:
      element->SetAttribute(name.local_name, attribute.value);
      // A customized built-in element is made with its is value.
      if (name.local_name == "is" && element->IsHtml() && !element->is_value()) {
        element->set_is_value(attribute.value);
      }
      return;
  }
  element->SetAttributeNs(name, attribute.value);
}

// Builds gumbo's `roots` (and their subtrees) under `parent`, nodes of
// `document`, with an explicit work stack.
void BuildTree(Document* document, const GumboVector& roots, Node* parent) {
  struct Pending {
    const GumboNode* source;
    Node* parent;
    int depth;
  };
  std::vector<Pending> stack;
  for (unsigned i = roots.length; i > 0; --i) {
    stack.push_back({static_cast<const GumboNode*>(roots.data[i - 1]), parent, 1});
  }
  std::unordered_map<const GumboNode*, Element*> forms;
  while (!stack.empty()) {
    Pending item = stack.back();
    stack.pop_back();
    const GumboNode* source = item.source;
    if (std::optional<TextOfForm> owned = FormThatOwnsText(*source)) {
      if (auto it = forms.find(owned->form); it != forms.end()) {
        const std::string_view text(source->v.text.text);
        it->second->AppendChild(document->CreateTextNode(text.substr(0, owned->bytes)));
        if (owned->bytes < text.size()) {
          item.parent->AppendChild(document->CreateTextNode(text.substr(owned->bytes)));
        }
        continue;
      }
    }
    switch (source->type) {
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& gumbo_element = source->v.element;
        scoped_refptr<Element> element =
            document->CreateElement(TagName(gumbo_element), NamespaceOf(gumbo_element));
        for (unsigned a = 0; a < gumbo_element.attributes.length; ++a) {
          auto* attribute = static_cast<const GumboAttribute*>(gumbo_element.attributes.data[a]);
          AddParsedAttribute(*attribute, element.get());
        }
        Element* raw = element.get();
        item.parent->AppendChild(std::move(element));
        if (gumbo_element.tag == GUMBO_TAG_FORM) {
          forms[source] = raw;
        }
        // What a template holds is its contents, out of the tree.
        Node* children_parent = source->type == GUMBO_NODE_TEMPLATE && raw->TemplateContent()
                                    ? raw->TemplateContent()
                                    : raw;
        // At the depth limit, child elements go where this element is;
        // its text stays in it.
        const bool at_limit = item.depth >= kMaxTreeDepth;
        const GumboVector& children = gumbo_element.children;
        for (unsigned c = children.length; c > 0; --c) {
          auto* child = static_cast<const GumboNode*>(children.data[c - 1]);
          const bool is_element =
              child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE;
          if (at_limit && is_element) {
            stack.push_back({child, item.parent, item.depth});
          } else {
            stack.push_back({child, children_parent, item.depth + 1});
          }
        }
        break;
      }
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        item.parent->AppendChild(document->CreateTextNode(source->v.text.text));
        break;
      case GUMBO_NODE_COMMENT:
        item.parent->AppendChild(document->CreateComment(source->v.text.text));
        break;
      case GUMBO_NODE_DOCUMENT:
        break;
    }
  }
}

scoped_refptr<Node> CreateNodeOf(Document* document, const GumboNode& source) {
  switch (source.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      const GumboElement& gumbo_element = source.v.element;
      scoped_refptr<Element> element =
          document->CreateElement(TagName(gumbo_element), NamespaceOf(gumbo_element));
      for (unsigned a = 0; a < gumbo_element.attributes.length; ++a) {
        auto* attribute = static_cast<const GumboAttribute*>(gumbo_element.attributes.data[a]);
        AddParsedAttribute(*attribute, element.get());
      }
      return element;
    }
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
      return document->CreateTextNode(source.v.text.text);
    case GUMBO_NODE_COMMENT:
      return document->CreateComment(source.v.text.text);
    case GUMBO_NODE_DOCUMENT:
      break;
  }
  return nullptr;
}

// Where the markup's doctype starts (only comments and white space may
// come before it), or npos when it has none there.
size_t DoctypeOffset(std::string_view html) {
  size_t i = 0;
  while (i < html.size()) {
    if (base::IsAsciiWhitespace(html[i])) {
      ++i;
    } else if (html.substr(i, 4) == "<!--") {
      const size_t end = html.find("-->", i + 4);
      if (end == std::string_view::npos) {
        return std::string_view::npos;
      }
      i = end + 3;
    } else {
      break;
    }
  }
  return base::EqualsCaseInsensitiveASCII(html.substr(i, 9), "<!doctype") ? i
                                                                         : std::string_view::npos;
}

// The doctype gumbo read, as a node of `document`; null when the markup
// has none.
scoped_refptr<Node> DoctypeOf(Document* document, const GumboOutput& output) {
  const GumboDocument& parsed = output.document->v.document;
  if (!parsed.has_doctype) {
    return nullptr;
  }
  return CreateDocumentType(document, parsed.name ? parsed.name : "",
                            parsed.public_identifier ? parsed.public_identifier : "",
                            parsed.system_identifier ? parsed.system_identifier : "");
}

bool IsElement(const GumboNode& node) {
  return node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE;
}

constexpr uint32_t kAtTheEnd = std::numeric_limits<uint32_t>::max();

}  // namespace

struct HtmlDocumentParser::Item {
  const GumboNode* source = nullptr;
  // The item whose node holds this one (in its template contents for a
  // template); -1 for the document.
  int32_t container = -1;
  // Where the node starts in the input. The parser's own elements (the
  // implied <html>, <body> or <tbody>) have no text of their own: they
  // take the place of what follows them.
  uint32_t offset = 0;
  uint32_t place = 0;
  bool script = false;
  // For a script: just after its end tag.
  uint32_t script_end = 0;
  int32_t next_sibling = -1;
  int32_t last_built_child = -1;
  // For text run together with the end of the form before it: that form's
  // item and how many of the text's bytes are the form's.
  int32_t form = -1;
  size_t form_bytes = 0;
  scoped_refptr<Node> node;
};

HtmlDocumentParser::HtmlDocumentParser(std::string_view html, std::string url)
    : document_(Document::Create(std::move(url))), input_(BoundedInput(html)) {
  document_->set_active_parser(this);
  Parse();
}

HtmlDocumentParser::~HtmlDocumentParser() {
  document_->set_active_parser(nullptr);
  if (output_) {
    gumbo_destroy_output(&ParserOptions(), static_cast<GumboOutput*>(output_));
  }
}

void HtmlDocumentParser::Parse() {
  if (output_) {
    gumbo_destroy_output(&ParserOptions(), static_cast<GumboOutput*>(output_));
  }
  items_.clear();
  GumboOutput* output =
      gumbo_parse_with_options(&ParserOptions(), input_.data(), input_.size());
  output_ = output;
  if (!output) {
    build_order_.clear();
    return;
  }
  document_->set_quirks_mode(output->document->v.document.doc_type_quirks_mode ==
                             GUMBO_DOCTYPE_QUIRKS);
  // gumbo's tree in tree order, with an explicit work stack; elements past
  // the depth limit go where their parent is, as the one-pass build puts them.
  struct Pending {
    const GumboNode* source;
    int32_t container;
    int depth;
    bool in_template;
  };
  std::vector<Pending> stack;
  const GumboVector& roots = output->document->v.document.children;
  for (unsigned i = roots.length; i > 0; --i) {
    stack.push_back({static_cast<const GumboNode*>(roots.data[i - 1]), -1, 1, false});
  }
  std::vector<int32_t> last_child = {-1};  // by container + 1
  std::unordered_map<const GumboNode*, int32_t> forms;
  while (!stack.empty()) {
    Pending pending = stack.back();
    stack.pop_back();
    int32_t owning_form = -1;
    size_t form_bytes = 0;
    if (std::optional<TextOfForm> owned = FormThatOwnsText(*pending.source)) {
      if (auto it = forms.find(owned->form); it != forms.end()) {
        owning_form = it->second;
        form_bytes = owned->bytes;
        // All of it the form's: it is the form's last child.
        if (form_bytes == strlen(pending.source->v.text.text)) {
          pending.container = owning_form;
          owning_form = -1;
        }
      }
    }
    const int32_t index = static_cast<int32_t>(items_.size());
    if (IsElement(*pending.source) && pending.source->v.element.tag == GUMBO_TAG_FORM) {
      forms[pending.source] = index;
    }
    Item& item = items_.emplace_back();
    last_child.push_back(-1);
    item.source = pending.source;
    item.container = pending.container;
    item.form = owning_form;
    item.form_bytes = form_bytes;
    if (int32_t previous = last_child[pending.container + 1]; previous >= 0) {
      items_[previous].next_sibling = index;
    }
    last_child[pending.container + 1] = index;
    if (!IsElement(*pending.source)) {
      item.offset = pending.source->type == GUMBO_NODE_DOCUMENT
                        ? 0
                        : pending.source->v.text.start_pos.offset;
      continue;
    }
    const GumboElement& element = pending.source->v.element;
    item.offset = element.start_pos.offset;
    if (element.tag == GUMBO_TAG_SCRIPT && !pending.in_template) {
      item.script = true;
      item.script_end = element.original_end_tag.length
                            ? element.end_pos.offset + element.original_end_tag.length
                            : kAtTheEnd;
    }
    const bool at_limit = pending.depth >= kMaxTreeDepth;
    const bool in_template = pending.in_template || pending.source->type == GUMBO_NODE_TEMPLATE;
    for (unsigned c = element.children.length; c > 0; --c) {
      auto* child = static_cast<const GumboNode*>(element.children.data[c - 1]);
      if (at_limit && IsElement(*child)) {
        stack.push_back({child, pending.container, pending.depth, in_template});
      } else {
        stack.push_back({child, index, pending.depth + 1, in_template});
      }
    }
  }
  for (size_t i = items_.size(); i > 0; --i) {
    Item& item = items_[i - 1];
    const bool implied = IsElement(*item.source) &&
                         (item.source->parse_flags &
                          (GUMBO_INSERTION_BY_PARSER | GUMBO_INSERTION_IMPLIED));
    item.place = !implied ? item.offset : i < items_.size() ? items_[i].place : kAtTheEnd;
  }
  build_order_.resize(items_.size());
  for (uint32_t i = 0; i < build_order_.size(); ++i) {
    build_order_[i] = i;
  }
  std::stable_sort(build_order_.begin(), build_order_.end(),
                   [this](uint32_t a, uint32_t b) { return items_[a].place < items_[b].place; });
  next_ = 0;
}

void HtmlDocumentParser::Build(size_t index) {
  // Its containers first (gumbo may have moved a node under one that
  // comes later in the input).
  std::vector<size_t> chain = {index};
  for (int32_t c = items_[index].container; c >= 0 && !items_[c].node; c = items_[c].container) {
    chain.push_back(static_cast<size_t>(c));
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Item& item = items_[*it];
    if (item.form >= 0 && items_[item.form].node) {
      // The text's start goes at the end of the form; the rest is this
      // item's node.
      const std::string_view text(item.source->v.text.text);
      items_[item.form].node->AppendChild(
          document_->CreateTextNode(text.substr(0, item.form_bytes)));
      item.node = document_->CreateTextNode(text.substr(item.form_bytes));
    } else {
      item.node = CreateNodeOf(document_.get(), *item.source);
    }
    if (!item.node) {
      item.node = document_->CreateComment("");
    }
    InsertBuilt(*it);
  }
}

void HtmlDocumentParser::InsertBuilt(size_t index) {
  Item& item = items_[index];
  Node* container = document_.get();
  if (item.container < 0 && !doctype_built_ && output_ &&
      (IsElement(*item.source) || item.offset > DoctypeOffset(input_))) {
    // The doctype goes before the first of the document's children that
    // its markup comes before.
    doctype_built_ = true;
    if (scoped_refptr<Node> doctype =
            DoctypeOf(document_.get(), *static_cast<GumboOutput*>(output_))) {
      document_->AppendChild(std::move(doctype));
    }
  }
  int32_t* last_built = &last_built_root_;
  if (item.container >= 0) {
    Item& owner = items_[item.container];
    container = owner.node.get();
    if (owner.source->type == GUMBO_NODE_TEMPLATE && container->AsElement() &&
        container->AsElement()->TemplateContent()) {
      container = container->AsElement()->TemplateContent();
    }
    last_built = &owner.last_built_child;
  }
  const int32_t position = static_cast<int32_t>(index);
  if (position > *last_built) {
    *last_built = position;
    container->AppendChild(item.node);
    return;
  }
  // Built out of order (text the table moved before itself): before the
  // next sibling built already.
  int32_t next = item.next_sibling;
  while (next >= 0 && !items_[next].node) {
    next = items_[next].next_sibling;
  }
  if (next >= 0 && items_[next].node->parent() == container) {
    container->InsertBefore(item.node, items_[next].node.get());
  } else {
    container->AppendChild(item.node);
  }
}

bool HtmlDocumentParser::finished() const {
  return next_ >= build_order_.size() && pending_writes_.empty();
}

bool HtmlDocumentParser::Write(std::string_view text) {
  if (!writable_ || writes_ >= kMaxWrites || reparsed_bytes_ >= kMaxReparsedBytes) {
    return false;
  }
  ++writes_;
  pending_writes_.append(text);
  return true;
}

void HtmlDocumentParser::TakeWrites() {
  if (pending_writes_.empty()) {
    return;
  }
  const size_t at = std::min(insertion_point_, input_.size());
  std::string input = input_.substr(0, at);
  input += pending_writes_;
  input += std::string_view(input_).substr(at);
  pending_writes_.clear();
  // The nodes built so far, by what they are and where they start: the
  // input before the insertion point is the same, and so are its nodes.
  using Key = std::tuple<uint32_t, int, int>;
  auto key_of = [](const Item& item) {
    return Key(item.offset, item.source->type,
               IsElement(*item.source) ? item.source->v.element.tag : -1);
  };
  std::map<Key, std::vector<scoped_refptr<Node>>> built;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->node && it->offset < at) {
      built[key_of(*it)].push_back(std::move(it->node));
    }
  }
  input_ = std::string(BoundedInput(input));
  reparsed_bytes_ += input_.size();
  Parse();
  last_built_root_ = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (item.offset >= at) {
      continue;
    }
    auto found = built.find(key_of(item));
    if (found == built.end() || found->second.empty()) {
      continue;
    }
    item.node = std::move(found->second.back());
    found->second.pop_back();
    int32_t& last = item.container >= 0 ? items_[item.container].last_built_child
                                        : last_built_root_;
    last = std::max(last, static_cast<int32_t>(i));
  }
}

Element* HtmlDocumentParser::BuildToNextScript() {
  return BuildOn(/*stop_before_script=*/false);
}

void HtmlDocumentParser::BuildToBeforeNextScript() {
  BuildOn(/*stop_before_script=*/true);
}

Element* HtmlDocumentParser::BuildOn(bool stop_before_script) {
  TakeWrites();
  document_->set_parsing(true);
  Element* script = nullptr;
  while (next_ < build_order_.size()) {
    const uint32_t index = build_order_[next_];
    if (items_[index].node) {
      ++next_;
      continue;
    }
    if (items_[index].script && stop_before_script) {
      break;
    }
    Build(index);
    ++next_;
    if (!items_[index].script) {
      continue;
    }
    // Its text comes with it: the script runs at its end tag.
    const uint32_t end = items_[index].script_end;
    while (next_ < build_order_.size() && items_[build_order_[next_]].place < end) {
      if (!items_[build_order_[next_]].node) {
        Build(build_order_[next_]);
      }
      ++next_;
    }
    insertion_point_ = std::min<size_t>(end, input_.size());
    script = items_[index].node->AsElement();
    break;
  }
  document_->set_parsing(false);
  if (!script && !stop_before_script && finished()) {
    // Built whole: nothing of gumbo's is needed any more.
    items_.clear();
    build_order_.clear();
    next_ = 0;
    if (output_) {
      gumbo_destroy_output(&ParserOptions(), static_cast<GumboOutput*>(output_));
      output_ = nullptr;
    }
  }
  return script;
}

scoped_refptr<Document> ParseHtmlDocument(std::string_view html, std::string url) {
  scoped_refptr<Document> document = Document::Create(std::move(url));
  document->set_parsing(true);
  std::string_view input = BoundedInput(html);
  GumboOutput* output = gumbo_parse_with_options(&ParserOptions(), input.data(),
                                                 input.size());
  if (output) {
    document->set_quirks_mode(output->document->v.document.doc_type_quirks_mode ==
                              GUMBO_DOCTYPE_QUIRKS);
    BuildTree(document.get(), output->document->v.document.children, document.get());
    if (scoped_refptr<Node> doctype = DoctypeOf(document.get(), *output)) {
      // Before the first child its markup precedes (comments may come
      // before it): the element, or a comment that starts after it.
      const size_t at = DoctypeOffset(input);
      const GumboVector& roots = output->document->v.document.children;
      Node* before = nullptr;
      size_t i = 0;
      for (Node* child = document->FirstChild(); child && i < roots.length;
           child = child->NextSibling(), ++i) {
        auto* root = static_cast<const GumboNode*>(roots.data[i]);
        if (IsElement(*root) || root->v.text.start_pos.offset > at) {
          before = child;
          break;
        }
      }
      document->InsertBefore(std::move(doctype), before);
    }
    gumbo_destroy_output(&ParserOptions(), output);
  }
  document->set_parsing(false);
  return document;
}

scoped_refptr<Node> ParseHtmlDocumentInto(std::string_view html, Node* fragment) {
  Document* document = fragment->document();
  std::string_view input = BoundedInput(html);
  GumboOutput* output = gumbo_parse_with_options(&ParserOptions(), input.data(), input.size());
  if (!output) {
    return nullptr;
  }
  BuildTree(document, output->document->v.document.children, fragment);
  scoped_refptr<Node> doctype = DoctypeOf(document, *output);
  gumbo_destroy_output(&ParserOptions(), output);
  return doctype;
}

scoped_refptr<Node> ParseHtmlFragment(Document* document, std::string_view html,
                                      std::string_view context_tag,
                                      Element::Namespace context_namespace,
                                      FragmentScripts scripts) {
  scoped_refptr<Node> fragment = CreateDocumentFragment(document);
  std::string_view input = BoundedInput(html);
  GumboOptions options = ParserOptions();
  const std::string context(context_tag);
  const GumboTag tag = gumbo_tag_enum(context.c_str());
  switch (context_namespace) {
    case Element::Namespace::kHtml:
    case Element::Namespace::kOther:
      // Elements the parser has no context rules for parse as a <div>'s
      // content; an HTML <html>'s content starts before its head (so it
      // gets a head and a body).
      options.fragment_context =
          tag == GUMBO_TAG_UNKNOWN ||
                  (tag == GUMBO_TAG_HTML && context_namespace != Element::Namespace::kHtml)
              ? GUMBO_TAG_DIV
              : tag;
      options.fragment_namespace = GUMBO_NAMESPACE_HTML;
      break;
    case Element::Namespace::kSvg:
      // Foreign content: what matters is the namespace (and whether the
      // element is one of SVG's HTML integration points, which gumbo knows
      // by tag).
      options.fragment_context = tag;
      options.fragment_namespace = GUMBO_NAMESPACE_SVG;
      break;
    case Element::Namespace::kMathMl:
      options.fragment_context = tag;
      options.fragment_namespace = GUMBO_NAMESPACE_MATHML;
      break;
  }
  GumboOutput* output = gumbo_parse_with_options(&options, input.data(), input.size());
  if (!output) {
    return fragment;
  }
  // The fragment's nodes are the children of the parser's root element.
  if (output->root && output->root->type == GUMBO_NODE_ELEMENT) {
    BuildTree(document, output->root->v.element.children, fragment.get());
  }
  gumbo_destroy_output(&options, output);
  // Markup set as innerHTML (or parsed for a library) never runs its
  // scripts, wherever they go later.
  if (scripts == FragmentScripts::kRunWhenInserted) {
    return fragment;
  }
  for (Node* node = fragment.get(); node; node = node->NextInTree(fragment.get())) {
    if (Element* element = node->AsElement(); element && element->HasTag("script")) {
      element->set_script_already_started();
    }
  }
  return fragment;
}

}  // namespace dom
