#include "renderer/dom/html_parser.h"

#include <gumbo.h>

#include "base/strings/string_util.h"

#include <utility>
#include <vector>

namespace dom {
namespace {

// Cuts `html` so that gumbo sees at most kMaxHtmlBytes and kMaxHtmlTags
// tag openings: its tree (and the recursion that frees it) stays bounded.
std::string_view BoundedInput(std::string_view html) {
  html = html.substr(0, std::min(html.size(), kMaxHtmlBytes));
  size_t tags = 0;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<' && ++tags > kMaxHtmlTags) {
      return html.substr(0, i);
    }
  }
  return html;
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
  return base::ToLowerASCII(
      std::string_view(original.data ? original.data : "", original.data ? original.length : 0));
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
  while (!stack.empty()) {
    Pending item = stack.back();
    stack.pop_back();
    const GumboNode* source = item.source;
    switch (source->type) {
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& gumbo_element = source->v.element;
        scoped_refptr<Element> element =
            document->CreateElement(TagName(gumbo_element), NamespaceOf(gumbo_element));
        for (unsigned a = 0; a < gumbo_element.attributes.length; ++a) {
          auto* attribute = static_cast<const GumboAttribute*>(gumbo_element.attributes.data[a]);
          element->SetAttribute(attribute->name, attribute->value);
        }
        Element* raw = element.get();
        item.parent->AppendChild(std::move(element));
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

}  // namespace

scoped_refptr<Document> ParseHtmlDocument(std::string_view html, std::string url) {
  scoped_refptr<Document> document = Document::Create(std::move(url));
  document->set_parsing(true);
  std::string_view input = BoundedInput(html);
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, input.data(),
                                                 input.size());
  if (output) {
    BuildTree(document.get(), output->document->v.document.children, document.get());
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  document->set_parsing(false);
  return document;
}

scoped_refptr<Node> ParseHtmlFragment(Document* document, std::string_view html,
                                      std::string_view context_tag) {
  scoped_refptr<Node> fragment = CreateDocumentFragment(document);
  std::string_view input = BoundedInput(html);
  GumboOptions options = kGumboDefaultOptions;
  const std::string context(context_tag);
  const GumboTag tag = gumbo_tag_enum(context.c_str());
  // Elements the parser has no context rules for parse as a <div>'s content.
  options.fragment_context = tag == GUMBO_TAG_UNKNOWN || tag == GUMBO_TAG_HTML ? GUMBO_TAG_DIV : tag;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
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
  for (Node* node = fragment.get(); node; node = node->NextInTree(fragment.get())) {
    if (Element* element = node->AsElement(); element && element->HasTag("script")) {
      element->set_script_already_started();
    }
  }
  return fragment;
}

}  // namespace dom
