// Element focus, as the glue generated from idl/focus.idl calls it (`this`
// checked, options converted): the element the window's document has
// focused, while it stays connected to that document, with the browser's
// blur, focusout, focus and focusin events (FocusEvents, isTrusted, their
// relatedTarget the element focus leaves or reaches). Only the window's own
// document takes focus: a document made apart (createHTMLDocument,
// DOMParser) has no window to be focused in, so its elements' focus() does
// nothing and its activeElement is its body. Nothing is laid out, so
// nothing scrolls into view.
//
// The document keeps its focused element (every world sees the same one);
// a focused element in a shadow tree is seen from outside as its host,
// which matches :focus as the element does.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_ELEMENT_FOCUS_H_
#define RENDERER_FRAME_ELEMENT_FOCUS_H_

#include <jsapi.h>

namespace dom {
class Element;
class Node;
}  // namespace dom

namespace script {
struct FocusOptions;
}  // namespace script

namespace content {

// focus(): a focusable, connected element of the window's document takes
// focus (an <a> or <area> with an href, a form control not disabled nor
// a hidden input, an iframe, a details' summary, an element with a tabindex or one
// that is contenteditable); anything else does nothing.
bool ElementFocus(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                  const script::FocusOptions& options);
// focus()'s steps, run by the platform (a dialog opening or closing).
bool RunFocusingSteps(JSContext* cx, dom::Element* element);
// The focused element gives the focus up when it has become inert (a
// modal dialog opened with nothing in it to focus).
bool BlurInertFocus(JSContext* cx);
// What a dialog that opens gives the focus to: its first focusable
// descendant with autofocus, else its first focusable descendant, in tree
// order; null when it has none.
dom::Element* DialogFocusDelegate(const dom::Element& dialog);
// blur(): the focused element gives up focus; another does nothing.
bool ElementBlur(JSContext* cx, JS::CallArgs& args, dom::Element* element);
// The page's tab is the one shown: always true.
bool DocumentHasFocus(JSContext* cx, JS::CallArgs& args, dom::Node* document);
// The focused element, else the body (or the root element, or null).
bool DocumentActiveElement(JSContext* cx, JS::CallArgs& args, dom::Node* document);
// A document's or a shadow root's activeElement: the focused element
// retargeted against `root`, where that is in `root`'s tree; none: a
// document's body (else its root element), a shadow root's null.
dom::Node* ActiveElementOf(JSContext* cx, dom::Node* root);

}  // namespace content

#endif  // RENDERER_FRAME_ELEMENT_FOCUS_H_
