#include "renderer/bindings/event.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertySpec.h>

#include <chrono>
#include <memory>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/script_context.h"

namespace script {
namespace {

// Slot 0: the EventState (owned); 1: target; 2: current target; 3: a
// CustomEvent's detail; 4: the type as the page gave it.
enum EventSlot : uint32_t {
  kStateSlot = 0,
  kTargetSlot,
  kCurrentTargetSlot,
  kDetailSlot,
  kTypeSlot,
  kEventSlotCount,
};

constexpr char kEventPrototypeKey[] = "script::EventPrototype";

void FinalizeEvent(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<EventState>(object, kStateSlot);
}

constexpr JSClassOps kEventOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, FinalizeEvent};
// Finalized on the main thread: a path being dropped releases nodes.
constexpr JSClass kEventClass = {
    "Event", JSCLASS_HAS_RESERVED_SLOTS(kEventSlotCount) | JSCLASS_FOREGROUND_FINALIZE,
    &kEventOps};

double NowForTimeStamp() {
  // Milliseconds since the renderer started, as a monotonic clock gives them.
  static const auto origin = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin)
      .count();
}

// The event `this` is, or a TypeError.
EventState* ThisEvent(JSContext* cx, const JS::CallArgs& args) {
  EventState* state = args.thisv().isObject() ? EventStateOf(&args.thisv().toObject()) : nullptr;
  if (!state) {
    ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
  }
  return state;
}

// Each getter of a plain flag or number.
template <auto Read>
bool EventGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  EventState* state = ThisEvent(cx, args);
  if (!state) {
    return false;
  }
  args.rval().set(Read(*state));
  return true;
}

template <EventSlot slot>
bool EventSlotGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (!ThisEvent(cx, args)) {
    return false;
  }
  const JS::Value& value = JS::GetReservedSlot(&args.thisv().toObject(), slot);
  args.rval().set(value.isUndefined() && slot != kTypeSlot ? JS::NullValue() : value);
  return true;
}

JS::Value Bubbles(const EventState& s) { return JS::BooleanValue(s.bubbles); }
JS::Value Cancelable(const EventState& s) { return JS::BooleanValue(s.cancelable); }
JS::Value Composed(const EventState& s) { return JS::BooleanValue(s.composed); }
JS::Value DefaultPrevented(const EventState& s) { return JS::BooleanValue(s.canceled); }
JS::Value ReturnValue(const EventState& s) { return JS::BooleanValue(!s.canceled); }
JS::Value CancelBubble(const EventState& s) { return JS::BooleanValue(s.stop_propagation); }
JS::Value IsTrusted(const EventState& s) { return JS::BooleanValue(s.is_trusted); }
JS::Value TimeStamp(const EventState& s) { return JS::DoubleValue(s.time_stamp); }
JS::Value Phase(const EventState& s) { return JS::Int32Value(static_cast<int32_t>(s.phase)); }

void Cancel(EventState& state) {
  // A passive listener's preventDefault() is ignored, as it promised.
  if (state.cancelable && !state.in_passive_listener) {
    state.canceled = true;
  }
}

// Each method and setter that changes a flag: `Apply` with the first
// argument.
template <void (*Apply)(EventState&, JS::HandleValue)>
bool EventFlagChange(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  EventState* state = ThisEvent(cx, args);
  if (!state) {
    return false;
  }
  Apply(*state, args.get(0));
  args.rval().setUndefined();
  return true;
}

void SetCancelBubble(EventState& state, JS::HandleValue value) {
  // Setting it to false does not start the propagation again.
  if (JS::ToBoolean(value)) {
    state.stop_propagation = true;
  }
}
void SetReturnValue(EventState& state, JS::HandleValue value) {
  if (!JS::ToBoolean(value)) {
    Cancel(state);
  }
}
void StopPropagation(EventState& state, JS::HandleValue) {
  state.stop_propagation = true;
}
void StopImmediatePropagation(EventState& state, JS::HandleValue) {
  state.stop_propagation = true;
  state.stop_immediate_propagation = true;
}
void PreventDefault(EventState& state, JS::HandleValue) {
  Cancel(state);
}

