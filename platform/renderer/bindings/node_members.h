// Members of nodes over the tree's own model: character data's edits,
// Text's splitText and wholeText, and Node's normalize, equality and base
// URL. The tree keeps its
// text as UTF-8, but pages count in UTF-16 code units (a character past
// U+FFFF is two), so every offset and count here is one of those; an
// offset past the data is an IndexSizeError, a count past it stops at its
// end. An edit that cuts a surrogate pair leaves U+FFFD where the half
// was, as the tree cannot hold a lone surrogate.
//
// The generated glue (dom.idl) has checked `this` and converted the
// arguments; each function sets the call's result and returns false only
// with an exception pending. Lives on its renderer's main thread.
#ifndef RENDERER_BINDINGS_NODE_MEMBERS_H_
#define RENDERER_BINDINGS_NODE_MEMBERS_H_

#include <jsapi.h>

#include <cstdint>
#include <optional>
#include <optional>
#include <string>

#include "renderer/dom/names.h"

namespace dom {
class Element;
class Node;
}

namespace script {

inline constexpr const char* kHtmlNamespace = dom::kHtmlNamespaceUri;
inline constexpr const char* kSvgNamespace = dom::kSvgNamespaceUri;
inline constexpr const char* kMathMlNamespace = dom::kMathMlNamespaceUri;
inline constexpr const char* kXmlNamespace = dom::kXmlNamespaceUri;
inline constexpr const char* kXmlnsNamespace = dom::kXmlnsNamespaceUri;

// The namespace the element is in; none for an element of no namespace.
std::optional<std::string> NamespaceUri(const dom::Element* element);

bool CharacterDataSubstringData(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                                uint32_t offset, uint32_t count);
bool CharacterDataAppendData(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                             const std::string& data);
bool CharacterDataInsertData(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                             uint32_t offset, const std::string& data);
bool CharacterDataDeleteData(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                             uint32_t offset, uint32_t count);
bool CharacterDataReplaceData(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                              uint32_t offset, uint32_t count, const std::string& data);

// `this` as a Text node (a CDATA section is one), or a TypeError.
dom::Node* ThisText(JSContext* cx, const JS::CallArgs& args);
// The node keeps the data before `offset`; a new Text node of the same
// document takes the rest and follows it in its parent, if it has one.
bool TextSplitText(JSContext* cx, JS::CallArgs& args, dom::Node* node, uint32_t offset);
// The data of the Text nodes (CDATA sections aside) next to each other
// around this one, in tree order.
bool TextWholeText(JSContext* cx, JS::CallArgs& args, dom::Node* node);

// No empty Text node is left below the node and no Text node follows
// another: in tree order, each takes the data of those after it (its data
// set, and told, even when nothing is added), which go one by one; an
// empty one just goes. Walks the tree with no native frame per level.
bool NodeNormalize(JSContext* cx, JS::CallArgs& args, dom::Node* node);

// Whether `other` is the node itself; and whether it is a node of the
// same kind, name, namespace, attributes (in any order) and data, whose
// children are equal in turn (compared with a work list, not a native
// frame per level).
bool NodeIsSameNode(JSContext* cx, JS::CallArgs& args, dom::Node* node, dom::Node* other);
bool NodeIsEqualNode(JSContext* cx, JS::CallArgs& args, dom::Node* node, dom::Node* other);
// What the node's document resolves URLs against (its first <base href>,
// else its URL); "about:blank" for a node whose document is gone.
std::string NodeBaseURI(dom::Node* node);

// The namespace `prefix` names at the node (an empty one is none: the
// default namespace), as the element it starts from (the node, the
// document's element, else the parent element; none for a doctype or a
// fragment) and its ancestors declare it with xmlns attributes; "xml" and
// "xmlns" are their own. The prefix an xmlns attribute there gives a
// namespace. And whether the default namespace is `ns`.
bool NodeLookupNamespaceURI(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                            const std::optional<std::string>& prefix);
bool NodeLookupPrefix(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                      const std::optional<std::string>& ns);
bool NodeIsDefaultNamespace(JSContext* cx, JS::CallArgs& args, dom::Node* node,
                            const std::optional<std::string>& ns);

}  // namespace script

#endif  // RENDERER_BINDINGS_NODE_MEMBERS_H_
