#include "renderer/dom/xml_serializer.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "renderer/dom/element.h"
#include "renderer/dom/html_serializer.h"
#include "renderer/dom/names.h"
#include "renderer/dom/node.h"

namespace dom {
namespace {

// The namespace prefix map: each (namespace, prefix) in the order added.
// One map serves the whole walk: an element's additions go at its end and
// are dropped when the walk leaves the element, so what is in scope at an
// element is the map's first entries.
using PrefixMap = std::vector<std::pair<std::optional<std::string>, std::string>>;

// What an element's children are written in: the default namespace in
// scope and how many of the map's entries are in scope.
struct Scope {
  std::optional<std::string> ns;
  size_t map_size = 0;
};

bool MapHas(const PrefixMap& map, const std::optional<std::string>& ns, std::string_view prefix) {
  for (const auto& [mapped_ns, mapped_prefix] : map) {
    if (mapped_ns == ns && mapped_prefix == prefix) {
      return true;
    }
  }
  return false;
}

// The preferred prefix when the map has it for `ns`, else the last one the
// map has for `ns`, else none ("retrieve a preferred prefix string").
std::optional<std::string> PreferredPrefix(const PrefixMap& map,
                                           const std::optional<std::string>& preferred,
                                           const std::optional<std::string>& ns) {
  std::optional<std::string> found;
  for (const auto& [mapped_ns, prefix] : map) {
    if (mapped_ns != ns) {
      continue;
    }
    if (prefix == preferred) {
      return prefix;
    }
    found = prefix;
  }
  return found;
}

}  // namespace

void AppendEscapedXml(std::string_view text, XmlText kind, std::string& out) {
  const bool attribute = kind == XmlText::kAttributeValue;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      case '\t':
        out += attribute ? "&#x9;" : "\t";
        break;
      case '\n':
        out += attribute ? "&#xA;" : "\n";
        break;
      case '\r':
        out += attribute ? "&#xD;" : "\r";
        break;
      default:
        out += c;
    }
  }
}

void AppendXmlAttribute(std::string_view name, std::string_view value, std::string& out) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendEscapedXml(value, XmlText::kAttributeValue, out);
  out += '"';
}

namespace {

class XmlWriter {
 public:
  std::string Run(const Node& root, bool children_only) {
    map_.emplace_back(std::string(kXmlNamespaceUri), "xml");
    const Scope scope{std::nullopt, map_.size()};
    if (children_only) {
      for (const Node* child = root.FirstChild(); child; child = child->NextSibling()) {
        Write(*child, scope);
        Drain();
      }
    } else {
      Write(root, scope);
      Drain();
    }
    return std::move(out_);
  }

 private:
  // An element whose children are being written.
  struct Open {
    const Node* next_child;
    Scope scope;
    std::string end_tag;
  };

  void Drain() {
    while (!stack_.empty()) {
      Open& top = stack_.back();
      if (const Node* child = top.next_child) {
        top.next_child = child->NextSibling();
        // Copied: writing the child may grow the stack under the reference.
        const Scope scope = top.scope;
        Write(*child, scope);
        continue;
      }
      out_ += top.end_tag;
      stack_.pop_back();
    }
  }

  std::string GeneratePrefix(const std::optional<std::string>& ns) {
    std::string prefix = "ns" + std::to_string(prefix_index_++);
    map_.emplace_back(ns, prefix);
    return prefix;
  }

  // Writes `node` in `scope`: what an earlier sibling's subtree added to
  // the map goes first.
  void Write(const Node& node, const Scope& scope) {
    map_.resize(scope.map_size);
    switch (node.type()) {
      case Node::Type::kElement:
        WriteElement(*node.AsElement(), scope);
        return;
      case Node::Type::kDocument:
      case Node::Type::kDocumentFragment:
        if (node.FirstChild()) {
          stack_.push_back({node.FirstChild(), scope, std::string()});
        }
        return;
      case Node::Type::kText:
        AppendEscapedXml(node.data(), XmlText::kText, out_);
        return;
      case Node::Type::kCDataSection:
        out_ += "<![CDATA[" + node.data() + "]]>";
        return;
      case Node::Type::kComment:
        out_ += "<!--" + node.data() + "-->";
        return;
      case Node::Type::kProcessingInstruction:
        out_ += "<?" + node.AsProcessingInstruction()->target() + " " + node.data() + "?>";
        return;
      case Node::Type::kDocumentType: {
        const DocumentType& doctype = *node.AsDocumentType();
        out_ += "<!DOCTYPE " + doctype.name();
        if (!doctype.public_id().empty()) {
          out_ += " PUBLIC \"" + doctype.public_id() + "\"";
        } else if (!doctype.system_id().empty()) {
          out_ += " SYSTEM";
        }
        if (!doctype.system_id().empty()) {
          out_ += " \"" + doctype.system_id() + "\"";
        }
        out_ += ">";
        return;
      }
      case Node::Type::kAttribute:
        // An attribute alone has no markup.
        return;
    }
  }

  static bool IsPlainXmlnsAttribute(const QualifiedName& name) {
    return !name.ns && !name.prefix && name.local_name == "xmlns";
  }

