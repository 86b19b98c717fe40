/*
 * Implements attributes as nodes for scripts: reading an Attr, finding, setting and removing one
 * on an element, creating one from a document, and the same operations through the element's
 * attribute map. The map is a live node list rooted at its element, so its operations first get
 * the element back from the list and then share the element's own code. Lookups go through an
 * index into the element's attributes, and the Attr is fetched for that index. A lookup that finds
 * nothing returns null to the script, while a removal that finds nothing throws.
 */
#include "renderer/bindings/attr_bindings.h"

#include <utility>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/strings/string_util.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/node_lists.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/attr.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/names.h"

namespace script {
namespace {

// Null for a null node as well as for a node of another type, so callers need one check for both.
dom::Attr* AsAttr(dom::Node* node) {
  return node && node->type() == dom::Node::Type::kAttribute ? static_cast<dom::Attr*>(node)
                                                             : nullptr;
}

// The attribute (namespace, local name) is kept under, if the element has
// one.
dom::Attr* AttrNodeNs(dom::Element* element, const std::optional<std::string>& ns,
                      const std::string& local_name) {
  const std::optional<size_t> index = element->FindAttributeNs(ns, local_name);
  return index ? element->AttrNodeAt(*index) : nullptr;
}

// The Attr of the attribute a page names by qualified name, or null.
dom::Attr* AttrNodeNamed(dom::Element* element, const std::string& name) {
  const std::optional<size_t> index = element->FindAttributeByQualifiedName(name);
  return index ? element->AttrNodeAt(*index) : nullptr;
}

// GetAttributes makes the element the root of its map, so the list's root is the element to work
// on.
dom::Element* MapElement(NodeListState* self) {
  dom::Node* root = NodeListRoot(self);
  return root ? root->AsElement() : nullptr;
}

// The shared end of the three removals, which pass null for an attribute that was not found.
// `method` carries the inner quotes of the message: "removeAttributeNode' on 'Element" becomes
// "Failed to execute 'removeAttributeNode' on 'Element': the element has no such attribute."
bool RemoveAttr(JSContext* cx, JS::CallArgs& args, dom::Element* element, dom::Attr* attr,
                const char* method) {
  if (!attr) {
    return idl::ThrowDomException(
        cx, idl::DomExceptionName::kNotFoundError,
        std::string("Failed to execute '") + method + "': the element has no such attribute.");
  }
  // Keeps the Attr alive across the removal, in which the element may let go of its reference; the
  // Attr is still returned to the script afterwards.
  scoped_refptr<dom::Attr> keep(attr);
  element->RemoveAttributeNs(attr->parts().ns, attr->parts().local_name);
  return ReturnNodeOrNull(cx, args, attr);
}

// Only the address of this constant matters: it tells the attributes map apart from other lists
// kept for the same element.
const char kAttributesMapKey = 0;

}  // namespace

// A `this` that is not an object, or wraps some other kind of node, gives null with the TypeError
// already pending, so the caller only has to return.
dom::Attr* ThisAttr(JSContext* cx, const JS::CallArgs& args) {
  dom::Attr* attr =
      args.thisv().isObject() ? AsAttr(DomWorld::UnwrapNode(&args.thisv().toObject())) : nullptr;
  if (!attr) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  }
  return attr;
}

// Has no value when the attribute is in no namespace, which is different from an empty string.
std::optional<std::string> AttrNamespaceUri(dom::Attr* attr) {
  return attr->parts().ns;
}

std::optional<std::string> AttrPrefix(dom::Attr* attr) {
  return attr->parts().prefix;
}

std::string AttrLocalName(dom::Attr* attr) {
  return attr->parts().local_name;
}

std::string AttrName(dom::Attr* attr) {
  return attr->name();
}

std::string AttrValue(dom::Attr* attr) {
  return attr->value();
}

bool SetAttrValue(JSContext*, JS::CallArgs&, dom::Attr* attr, const std::string& value) {
  attr->SetValue(value);
  return true;
}

// Null for an Attr that belongs to no element, such as one just created; SetAttributeNode relies
// on the same answer to know that it may take the Attr.
dom::Element* AttrOwnerElement(dom::Attr* attr) {
  return attr->owner_element();
}

// True for every Attr, whatever its state.
bool AttrSpecified(dom::Attr*) {
  return true;
}

bool GetAttributes(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  if (!world) {
    return ThrowError(cx, JSEXN_TYPEERR, "The document is gone");
  }
  // The element and the key's address together identify the list, so a script that reads the
  // property twice in one world gets the same object. The function passed fills the list from its
  // root and captures nothing, so it does not depend on this call's locals.
  return ReturnSameLiveNodeList(
      cx, args, world, element, &kAttributesMapKey, NodeListInterface::kNamedNodeMap,
      [](dom::Node& root, std::vector<dom::Node*>& out) {
        dom::Element* owner = root.AsElement();
        // Making an Attr changes no attribute.
        for (size_t i = 0; i < owner->attributes().size(); ++i) {
          out.push_back(owner->AttrNodeAt(i));
        }
      });
}

bool HasAttributes(JSContext*, JS::CallArgs& args, dom::Element* element) {
  // Asks the attribute storage directly, so no Attr has to be made for the answer.
  args.rval().setBoolean(!element->attributes().empty());
  return true;
}

