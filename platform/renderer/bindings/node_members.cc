#include "renderer/bindings/node_members.h"

#include <js/String.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/location_bindings.h"
#include "renderer/dom/attr.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/live_range.h"
#include "renderer/dom/node.h"

namespace script {
namespace {

using dom::Node;

bool ReturnUtf16(JSContext* cx, JS::CallArgs& args, std::u16string_view text) {
  JSString* string = JS_NewUCStringCopyN(cx, text.data(), text.size());
  if (!string) {
    return false;
  }
  args.rval().setString(string);
  return true;
}

// The node's data in UTF-16 with `offset` checked against its length: none
// (an IndexSizeError pending) when it is past the end.
std::optional<std::u16string> DataUpTo(JSContext* cx, const Node* node, uint32_t offset,
                                       const char* method, const char* interface_name) {
  std::u16string data = base::UTF8ToUTF16(node->data());
  if (offset > data.size()) {
    idl::ThrowDomException(cx, idl::DomExceptionName::kIndexSizeError,
                           std::string("Failed to execute '") + method + "' on '" +
                               interface_name + "': The offset " + base::NumberToString(offset) +
                               " is greater than the node's length (" +
                               base::NumberToString(data.size()) + ").");
    return std::nullopt;
  }
  return data;
}

// The DOM's "replace data": `count` units from `offset` become `inserted`.
bool ReplaceData(JSContext* cx, Node* node, uint32_t offset, uint32_t count,
                 std::string_view inserted, const char* method) {
  std::optional<std::u16string> data = DataUpTo(cx, node, offset, method, "CharacterData");
  if (!data) {
    return false;
  }
  const std::u16string added = base::UTF8ToUTF16(inserted);
  data->replace(offset, count, added);
  node->ReplaceData(base::UTF16ToUTF8(*data), offset, count, static_cast<uint32_t>(added.size()));
  return true;
}

// A Text node, as the DOM's "exclusive Text node" (no CDATA section).
bool IsExclusiveText(const Node* node) {
  return node && node->type() == Node::Type::kText;
}

// The two nodes alone, children aside, are equal.
bool ShallowEqual(const Node& a, const Node& b) {
  if (a.type() != b.type()) {
    return false;
  }
  switch (a.type()) {
    case Node::Type::kElement: {
      const dom::Element& x = *a.AsElement();
      const dom::Element& y = *b.AsElement();
      if (x.namespace_uri() != y.namespace_uri() || x.prefix() != y.prefix() ||
          x.tag_name() != y.tag_name() || x.attributes().size() != y.attributes().size()) {
        return false;
      }
      for (size_t i = 0; i < x.attributes().size(); ++i) {
        const dom::QualifiedName name = x.AttributeName(i);
        const std::optional<size_t> other = y.FindAttributeNs(name.ns, name.local_name);
        if (!other || y.attributes()[*other].second != x.attributes()[i].second) {
          return false;
        }
      }
      return true;
    }
    case Node::Type::kDocumentType: {
      const dom::DocumentType& x = *a.AsDocumentType();
      const dom::DocumentType& y = *b.AsDocumentType();
      return x.name() == y.name() && x.public_id() == y.public_id() &&
             x.system_id() == y.system_id();
    }
    case Node::Type::kProcessingInstruction:
      return a.AsProcessingInstruction()->target() == b.AsProcessingInstruction()->target() &&
             a.data() == b.data();
    case Node::Type::kText:
    case Node::Type::kCDataSection:
    case Node::Type::kComment:
      return a.data() == b.data();
    case Node::Type::kDocument:
    case Node::Type::kDocumentFragment:
      return true;
    case Node::Type::kAttribute: {
      const dom::Attr& x = static_cast<const dom::Attr&>(a);
      const dom::Attr& y = static_cast<const dom::Attr&>(b);
      return x.parts().ns == y.parts().ns && x.parts().local_name == y.parts().local_name &&
             x.value() == y.value();
    }
  }
  return false;
}

// The element a namespace lookup starts from for `node` (the DOM's
// "locate a namespace" and "locate a namespace prefix"): the node itself
// when it is an element, the document's element, none for a doctype or a
// fragment, else the parent element.
const dom::Element* LookupStart(const Node* node) {
  switch (node->type()) {
    case Node::Type::kElement:
      return node->AsElement();
    case Node::Type::kDocument:
      for (const Node* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (child->IsElement()) {
          return child->AsElement();
        }
      }
      return nullptr;
    case Node::Type::kDocumentType:
    case Node::Type::kDocumentFragment:
      return nullptr;
    case Node::Type::kAttribute:
      return static_cast<const dom::Attr*>(node)->owner_element();
    default:
      return node->ParentElement();
  }
}

// The namespace `prefix` (none: the default one) names at `element` (the
// DOM's "locate a namespace"): an element's own where its prefix is the one
// asked, else its xmlns attributes', else its parent's.
std::optional<std::string> LocateNamespace(const dom::Element* element,
                                           const std::optional<std::string>& prefix) {
  if (!element) {
    return std::nullopt;
  }
  if (prefix == "xml") {
    return std::string(kXmlNamespace);
  }
  if (prefix == "xmlns") {
    return std::string(kXmlnsNamespace);
  }
  for (; element; element = element->ParentElement()) {
    if (element->namespace_uri() && element->prefix() == prefix) {
      return NamespaceUri(element);
    }
    const std::optional<size_t> index =
        element->FindAttributeNs(std::string(kXmlnsNamespace), prefix ? *prefix : "xmlns");
    // xmlns:p is the prefix's, xmlns (of no prefix) the default's.
    if (index && element->AttributeName(*index).prefix.has_value() == prefix.has_value()) {
      const std::string& value = element->attributes()[*index].second;
      if (value.empty()) {
        return std::nullopt;
      }
      return value;
    }
  }
  return std::nullopt;
}

// The prefix `element`, its xmlns attributes or an ancestor's give `ns`
// (the DOM's "locate a namespace prefix"), if any.
std::optional<std::string> LocatePrefix(const dom::Element* element, const std::string& ns) {
  for (; element; element = element->ParentElement()) {
    if (element->namespace_uri() == ns && element->prefix()) {
      return element->prefix();
    }
    for (size_t i = 0; i < element->attributes().size(); ++i) {
      const dom::QualifiedName name = element->AttributeName(i);
      if (name.prefix == "xmlns" && name.ns == kXmlnsNamespace &&
          element->attributes()[i].second == ns) {
        return name.local_name;
      }
    }
  }
  return std::nullopt;
}

bool ReturnOptionalString(JSContext* cx, JS::CallArgs& args,
                          const std::optional<std::string>& text) {
  if (!text) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, *text);
}


}  // namespace

