// The events the platform's features fire, made as their interfaces'
// objects (isTrusted true): the error a script left uncaught, a promise's
// unhandled rejection, a fragment's change, a history entry's return, a
// page's show and hide, a
// message, text put in a field. The
// pages' own are made by the interfaces' constructors (events.idl).
//
// Renderer main thread, inside the realm of a DomWorld; each returns null
// when the engine failed (an exception pending).
#ifndef RENDERER_BINDINGS_PLATFORM_EVENTS_H_
#define RENDERER_BINDINGS_PLATFORM_EVENTS_H_

#include <jsapi.h>
#include <js/GCVector.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace script {

// What "report the exception" tells of an error (`error` rooted by the
// caller).
struct TrustedErrorEventFields {
  std::string message;
  std::string filename;
  uint32_t lineno = 0;
  uint32_t colno = 0;
  JS::HandleValue error;
};

// An ErrorEvent "error", cancelable, not bubbling.
JSObject* NewTrustedErrorEvent(JSContext* cx, const TrustedErrorEventFields& fields);
// A PromiseRejectionEvent of `type` (unhandledrejection), cancelable.
JSObject* NewTrustedRejectionEvent(JSContext* cx, std::string_view type, JS::HandleObject promise,
                                   JS::HandleValue reason);
// A HashChangeEvent "hashchange".
JSObject* NewTrustedHashChangeEvent(JSContext* cx, const std::string& old_url,
                                    const std::string& new_url);
// A ToggleEvent "toggle" (a details element's), neither bubbling nor
// cancelable.
JSObject* NewTrustedToggleEvent(JSContext* cx, const std::string& old_state,
                                const std::string& new_state);
// A PopStateEvent "popstate" holding `state` (the entry's, rooted by the
// caller), neither bubbling nor cancelable.
JSObject* NewTrustedPopStateEvent(JSContext* cx, JS::HandleValue state);
// A PageTransitionEvent of `type` (pageshow, pagehide).
JSObject* NewTrustedPageTransitionEvent(JSContext* cx, std::string_view type, bool persisted);

// What a message the platform delivers brings (each rooted by the
// caller): its data, the sender's origin, an event stream's last event id,
// the source (a window, a port, a service worker, or null) and the ports
// it brought (an array of MessagePorts, or undefined for none), which the
// event copies into its own frozen list.
struct TrustedMessageEventFields {
  JS::HandleValue data;
  std::string origin;
  std::string last_event_id;
  JS::HandleValue source;
  JS::HandleValue ports;
};
// A MessageEvent of `type` (message, connect), neither bubbling nor
// cancelable.
JSObject* NewTrustedMessageEvent(JSContext* cx, std::string_view type,
                                 const TrustedMessageEventFields& fields);

// An InputEvent "input" of insertText with `data`, bubbling (ui_events.cc).
JSObject* NewTrustedTextInputEvent(JSContext* cx, const std::string& data);
// A FocusEvent of `type` (focus, blur, focusin, focusout) whose
// relatedTarget is `related_target` (an EventTarget or null), of the
// current window (ui_events.cc).
JSObject* NewTrustedFocusEvent(JSContext* cx, std::string_view type, bool bubbles,
                               JS::HandleValue related_target);

// The window's onerror's five arguments of the ErrorEvent `event`: its
// message, filename, lineno, colno and error, as its fields hold them
// (whatever a page defined on the object). False when `event` is no
// ErrorEvent, or with an exception pending when the engine failed.
bool AppendErrorEventArguments(JSContext* cx, JS::HandleObject event,
                               JS::MutableHandleValueVector out);

// Whether `event` is an ErrorEvent (made by its constructor or the
// platform), whatever its prototype now is.
bool IsErrorEvent(JSObject* event);

}  // namespace script

#endif  // RENDERER_BINDINGS_PLATFORM_EVENTS_H_