// The path while the event is dispatched (target first, then each parent,
// then the window), empty otherwise. Wrappers of this world are made for
// the nodes that have none yet.
bool ComposedPath(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  EventState* state = ThisEvent(cx, args);
  if (!state) {
    return false;
  }
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  const bool dispatching = state->dispatching && world;
  const size_t length =
      dispatching ? state->path.size() + (state->path_ends_at_window ? 1 : 0) : 0;
  // A standalone target's path is itself.
  if (dispatching && length == 0) {
    JS::RootedObject path(cx, JS::NewArrayObject(cx, 1));
    JS::RootedValue target(cx, JS::GetReservedSlot(&args.thisv().toObject(), kTargetSlot));
    if (!path || !JS_DefineElement(cx, path, 0, target, JSPROP_ENUMERATE)) {
      return false;
    }
    args.rval().setObject(*path);
    return true;
  }
  JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
  if (!array) {
    return false;
  }
  // Wrapping may collect garbage and a getter may not run here, but the
  // state stays with the rooted `this`; its path is read by index.
  JS::RootedValue item(cx);
  for (size_t i = 0; i < length; ++i) {
    JSObject* wrapper =
        i < state->path.size() ? world->Wrap(state->path[i].get()) : world->context()->global();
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

// The legacy initialiser: ignored while the event is dispatched.
bool InitEventFields(JSContext* cx, const JS::CallArgs& args, EventState* state) {
  if (state->dispatching) {
    return true;
  }
  JS::RootedString type(cx, JS::ToString(cx, args.get(0)));
  if (!type) {
    return false;
  }
  state->type = ToUtf8(cx, type);
  state->initialized = true;
  state->stop_propagation = false;
  state->stop_immediate_propagation = false;
  state->canceled = false;
  state->is_trusted = false;
  state->bubbles = JS::ToBoolean(args.get(1));
  state->cancelable = JS::ToBoolean(args.get(2));
  JSObject* event = &args.thisv().toObject();
  JS::SetReservedSlot(event, kTypeSlot, JS::StringValue(type));
  JS::SetReservedSlot(event, kTargetSlot, JS::NullValue());
  return true;
}

bool InitEvent(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  EventState* state = ThisEvent(cx, args);
  if (!state) {
    return false;
  }
  if (args.length() < 1) {
    return ThrowError(cx, JSEXN_TYPEERR,
                      "Failed to execute 'initEvent' on 'Event': 1 argument required, but only 0 "
                      "present.");
  }
  args.rval().setUndefined();
  return InitEventFields(cx, args, state);
}

bool InitCustomEvent(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  EventState* state = ThisEvent(cx, args);
  if (!state) {
    return false;
  }
  if (args.length() < 1) {
    return ThrowError(cx, JSEXN_TYPEERR,
                      "Failed to execute 'initCustomEvent' on 'CustomEvent': 1 argument "
                      "required, but only 0 present.");
  }
  args.rval().setUndefined();
  const bool was_dispatching = state->dispatching;
  if (!InitEventFields(cx, args, state)) {
    return false;
  }
  if (!was_dispatching) {
    JS::SetReservedSlot(&args.thisv().toObject(), kDetailSlot,
                        args.length() > 3 ? args[3] : JS::NullValue());
  }
  return true;
}

// new Event(type, init) and new CustomEvent(type, init): the init
// dictionary's members are read in their order (bubbles, cancelable,
// composed, then detail), each once.
bool ConstructEventOfKind(JSContext* cx, unsigned argc, JS::Value* vp, bool custom) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  const std::string interface = custom ? "CustomEvent" : "Event";
  if (!args.isConstructing()) {
    return ThrowError(cx, JSEXN_TYPEERR,
                      "Failed to construct '" + interface +
                          "': Please use the 'new' operator, this DOM object constructor cannot "
                          "be called as a function.");
  }
  if (args.length() < 1) {
    return ThrowError(cx, JSEXN_TYPEERR,
                      "Failed to construct '" + interface +
                          "': 1 argument required, but only 0 present.");
  }
  JS::RootedString type(cx, JS::ToString(cx, args[0]));
  if (!type) {
    return false;
  }
  auto state = std::make_unique<EventState>();
  JS::RootedValue detail(cx, JS::NullValue());
  JS::RootedValue init(cx, args.get(1));
  if (!init.isNullOrUndefined()) {
    if (!init.isObject()) {
      return ThrowError(cx, JSEXN_TYPEERR,
                        "Failed to construct '" + interface + "': The provided value is not of "
                            "type '" + interface + "Init'.");
    }
    JS::RootedObject dictionary(cx, &init.toObject());
    JS::RootedValue member(cx);
    struct {
      const char* name;
      bool* field;
    } flags[] = {{"bubbles", &state->bubbles},
                 {"cancelable", &state->cancelable},
                 {"composed", &state->composed}};
    for (auto& flag : flags) {
      if (!JS_GetProperty(cx, dictionary, flag.name, &member)) {
        return false;
      }
      *flag.field = JS::ToBoolean(member);
    }
    if (custom) {
      if (!JS_GetProperty(cx, dictionary, "detail", &member)) {
        return false;
      }
      if (!member.isUndefined()) {
        detail.set(member);
      }
    }
  }
  JS::RootedObject event(cx, JS_NewObjectForConstructor(cx, &kEventClass, args));
  if (!event) {
    return false;
  }
  state->type = ToUtf8(cx, type);
  state->time_stamp = NowForTimeStamp();
  JS::SetReservedSlot(event, kStateSlot, JS::PrivateValue(state.release()));
  JS::SetReservedSlot(event, kTypeSlot, JS::StringValue(type));
  JS::SetReservedSlot(event, kDetailSlot, detail);
  args.rval().setObject(*event);
  return true;
}

bool ConstructEvent(JSContext* cx, unsigned argc, JS::Value* vp) {
  return ConstructEventOfKind(cx, argc, vp, /*custom=*/false);
}
bool ConstructCustomEvent(JSContext* cx, unsigned argc, JS::Value* vp) {
  return ConstructEventOfKind(cx, argc, vp, /*custom=*/true);
}

const JSPropertySpec kEventProperties[] = {
    JS_PSG("type", EventSlotGetter<kTypeSlot>, JSPROP_ENUMERATE),
    JS_PSG("target", EventSlotGetter<kTargetSlot>, JSPROP_ENUMERATE),
    JS_PSG("srcElement", EventSlotGetter<kTargetSlot>, JSPROP_ENUMERATE),
    JS_PSG("currentTarget", EventSlotGetter<kCurrentTargetSlot>, JSPROP_ENUMERATE),
    JS_PSG("eventPhase", EventGetter<Phase>, JSPROP_ENUMERATE),
    JS_PSG("bubbles", EventGetter<Bubbles>, JSPROP_ENUMERATE),
    JS_PSG("cancelable", EventGetter<Cancelable>, JSPROP_ENUMERATE),
    JS_PSG("composed", EventGetter<Composed>, JSPROP_ENUMERATE),
    JS_PSG("defaultPrevented", EventGetter<DefaultPrevented>, JSPROP_ENUMERATE),
    JS_PSGS("returnValue", EventGetter<ReturnValue>, EventFlagChange<SetReturnValue>,
            JSPROP_ENUMERATE),
    JS_PSGS("cancelBubble", EventGetter<CancelBubble>, EventFlagChange<SetCancelBubble>,
            JSPROP_ENUMERATE),
    JS_PSG("isTrusted", EventGetter<IsTrusted>, JSPROP_ENUMERATE),
    JS_PSG("timeStamp", EventGetter<TimeStamp>, JSPROP_ENUMERATE),
    JS_PS_END};

const JSFunctionSpec kEventMethods[] = {
    JS_FN("stopPropagation", EventFlagChange<StopPropagation>, 0, JSPROP_ENUMERATE),
    JS_FN("stopImmediatePropagation", EventFlagChange<StopImmediatePropagation>, 0,
          JSPROP_ENUMERATE),
    JS_FN("preventDefault", EventFlagChange<PreventDefault>, 0, JSPROP_ENUMERATE),
    JS_FN("composedPath", ComposedPath, 0, JSPROP_ENUMERATE),
    JS_FN("initEvent", InitEvent, 1, JSPROP_ENUMERATE), JS_FS_END};

const JSPropertySpec kCustomEventProperties[] = {
    JS_PSG("detail", EventSlotGetter<kDetailSlot>, JSPROP_ENUMERATE), JS_PS_END};

const JSFunctionSpec kCustomEventMethods[] = {
    JS_FN("initCustomEvent", InitCustomEvent, 1, JSPROP_ENUMERATE), JS_FS_END};

bool DefinePhaseConstants(JSContext* cx, JS::HandleObject object) {
  constexpr std::pair<const char*, EventPhase> kConstants[] = {
      {"NONE", EventPhase::kNone},
      {"CAPTURING_PHASE", EventPhase::kCapturing},
      {"AT_TARGET", EventPhase::kAtTarget},
      {"BUBBLING_PHASE", EventPhase::kBubbling}};
  for (const auto& [name, phase] : kConstants) {
    JS::RootedValue value(cx, JS::Int32Value(static_cast<int32_t>(phase)));
    if (!JS_DefineProperty(cx, object, name, value,
                           JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)) {
      return false;
    }
  }
  return true;
}

// Makes the constructor `name` over `prototype` (whose own prototype is
// already set), with its members, on `global`.
JSObject* DefineInterface(JSContext* cx, JS::HandleObject global, const char* name,
                          JSNative construct, JS::HandleObject prototype,
                          const JSPropertySpec* properties, const JSFunctionSpec* methods) {
  JSFunction* function = JS_NewFunction(cx, construct, 1, JSFUN_CONSTRUCTOR, name);
  if (!function) {
    return nullptr;
  }
  JS::RootedObject constructor(cx, JS_GetFunctionObject(function));
  if (!JS_LinkConstructorAndPrototype(cx, constructor, prototype) ||
      !JS_DefineProperties(cx, prototype, properties) ||
      !JS_DefineFunctions(cx, prototype, methods)) {
    return nullptr;
  }
  JS::RootedValue value(cx, JS::ObjectValue(*constructor));
  // Writable and configurable, not enumerable: as interface objects are.
  if (!JS_DefineProperty(cx, global, name, value, 0)) {
    return nullptr;
  }
  return constructor;
}

}  // namespace

