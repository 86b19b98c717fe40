// The glue's C++ side of attributes as nodes (dom.idl's Attr and
// NamedNodeMap, and the members of Element and Document that hand them
// out): `this` and the arguments are checked and converted by the
// generated glue before any of these runs.
//
// Lives on the renderer's main thread, in one world's realm.
#ifndef RENDERER_BINDINGS_ATTR_BINDINGS_H_
#define RENDERER_BINDINGS_ATTR_BINDINGS_H_

#include <jsapi.h>

#include <optional>
#include <string>

namespace dom {
class Attr;
class Document;
class Element;
class Node;
}  // namespace dom

namespace script {

struct NodeListState;

// `this` as an Attr, or null after a TypeError.
dom::Attr* ThisAttr(JSContext* cx, const JS::CallArgs& args);

// Attr's attributes: its name as the tree keeps it, and its namespace,
// prefix and local name as its element or createAttributeNS gave them.
std::optional<std::string> AttrNamespaceUri(dom::Attr* attr);
std::optional<std::string> AttrPrefix(dom::Attr* attr);
std::string AttrLocalName(dom::Attr* attr);
std::string AttrName(dom::Attr* attr);
std::string AttrValue(dom::Attr* attr);
bool SetAttrValue(JSContext* cx, JS::CallArgs& args, dom::Attr* attr, const std::string& value);
dom::Element* AttrOwnerElement(dom::Attr* attr);
bool AttrSpecified(dom::Attr* attr);

// element.attributes: one live NamedNodeMap per element and world.
bool GetAttributes(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool HasAttributes(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool GetAttributeNode(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                      const std::string& name);
bool GetAttributeNodeNs(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                        const std::optional<std::string>& ns, const std::string& local_name);
// setAttributeNode(NS) and setNamedItem(NS): an Attr of another element is
// an InUseAttributeError; the element's own is answered as it is; else
// it becomes the element's and the Attr it replaced (or null) is returned.
bool SetAttributeNode(JSContext* cx, JS::CallArgs& args, dom::Element* element, dom::Node* attr);
// An Attr that is not the element's is a NotFoundError.
bool RemoveAttributeNode(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                         dom::Node* attr);

// document.createAttribute(NS): an Attr of no element, its value "".
bool CreateAttribute(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                     const std::string& local_name);
bool CreateAttributeNs(JSContext* cx, JS::CallArgs& args, dom::Document* document,
                       const std::optional<std::string>& ns, const std::string& qualified_name);

// NamedNodeMap's operations (its length and items are the node lists').
bool NamedNodeMapGetNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                              const std::string& name);
bool NamedNodeMapGetNamedItemNs(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                                const std::optional<std::string>& ns,
                                const std::string& local_name);
bool NamedNodeMapSetNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                              dom::Node* attr);
// A name the element has no attribute of is a NotFoundError.
bool NamedNodeMapRemoveNamedItem(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                                 const std::string& name);
bool NamedNodeMapRemoveNamedItemNs(JSContext* cx, JS::CallArgs& args, NodeListState* self,
                                   const std::optional<std::string>& ns,
                                   const std::string& local_name);

}  // namespace script

#endif  // RENDERER_BINDINGS_ATTR_BINDINGS_H_
