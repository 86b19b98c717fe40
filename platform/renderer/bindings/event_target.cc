#include "renderer/bindings/event_target.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/GCVector.h>
#include <js/friend/StackLimits.h>

#include <algorithm>
#include <unordered_set>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_handlers.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/platform_events.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/element.h"
#include "renderer/dom/node.h"
#include "renderer/dom/shadow_tree.h"

namespace script {
namespace {

// A target made by `new EventTarget()` (or a page's subclass of it): slot
// 0 holds its listeners, owned by it; slot 1 the holder of the on<type>
// handlers its interface's attributes keep (an object of no prototype,
// type to handler), once one was set.
void FinalizeStandaloneTarget(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<EventListenerList>(object, 0);
}
void TraceStandaloneTarget(JSTracer* tracer, JSObject* object) {
  if (auto* listeners = JS::GetMaybePtrFromReservedSlot<EventListenerList>(object, 0)) {
    listeners->Trace(tracer);
  }
}
constexpr JSClassOps kStandaloneTargetOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, FinalizeStandaloneTarget, nullptr, nullptr,
                                             TraceStandaloneTarget};
constexpr JSClass kStandaloneTargetClass = {
    "EventTarget", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
    &kStandaloneTargetOps};
constexpr size_t kHandlerHolderSlot = 1;

// What an event goes to: a node, a standalone target, or (both null) the
// window. `standalone` is rooted by whoever holds the struct.
struct TargetRef {
  dom::Node* node = nullptr;
  JSObject* standalone = nullptr;
};

// The listeners of `target`; with kCreate, made when there are none yet.
EventListenerList* ListenersFor(DomWorld* world, const TargetRef& target,
                                DomWorld::ListenerListAccess access) {
  if (!target.standalone) {
    return world->ListenersOf(target.node, access);
  }
  auto* listeners = JS::GetMaybePtrFromReservedSlot<EventListenerList>(target.standalone, 0);
  if (!listeners && access == DomWorld::ListenerListAccess::kCreate) {
    listeners = new EventListenerList();
    JS::SetReservedSlot(target.standalone, 0, JS::PrivateValue(listeners));
  }
  return listeners;
}

// A listener copied from its target's list as the event reaches it.
struct ListenerCopy {
  bool is_handler = false;  // the target's on<type> handler
  // A standalone target's handler in its holder (the callback is the
  // holder): the one it holds when its place comes.
  bool in_holder = false;
  bool capture = false;
  bool once = false;
  bool passive = false;
  std::shared_ptr<bool> removed;
};

// Takes the listener whose flag is `removed` out of `target`'s list.
void RemoveListenerRecord(DomWorld* world, const TargetRef& target,
                          const std::shared_ptr<bool>& removed) {
  if (EventListenerList* listeners =
          ListenersFor(world, target, DomWorld::ListenerListAccess::kFind)) {
    listeners->RemoveListener(removed);
  }
  *removed = true;
}

// The prefixed type pages listened for before the standard names: what
// a trusted event of `type` runs when nothing listens for `type` itself.
std::string_view LegacyEventType(std::string_view type) {
  static constexpr std::pair<std::string_view, std::string_view> kLegacy[] = {
      {"animationend", "webkitAnimationEnd"},
      {"animationiteration", "webkitAnimationIteration"},
      {"animationstart", "webkitAnimationStart"},
      {"transitionend", "webkitTransitionEnd"}};
  for (const auto& [standard, legacy] : kLegacy) {
    if (standard == type) {
      return legacy;
    }
  }
  return {};
}

// Runs `current`'s listeners for the phase. False when the dispatch is to
// stop (a budget ended a listener, or the engine failed).
bool InvokeListeners(DomWorld* world, const TargetRef& target, JS::HandleObject event,
                     EventState* state, EventPhase phase, bool capture) {
  if (state->stop_propagation) {
    return true;
  }
  ScriptContext* context = world->context();
  JSContext* cx = context->cx();
  // A node no script ever wrapped in this world has no listeners here,
  // unless its markup gave it a handler for the event (wrapping it takes
  // that up).
  JS::RootedObject current(cx, target.standalone ? target.standalone
                               : target.node  ? world->WrapperIfAny(target.node)
                                              : context->global());
  if (!current && target.node && target.node->IsElement() &&
      target.node->AsElement()->HasAttribute("on" + state->type)) {
    current = world->Wrap(target.node);
  }
  if (!current) {
    return true;
  }
  state->phase = phase;
  SetEventCurrentTarget(event, current);

  JS::RootedVector<JSObject*> callbacks(cx);
  std::vector<ListenerCopy> copies;
  if (!capture && target.standalone &&
      JS::GetReservedSlot(target.standalone, kHandlerHolderSlot).isUndefined()) {
    // A standalone target whose handlers no attribute keeps: its on<type>
    // property runs first among its bubbling listeners. Its lookup may run
    // a page getter: an entry of its own, under the budget. (Nodes, the
    // window and the targets whose handlers are held keep their handlers'
    // places in their lists.)
    JS::RootedValue handler(cx);
    std::optional<ScriptError> error;
    {
      EntryScope entry(context);
      error = entry.Finish(JS_GetProperty(cx, current, ("on" + state->type).c_str(), &handler));
    }
    if (error && error->termination != Termination::kNone) {
      return false;
    }
    if (!error && handler.isObject() && JS::IsCallable(&handler.toObject())) {
      if (!callbacks.append(&handler.toObject())) {
        JS_ClearPendingException(cx);
        return false;
      }
      copies.push_back(ListenerCopy{.is_handler = true});
    }
  }
  // The type whose listeners run: a trusted animation or transition event
  // that finds none of its own runs the listeners of its prefixed name
  // (older pages listen for webkitAnimationEnd alone), with that type while
  // they run.
  std::string listened_type = state->type;
  for (int attempt = 0; attempt < 2; ++attempt) {
    EventListenerList* listeners = ListenersFor(world, target, DomWorld::ListenerListAccess::kFind);
    if (!listeners) {
      break;
    }
    bool ok = true;
    listeners->ForEach([&](const EventListenerList::Listener& listener) {
      if (!ok || listener.type != listened_type || listener.capture != capture) {
        return;
      }
      ok = callbacks.append(listener.callback.get());
      copies.push_back(ListenerCopy{.is_handler = listener.event_handler,
                                    .in_holder = listener.event_handler && target.standalone,
                                    .capture = listener.capture,
                                    .once = listener.once,
                                    .passive = listener.passive,
                                    .removed = listener.removed});
    });
    if (!ok) {
      JS_ClearPendingException(cx);
      return false;
    }
    const std::string_view legacy = LegacyEventType(state->type);
    if (!copies.empty() || attempt > 0 || !state->is_trusted || legacy.empty()) {
      break;
    }
    listened_type = std::string(legacy);
  }
  // Back to its own type once its listeners have run.
  class TypeRestorer {
   public:
    TypeRestorer(JSContext* cx, JS::HandleObject event, EventState* state)
        : event_(event), state_(state), type_(state->type), value_(cx, GetEventTypeValue(event)) {}
    ~TypeRestorer() {
      state_->type = std::move(type_);
      SetEventTypeValue(event_, value_);
    }

   private:
    JS::HandleObject event_;
    EventState* state_;
    std::string type_;
    JS::RootedValue value_;
  };
  std::optional<TypeRestorer> restore_type;
  if (listened_type != state->type) {
    JS::RootedString legacy(cx, NewString(cx, listened_type));
    if (!legacy) {
      JS_ClearPendingException(cx);
      return false;
    }
    restore_type.emplace(cx, event, state);
    state->type = listened_type;
    SetEventTypeValue(event, JS::StringValue(legacy));
  }

  JS::RootedValueArray<1> call_args(cx);
  call_args[0].setObject(*event);
  // window.event is the event while each listener runs, unless the
  // listener's target is in a shadow tree; what it was comes back after.
  const bool in_shadow_tree = target.node && state->current_entry < state->path.size() &&
                              state->path[state->current_entry].node.get() == target.node &&
                              state->path[state->current_entry].in_shadow_tree;
  JS::RootedObject outer_event(cx, world->current_event());
  JS::RootedValue function(cx);
  JS::RootedValue receiver(cx);
  JS::RootedValue result(cx);
  for (size_t i = 0; i < copies.size(); ++i) {
    const ListenerCopy& copy = copies[i];
    if (copy.removed && *copy.removed) {
      continue;
    }
    if (copy.once) {
      RemoveListenerRecord(world, target, copy.removed);
    }
    JS::RootedObject callback(cx, callbacks[i]);
    std::optional<ScriptError> error;
    if (copy.is_handler && !target.standalone) {
      // The handler the target holds now (compiled now from its content
      // attribute when that set it); none: nothing runs in its place.
      JS::RootedValue handler(cx);
      {
        EntryScope entry(context);
        error = entry.Finish(GetEventHandler(cx, world, target.node, state->type, &handler));
      }
      if (error && error->termination != Termination::kNone) {
        return false;
      }
      if (error || !handler.isObject()) {
        continue;
      }
      function.set(handler);
      receiver.setObject(*current);
    } else if (copy.in_holder) {
      // What the holder has now (an object of no prototype: no page code
      // runs); an object that cannot be called runs nothing, as Web IDL
      // calls a handler.
      JS::RootedValue handler(cx);
      if (!JS_GetProperty(cx, callback, state->type.c_str(), &handler)) {
        JS_ClearPendingException(cx);
        return false;
      }
      if (!handler.isObject() || !JS::IsCallable(&handler.toObject())) {
        continue;
      }
      function.set(handler);
      receiver.setObject(*current);
    } else if (JS::IsCallable(callback)) {
      function.setObject(*callback);
      receiver.setObject(*current);
    } else {
      // An object listener: its handleEvent, looked up now, with the
      // object as `this`.
      EntryScope entry(context);
      bool ok = JS_GetProperty(cx, callback, "handleEvent", &function);
      if (ok && !(function.isObject() && JS::IsCallable(&function.toObject()))) {
        ok = ThrowError(cx, JSEXN_TYPEERR, "The listener's handleEvent is not a function.");
      }
      error = entry.Finish(ok);
      receiver.setObject(*callback);
    }
    // The window's onerror, given an ErrorEvent, is called with the
    // event's message, filename, lineno, colno and error; true returned
    // cancels it.
    const bool on_error = !error && copy.is_handler && !target.standalone && !target.node &&
                          state->type == "error" && IsErrorEvent(event);
    if (!error && !in_shadow_tree) {
      world->set_current_event(event);
    }
    if (on_error) {
      JS::RootedValueVector error_args(cx);
      if (!AppendErrorEventArguments(cx, event, &error_args)) {
        JS_ClearPendingException(cx);
        return false;
      }
      error = context->Call(function, receiver, error_args, &result);
    } else if (!error) {
      state->in_passive_listener = copy.passive;
      error = context->Call(function, receiver, call_args, &result);
      state->in_passive_listener = false;
    }
    world->set_current_event(outer_event);
    if (error && error->termination != Termination::kNone) {
      return false;
    }
    // A handler returning false cancels the event (onerror: true).
    if (!error && copy.is_handler && (on_error ? result.isTrue() : result.isFalse()) &&
        state->cancelable) {
      state->canceled = true;
    }
    if (state->stop_immediate_propagation) {
      break;
    }
  }
  return true;
}

// A standalone target's path is itself: its capturing listeners, then
// its others, all at the target.
DispatchOutcome DispatchAtStandaloneTarget(DomWorld* world, JS::HandleObject target,
                                           JS::HandleObject event) {
  EventState* state = EventStateOf(event);
  if (!state || state->dispatching) {
    return DispatchOutcome::kStopped;
  }
  state->dispatching = true;
  state->path.clear();
  SetEventTarget(event, target);
  const TargetRef ref{.standalone = target};
  const bool go_on =
      InvokeListeners(world, ref, event, state, EventPhase::kAtTarget, /*capture=*/true) &&
      InvokeListeners(world, ref, event, state, EventPhase::kAtTarget, /*capture=*/false);
  state->phase = EventPhase::kNone;
  SetEventCurrentTarget(event, nullptr);
  state->dispatching = false;
  state->stop_propagation = false;
  state->stop_immediate_propagation = false;
  if (!go_on) {
    return DispatchOutcome::kStopped;
  }
  return state->canceled ? DispatchOutcome::kCanceled : DispatchOutcome::kNotCanceled;
}

}  // namespace