bool InstallEventInterfaces(ScriptContext* context) {
  JSContext* cx = context->cx();
  JS::RootedObject global(cx, context->global());
  JS::RootedObject event_prototype(cx, JS_NewPlainObject(cx));
  if (!event_prototype) {
    return false;
  }
  JS::RootedObject event(cx, DefineInterface(cx, global, "Event", ConstructEvent, event_prototype,
                                             kEventProperties, kEventMethods));
  if (!event || !DefinePhaseConstants(cx, event) ||
      !DefinePhaseConstants(cx, event_prototype)) {
    return false;
  }
  JS::RootedObject custom_prototype(cx, JS_NewObjectWithGivenProto(cx, nullptr, event_prototype));
  if (!custom_prototype) {
    return false;
  }
  JS::RootedObject custom(cx, DefineInterface(cx, global, "CustomEvent", ConstructCustomEvent,
                                              custom_prototype, kCustomEventProperties,
                                              kCustomEventMethods));
  // CustomEvent's constructor inherits Event's statics, as subclasses do.
  if (!custom || !JS_SetPrototype(cx, custom, event)) {
    return false;
  }
  JS::RootedValue prototype_value(cx, JS::ObjectValue(*event_prototype));
  return context->SetPrivate(kEventPrototypeKey, prototype_value) &&
         InstallEventTargetConstructor(context);
}

