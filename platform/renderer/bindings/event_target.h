// Event listeners and the dispatch of events through the tree: capture
// from the window down to the target's parent, the target itself
// (capturing listeners first), then bubbling back up when the event
// bubbles. Listeners are stored per target and world (a node's with its
// wrapper, the window's with the world); each target's list is copied as
// the event reaches it, so listeners added there meanwhile wait for the
// next event and listeners removed meanwhile do not run.
//
// What a page can make of it stays bounded: the path is a flat list built
// by walking parents (no native frame per level), nested dispatches stop
// at the engine's stack limit, and a listener stopped by the script budget
// ends the whole dispatch rather than handing each next listener a budget
// of its own.
//
// Renderer main thread, inside the world's realm.
#ifndef RENDERER_BINDINGS_EVENT_TARGET_H_
#define RENDERER_BINDINGS_EVENT_TARGET_H_

#include <jsapi.h>

#include <optional>
#include <string_view>

namespace dom {
class Node;
}

namespace script {

// Where the world keeps what addEventListener asks about a listener's
// signal (set by the platform's abort script): called as fn(signal) it
// answers 0 for a value that is no AbortSignal, 1 for an aborted one, 2
// otherwise; as fn(signal, target, type, callback, capture) it also has the
// listener removed once the signal aborts.
inline constexpr char kListenerSignalsKey[] = "listenerSignals";

class DomWorld;
class ScriptContext;

// addEventListener, removeEventListener and dispatchEvent are
// EventTarget's members (event_bindings.h), their glue generated.

enum class DispatchOutcome {
  kNotCanceled,
  kCanceled,
  // A listener was stopped by the script budget (or the engine failed):
  // the listeners after it did not run.
  kStopped,
};

// Dispatches `event` (an Event of `world`'s realm, not being dispatched)
// at `target` (null: the window).
DispatchOutcome DispatchEventAt(DomWorld* world, dom::Node* target, JS::HandleObject event);

// dispatchEvent() of the browser's own `event` (isTrusted stays) at
// `target`: a node's wrapper, a target that is no node, or the window
// (undefined too). Whether no listener canceled it; nothing, with an
// exception pending, when `target` is no event target of the current
// realm's world, `event` no Event or one being dispatched (or a listener's
// budget ended).
std::optional<bool> DispatchBrowserEvent(JSContext* cx, JS::HandleValue target,
                                         JS::HandleObject event);

// Whether `object` is a target that is no node (new EventTarget(), or an
// object of a platform interface made as one).
bool IsStandaloneEventTarget(JSObject* object);

// A new event target of `world` that is not a node (as `new EventTarget()`
// makes) with the prototype of the world's interface `interface_name`
// (which derives from EventTarget): a platform interface's object that
// keeps its own listeners. Its maker keeps whatever else it holds. Null
// when out of memory.
JSObject* NewStandaloneEventTarget(DomWorld* world, const char* interface_name);

// The on<type> handler of a standalone target whose interface keeps its
// handlers among its listeners (its [StandaloneTarget] attributes): the
// object set last, or null. False, with a TypeError pending, when `target`
// is no standalone target.
bool GetStandaloneEventHandler(JSContext* cx, JS::HandleObject target, std::string_view type,
                               JS::MutableHandleValue handler);
// Sets it: any object is kept (one that cannot be called runs nothing),
// anything else is null. The handler runs where it was first set among
// the target's listeners; null gives that place up. False with an
// exception pending (no standalone target, or out of memory).
bool SetStandaloneEventHandler(JSContext* cx, JS::HandleObject target, std::string_view type,
                               JS::HandleValue value);

}  // namespace script

#endif  // RENDERER_BINDINGS_EVENT_TARGET_H_