namespace {

// What `value` is as an event target (undefined: the window), or empty
// with a TypeError thrown.
EventTargetRef EventTargetOf(JSContext* cx, JS::HandleValue value) {
  EventTargetRef target;
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  if (!world) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return target;
  }
  if (value.isUndefined() ||
      (value.isObject() && &value.toObject() == world->context()->global())) {
    target.world = world;
    return target;
  }
  JSObject* object = value.isObject() ? &value.toObject() : nullptr;
  if (object && JS::GetClass(object) == &kStandaloneTargetClass) {
    target.standalone = object;
  } else if (!(target.node = object ? DomWorld::UnwrapNode(object) : nullptr)) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return target;
  }
  target.world = world;
  return target;
}

}  // namespace

EventTargetRef ThisEventTarget(JSContext* cx, const JS::CallArgs& args) {
  return EventTargetOf(cx, args.thisv());
}

bool IsStandaloneEventTarget(JSObject* object) {
  return object && JS::GetClass(object) == &kStandaloneTargetClass;
}

JSObject* NewStandaloneEventTarget(DomWorld* world, const char* interface_name) {
  return world->NewPlatformObject(interface_name, &kStandaloneTargetClass);
}

bool GetStandaloneEventHandler(JSContext* cx, JS::HandleObject target, std::string_view type,
                               JS::MutableHandleValue handler) {
  handler.setNull();
  if (!IsStandaloneEventTarget(target)) {
    return ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  }
  const JS::Value holder = JS::GetReservedSlot(target, kHandlerHolderSlot);
  if (!holder.isObject()) {
    return true;
  }
  JS::RootedObject holder_object(cx, &holder.toObject());
  if (!JS_GetProperty(cx, holder_object, std::string(type).c_str(), handler)) {
    return false;
  }
  if (!handler.isObject()) {
    handler.setNull();
  }
  return true;
}

