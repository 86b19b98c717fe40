/*
 * Builds the script-visible event objects and answers their getters and methods. An event is one
 * JS object of a single class: its flags, phase and path live in a C++ state owned through a
 * reserved slot, while values the collector must see, such as targets, type and detail, sit in the
 * other slots. Constructors called by pages and the trusted factories both fill that pair; the
 * members then read or change the state they are handed as `self`. Dispatch code is expected to
 * set the targets, phase and path through the setters and the state, and composedPath() works from
 * what it finds there.
 */
#include "renderer/bindings/event.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertySpec.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/script_context.h"

namespace script {
namespace {

// Slot 0: the EventState (owned); 1: target; 2: current target; 3: a
// CustomEvent's detail (EventValue::kFirst); 4: the type as the page gave
// it; 5: EventValue::kSecond.
enum EventSlot : uint32_t {
  kStateSlot = 0,
  kTargetSlot,
  kCurrentTargetSlot,
  kDetailSlot,
  kTypeSlot,
  kSecondValueSlot,
  // Stays last: the class reserves exactly this many slots, so a new slot goes above it.
  kEventSlotCount,
};

// An object whose construction failed before the state was stored still has an undefined slot;
// that reads as null here, and deleting null does nothing.
void FinalizeEvent(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<EventState>(object, kStateSlot);
}

constexpr JSClassOps kEventOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, FinalizeEvent};
// Finalized on the main thread: a path being dropped releases nodes.
constexpr JSClass kEventClass = {
    "Event", JSCLASS_HAS_RESERVED_SLOTS(kEventSlotCount) | JSCLASS_FOREGROUND_FINALIZE,
    &kEventOps};

// The origin is set on the first call, before the second clock reading, so a value is never
// negative, and a later event never gets a smaller one.
double NowForTimeStamp() {
  // Milliseconds since the renderer started, as a monotonic clock gives them.
  static const auto origin = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin)
      .count();
}

}  // namespace

// The event `this` is, or a TypeError.
EventState* ThisEvent(JSContext* cx, const JS::CallArgs& args) {
  // A primitive `this`, an object of another class and an event that has no state yet all come out
  // as null and raise the same TypeError.
  EventState* state = args.thisv().isObject() ? EventStateOf(&args.thisv().toObject()) : nullptr;
  if (!state) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  }
  return state;
}

namespace {

// Expects `this` to be known as an event already, since it reads the slot without checking. An
// unset slot holds undefined, which pages see as null; only the type is passed on exactly as
// stored.
bool ReturnSlot(JS::CallArgs& args, EventSlot slot) {
  const JS::Value& value = JS::GetReservedSlot(&args.thisv().toObject(), slot);
  args.rval().set(value.isUndefined() && slot != kTypeSlot ? JS::NullValue() : value);
  return true;
}

bool ReturnBoolean(JS::CallArgs& args, bool value) {
  args.rval().setBoolean(value);
  return true;
}

// Shared by preventDefault() and `returnValue = false`, so both follow the same two conditions.
void Cancel(EventState& state) {
  // A passive listener's preventDefault() is ignored, as it promised.
  if (state.cancelable && !state.in_passive_listener) {
    state.canceled = true;
  }
}

// The legacy initialiser: ignored while the event is dispatched.
bool InitEventFields(JSContext* cx, const JS::CallArgs& args, EventState* state,
                     const std::string& type, bool bubbles, bool cancelable) {
  // Returning true leaves no exception: to the page an ignored call looks like a successful one.
  if (state->dispatching) {
    return true;
  }
  // The only step that can fail comes before the first change, so running out of memory leaves the
  // event as it was.
  JS::RootedString type_string(cx, NewString(cx, type));
  if (!type_string) {
    return false;
  }
  state->type = type;
  state->initialized = true;
  state->stop_propagation = false;
  state->stop_immediate_propagation = false;
  state->canceled = false;
  // Once a script has initialised an event again it no longer counts as the browser's own, even if
  // it was created as trusted.
  state->is_trusted = false;
  state->bubbles = bubbles;
  state->cancelable = cancelable;
  // Taken after the string was allocated; nothing below allocates, so a collection can't move the
  // object under this raw pointer.
  JSObject* event = &args.thisv().toObject();
  JS::SetReservedSlot(event, kTypeSlot, JS::StringValue(type_string));
  JS::SetReservedSlot(event, kTargetSlot, JS::NullValue());
  return true;
}

// new Event(type, init) and new CustomEvent(type, init), the dictionary
// already converted.
bool ConstructEventOfKind(JSContext* cx, JS::CallArgs& args, const std::string& type,
                          const EventInit& init, JS::HandleValue detail) {
  auto state = std::make_unique<EventState>();
  state->type = type;
  state->bubbles = init.bubbles;
  state->cancelable = init.cancelable;
  state->composed = init.composed;
  JSObject* event = NewEventForConstructor(cx, args, std::move(state), detail);
  if (!event) {
    return false;
  }
  args.rval().setObject(*event);
  return true;
}

}  // namespace

