// Event handlers: the on<type> value a DOM target has besides its
// listeners. A script sets one through the IDL attribute (el.onclick = f);
// markup sets one through the content attribute (<a onclick="...">), whose
// text is compiled only when the handler is first needed (read, or an
// event of its type reaches the target), as a function of `event` whose
// scope is the element, its form owner and its document over the global.
// A text that does not compile is reported and leaves no handler.
//
// A handler takes one place among its target's listeners: where it was
// first set; setting it to null gives that place up. A body element's
// handlers of window events (onload, onhashchange, ...) are the window's.
//
// Only the page's own world compiles content attributes; an isolated
// world sees the handlers its own scripts set. Renderer main thread.
#ifndef RENDERER_BINDINGS_EVENT_HANDLERS_H_
#define RENDERER_BINDINGS_EVENT_HANDLERS_H_

#include <jsapi.h>

#include <functional>
#include <string_view>

namespace dom {
class Element;
class Node;
}  // namespace dom

namespace script {

class DomWorld;
class EventListenerList;

// Whether HTML and SVG elements have an on<type> handler (from the IDL).
bool ElementHasEventHandler(std::string_view type);
// Whether a body element's on<type> is the window's handler.
bool BodyHandlerIsTheWindows(std::string_view type);

// Whose handler `node`'s on<type> is: the node, or null for the window.
dom::Node* EventHandlerTarget(dom::Node* node, std::string_view type);

// The handler of `target` (null: the window) for `type`: a function, or
// null. A handler the content attribute set is compiled now. False only
// when the engine failed (an exception is pending).
bool GetEventHandler(JSContext* cx, DomWorld* world, dom::Node* target, std::string_view type,
                     JS::MutableHandleValue handler);
// Sets the handler: a callable object, anything else sets null.
bool SetEventHandler(JSContext* cx, DomWorld* world, dom::Node* target, std::string_view type,
                     JS::HandleValue value);

// Keeps `state` (null, or an object) as `holder`'s handler of `type`, and
// the handler's place among the target's listeners (`listeners_of(create)`
// finds them, made when `create`): taken when the state first becomes an
// object, given up at null. False when the engine failed.
bool KeepHandlerInPlace(JSContext* cx, JS::HandleObject holder, std::string_view type,
                        JS::HandleValue state,
                        const std::function<EventListenerList*(bool create)>& listeners_of);

// The content attribute `name` of `element` was set or removed.
void OnEventHandlerAttributeChanged(DomWorld* world, dom::Element* element,
                                    std::string_view name);
// A wrapper was just made for `element`: its handler attributes become its
// (uncompiled) handlers.
void TakeUpEventHandlerAttributes(DomWorld* world, dom::Element* element);

}  // namespace script

#endif  // RENDERER_BINDINGS_EVENT_HANDLERS_H_
