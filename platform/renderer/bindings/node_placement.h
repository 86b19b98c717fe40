// Where nodes go, as the glue generated from dom.idl calls it (`this`
// checked, arguments converted; each sets args.rval() and returns false
// only with an exception pending):
//  - an element's insertAdjacentElement, insertAdjacentText and
//    insertAdjacentHTML: the node (or the markup, parsed as a fragment in
//    its context) goes before or after the element or as its first or
//    last child; a position that is none of the four is a SyntaxError;
//  - a document's importNode and adoptNode: a copy of the node, or the
//    node itself taken from its parent, becomes the document's (a
//    document is NotSupportedError, a shadow root HierarchyRequestError
//    for adoptNode, NotSupportedError for importNode);
//  - a document's hit tests, elementFromPoint and elementsFromPoint:
//    nothing is laid out, so no point is over an element.
//
// Lives on its renderer's main thread.
#ifndef RENDERER_BINDINGS_NODE_PLACEMENT_H_
#define RENDERER_BINDINGS_NODE_PLACEMENT_H_

#include <jsapi.h>

#include <string>

namespace dom {
class Document;
class Element;
class Node;
}  // namespace dom

namespace script {

bool InsertAdjacentElement(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                           const std::string& where, dom::Element* inserted);
bool InsertAdjacentText(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                        const std::string& where, const std::string& data);
bool InsertAdjacentHtml(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                        const std::string& position, const std::string& markup);

bool ImportNode(JSContext* cx, JS::CallArgs& args, dom::Document* document, dom::Node* node,
                bool deep);
bool AdoptNode(JSContext* cx, JS::CallArgs& args, dom::Document* document, dom::Node* node);

bool ElementFromPoint(JSContext* cx, JS::CallArgs& args, dom::Document* document, double x,
                      double y);
bool ElementsFromPoint(JSContext* cx, JS::CallArgs& args, dom::Document* document, double x,
                       double y);

}  // namespace script

#endif  // RENDERER_BINDINGS_NODE_PLACEMENT_H_