// The unique_ptr owns the state until the slot takes it, so each early return frees it; from then
// on the finalizer does. The result is unrooted, and the caller has to root it before anything
// that may collect.
JSObject* NewEventForConstructor(JSContext* cx, const JS::CallArgs& args,
                                 std::unique_ptr<EventState> state, JS::HandleValue detail) {
  JS::RootedString type_string(cx, NewString(cx, state->type));
  if (!type_string) {
    return nullptr;
  }
  // The prototype comes from new.target, so a page's subclass of an event interface gets its own
  // prototype.
  JS::RootedObject event(cx, JS_NewObjectForConstructor(cx, &kEventClass, args));
  if (!event) {
    return nullptr;
  }
  // Without a world in this realm the event is still made, just without these members;
  // NewTrustedEventOf returns null in that case.
  if (DomWorld* world = DomWorld::FromCurrentRealm(cx);
      world && !world->DefineUnforgeableMembers(event, "Event")) {
    return nullptr;
  }
  state->time_stamp = NowForTimeStamp();
  JS::SetReservedSlot(event, kStateSlot, JS::PrivateValue(state.release()));
  JS::SetReservedSlot(event, kTypeSlot, JS::StringValue(type_string));
  JS::SetReservedSlot(event, kDetailSlot, detail);
  return event;
}

bool ConstructEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                    const EventInit& init) {
  JS::RootedValue detail(cx, JS::NullValue());
  return ConstructEventOfKind(cx, args, type, init, detail);
}

bool ConstructCustomEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                          const CustomEventInit& init) {
  return ConstructEventOfKind(cx, args, type, init, init.detail);
}

bool EventType(JSContext*, JS::CallArgs& args, EventState*) {
  return ReturnSlot(args, kTypeSlot);
}
bool EventTargetGetter(JSContext*, JS::CallArgs& args, EventState*) {
  return ReturnSlot(args, kTargetSlot);
}
bool EventCurrentTarget(JSContext*, JS::CallArgs& args, EventState*) {
  return ReturnSlot(args, kCurrentTargetSlot);
}
bool CustomEventDetail(JSContext*, JS::CallArgs& args, EventState*) {
  return ReturnSlot(args, kDetailSlot);
}
bool EventPhaseGetter(JSContext*, JS::CallArgs& args, EventState* self) {
  args.rval().setInt32(static_cast<int32_t>(self->phase));
  return true;
}
bool EventBubbles(JSContext*, JS::CallArgs& args, EventState* self) {
  return ReturnBoolean(args, self->bubbles);
}
bool EventCancelable(JSContext*, JS::CallArgs& args, EventState* self) {
  return ReturnBoolean(args, self->cancelable);
}
bool EventComposed(JSContext*, JS::CallArgs& args, EventState* self) {
  return ReturnBoolean(args, self->composed);
}
bool EventDefaultPrevented(JSContext*, JS::CallArgs& args, EventState* self) {
  return ReturnBoolean(args, self->canceled);
}
bool EventReturnValue(JSContext*, JS::CallArgs& args, EventState* self) {
  // The inverse of defaultPrevented: true until the event is canceled.
  return ReturnBoolean(args, !self->canceled);
}
bool SetEventReturnValue(JSContext*, JS::CallArgs&, EventState* self, bool value) {
  // Assigning true does nothing, so a cancellation can't be taken back this way.
  if (!value) {
    Cancel(*self);
  }
  return true;
}
bool EventCancelBubble(JSContext*, JS::CallArgs& args, EventState* self) {
  // Reads the flag stopPropagation() sets, so it is also true after that call or
  // stopImmediatePropagation().
  return ReturnBoolean(args, self->stop_propagation);
}
bool SetEventCancelBubble(JSContext*, JS::CallArgs&, EventState* self, bool value) {
  // Setting it to false does not start the propagation again.
  if (value) {
    self->stop_propagation = true;
  }
  return true;
}
bool EventIsTrusted(JSContext*, JS::CallArgs& args, EventState* self) {
  return ReturnBoolean(args, self->is_trusted);
}
bool EventTimeStamp(JSContext*, JS::CallArgs& args, EventState* self) {
  args.rval().setDouble(self->time_stamp);
  return true;
}
bool EventStopPropagation(JSContext*, JS::CallArgs&, EventState* self) {
  self->stop_propagation = true;
  return true;
}
bool EventStopImmediatePropagation(JSContext*, JS::CallArgs&, EventState* self) {
  self->stop_propagation = true;
  self->stop_immediate_propagation = true;
  return true;
}
bool EventPreventDefault(JSContext*, JS::CallArgs&, EventState* self) {
  Cancel(*self);
  return true;
}