bool SetStandaloneEventHandler(JSContext* cx, JS::HandleObject target, std::string_view type,
                               JS::HandleValue value) {
  if (!IsStandaloneEventTarget(target)) {
    return ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  }
  // Web IDL's EventHandler: any object is kept, anything else is null.
  JS::RootedValue state(cx, value.isObject() ? value : JS::NullValue());
  JS::RootedObject holder(cx);
  const JS::Value slot = JS::GetReservedSlot(target, kHandlerHolderSlot);
  if (slot.isObject()) {
    holder = &slot.toObject();
  } else {
    holder = JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
    if (!holder) {
      return false;
    }
    JS::SetReservedSlot(target, kHandlerHolderSlot, JS::ObjectValue(*holder));
  }
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  if (!world) {
    return ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  }
  const TargetRef ref{.standalone = target};
  const bool kept = KeepHandlerInPlace(cx, holder, type, state, [world, ref](bool create) {
    return ListenersFor(world, ref,
                        create ? DomWorld::ListenerListAccess::kCreate
                               : DomWorld::ListenerListAccess::kFind);
  });
  if (!kept && !JS_IsExceptionPending(cx)) {
    JS_ReportOutOfMemory(cx);
  }
  return kept;
}

bool ConstructStandaloneEventTarget(JSContext* cx, JS::CallArgs& args) {
  JSObject* target = JS_NewObjectForConstructor(cx, &kStandaloneTargetClass, args);
  if (!target) {
    return false;
  }
  args.rval().setObject(*target);
  return true;
}