std::optional<std::string> NamespaceUri(const dom::Element* element) {
  const std::optional<std::string_view> ns = element->namespace_uri();
  return ns ? std::optional<std::string>(std::string(*ns)) : std::nullopt;
}

bool NodeLookupNamespaceURI(JSContext* cx, JS::CallArgs& args, Node* node,
                            const std::optional<std::string>& prefix) {
  // An empty prefix is none.
  const std::optional<std::string> wanted =
      prefix && !prefix->empty() ? prefix : std::nullopt;
  return ReturnOptionalString(cx, args, LocateNamespace(LookupStart(node), wanted));
}

bool NodeLookupPrefix(JSContext* cx, JS::CallArgs& args, Node* node,
                      const std::optional<std::string>& ns) {
  if (!ns || ns->empty()) {
    args.rval().setNull();
    return true;
  }
  return ReturnOptionalString(cx, args, LocatePrefix(LookupStart(node), *ns));
}

bool NodeIsDefaultNamespace(JSContext*, JS::CallArgs& args, Node* node,
                            const std::optional<std::string>& ns) {
  const std::optional<std::string> wanted = ns && !ns->empty() ? ns : std::nullopt;
  args.rval().setBoolean(LocateNamespace(LookupStart(node), std::nullopt) == wanted);
  return true;
}

bool NodeIsSameNode(JSContext*, JS::CallArgs& args, Node* node, Node* other) {
  args.rval().setBoolean(node == other);
  return true;
}

bool NodeIsEqualNode(JSContext*, JS::CallArgs& args, Node* node, Node* other) {
  bool equal = other != nullptr;
  std::vector<std::pair<const Node*, const Node*>> pairs;
  if (equal) {
    pairs.emplace_back(node, other);
  }
  while (equal && !pairs.empty()) {
    const auto [a, b] = pairs.back();
    pairs.pop_back();
    equal = ShallowEqual(*a, *b) && a->children().size() == b->children().size();
    for (size_t i = 0; equal && i < a->children().size(); ++i) {
      pairs.emplace_back(a->children()[i].get(), b->children()[i].get());
    }
  }
  args.rval().setBoolean(equal);
  return true;
}

std::string NodeBaseURI(Node* node) {
  dom::Document* document =
      node->IsDocument() ? static_cast<dom::Document*>(node) : node->document();
  return document ? DocumentBaseUrl(document).spec() : "about:blank";
}

bool CharacterDataSubstringData(JSContext* cx, JS::CallArgs& args, Node* node, uint32_t offset,
                                uint32_t count) {
  std::optional<std::u16string> data =
      DataUpTo(cx, node, offset, "substringData", "CharacterData");
  return data && ReturnUtf16(cx, args, std::u16string_view(*data).substr(offset, count));
}