// The path while the event is dispatched, as the listener running now may
// see it: the entries of a closed shadow tree it is outside of are left
// out. Empty otherwise. Wrappers of this world are made for the nodes that
// have none yet.
bool EventComposedPath(JSContext* cx, JS::CallArgs& args, EventState* state) {
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  // Without a world no wrappers can be made, so the event is treated as not dispatched and the
  // result is an empty array.
  const bool dispatching = state->dispatching && world;
  // A standalone target's path is itself.
  if (dispatching && state->path.empty()) {
    JS::RootedObject path(cx, JS::NewArrayObject(cx, 1));
    JS::RootedValue target(cx, JS::GetReservedSlot(&args.thisv().toObject(), kTargetSlot));
    if (!path || !JS_DefineElement(cx, path, 0, target, JSPROP_ENUMERATE)) {
      return false;
    }
    args.rval().setObject(*path);
    return true;
  }
  std::vector<const EventState::PathEntry*> visible;
  if (dispatching) {
    const std::vector<EventState::PathEntry>& path = state->path;
    // The path isn't empty here, so the subtraction can't wrap; an index past the end is taken as
    // the last entry.
    const size_t current = std::min(state->current_entry, path.size() - 1);
    // How deep in closed trees the current target is, counted from the
    // path's end down to it.
    int current_level = 0;
    // Path index 0 is the innermost entry, so this walks inward from the outermost. A closed root
    // raises the depth for itself and what is inside it; a slot lowers it only for entries below
    // the slot. The break therefore comes before the slot check, or a current target that is
    // itself such a slot would be counted one level too shallow.
    for (size_t i = path.size(); i-- > current;) {
      if (path[i].root_of_closed_tree) {
        ++current_level;
      }
      if (i == current) {
        break;
      }
      if (path[i].slot_in_closed_tree) {
        --current_level;
      }
    }
    // For the path button, closed root, host, body with the listener on the host, the depth is 0;
    // the root raises the level to 1, above the maximum 0, so root and button are left out. With
    // the listener on the button the depth is 1 and all four are visible.
    std::vector<const EventState::PathEntry*> before;
    int level = current_level;
    int max_level = current_level;
    for (size_t i = current; i-- > 0;) {
      if (path[i].root_of_closed_tree) {
        ++level;
      }
      if (level <= max_level) {
        before.push_back(&path[i]);
      }
      // The maximum only falls: once the walk has left through a slot, a different closed tree met
      // further on stays hidden, even at the depth the current target has.
      if (path[i].slot_in_closed_tree && --level < max_level) {
        max_level = level;
      }
    }
    // These were gathered from the current target inward, so they are reversed to get back into
    // path order.
    visible.assign(before.rbegin(), before.rend());
    visible.push_back(&path[current]);
    level = max_level = current_level;
    // The mirror walk outward: a slot enters its tree before it is tested, a root leaves after it.
    // For slotted span, slot, closed root, host with the listener on the span, slot and root are
    // at level 1 against a maximum of 0, which leaves span and host.
    for (size_t i = current + 1; i < path.size(); ++i) {
      if (path[i].slot_in_closed_tree) {
        ++level;
      }
      if (level <= max_level) {
        visible.push_back(&path[i]);
      }
      if (path[i].root_of_closed_tree && --level < max_level) {
        max_level = level;
      }
    }
  }
  JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
  if (!array) {
    return false;
  }
  // Wrapping may collect garbage and a getter may not run here, but the
  // state stays with the rooted `this`; its path is read by index.
  JS::RootedValue item(cx);
  for (size_t i = 0; i < visible.size(); ++i) {
    // An entry without a node stands for the global object. `world` is not null here, since
    // entries are only collected while dispatching with one.
    JSObject* wrapper =
        visible[i]->node ? world->Wrap(visible[i]->node.get()) : world->context()->global();
    if (!wrapper) {
      return false;
    }
    item.setObject(*wrapper);
    if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), item, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*array);
  return true;
}