namespace {

using PathEntry = EventState::PathEntry;

// The node a mouse or focus event's relatedTarget is, or null (none, or
// the window or another target, which no shadow tree hides).
dom::Node* RelatedTargetNode(JSObject* event, const EventState& state) {
  using Kind = EventState::UiFields::Kind;
  if (!state.ui || !(state.ui->kind == Kind::kMouse || state.ui->kind == Kind::kPointer ||
                     state.ui->kind == Kind::kWheel || state.ui->kind == Kind::kFocus)) {
    return nullptr;
  }
  const JS::Value related = GetEventValue(event, EventValue::kFirst);
  return related.isObject() ? DomWorld::UnwrapNode(&related.toObject()) : nullptr;
}

// The event's path from `target` (null: the window), as the DOM's
// dispatch builds it: each node's slot when it is assigned to one, a
// shadow root's host (unless the event is not composed and the root is
// the target's), the document's window (but for a load event). Empty when
// the event is not to reach anything (a relatedTarget its own shadow tree
// hides it from).
//
// Linear in the path's length: the trees it passes through are kept as a
// stack of their roots as it goes (in through a slot, out through a host),
// so nothing walks to a root once per step.
std::vector<PathEntry> BuildEventPath(DomWorld* world, dom::Node* target, dom::Node* related,
                                      const EventState& state) {
  std::vector<PathEntry> path;
  if (!target) {
    path.push_back(PathEntry{.has_target = true});
    return path;
  }
  if (related && related != target && dom::Retarget(related, target) == target) {
    return path;
  }
  // The roots of the trees the current node is in, the outermost first:
  // its tree's, then (through each shadow host) the trees holding it.
  std::vector<dom::Node*> roots;
  for (dom::Node* node = target; node;) {
    dom::Node* root = dom::TreeRootOf(node);
    roots.push_back(root);
    node = dom::ShadowHostOf(root);
  }
  std::reverse(roots.begin(), roots.end());
  // The related target as the current node's listeners see it: worked out
  // again only as the path enters or leaves a tree, and only for one in a
  // shadow tree (another is itself wherever the event goes).
  std::vector<std::pair<dom::Node*, dom::Node*>> related_chain;  // (node, its tree's root)
  for (dom::Node* node = related; node;) {
    dom::Node* root = dom::TreeRootOf(node);
    related_chain.emplace_back(node, root);
    node = dom::ShadowHostOf(root);
  }
  const bool related_in_shadow_tree = related_chain.size() > 1;
  // The related target seen in the current node's trees is the innermost
  // entry of the chain whose tree is one of them (the outermost, of no
  // shadow tree, is seen from everywhere). Beside each root of `roots`,
  // the index of the innermost entry seen from there: a step into or out of
  // a tree costs one lookup, not a walk of the chain.
  std::unordered_map<const dom::Node*, size_t> related_index;
  std::vector<size_t> related_seen;
  const auto seen_with = [&](const dom::Node* root) {
    size_t seen = related_seen.empty() ? related_chain.size() - 1 : related_seen.back();
    if (auto it = related_index.find(root); it != related_index.end()) {
      seen = std::min(seen, it->second);
    }
    return seen;
  };
  if (related_in_shadow_tree) {
    for (size_t i = 0; i < related_chain.size(); ++i) {
      related_index.emplace(related_chain[i].second, i);
    }
    for (const dom::Node* root : roots) {
      related_seen.push_back(seen_with(root));
    }
  }
  auto related_here = [&]() -> dom::Node* {
    return related_chain[related_seen.empty() ? related_chain.size() - 1 : related_seen.back()]
        .first;
  };
  auto enter_tree = [&](dom::Node* root) {
    if (related_in_shadow_tree) {
      related_seen.push_back(seen_with(root));
    }
    roots.push_back(root);
  };
  dom::Node* related_now = related;
  if (related_in_shadow_tree) {
    related_now = related_here();
  }
  dom::Node* const first_root = roots.back();
  // The root of the tree the listeners' target is in.
  dom::Node* target_root = first_root;

  path.push_back(PathEntry{.node = target,
                           .has_target = true,
                           .target = target,
                           .related_target = related_now,
                           .root_of_closed_tree = dom::IsClosedShadowRoot(target),
                           .in_shadow_tree = dom::ShadowHostOf(first_root) != nullptr});
  for (dom::Node* node = target;;) {
    // Its parent in the path, and how the path gets there.
    dom::Node* parent = nullptr;
    bool leaves_tree = false;
    // A node assigned to a slot of a closed tree hides that tree.
    bool slot_in_closed_tree = false;
    if (node->IsDocument()) {
      if (node != world->document() || state.type == "load") {
        break;
      }
      path.push_back(PathEntry{.related_target = related_now});
      break;
    }
    if (dom::Element* host = dom::ShadowHostOf(node)) {
      if (!state.composed && node == first_root) {
        break;
      }
      parent = host;
      leaves_tree = true;
    } else if (dom::Element* slot = dom::AssignedSlotOf(node)) {
      parent = slot;
      dom::Node* shadow_root = node->parent()->AsElement()->shadow_root();
      enter_tree(shadow_root);
      slot_in_closed_tree = dom::IsClosedShadowRoot(shadow_root);
      if (related_in_shadow_tree) {
        related_now = related_here();
      }
    } else {
      parent = node->parent();
    }
    if (!parent) {
      break;
    }
    if (leaves_tree) {
      // Out of `node`'s tree: the listeners from here on are outside it.
      roots.pop_back();
      if (related_in_shadow_tree) {
        related_seen.pop_back();
      }
      if (roots.empty()) {
        enter_tree(dom::TreeRootOf(parent));
      }
      if (related_in_shadow_tree) {
        related_now = related_here();
      }
    }
    const bool in_target_tree = !(leaves_tree && node == target_root);
    if (in_target_tree) {
      path.push_back(PathEntry{.node = parent,
                               .related_target = related_now,
                               .root_of_closed_tree = dom::IsClosedShadowRoot(parent),
                               .slot_in_closed_tree = slot_in_closed_tree,
                               .in_shadow_tree = dom::ShadowHostOf(roots.back()) != nullptr});
    } else if (related_now && parent == related_now) {
      // Past here the event would be over the related target itself.
      break;
    } else {
      target_root = roots.back();
      path.push_back(PathEntry{.node = parent,
                               .has_target = true,
                               .target = parent,
                               .related_target = related_now,
                               .root_of_closed_tree = dom::IsClosedShadowRoot(parent),
                               .slot_in_closed_tree = slot_in_closed_tree,
                               .in_shadow_tree = dom::ShadowHostOf(roots.back()) != nullptr});
    }
    node = parent;
  }
  return path;
}

// Whether `node` is in a shadow tree.
bool InShadowTree(dom::Node* node) {
  return node && dom::ShadowHostOf(dom::TreeRootOf(node));
}

}  // namespace