bool GetAttributeNode(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                      const std::string& name) {
  // A missing attribute is null for the script, not an exception.
  return ReturnNodeOrNull(cx, args, AttrNodeNamed(element, name));
}

bool GetAttributeNodeNs(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                        const std::optional<std::string>& ns, const std::string& local_name) {
  return ReturnNodeOrNull(cx, args, AttrNodeNs(element, ns, local_name));
}

bool SetAttributeNode(JSContext* cx, JS::CallArgs& args, dom::Element* element, dom::Node* node) {
  dom::Attr* attr = AsAttr(node);
  if (!attr) {
    return idl::ThrowTypeError(cx, "The node given is not of type 'Attr'.");
  }
  // 1-2. Another element's attribute is not taken.
  if (attr->owner_element() && attr->owner_element() != element) {
    return idl::ThrowDomException(
        cx, idl::DomExceptionName::kInUseAttributeError,
        "The attribute is already an attribute of another element: clone it first.");
  }
  // 3-4. Already this element's.
  if (attr->owner_element() == element) {
    // Setting an Attr where it already is changes nothing and returns that same Attr, so the
    // replacement below is not run with the Attr as its own predecessor.
    return ReturnNodeOrNull(cx, args, attr);
  }
  // The reference holds the replaced Attr, which the element no longer keeps, until it has been
  // handed to the script. It is null when nothing was replaced.
  scoped_refptr<dom::Attr> replaced = element->SetAttrNode(attr);
  return ReturnNodeOrNull(cx, args, replaced.get());
}

bool RemoveAttributeNode(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                         dom::Node* node) {
  dom::Attr* attr = AsAttr(node);
  if (!attr) {
    return idl::ThrowTypeError(cx, "The node given is not of type 'Attr'.");
  }
  // An Attr of another element, or of none, is passed as null and so ends in the NotFoundError,
  // even if this element has an attribute of the same name.
  return RemoveAttr(cx, args, element, attr->owner_element() == element ? attr : nullptr,
                    "removeAttributeNode' on 'Element");
}

bool CreateAttribute(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                     const std::string& local_name) {
  if (!dom::IsValidAttributeLocalName(local_name)) {
    return idl::ThrowDomException(
        cx, idl::DomExceptionName::kInvalidCharacterError,
        "Failed to execute 'createAttribute' on 'Document': '" + local_name +
            "' is not a valid attribute name.");
  }
  // Outside XML documents the name is lowercased, in ASCII only: "Data-ID" becomes "data-id",
  // while an XML document keeps it as written. The check above sees the name as the script gave
  // it.
  const std::string name = document->is_xml() ? local_name : base::ToLowerASCII(local_name);
  auto attr = base::MakeRefCounted<dom::Attr>(document, name, std::string());
  return ReturnNodeOrNull(cx, args, attr.get());
}

bool CreateAttributeNs(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                       const std::optional<std::string>& ns, const std::string& qualified_name) {
  base::expected<dom::QualifiedName, dom::NameError> valid =
      dom::ValidateAndExtract(ns, qualified_name, dom::NameKind::kAttribute);
  if (!valid.has_value()) {
    // Two kinds of failure are told apart here: a well-formed name that does not fit its
    // namespace, and a name that is not valid at all. Each has its own exception and message.
    const bool namespace_error = valid.error() == dom::NameError::kNamespace;
    return idl::ThrowDomException(
        cx,
        namespace_error ? idl::DomExceptionName::kNamespaceError
                        : idl::DomExceptionName::kInvalidCharacterError,
        "Failed to execute 'createAttributeNS' on 'Document': '" + qualified_name +
            (namespace_error ? "' does not agree with its namespace."
                             : "' is not a valid qualified name."));
  }
  // Unlike createAttribute, the name keeps its case in every kind of document.
  auto attr = base::MakeRefCounted<dom::Attr>(document, valid.value(), std::string());
  return ReturnNodeOrNull(cx, args, attr.get());
}

bool NamedNodeMapGetNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                              const std::string& name) {
  dom::Element* element = MapElement(self);
  return GetAttributeNode(cx, args, element, name);
}

bool NamedNodeMapGetNamedItemNs(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                                const std::optional<std::string>& ns,
                                const std::string& local_name) {
  return GetAttributeNodeNs(cx, args, MapElement(self), ns, local_name);
}

bool NamedNodeMapSetNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                              dom::Node* attr) {
  // Same rules as setAttributeNode: another element's Attr is refused, and the replaced one is
  // returned.
  return SetAttributeNode(cx, args, MapElement(self), attr);
}

bool NamedNodeMapRemoveNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                                 const std::string& name) {
  dom::Element* element = MapElement(self);
  // A name that is not found arrives as null and throws, where getNamedItem would return null for
  // it.
  return RemoveAttr(cx, args, element, AttrNodeNamed(element, name),
                    "removeNamedItem' on 'NamedNodeMap");
}

bool NamedNodeMapRemoveNamedItemNs(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                                   const std::optional<std::string>& ns,
                                   const std::string& local_name) {
  dom::Element* element = MapElement(self);
  return RemoveAttr(cx, args, element, AttrNodeNs(element, ns, local_name),
                    "removeNamedItemNS' on 'NamedNodeMap");
}

}  // namespace script