bool CharacterDataAppendData(JSContext*, JS::CallArgs&, Node* node, const std::string& data) {
  node->AppendData(data);
  return true;
}

bool CharacterDataInsertData(JSContext* cx, JS::CallArgs&, Node* node, uint32_t offset,
                             const std::string& data) {
  return ReplaceData(cx, node, offset, 0, data, "insertData");
}

bool CharacterDataDeleteData(JSContext* cx, JS::CallArgs&, Node* node, uint32_t offset,
                             uint32_t count) {
  return ReplaceData(cx, node, offset, count, "", "deleteData");
}

bool CharacterDataReplaceData(JSContext* cx, JS::CallArgs&, Node* node, uint32_t offset,
                              uint32_t count, const std::string& data) {
  return ReplaceData(cx, node, offset, count, data, "replaceData");
}

dom::Node* ThisText(JSContext* cx, const JS::CallArgs& args) {
  Node* node = args.thisv().isObject() ? DomWorld::UnwrapNode(&args.thisv().toObject()) : nullptr;
  if (!node || !node->IsText()) {
    idl::ThrowTypeError(cx, "Illegal invocation");
    return nullptr;
  }
  return node;
}

bool TextSplitText(JSContext* cx, JS::CallArgs& args, Node* node, uint32_t offset) {
  // 1-3. The offset is checked against the node's length.
  std::optional<std::u16string> data = DataUpTo(cx, node, offset, "splitText", "Text");
  if (!data) {
    return false;
  }
  dom::Document* document = node->document();
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  if (!document || !world) {
    // What is left of a document that went makes no new nodes.
    return idl::ThrowDomException(cx, idl::DomExceptionName::kInvalidStateError,
                                  "Failed to execute 'splitText' on 'Text': the node's document "
                                  "is gone.");
  }
  // 4-5. The rest, in a new node of the same document.
  scoped_refptr<Node> rest =
      document->CreateTextNode(base::UTF16ToUTF8(std::u16string_view(*data).substr(offset)));
  // 7. It follows the node in its parent, and the live ranges' points
  // past the offset go with it.
  if (Node* parent = node->parent()) {
    parent->InsertBefore(rest, node->NextSibling());
    dom::LiveRange::DidSplitText(node, rest.get(), offset);
  }
  // 8. The node keeps what came before the offset.
  node->ReplaceData(base::UTF16ToUTF8(std::u16string_view(*data).substr(0, offset)), offset,
                    static_cast<uint32_t>(data->size() - offset), 0);
  JSObject* wrapper = world->Wrap(rest.get());
  if (!wrapper) {
    return false;
  }
  args.rval().setObject(*wrapper);
  return true;
}

bool TextWholeText(JSContext* cx, JS::CallArgs& args, Node* node) {
  const Node* first = node;
  while (IsExclusiveText(first->PreviousSibling())) {
    first = first->PreviousSibling();
  }
  // The node itself counts even as a CDATA section.
  std::string text;
  for (const Node* at = first; at == node || IsExclusiveText(at); at = at->NextSibling()) {
    text += at->data();
  }
  return ReturnUtf16(cx, args, base::UTF8ToUTF16(text));
}

bool NodeNormalize(JSContext*, JS::CallArgs&, Node* node) {
  scoped_refptr<Node> root(node);
  Node* current = node->FirstChild();
  while (current) {
    if (!IsExclusiveText(current)) {
      current = current->NextInTree(node);
      continue;
    }
    scoped_refptr<Node> text(current);
    Node* parent = current->parent();
    // 2. An empty one goes.
    if (current->data().empty()) {
      Node* next = current->NextInTree(node);
      parent->RemoveChild(current);
      current = next;
      continue;
    }
    // 3-4. It takes the data of the Text nodes after it...
    std::string added;
    for (Node* next = current->NextSibling(); IsExclusiveText(next); next = next->NextSibling()) {
      added += next->data();
    }
    uint32_t length = static_cast<uint32_t>(base::UTF8ToUTF16(current->data()).size());
    current->AppendData(added);
    // 6-7. ...which go, in tree order, the live ranges' points in them or
    // before them coming to it.
    while (IsExclusiveText(current->NextSibling())) {
      Node* next = current->NextSibling();
      dom::LiveRange::WillMergeText(current, next, length);
      length += static_cast<uint32_t>(base::UTF8ToUTF16(next->data()).size());
      parent->RemoveChild(next);
    }
    current = current->NextInTree(node);
  }
  return true;
}

}  // namespace script