DispatchOutcome DispatchEventAt(DomWorld* world, dom::Node* target, JS::HandleObject event) {
  ScriptContext* context = world->context();
  JSContext* cx = context->cx();
  EventState* state = EventStateOf(event);
  if (!state || state->dispatching) {
    return DispatchOutcome::kStopped;
  }
  state->dispatching = true;
  // The list holds the nodes, so a listener that takes the tree apart
  // changes nothing of it; it is flat however deep the tree is. A
  // document's load event stays below the window.
  dom::Node* related = RelatedTargetNode(event, *state);
  state->path = BuildEventPath(world, target, related, *state);
  // The wrappers the path's nodes have now stay for the dispatch (with
  // them their listeners), even where a listener drops the last reference
  // a script had.
  JS::RootedVector<JSObject*> wrappers(cx);
  for (const PathEntry& entry : state->path) {
    if (!wrappers.append(entry.node ? world->WrapperIfAny(entry.node.get()) : nullptr)) {
      JS_ClearPendingException(cx);
      state->path.clear();
      state->dispatching = false;
      return DispatchOutcome::kStopped;
    }
  }
  const size_t count = state->path.size();
  // Each entry's listeners see the target of the last entry up to it
  // that has one of its own.
  std::vector<size_t> target_entry(count);
  for (size_t i = 0; i < count; ++i) {
    target_entry[i] = state->path[i].has_target || i == 0 ? i : target_entry[i - 1];
  }
  bool engine_ok = true;
  auto invoke = [&](size_t index, EventPhase phase, bool capture) {
    const PathEntry& targeted = state->path[target_entry[index]];
    JS::RootedObject seen(cx, targeted.target ? world->Wrap(targeted.target.get())
                                              : context->global());
    if (!seen) {
      JS_ClearPendingException(cx);
      engine_ok = false;
      return false;
    }
    SetEventTarget(event, seen);
    if (related) {
      const scoped_refptr<dom::Node>& here = state->path[index].related_target;
      JS::RootedValue value(cx, JS::NullValue());
      if (here) {
        JSObject* wrapper = world->Wrap(here.get());
        if (!wrapper) {
          JS_ClearPendingException(cx);
          engine_ok = false;
          return false;
        }
        value.setObject(*wrapper);
      }
      SetEventValue(event, EventValue::kFirst, value);
    }
    state->current_entry = index;
    return InvokeListeners(world, TargetRef{.node = state->path[index].node.get()}, event, state,
                           phase, capture);
  };
  bool go_on = true;
  // Capturing listeners: from the window down to the target.
  for (size_t i = count; i-- > 0 && go_on;) {
    go_on = invoke(i,
                   state->path[i].has_target ? EventPhase::kAtTarget : EventPhase::kCapturing,
                   /*capture=*/true);
  }
  // Then the others: at each target (the shadow hosts too), and at the
  // ancestors between when the event bubbles.
  for (size_t i = 0; i < count && go_on; ++i) {
    if (!state->path[i].has_target && !state->bubbles) {
      continue;
    }
    go_on = invoke(i, state->path[i].has_target ? EventPhase::kAtTarget : EventPhase::kBubbling,
                   /*capture=*/false);
  }
  // An event from inside a shadow tree keeps no node of it once the
  // dispatch is over.
  if (count > 0 && engine_ok) {
    const PathEntry& last = state->path[target_entry[count - 1]];
    if (InShadowTree(last.target.get()) || InShadowTree(last.related_target.get())) {
      SetEventTarget(event, nullptr);
      if (related) {
        SetEventValue(event, EventValue::kFirst, JS::NullValue());
      }
    }
  } else if (count == 0) {
    JS::RootedObject target_object(cx, target ? world->Wrap(target) : context->global());
    if (target_object) {
      SetEventTarget(event, target_object);
    } else {
      JS_ClearPendingException(cx);
    }
  }
  state->phase = EventPhase::kNone;
  SetEventCurrentTarget(event, nullptr);
  state->path.clear();
  state->current_entry = 0;
  state->dispatching = false;
  state->stop_propagation = false;
  state->stop_immediate_propagation = false;
  if (!go_on) {
    return DispatchOutcome::kStopped;
  }
  return state->canceled ? DispatchOutcome::kCanceled : DispatchOutcome::kNotCanceled;
}

