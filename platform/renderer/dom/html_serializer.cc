#include "renderer/dom/html_serializer.h"

#include <string_view>

#include "renderer/dom/element.h"
#include "renderer/dom/node.h"

namespace dom {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool IsRawTextElement(const Element& element) {
  static constexpr std::string_view kRaw[] = {"style",    "script",   "xmp",      "iframe",
                                               "noembed",  "noframes", "noscript", "plaintext"};
  for (std::string_view tag : kRaw) {
    if (element.HasTag(tag)) {
      return true;
    }
  }
  return false;
}

void AppendEscaped(std::string_view text, bool attribute_mode, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      out += "&amp;";
    } else if (text.substr(i, 2) == kNoBreakSpace) {
      out += "&nbsp;";
      ++i;
    } else if (attribute_mode && c == '"') {
      out += "&quot;";
    } else if (!attribute_mode && c == '<') {
      out += "&lt;";
    } else if (!attribute_mode && c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
}

// HTML, SVG and MathML elements are written by their local names, others
// by their qualified names.
std::string SerializedTagName(const Element& element) {
  return element.element_namespace() == Element::Namespace::kOther ? element.qualified_name()
                                                                    : element.tag_name();
}

void AppendStartTag(const Element& element, std::string& out) {
  out += '<';
  out += SerializedTagName(element);
  // An is value given to createElement is written as the attribute.
  if (element.is_value() && !element.HasAttribute("is")) {
    out += " is=\"";
    AppendEscaped(*element.is_value(), /*attribute_mode=*/true, out);
    out += '"';
  }
  for (const auto& [name, value] : element.attributes()) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(value, /*attribute_mode=*/true, out);
    out += '"';
  }
  out += '>';
}

void AppendEndTag(const Node& node, std::string& out) {
  const Element* element = node.AsElement();
  if (element && !SerializesAsVoid(*element)) {
    out += "</";
    out += SerializedTagName(*element);
    out += '>';
  }
}

// Writes `node` as it opens: an element's start tag, a text's or a
// comment's whole text. True when its children follow.
bool AppendOpening(const Node& node, std::string& out) {
  switch (node.type()) {
    case Node::Type::kElement: {
      const Element& element = *node.AsElement();
      AppendStartTag(element, out);
      // A template writes its contents as its children.
      if (const Node* content = element.template_content()) {
        out += SerializeHtml(*content, SerializationRoot::kChildrenOnly);
        return false;
      }
      return !SerializesAsVoid(element) && node.FirstChild();
    }
    case Node::Type::kText:
    case Node::Type::kCDataSection: {
      const Element* parent = node.ParentElement();
      if (parent && IsRawTextElement(*parent)) {
        out += node.data();
      } else {
        AppendEscaped(node.data(), /*attribute_mode=*/false, out);
      }
      return false;
    }
    case Node::Type::kComment:
      out += "<!--";
      out += node.data();
      out += "-->";
      return false;
    case Node::Type::kProcessingInstruction:
      out += "<?";
      out += node.AsProcessingInstruction()->target();
      out += ' ';
      out += node.data();
      out += '>';
      return false;
    case Node::Type::kDocumentType:
      out += "<!DOCTYPE ";
      out += node.AsDocumentType()->name();
      out += '>';
      return false;
    case Node::Type::kDocument:
    case Node::Type::kDocumentFragment:
      // No markup of their own: their children stand for them.
      return node.FirstChild();
    case Node::Type::kAttribute:
      // An attribute is written inside its element's start tag only.
      return false;
  }
  return false;
}

}  // namespace

bool SerializesAsVoid(const Element& element) {
  static constexpr std::string_view kVoid[] = {
      "area", "base", "br",   "col",  "embed",  "hr",    "img",   "input",
      "link", "meta", "param", "source", "track", "wbr", "basefont", "bgsound",
      "frame", "keygen"};
  if (!element.IsHtml()) {
    return false;
  }
  for (std::string_view tag : kVoid) {
    if (element.HasTag(tag)) {
      return true;
    }
  }
  return false;
}

std::string SerializeHtml(const Node& node, SerializationRoot root) {
  std::string out;
  if (root == SerializationRoot::kIncludeNode) {
    if (!AppendOpening(node, out)) {
      AppendEndTag(node, out);
      return out;
    }
  } else if (const Element* element = node.AsElement(); element && SerializesAsVoid(*element)) {
    return out;
  } else if (const Node* content = element ? element->template_content() : nullptr) {
    return SerializeHtml(*content, SerializationRoot::kChildrenOnly);
  }
  // Pre-order with the end tags written on the way back up: the parent
  // links are the stack.
  const Node* current = node.FirstChild();
  while (current) {
    if (AppendOpening(*current, out)) {
      current = current->FirstChild();
      continue;
    }
    AppendEndTag(*current, out);
    while (current != &node && !current->NextSibling()) {
      current = current->parent();
      if (current == &node) {
        break;
      }
      AppendEndTag(*current, out);
    }
    if (current == &node) {
      break;
    }
    current = current->NextSibling();
  }
  if (root == SerializationRoot::kIncludeNode) {
    AppendEndTag(node, out);
  }
  return out;
}

}  // namespace dom
