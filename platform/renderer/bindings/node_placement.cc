#include "renderer/bindings/node_placement.h"

#include <js/Array.h>

#include <string_view>

#include "base/strings/string_util.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/dom/attr.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/html_parser.h"

namespace script {
namespace {

using idl::DomExceptionName;

// The four places next to an element, as the pages name them in any case.
enum class Adjacent { kBeforeBegin, kAfterBegin, kBeforeEnd, kAfterEnd };

std::optional<Adjacent> AdjacentOf(const std::string& where) {
  if (base::EqualsCaseInsensitiveASCII(where, "beforebegin")) {
    return Adjacent::kBeforeBegin;
  }
  if (base::EqualsCaseInsensitiveASCII(where, "afterbegin")) {
    return Adjacent::kAfterBegin;
  }
  if (base::EqualsCaseInsensitiveASCII(where, "beforeend")) {
    return Adjacent::kBeforeEnd;
  }
  if (base::EqualsCaseInsensitiveASCII(where, "afterend")) {
    return Adjacent::kAfterEnd;
  }
  return std::nullopt;
}

bool ThrowBadPosition(JSContext* cx, const char* method, const std::string& where) {
  return idl::ThrowDomException(
      cx, DomExceptionName::kSyntaxError,
      std::string("Failed to execute '") + method + "' on 'Element': The value provided ('" +
          where + "') is not one of 'beforeBegin', 'afterBegin', 'beforeEnd', or 'afterEnd'.");
}

// The parent a node goes into at `place`, and the child it goes before
// (null for the end); no parent for a place beside an element that has
// none.
struct Insertion {
  dom::Node* parent = nullptr;
  dom::Node* before = nullptr;
};

Insertion InsertionAt(dom::Element* element, Adjacent place) {
  switch (place) {
    case Adjacent::kBeforeBegin:
      return {element->parent(), element};
    case Adjacent::kAfterBegin:
      return {element, element->FirstChild()};
    case Adjacent::kBeforeEnd:
      return {element, nullptr};
    case Adjacent::kAfterEnd:
      return {element->parent(), element->NextSibling()};
  }
  return {};
}

// The DOM's "insert adjacent": `node` pre-inserted at `place`; false with
// the exception of a refused edit. `*inserted` tells whether it went in
// (a place beside an element of no parent takes nothing).
bool InsertAdjacent(JSContext* cx, dom::Element* element, Adjacent place, dom::Node* node,
                    const char* method, bool* inserted) {
  const Insertion at = InsertionAt(element, place);
  *inserted = false;
  if (!at.parent) {
    return true;
  }
  switch (at.parent->PreInsertionError(node, at.before)) {
    case dom::Node::TreeEditError::kNone:
      break;
    case dom::Node::TreeEditError::kNotFound:
      return idl::ThrowDomException(
          cx, DomExceptionName::kNotFoundError,
          std::string(method) + ": the node to insert before is not a child of this node");
    case dom::Node::TreeEditError::kHierarchyRequest:
      return idl::ThrowDomException(cx, DomExceptionName::kHierarchyRequestError,
                                    std::string(method) + ": the new child cannot go here");
  }
  at.parent->InsertBefore(node, at.before);
  *inserted = true;
  return true;
}

// The node `document` takes from another: its nodes and what they hold
// become the document's (Node::Adopt), the node leaves its parent first.
void AdoptInto(dom::Document* document, dom::Node* node) {
  if (auto* attr = node->type() == dom::Node::Type::kAttribute
                       ? static_cast<dom::Attr*>(node)
                       : nullptr;
      attr && attr->owner_element()) {
    // The very attribute: two of one qualified name may be of two
    // namespaces.
    attr->owner_element()->RemoveAttributeNs(attr->parts().ns, attr->parts().local_name);
  }
  node->Adopt(document);
}

}  // namespace

bool InsertAdjacentElement(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                           const std::string& where, dom::Element* inserted) {
  const std::optional<Adjacent> place = AdjacentOf(where);
  if (!place) {
    return ThrowBadPosition(cx, "insertAdjacentElement", where);
  }
  bool went_in = false;
  if (!InsertAdjacent(cx, element, *place, inserted, "insertAdjacentElement", &went_in)) {
    return false;
  }
  return ReturnNodeOrNull(cx, args, went_in ? inserted : nullptr);
}

bool InsertAdjacentText(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                        const std::string& where, const std::string& data) {
  const std::optional<Adjacent> place = AdjacentOf(where);
  if (!place) {
    return ThrowBadPosition(cx, "insertAdjacentText", where);
  }
  scoped_refptr<dom::Node> text = element->document()->CreateTextNode(data);
  bool went_in = false;
  args.rval().setUndefined();
  return InsertAdjacent(cx, element, *place, text.get(), "insertAdjacentText", &went_in);
}

bool InsertAdjacentHtml(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                        const std::string& position, const std::string& markup) {
  args.rval().setUndefined();
  const std::optional<Adjacent> place = AdjacentOf(position);
  if (!place) {
    return ThrowBadPosition(cx, "insertAdjacentHTML", position);
  }
  // 1. The context the markup is parsed in: the element, or its parent
  // for a place beside it, which must be there and not be the document.
  dom::Node* context = element;
  if (*place == Adjacent::kBeforeBegin || *place == Adjacent::kAfterEnd) {
    context = element->parent();
    if (!context || context->IsDocument()) {
      return idl::ThrowDomException(
          cx, DomExceptionName::kNoModificationAllowedError,
          "Failed to execute 'insertAdjacentHTML' on 'Element': The element has no parent.");
    }
  }
  // 2. A context that is no element, or an HTML document's root, is a
  // body.
  const dom::Element* context_element = context->AsElement();
  const bool body = !context_element ||
                    (context_element->IsHtml() && context_element->HasTag("html") &&
                     !element->document()->is_xml());
  // 3. The parsed fragment goes in whole: one edit, one mutation record.
  scoped_refptr<dom::Node> fragment = dom::ParseHtmlFragment(
      element->document(), markup,
      body ? std::string_view("body") : std::string_view(context_element->tag_name()),
      body ? dom::Element::Namespace::kHtml : context_element->element_namespace());
  bool went_in = false;
  return InsertAdjacent(cx, element, *place, fragment.get(), "insertAdjacentHTML", &went_in);
}

bool ImportNode(JSContext* cx, JS::CallArgs& args, dom::Document* document, dom::Node* node,
                bool deep) {
  if (node->IsDocument() || node->IsShadowRoot()) {
    return idl::ThrowDomException(
        cx, DomExceptionName::kNotSupportedError,
        "Failed to execute 'importNode' on 'Document': The node provided is a document or a "
        "shadow root, which may not be imported.");
  }
  scoped_refptr<dom::Node> copy =
      node->Clone(deep ? dom::Node::CloneDepth::kDeep : dom::Node::CloneDepth::kShallow);
  if (!copy) {
    return idl::ThrowDomException(cx, DomExceptionName::kNotSupportedError,
                                  "Failed to execute 'importNode' on 'Document': The node "
                                  "cannot be copied.");
  }
  copy->Adopt(document);
  return ReturnNodeOrNull(cx, args, copy.get());
}

bool AdoptNode(JSContext* cx, JS::CallArgs& args, dom::Document* document, dom::Node* node) {
  if (node->IsDocument()) {
    return idl::ThrowDomException(
        cx, DomExceptionName::kNotSupportedError,
        "Failed to execute 'adoptNode' on 'Document': The node provided is a document, which "
        "may not be adopted.");
  }
  if (node->IsShadowRoot()) {
    return idl::ThrowDomException(
        cx, DomExceptionName::kHierarchyRequestError,
        "Failed to execute 'adoptNode' on 'Document': The node provided is a shadow root, "
        "which may not be adopted.");
  }
  // A template's contents stay its own.
  if (!node->IsTemplateContent()) {
    AdoptInto(document, node);
  }
  return ReturnNodeOrNull(cx, args, node);
}

bool ElementFromPoint(JSContext*, JS::CallArgs& args, dom::Document*, double, double) {
  args.rval().setNull();
  return true;
}

bool ElementsFromPoint(JSContext* cx, JS::CallArgs& args, dom::Document*, double, double) {
  JSObject* none = JS::NewArrayObject(cx, 0);
  if (!none) {
    return false;
  }
  args.rval().setObject(*none);
  return true;
}

}  // namespace script