namespace {

// The id of the page script a listener's function belongs to (through
// bound functions to their target), 0 when it has none.
int32_t ListenerScriptId(JSContext* cx, JSObject* callback) {
  for (int depth = 0; callback && depth < 16; ++depth) {
    JSFunction* function = JS_GetObjectFunction(callback);
    if (!function) {
      return 0;
    }
    if (JS_IsFunctionBound(function)) {
      callback = JS_GetBoundFunctionTarget(function);
      continue;
    }
    // Natives have no script.
    JS::RootedFunction rooted(cx, function);
    if (JSScript* script = JS_GetFunctionScript(cx, rooted)) {
      const JS::Value id = JS::GetScriptPrivate(script);
      return id.isInt32() && id.toInt32() > 0 ? id.toInt32() : 0;
    }
    JS_ClearPendingException(cx);
    return 0;
  }
  return 0;
}

// Tells the page graph of a listener the page's main world added or
// removed (listener id 0: nothing changed).
void ReportListener(JSContext* cx, DomWorld* world, dom::Node* target, const std::string& type,
                    JSObject* callback, int32_t listener_id, bool added) {
  ScriptContext* context = world->context();
  if (!target || listener_id == 0 || !probe::PageGraphAgentsExist() || !context->probe_sink()) {
    return;
  }
  const int32_t script_id = ListenerScriptId(cx, callback);
  probe::Dispatch(context->probe_sink(), [&](probe::PageGraphAgent* agent) {
    if (added) {
      agent->EventListenerAdded(target, type, listener_id, script_id);
    } else {
      agent->EventListenerRemoved(target, type, listener_id, script_id);
    }
  });
}

}  // namespace