bool EventInitEvent(JSContext* cx, JS::CallArgs& args, EventState* self, const std::string& type,
                    bool bubbles, bool cancelable) {
  return InitEventFields(cx, args, self, type, bubbles, cancelable);
}

bool CustomEventInitCustomEvent(JSContext* cx, JS::CallArgs& args, EventState* self,
                                const std::string& type, bool bubbles, bool cancelable,
                                JS::HandleValue detail) {
  const bool was_dispatching = self->dispatching;
  if (!InitEventFields(cx, args, self, type, bubbles, cancelable)) {
    return false;
  }
  // InitEventFields also returns true when it ignored the call, so the flag decides whether the
  // detail may be replaced.
  if (!was_dispatching) {
    JS::SetReservedSlot(&args.thisv().toObject(), kDetailSlot, detail);
  }
  return true;
}

JSObject* NewTrustedEvent(JSContext* cx, std::string_view type, bool bubbles, bool cancelable) {
  auto state = std::make_unique<EventState>();
  state->type = std::string(type);
  state->bubbles = bubbles;
  state->cancelable = cancelable;
  return NewTrustedEventOf(cx, "Event", std::move(state));
}

// The interface name picks only the prototype; the class is the same for all kinds, which is what
// lets EventStateOf recognise them. Returns null when there is no world or no such prototype, and
// the state is then freed with its unique_ptr.
JSObject* NewTrustedEventOf(JSContext* cx, std::string_view interface_name,
                            std::unique_ptr<EventState> state) {
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  JS::RootedObject proto(cx, world ? world->InterfacePrototype(interface_name) : nullptr);
  if (!proto) {
    return nullptr;
  }
  JS::RootedString type_string(cx, NewString(cx, state->type));
  JS::RootedObject event(cx, type_string ? JS_NewObjectWithGivenProto(cx, &kEventClass, proto)
                                         : nullptr);
  if (!event || !world->DefineUnforgeableMembers(event, "Event")) {
    return nullptr;
  }
  state->is_trusted = true;
  state->time_stamp = NowForTimeStamp();
  JS::SetReservedSlot(event, kStateSlot, JS::PrivateValue(state.release()));
  JS::SetReservedSlot(event, kTypeSlot, JS::StringValue(type_string));
  JS::SetReservedSlot(event, kDetailSlot, JS::NullValue());
  return event;
}

// Gives the raw slot, so a value never set comes back as undefined here, not as the null a page's
// getter returns.
JS::Value GetEventValue(JSObject* event, EventValue which) {
  return JS::GetReservedSlot(event, which == EventValue::kFirst ? kDetailSlot : kSecondValueSlot);
}

void SetEventValue(JSObject* event, EventValue which, const JS::Value& value) {
  JS::SetReservedSlot(event, which == EventValue::kFirst ? kDetailSlot : kSecondValueSlot, value);
}

// Compares the class exactly and unwraps nothing, so a proxy around an event gives null, as does
// an object whose state isn't stored yet.
EventState* EventStateOf(JSObject* object) {
  if (!object || JS::GetClass(object) != &kEventClass) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<EventState>(object, kStateSlot);
}

void SetEventTarget(JSObject* event, JSObject* target) {
  JS::SetReservedSlot(event, kTargetSlot, target ? JS::ObjectValue(*target) : JS::NullValue());
}

JS::Value GetEventTypeValue(JSObject* event) {
  return JS::GetReservedSlot(event, kTypeSlot);
}

// Changes only what the page reads as `type`; the string in the EventState stays as it was.
void SetEventTypeValue(JSObject* event, const JS::Value& type) {
  JS::SetReservedSlot(event, kTypeSlot, type);
}

void SetEventCurrentTarget(JSObject* event, JSObject* current_target) {
  JS::SetReservedSlot(event, kCurrentTargetSlot,
                      current_target ? JS::ObjectValue(*current_target) : JS::NullValue());
}

}  // namespace script