  void WriteElement(const Element& element, const Scope& scope) {
    // 6-8. The element's own declarations join the map, in scope for its
    // attributes and children.
    PrefixMap& map = map_;
    std::vector<std::pair<std::string, std::string>> local_prefixes;
    std::optional<std::string> local_default;
    for (size_t i = 0; i < element.attributes().size(); ++i) {
      const QualifiedName name = element.AttributeName(i);
      const std::string& value = element.attributes()[i].second;
      if (IsPlainXmlnsAttribute(name)) {
        // What setAttribute('xmlns', ...) made: it says what a default
        // declaration would, and is written once, as one.
        local_default = value;
        continue;
      }
      if (name.ns != kXmlnsNamespaceUri) {
        continue;
      }
      if (!name.prefix) {
        local_default = value;
        continue;
      }
      std::optional<std::string> declared =
          value.empty() ? std::nullopt : std::optional<std::string>(value);
      if (declared == kXmlNamespaceUri || MapHas(map, declared, name.local_name)) {
        continue;
      }
      map.emplace_back(declared, name.local_name);
      local_prefixes.emplace_back(name.local_name, value);
    }
    const std::optional<std::string_view> own_ns = element.namespace_uri();
    const std::optional<std::string> ns =
        own_ns ? std::optional<std::string>(std::string(*own_ns)) : std::nullopt;
    std::optional<std::string> inherited = scope.ns;
    bool ignore_default_declaration = false;
    std::string qualified;
    std::string declarations;
    const auto inherit_local_default = [&] {
      if (local_default && local_default != kXmlNamespaceUri) {
        inherited = local_default->empty() ? std::nullopt : local_default;
      }
    };
    // 11. In the namespace of its context: written by its local name.
    if (inherited == ns) {
      ignore_default_declaration = local_default.has_value();
      qualified = ns == kXmlNamespaceUri ? "xml:" + element.tag_name() : element.tag_name();
    } else {
      // 12. Otherwise by a prefix in scope for its namespace, its own
      // prefix declared here, or its namespace as the default one.
      std::optional<std::string> prefix = element.prefix();
      const std::optional<std::string> candidate = PreferredPrefix(map, prefix, ns);
      if (candidate || prefix == "xmlns") {
        qualified = (candidate ? *candidate : *prefix) + ":" + element.tag_name();
        inherit_local_default();
      } else if (prefix) {
        // A prefix this element declares for another namespace is not
        // taken from it.
        bool taken = false;
        for (const auto& [local_prefix, value] : local_prefixes) {
          taken |= local_prefix == *prefix;
        }
        if (taken) {
          prefix = GeneratePrefix(ns);
        } else {
          map.emplace_back(ns, *prefix);
        }
        qualified = *prefix + ":" + element.tag_name();
        AppendXmlAttribute("xmlns:" + *prefix, ns ? std::string_view(*ns) : std::string_view(),
                           declarations);
        inherit_local_default();
      } else if (local_default != ns) {
        ignore_default_declaration = true;
        qualified = element.tag_name();
        inherited = ns;
        AppendXmlAttribute("xmlns", ns ? std::string_view(*ns) : std::string_view(), declarations);
      } else {
        qualified = element.tag_name();
        inherited = ns;
      }
    }
    out_ += "<" + qualified + declarations;
    // 13. The attributes.
    for (size_t i = 0; i < element.attributes().size(); ++i) {
      const QualifiedName name = element.AttributeName(i);
      const std::string& value = element.attributes()[i].second;
      std::optional<std::string> candidate;
      if (IsPlainXmlnsAttribute(name) && ignore_default_declaration) {
        continue;
      }
      if (name.ns) {
        candidate = PreferredPrefix(map, name.prefix, name.ns);
        if (name.ns == kXmlnsNamespaceUri) {
          // A declaration written already, or of no use, is dropped.
          bool local_matches = false;
          for (const auto& [local_prefix, local_value] : local_prefixes) {
            local_matches |= local_prefix == name.local_name && local_value == value;
          }
          if (value == kXmlNamespaceUri || (!name.prefix && ignore_default_declaration) ||
              (name.prefix && !local_matches)) {
            continue;
          }
          if (name.prefix == "xmlns") {
            candidate = "xmlns";
          }
        } else if (!candidate) {
          candidate = GeneratePrefix(name.ns);
          AppendXmlAttribute("xmlns:" + *candidate, *name.ns, out_);
        }
      }
      AppendXmlAttribute(candidate ? *candidate + ":" + name.local_name : name.local_name, value,
                         out_);
    }
    // 14-16. An element of no children closes at once.
    const bool html = ns == kHtmlNamespaceUri;
    if (!element.FirstChild() && (!html || SerializesAsVoid(element))) {
      out_ += html ? " />" : "/>";
      return;
    }
    out_ += ">";
    // 18. A template's contents stand for its children.
    const Node* content = html && element.HasTag("template") && element.template_content()
                              ? element.template_content()
                              : &element;
    stack_.push_back({content->FirstChild(), Scope{inherited, map_.size()},
                      "</" + qualified + ">"});
  }

  std::string out_;
  PrefixMap map_;
  std::vector<Open> stack_;
  int prefix_index_ = 1;
};

}  // namespace

std::string SerializeXml(const Node& node) {
  return XmlWriter().Run(node, /*children_only=*/false);
}

std::string SerializeXmlChildren(const Node& node) {
  return XmlWriter().Run(node, /*children_only=*/true);
}

}  // namespace dom