namespace {

// What the world's abort script answers of `signal` (kListenerSignalsKey),
// given the listener once it is added; 0 (no AbortSignal) when the script
// never ran, as then no signal exists. False when the call threw.
bool AskListenerSignals(JSContext* cx, JS::HandleValue signal, const JS::HandleValueArray& listener,
                        int* state) {
  *state = 0;
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue function(cx);
  if (!context || !context->GetPrivate(kListenerSignalsKey, &function)) {
    return false;
  }
  if (!function.isObject()) {
    return true;
  }
  JS::RootedValueVector arguments(cx);
  if (!arguments.append(signal)) {
    return false;
  }
  for (size_t i = 0; i < listener.length(); ++i) {
    if (!arguments.append(listener[i])) {
      return false;
    }
  }
  JS::RootedValue answer(cx);
  if (!JS::Call(cx, JS::UndefinedHandleValue, function, arguments, &answer)) {
    return false;
  }
  *state = answer.isInt32() ? answer.toInt32() : 0;
  return true;
}

}  // namespace

// The listener's options: a boolean is `capture`. A signal that is no
// AbortSignal is refused; an aborted one adds nothing; a live one takes the
// listener away when it aborts.
bool EventTargetAddEventListener(JSContext* cx, JS::CallArgs& args, const EventTargetRef& self,
                                 const std::string& type, JS::HandleObject callback,
                                 const AddEventListenerOptionsOrBoolean& options) {
  bool capture = options.boolean_value;
  bool once = false;
  bool passive = false;
  JS::RootedValue signal(cx);
  if (options.kind == AddEventListenerOptionsOrBoolean::Kind::kAddEventListenerOptions) {
    const AddEventListenerOptions& dictionary = options.add_event_listener_options_value;
    capture = dictionary.capture;
    once = dictionary.once;
    passive = dictionary.passive.value_or(false);
    signal = dictionary.signal;
  }
  if (!signal.isUndefined()) {
    int state = 0;
    if (!AskListenerSignals(cx, signal, JS::HandleValueArray::empty(), &state)) {
      return false;
    }
    if (state == 0) {
      return ThrowError(cx, JSEXN_TYPEERR,
                        "Failed to execute 'addEventListener' on 'EventTarget': member signal is "
                        "not of type 'AbortSignal'.");
    }
    if (state == 1) {
      return true;
    }
  }
  if (!callback) {
    return true;
  }
  const TargetRef target{.node = self.node, .standalone = self.standalone};
  EventListenerList* listeners =
      ListenersFor(self.world, target, DomWorld::ListenerListAccess::kCreate);
  // One listener per type, callback and capture.
  int32_t listener_id = 0;
  if (!listeners || !listeners->Add(type, callback, capture, once, passive, &listener_id)) {
    return false;
  }
  ReportListener(cx, self.world, self.node, type, callback, listener_id, /*added=*/true);
  if (!signal.isUndefined()) {
    JSString* type_string = NewString(cx, type);
    if (!type_string) {
      return false;
    }
    JS::RootedValue type_value(cx, JS::StringValue(type_string));
    JS::RootedValueArray<4> listener(cx);
    listener[0].set(args.thisv());
    listener[1].set(type_value);
    listener[2].setObject(*callback);
    listener[3].setBoolean(capture);
    int state = 0;
    return AskListenerSignals(cx, signal, listener, &state);
  }
  return true;
}