JSObject* NewTrustedEvent(JSContext* cx, std::string_view type, bool bubbles, bool cancelable) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue prototype(cx);
  if (!context || !context->GetPrivate(kEventPrototypeKey, &prototype) || !prototype.isObject()) {
    return nullptr;
  }
  JS::RootedObject proto(cx, &prototype.toObject());
  JS::RootedString type_string(cx, NewString(cx, type));
  JS::RootedObject event(cx, type_string ? JS_NewObjectWithGivenProto(cx, &kEventClass, proto)
                                         : nullptr);
  if (!event) {
    return nullptr;
  }
  auto state = std::make_unique<EventState>();
  state->type = std::string(type);
  state->bubbles = bubbles;
  state->cancelable = cancelable;
  state->is_trusted = true;
  state->time_stamp = NowForTimeStamp();
  JS::SetReservedSlot(event, kStateSlot, JS::PrivateValue(state.release()));
  JS::SetReservedSlot(event, kTypeSlot, JS::StringValue(type_string));
  JS::SetReservedSlot(event, kDetailSlot, JS::NullValue());
  return event;
}

EventState* EventStateOf(JSObject* object) {
  if (!object || JS::GetClass(object) != &kEventClass) {
    return nullptr;
  }
  return JS::GetMaybePtrFromReservedSlot<EventState>(object, kStateSlot);
}

void SetEventTarget(JSObject* event, JSObject* target) {
  JS::SetReservedSlot(event, kTargetSlot, target ? JS::ObjectValue(*target) : JS::NullValue());
}

void SetEventCurrentTarget(JSObject* event, JSObject* current_target) {
  JS::SetReservedSlot(event, kCurrentTargetSlot,
                      current_target ? JS::ObjectValue(*current_target) : JS::NullValue());
}

}  // namespace script