bool EventTargetRemoveEventListener(JSContext* cx, JS::CallArgs&, const EventTargetRef& self,
                                    const std::string& type, JS::HandleObject callback,
                                    const EventListenerOptionsOrBoolean& options) {
  const bool capture =
      options.kind == EventListenerOptionsOrBoolean::Kind::kEventListenerOptions
          ? options.event_listener_options_value.capture
          : options.boolean_value;
  const TargetRef target{.node = self.node, .standalone = self.standalone};
  if (EventListenerList* listeners =
          callback ? ListenersFor(self.world, target, DomWorld::ListenerListAccess::kFind)
                   : nullptr) {
    // Marked as well as taken out: a dispatch that copied it skips it.
    int32_t listener_id = 0;
    listeners->Remove(type, callback, capture, &listener_id);
    ReportListener(cx, self.world, self.node, type, callback, listener_id, /*added=*/false);
  }
  return true;
}

namespace {

enum class Trust { kPage, kBrowser };

// dispatchEvent()'s steps: whether no listener canceled the event, or
// nothing with an exception pending (or a budget's end).
std::optional<bool> Dispatch(JSContext* cx, const EventTargetRef& self, JS::HandleObject event,
                             Trust trust) {
  EventState* state = EventStateOf(event);
  if (state->dispatching || !state->initialized) {
    idl::ThrowDomException(cx, idl::DomExceptionName::kInvalidStateError,
                           "Failed to execute 'dispatchEvent' on 'EventTarget': The event "
                           "is already being dispatched.");
    return std::nullopt;
  }
  // A listener that dispatches again from inside itself ends at the
  // engine's stack limit with the engine's own error.
  js::AutoCheckRecursionLimit recursion(cx);
  if (!recursion.check(cx)) {
    return std::nullopt;
  }
  if (trust == Trust::kPage) {
    state->is_trusted = false;
  }
  // The target stays alive while its listeners run, whatever they remove.
  scoped_refptr<dom::Node> keep_target(self.node);
  JS::RootedObject standalone(cx, self.standalone);
  // A click a page dispatches itself follows links, submits forms and
  // checks boxes, as one made by click() does.
  const bool activates = self.node && state->type == "click" && state->ui &&
                         (state->ui->kind == EventState::UiFields::Kind::kMouse ||
                          state->ui->kind == EventState::UiFields::Kind::kPointer);
  using Step = DomWorld::ActivationStep;
  if (activates && !self.world->RunActivationBehavior(self.node, event, Step::kBeforeDispatch)) {
    return std::nullopt;
  }
  const DispatchOutcome outcome = standalone
                                      ? DispatchAtStandaloneTarget(self.world, standalone, event)
                                      : DispatchEventAt(self.world, self.node, event);
  if (outcome == DispatchOutcome::kStopped) {
    // Uncatchable, as the budget's end is for the script that dispatched.
    return std::nullopt;
  }
  if (activates &&
      !self.world->RunActivationBehavior(
          self.node, event,
          outcome == DispatchOutcome::kNotCanceled ? Step::kNotCanceled : Step::kCanceled)) {
    return std::nullopt;
  }
  return outcome == DispatchOutcome::kNotCanceled;
}

}  // namespace

bool EventTargetDispatchEvent(JSContext* cx, JS::CallArgs& args, const EventTargetRef& self,
                              JS::HandleObject event) {
  const std::optional<bool> not_canceled = Dispatch(cx, self, event, Trust::kPage);
  if (!not_canceled) {
    return false;
  }
  args.rval().setBoolean(*not_canceled);
  return true;
}

std::optional<bool> DispatchBrowserEvent(JSContext* cx, JS::HandleValue target,
                                         JS::HandleObject event) {
  if (!EventStateOf(event)) {
    ThrowError(cx, JSEXN_TYPEERR, "Not an Event");
    return std::nullopt;
  }
  const EventTargetRef self = EventTargetOf(cx, target);
  if (!self) {
    return std::nullopt;
  }
  return Dispatch(cx, self, event, Trust::kBrowser);
}

}  // namespace script
