// The events of the platform's features: ErrorEvent, PromiseRejectionEvent,
// CloseEvent, ProgressEvent, PageTransitionEvent, SubmitEvent, ClipboardEvent,
// HashChangeEvent, ToggleEvent, PopStateEvent, StorageEvent and MessageEvent. Their fields sit in their state's
// `feature` (one kind each: the brand check of their members), their
// objects among the event's values. The glue is generated from events.idl
// (dictionaries converted there); what the dictionaries keep as `any` (a
// promise is an object, a submitter an HTMLElement, a storage area a
// Storage, a message's source a window or a port) is checked here.
#include "renderer/bindings/platform_events.h"

#include <js/Array.h>
#include <js/Object.h>
#include <js/Wrapper.h>

#include <memory>
#include <string_view>
#include <utility>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"

namespace script {
namespace {

// The fields of kind `Fields` of the event `this` is, or a TypeError.
template <typename Fields>
Fields* ThisEventOfKind(JSContext* cx, const JS::CallArgs& args) {
  // A primitive, null or undefined `this` yields no state here and so falls into the same
  // TypeError as an object that is no event. toObject() may only be called once isObject() has
  // been seen to hold.
  EventState* state = args.thisv().isObject() ? EventStateOf(&args.thisv().toObject()) : nullptr;
  // std::get_if gives null unless the variant holds exactly this kind, so CloseEvent's `code`
  // getter called on an ErrorEvent is refused although both are events. The pointer leads into the
  // event's own state: writing through it changes the event, which the init...Event() members rely
  // on, and it dies if `feature` is ever assigned anew.
  Fields* fields = state ? std::get_if<Fields>(&state->feature) : nullptr;
  // Callers get null with the TypeError already pending, so they must stop there and not throw
  // again.
  if (!fields) {
    idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return fields;
}

// A new event of the constructor's interface (new.target's prototype).
bool FinishEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                 const EventInit& init, EventState::FeatureFields fields,
                 JS::HandleValue first = JS::NullHandleValue,
                 JS::HandleValue second = JS::UndefinedHandleValue) {
  // The state is filled completely before it is handed over below, because the move leaves `state`
  // empty and nothing here may touch it afterwards.
  auto state = std::make_unique<EventState>();
  state->type = type;
  state->bubbles = init.bubbles;
  state->cancelable = init.cancelable;
  state->composed = init.composed;
  // Which alternative is stored decides which interface's members will accept the event, so each
  // Construct...Event must pass its own Fields type even when that has nothing to fill in.
  state->feature = std::move(fields);
  // `first` goes in with the creation, while the second value is set on the finished object. A
  // constructor that passes neither gets the defaults, null and undefined.
  JSObject* event = NewEventForConstructor(cx, args, std::move(state), first);
  if (!event) {
    return false;
  }
  SetEventValue(event, EventValue::kSecond, second);
  args.rval().setObject(*event);
  return true;
}

// Keeps an absent text apart from an empty one: nullopt reads as null in the page, while a present
// "" reads as an empty string. StorageEvent needs this, since a null old value means the key did
// not exist, and an empty one that it held nothing.
bool ReturnNullableText(JSContext* cx, JS::CallArgs& args, const std::optional<std::string>& text) {
  if (!text) {
    args.rval().setNull();
    return true;
  }
  return ReturnString(cx, args, *text);
}

bool ReturnValue(JS::CallArgs& args, EventValue which) {
  args.rval().set(GetEventValue(&args.thisv().toObject(), which));
  return true;
}

// initEvent's part of an init...Event(): whether the event's own fields
// are to be set too (not while it is dispatched, when nothing changes), or
// nullopt when the engine failed.
std::optional<bool> InitEventPart(JSContext* cx, JS::CallArgs& args, const std::string& type,
                                  bool bubbles, bool cancelable) {
  // Needs an object `this` that is an event; a member that holds its `self` pointer has already
  // been through that check.
  EventState* state = EventStateOf(&args.thisv().toObject());
  // Read before the call below, so the answer is about the moment the page called init...Event().
  const bool was_dispatching = state->dispatching;
  // nullopt is kept for the engine's failure, so that callers can tell "stop with an exception"
  // from "stop, nothing to do". Both callers return has_value(): nullopt becomes false, and an
  // event in dispatch becomes true, a successful call without effect.
  if (!EventInitEvent(cx, args, state, type, bubbles, cancelable)) {
    return std::nullopt;
  }
  return !was_dispatching;
}

// A storage area is a Storage (or null).
bool CheckStorageArea(JSContext* cx, JS::HandleValue value, std::string_view what) {
  // Undefined is not taken for null here: it is no object either, so it ends in the TypeError, as
  // do numbers and strings.
  if (value.isNull() ||
      (value.isObject() && IsScriptImplementedAs(cx, &value.toObject(), "Storage"))) {
    return true;
  }
  // `what` opens the message and names the caller's argument, so the constructor and
  // initStorageEvent share this check while each reports its own place.
  return idl::ThrowTypeError(cx, std::string(what) + " is not of type 'Storage'.");
}

// A message's source: a window (this one, another frame's as this world
// holds it, or one reached through the engine's wrapper) or a port.
bool CheckMessageSource(JSContext* cx, JS::HandleValue value, std::string_view what) {
  if (value.isNull()) {
    return true;
  }
  // Primitives other than null, undefined included, skip this block and reach the TypeError.
  if (value.isObject()) {
    JSObject* object = &value.toObject();
    JSObject* unwrapped = js::CheckedUnwrapStatic(object);
    // Another frame's window stand-in is of a class of the platform's own
    // named "Window" (message_binding.cc): a page cannot make one.
    if ((unwrapped && JS_IsGlobalObject(unwrapped)) ||
        std::string_view(JS::GetClass(object)->name) == "Window" ||
        IsScriptImplementedAs(cx, object, "MessagePort")) {
      return true;
    }
  }
  return idl::ThrowTypeError(
      cx, std::string(what) + " is not of type '(WindowProxy or MessagePort or ServiceWorker)'.");
}

// [source, ports]: the message's second value, its ports copied from
// `ports` (an array, or undefined for none) into a frozen list of its own.
bool MessageSourceAndPorts(JSContext* cx, JS::HandleValue source, JS::HandleValue ports,
                           JS::MutableHandleValue out) {
  // Made whole from the items (an element set one by one would reach a
  // setter a page put on Array.prototype).
  JS::RootedValueVector items(cx);
  // Anything that is no object counts as no ports and leaves `items` empty, so the event still
  // gets an array of length 0 and never null. An object is taken for an array whose items the
  // caller has vouched for; nothing here looks at their type.
  if (ports.isObject()) {
    JS::RootedObject given(cx, &ports.toObject());
    uint32_t length = 0;
    // The vector is sized up front because the loop writes by index; with a length of 2 it fills
    // items[0] and items[1]. The resize itself can fail for lack of memory.
    if (!JS::GetArrayLength(cx, given, &length) || !items.resize(length)) {
      return false;
    }
    for (uint32_t i = 0; i < length; ++i) {
      // Reading an item can run page code, for instance a getter on the given array, so it may
      // fail with the page's own exception, which is passed on.
      if (!JS_GetElement(cx, given, i, items[i])) {
        return false;
      }
    }
  }
  // The copy cuts the tie to the page's array: pushing to or emptying the array after the event
  // was made does not change the event's `ports`.
  JS::RootedObject list(cx, JS::NewArrayObject(cx, items));
  // The freeze is shallow. The page cannot add, replace or remove items of the list, but the ports
  // in it stay fully usable.
  if (!list || !JS_FreezeObject(cx, list)) {
    return false;
  }
  // Both parts go into one array because a message event has just two value places and its data
  // takes the first, leaving one for source and ports together. The order is fixed:
  // ReturnMessageValue reads source at 0 and ports at 1.
  JS::RootedValueArray<2> kept(cx);
  // A source that is no object is stored as null, so an undefined one handed in by the platform
  // still reads as null in the page.
  kept[0].set(source.isObject() ? source : JS::NullHandleValue);
  kept[1].setObject(*list);
  JSObject* pair = JS::NewArrayObject(cx, kept);
  if (!pair) {
    return false;
  }
  out.setObject(*pair);
  return true;
}

// Item `index` of a message event's [source, ports].
bool ReturnMessageValue(JSContext* cx, JS::CallArgs& args, uint32_t index) {
  // The pair itself is never returned to the page by these members, only its items, so a script
  // cannot reorder or overwrite it.
  JS::RootedValue kept(cx, GetEventValue(&args.thisv().toObject(), EventValue::kSecond));
  // Without a stored pair the answer is null instead of an error, for source and ports alike.
  if (!kept.isObject()) {
    args.rval().setNull();
    return true;
  }
  JS::RootedObject pair(cx, &kept.toObject());
  // The same list object comes back on each read, so `event.ports === event.ports` holds until
  // initMessageEvent stores a new pair.
  return JS_GetElement(cx, pair, index, args.rval());
}

}  // namespace

// --- The members, as the glue calls them ---

EventState::ErrorFields* ThisErrorEvent(JSContext* cx, const JS::CallArgs& args) {
  // These checks differ only in the kind they ask for. A null result means the TypeError is
  // already pending; otherwise the result is the `self` that the members below receive.
  return ThisEventOfKind<EventState::ErrorFields>(cx, args);
}
EventState::PromiseRejectionFields* ThisPromiseRejectionEvent(JSContext* cx,
                                                              const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::PromiseRejectionFields>(cx, args);
}
EventState::CloseFields* ThisCloseEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::CloseFields>(cx, args);
}
EventState::ProgressFields* ThisProgressEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::ProgressFields>(cx, args);
}
EventState::PageTransitionFields* ThisPageTransitionEvent(JSContext* cx,
                                                          const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::PageTransitionFields>(cx, args);
}
EventState::SubmitFields* ThisSubmitEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::SubmitFields>(cx, args);
}
EventState::FormDataFields* ThisFormDataEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::FormDataFields>(cx, args);
}
EventState::ClipboardFields* ThisClipboardEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::ClipboardFields>(cx, args);
}
EventState::HashChangeFields* ThisHashChangeEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::HashChangeFields>(cx, args);
}
EventState::ToggleFields* ThisToggleEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::ToggleFields>(cx, args);
}
EventState::PopStateFields* ThisPopStateEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::PopStateFields>(cx, args);
}
EventState::StorageFields* ThisStorageEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::StorageFields>(cx, args);
}
EventState::MessageFields* ThisMessageEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisEventOfKind<EventState::MessageFields>(cx, args);
}

// The thrown value travels as the event's first value and not in ErrorFields, which hold only the
// texts and numbers. The `error` getter and AppendErrorEventArguments both fetch it from there.
bool ConstructErrorEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const ErrorEventInit& init) {
  EventState::ErrorFields fields{.message = init.message,
                                 .filename = init.filename,
                                 .lineno = init.lineno,
                                 .colno = init.colno};
  return FinishEvent(cx, args, type, init, std::move(fields), init.error);
}

bool ConstructPromiseRejectionEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                                    const PromiseRejectionEventInit& init) {
  // The promise has no usable default: null, undefined and primitives are refused before any event
  // is made. Being an object is all that is asked of it.
  if (!init.promise.isObject()) {
    return idl::ThrowTypeError(
        cx, "Failed to construct 'PromiseRejectionEvent': member promise is not an object.");
  }
  // The empty fields still do a job: their type marks the event, so that ThisPromiseRejectionEvent
  // accepts it. The promise is the first value and the reason the second, an order the two getters
  // and NewTrustedRejectionEvent share.
  return FinishEvent(cx, args, type, init, EventState::PromiseRejectionFields{}, init.promise,
                     init.reason);
}

// All of a CloseEvent's data are plain fields, so both event values keep FinishEvent's defaults.
bool ConstructCloseEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const CloseEventInit& init) {
  return FinishEvent(
      cx, args, type, init,
      EventState::CloseFields{.was_clean = init.wasClean, .code = init.code, .reason = init.reason});
}

bool ConstructProgressEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                            const ProgressEventInit& init) {
  return FinishEvent(cx, args, type, init,
                     EventState::ProgressFields{.length_computable = init.lengthComputable,
                                                .loaded = init.loaded,
                                                .total = init.total});
}

bool ConstructPageTransitionEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                                  const PageTransitionEventInit& init) {
  return FinishEvent(cx, args, type, init,
                     EventState::PageTransitionFields{.persisted = init.persisted});
}

bool ConstructSubmitEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                          const SubmitEventInit& init) {
  // Null stands for no submitter and passes; undefined or a primitive does not. The isObject()
  // test has to come before toObject(), and the unwrapping is needed because the interface is a
  // property of the DOM node behind the script object.
  if (!init.submitter.isNull() &&
      !(init.submitter.isObject() &&
        NodeIsOfInterface(DomWorld::UnwrapNode(&init.submitter.toObject()), "HTMLElement"))) {
    return idl::ThrowTypeError(
        cx, "Failed to construct 'SubmitEvent': member submitter is not of type 'HTMLElement'.");
  }
  return FinishEvent(cx, args, type, init, EventState::SubmitFields{}, init.submitter);
}

bool ConstructFormDataEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                            const FormDataEventInit& init) {
  // Unlike the clipboard data below, the form data may not be null: a FormDataEvent cannot be
  // constructed without a FormData.
  if (!init.formData.isObject() ||
      !IsScriptImplementedAs(cx, &init.formData.toObject(), "FormData")) {
    return idl::ThrowTypeError(
        cx, "Failed to construct 'FormDataEvent': member formData is not of type 'FormData'.");
  }
  return FinishEvent(cx, args, type, init, EventState::FormDataFields{}, init.formData);
}

bool ConstructClipboardEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                             const ClipboardEventInit& init) {
  // Null is a valid value and means the event carries no data; anything else has to be a
  // DataTransfer.
  if (!init.clipboardData.isNull() &&
      !(init.clipboardData.isObject() &&
        IsScriptImplementedAs(cx, &init.clipboardData.toObject(), "DataTransfer"))) {
    return idl::ThrowTypeError(
        cx, "Failed to construct 'ClipboardEvent': member clipboardData is not of type "
            "'DataTransfer'.");
  }
  return FinishEvent(cx, args, type, init, EventState::ClipboardFields{}, init.clipboardData);
}

bool ConstructHashChangeEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                              const HashChangeEventInit& init) {
  return FinishEvent(
      cx, args, type, init,
      EventState::HashChangeFields{.old_url = init.oldURL, .new_url = init.newURL});
}

bool ConstructToggleEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                          const ToggleEventInit& init) {
  return FinishEvent(
      cx, args, type, init,
      EventState::ToggleFields{.old_state = init.oldState, .new_state = init.newState});
}

// `state` may be any value at all, so it is kept as it is, without a check. Only the transition
// flag is a plain field.
bool ConstructPopStateEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                            const PopStateEventInit& init) {
  return FinishEvent(
      cx, args, type, init,
      EventState::PopStateFields{.has_ua_visual_transition = init.hasUAVisualTransition},
      init.state);
}

bool ConstructStorageEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                           const StorageEventInit& init) {
  // Checked before the event is made, so a wrong storage area leaves nothing half built. The
  // accepted value becomes the event's first value.
  if (!CheckStorageArea(cx, init.storageArea,
                        "Failed to construct 'StorageEvent': member storageArea")) {
    return false;
  }
  return FinishEvent(cx, args, type, init,
                     EventState::StorageFields{.key = init.key,
                                               .old_value = init.oldValue,
                                               .new_value = init.newValue,
                                               .url = init.url},
                     init.storageArea);
}

bool ConstructMessageEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                           const MessageEventInit& init) {
  constexpr char kPrefix[] = "Failed to construct 'MessageEvent': member ";
  JS::RootedValue kept(cx);
  // The order matters: source and items are checked first, because MessageSourceAndPorts copies
  // without looking at types. The item check is skipped when `ports` is no object, which is how
  // "none given" arrives. Whichever step fails ends the chain, and its exception is the one the
  // page sees.
  if (!CheckMessageSource(cx, init.source, std::string(kPrefix) + "source") ||
      (init.ports.isObject() &&
       !CheckScriptImplementedItems(cx, init.ports, "MessagePort",
                                    std::string(kPrefix) + "ports")) ||
      !MessageSourceAndPorts(cx, init.source, init.ports, &kept)) {
    return false;
  }
  // The data are the first value and the [source, ports] pair the second. InitMessageEvent and
  // NewTrustedMessageEvent must fill the two the same way, since one set of getters serves all
  // three.
  return FinishEvent(
      cx, args, type, init,
      EventState::MessageFields{.origin = init.origin, .last_event_id = init.lastEventId},
      init.data, kept);
}

bool ErrorEventMessage(JSContext* cx, JS::CallArgs& args, EventState::ErrorFields* self) {
  return ReturnString(cx, args, self->message);
}
bool ErrorEventFilename(JSContext* cx, JS::CallArgs& args, EventState::ErrorFields* self) {
  return ReturnString(cx, args, self->filename);
}
// setNumber stores a small value as an int32 and switches to a double for one above 2147483647, so
// a large unsigned line number does not turn negative.
bool ErrorEventLineno(JSContext*, JS::CallArgs& args, EventState::ErrorFields* self) {
  args.rval().setNumber(self->lineno);
  return true;
}
bool ErrorEventColno(JSContext*, JS::CallArgs& args, EventState::ErrorFields* self) {
  args.rval().setNumber(self->colno);
  return true;
}
// `self` goes unused in the getters of values: that it was obtained at all proves the event's
// kind, and the value is read from the event object instead.
bool ErrorEventError(JSContext*, JS::CallArgs& args, EventState::ErrorFields*) {
  return ReturnValue(args, EventValue::kFirst);
}

bool PromiseRejectionEventPromise(JSContext*, JS::CallArgs& args,
                                  EventState::PromiseRejectionFields*) {
  return ReturnValue(args, EventValue::kFirst);
}
bool PromiseRejectionEventReason(JSContext*, JS::CallArgs& args,
                                 EventState::PromiseRejectionFields*) {
  return ReturnValue(args, EventValue::kSecond);
}

bool CloseEventWasClean(JSContext*, JS::CallArgs& args, EventState::CloseFields* self) {
  args.rval().setBoolean(self->was_clean);
  return true;
}
bool CloseEventCode(JSContext*, JS::CallArgs& args, EventState::CloseFields* self) {
  args.rval().setInt32(self->code);
  return true;
}
bool CloseEventReason(JSContext* cx, JS::CallArgs& args, EventState::CloseFields* self) {
  return ReturnString(cx, args, self->reason);
}

bool ProgressEventLengthComputable(JSContext*, JS::CallArgs& args,
                                   EventState::ProgressFields* self) {
  args.rval().setBoolean(self->length_computable);
  return true;
}
bool ProgressEventLoaded(JSContext*, JS::CallArgs& args, EventState::ProgressFields* self) {
  // A JavaScript number is a double, exact for whole numbers up to 2^53 (9007199254740992), so any
  // realistic byte count comes through unchanged.
  args.rval().setNumber(static_cast<double>(self->loaded));
  return true;
}
bool ProgressEventTotal(JSContext*, JS::CallArgs& args, EventState::ProgressFields* self) {
  args.rval().setNumber(static_cast<double>(self->total));
  return true;
}

bool PageTransitionEventPersisted(JSContext*, JS::CallArgs& args,
                                  EventState::PageTransitionFields* self) {
  args.rval().setBoolean(self->persisted);
  return true;
}

bool SubmitEventSubmitter(JSContext*, JS::CallArgs& args, EventState::SubmitFields*) {
  return ReturnValue(args, EventValue::kFirst);
}

bool FormDataEventFormData(JSContext*, JS::CallArgs& args, EventState::FormDataFields*) {
  return ReturnValue(args, EventValue::kFirst);
}

bool ClipboardEventClipboardData(JSContext*, JS::CallArgs& args, EventState::ClipboardFields*) {
  return ReturnValue(args, EventValue::kFirst);
}

bool HashChangeEventOldUrl(JSContext* cx, JS::CallArgs& args,
                           EventState::HashChangeFields* self) {
  return ReturnString(cx, args, self->old_url);
}
bool HashChangeEventNewUrl(JSContext* cx, JS::CallArgs& args,
                           EventState::HashChangeFields* self) {
  return ReturnString(cx, args, self->new_url);
}

bool ToggleEventOldState(JSContext* cx, JS::CallArgs& args, EventState::ToggleFields* self) {
  return ReturnString(cx, args, self->old_state);
}
bool ToggleEventNewState(JSContext* cx, JS::CallArgs& args, EventState::ToggleFields* self) {
  return ReturnString(cx, args, self->new_state);
}

bool PopStateEventState(JSContext*, JS::CallArgs& args, EventState::PopStateFields*) {
  return ReturnValue(args, EventValue::kFirst);
}
bool PopStateEventHasUAVisualTransition(JSContext*, JS::CallArgs& args,
                                        EventState::PopStateFields* self) {
  args.rval().setBoolean(self->has_ua_visual_transition);
  return true;
}

// Null here is how a page recognises that the whole storage was cleared rather than one key
// changed, which is why the key is nullable.
bool StorageEventKey(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self) {
  return ReturnNullableText(cx, args, self->key);
}
bool StorageEventOldValue(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self) {
  return ReturnNullableText(cx, args, self->old_value);
}
bool StorageEventNewValue(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self) {
  return ReturnNullableText(cx, args, self->new_value);
}
bool StorageEventUrl(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self) {
  return ReturnString(cx, args, self->url);
}
bool StorageEventStorageArea(JSContext*, JS::CallArgs& args, EventState::StorageFields*) {
  return ReturnValue(args, EventValue::kFirst);
}
bool InitStorageEvent(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self,
                      const std::string& type, bool bubbles, bool cancelable,
                      const std::optional<std::string>& key,
                      const std::optional<std::string>& old_value,
                      const std::optional<std::string>& new_value, const std::string& url,
                      JS::HandleValue storage_area) {
  // The area is checked first, so a wrong one throws even while the event is in dispatch, and
  // leaves the type and all fields as they were. The 8 counts the page's arguments: type, bubbles,
  // cancelable, key, old value, new value, url, storage area.
  if (!CheckStorageArea(cx, storage_area,
                        "Failed to execute 'initStorageEvent' on 'StorageEvent': parameter 8")) {
    return false;
  }
  const std::optional<bool> set_fields = InitEventPart(cx, args, type, bubbles, cancelable);
  // Two cases leave here: an engine failure returns false, and an event in dispatch returns true
  // with its fields untouched.
  if (!set_fields || !*set_fields) {
    return set_fields.has_value();
  }
  // All four fields and the area are replaced together; nothing of the earlier values survives,
  // and a nullopt argument makes its getter return null.
  self->key = key;
  self->old_value = old_value;
  self->new_value = new_value;
  self->url = url;
  SetEventValue(&args.thisv().toObject(), EventValue::kFirst, storage_area);
  return true;
}

bool MessageEventData(JSContext*, JS::CallArgs& args, EventState::MessageFields*) {
  return ReturnValue(args, EventValue::kFirst);
}
bool MessageEventOrigin(JSContext* cx, JS::CallArgs& args, EventState::MessageFields* self) {
  return ReturnString(cx, args, self->origin);
}
bool MessageEventLastEventId(JSContext* cx, JS::CallArgs& args,
                             EventState::MessageFields* self) {
  return ReturnString(cx, args, self->last_event_id);
}
bool MessageEventSource(JSContext* cx, JS::CallArgs& args, EventState::MessageFields*) {
  return ReturnMessageValue(cx, args, 0);
}
bool MessageEventPorts(JSContext* cx, JS::CallArgs& args, EventState::MessageFields*) {
  return ReturnMessageValue(cx, args, 1);
}
bool InitMessageEvent(JSContext* cx, JS::CallArgs& args, EventState::MessageFields* self,
                      const std::string& type, bool bubbles, bool cancelable, JS::HandleValue data,
                      const std::string& origin, const std::string& last_event_id,
                      JS::HandleValue source, JS::HandleValue ports) {
  constexpr char kPrefix[] = "Failed to execute 'initMessageEvent' on 'MessageEvent': parameter ";
  JS::RootedValue kept(cx);
  // The pair is built before the event is touched, so running out of memory or a bad argument
  // leaves the old message whole. In the page's arguments source is the 7th and ports the 8th,
  // after type, bubbles, cancelable, data, origin and last event id.
  if (!CheckMessageSource(cx, source, std::string(kPrefix) + "7") ||
      (ports.isObject() &&
       !CheckScriptImplementedItems(cx, ports, "MessagePort", std::string(kPrefix) + "8")) ||
      !MessageSourceAndPorts(cx, source, ports, &kept)) {
    return false;
  }
  const std::optional<bool> set_fields = InitEventPart(cx, args, type, bubbles, cancelable);
  // While the event is in dispatch the pair just built is simply dropped, and the listeners go on
  // seeing the source and ports they had.
  if (!set_fields || !*set_fields) {
    return set_fields.has_value();
  }
  self->origin = origin;
  self->last_event_id = last_event_id;
  // Data and pair are set one after the other with nothing in between that returns early, so a
  // reader never finds new data next to an old source.
  SetEventValue(&args.thisv().toObject(), EventValue::kFirst, data);
  SetEventValue(&args.thisv().toObject(), EventValue::kSecond, kept);
  return true;
}

// --- The platform's own ---

JSObject* NewTrustedMessageEvent(JSContext* cx, std::string_view type,
                                 const TrustedMessageEventFields& fields) {
  JS::RootedValue kept(cx);
  // The platform's values skip the type checks of the constructor, so the caller must pass an
  // array of ports, or a non-object for none. Done first, because a failure then needs no event to
  // be given up.
  if (!MessageSourceAndPorts(cx, fields.source, fields.ports, &kept)) {
    return nullptr;
  }
  auto state = std::make_unique<EventState>();
  state->type = std::string(type);
  state->feature = EventState::MessageFields{.origin = fields.origin,
                                             .last_event_id = fields.last_event_id};
  JSObject* event = NewTrustedEventOf(cx, "MessageEvent", std::move(state));
  // The values belong to the event object and can only be set once it exists. On failure the null
  // is passed straight on, and callers have to test for it.
  if (event) {
    SetEventValue(event, EventValue::kFirst, fields.data);
    SetEventValue(event, EventValue::kSecond, kept);
  }
  return event;
}

JSObject* NewTrustedErrorEvent(JSContext* cx, const TrustedErrorEventFields& fields) {
  auto state = std::make_unique<EventState>();
  state->type = "error";
  // Cancelable so that a listener's preventDefault() has an effect, which is how a page marks an
  // error as handled. What is not set here, such as bubbling, stays at EventState's defaults.
  state->cancelable = true;
  state->feature = EventState::ErrorFields{.message = fields.message,
                                           .filename = fields.filename,
                                           .lineno = fields.lineno,
                                           .colno = fields.colno};
  JSObject* event = NewTrustedEventOf(cx, "ErrorEvent", std::move(state));
  if (event) {
    SetEventValue(event, EventValue::kFirst, fields.error);
  }
  return event;
}

JSObject* NewTrustedRejectionEvent(JSContext* cx, std::string_view type, JS::HandleObject promise,
                                   JS::HandleValue reason) {
  auto state = std::make_unique<EventState>();
  state->type = std::string(type);
  state->cancelable = true;
  state->feature = EventState::PromiseRejectionFields{};
  JSObject* event = NewTrustedEventOf(cx, "PromiseRejectionEvent", std::move(state));
  if (event) {
    // Stored in the constructor's order, promise first and reason second, so the same getters
    // serve events from the page and from the platform.
    SetEventValue(event, EventValue::kFirst, JS::ObjectValue(*promise));
    SetEventValue(event, EventValue::kSecond, reason);
  }
  return event;
}

JSObject* NewTrustedHashChangeEvent(JSContext* cx, const std::string& old_url,
                                    const std::string& new_url) {
  auto state = std::make_unique<EventState>();
  state->type = "hashchange";
  state->feature = EventState::HashChangeFields{.old_url = old_url, .new_url = new_url};
  // Both URLs are plain fields, so there are no values to add afterwards and the result, null
  // included, can be returned directly.
  return NewTrustedEventOf(cx, "HashChangeEvent", std::move(state));
}

JSObject* NewTrustedToggleEvent(JSContext* cx, const std::string& old_state,
                                const std::string& new_state) {
  auto state = std::make_unique<EventState>();
  state->type = "toggle";
  state->feature = EventState::ToggleFields{.old_state = old_state, .new_state = new_state};
  return NewTrustedEventOf(cx, "ToggleEvent", std::move(state));
}

JSObject* NewTrustedPopStateEvent(JSContext* cx, JS::HandleValue state) {
  // Named apart from `state`, which here is the page's history state and ends up as the event's
  // first value, not as a part of EventState.
  auto event_state = std::make_unique<EventState>();
  event_state->type = "popstate";
  event_state->feature = EventState::PopStateFields{};
  JSObject* event = NewTrustedEventOf(cx, "PopStateEvent", std::move(event_state));
  if (event) {
    SetEventValue(event, EventValue::kFirst, state);
  }
  return event;
}

JSObject* NewTrustedPageTransitionEvent(JSContext* cx, std::string_view type, bool persisted) {
  auto state = std::make_unique<EventState>();
  // The type comes from the caller because one interface serves two events, pageshow and pagehide;
  // `persisted` is the only field that goes with them.
  state->type = std::string(type);
  state->feature = EventState::PageTransitionFields{.persisted = persisted};
  return NewTrustedEventOf(cx, "PageTransitionEvent", std::move(state));
}

bool AppendErrorEventArguments(JSContext* cx, JS::HandleObject event,
                               JS::MutableHandleValueVector out) {
  EventState* state = EventStateOf(event);
  const auto* fields = state ? std::get_if<EventState::ErrorFields>(&state->feature) : nullptr;
  // An event of another kind also gives false, with nothing thrown here, so callers should ask
  // IsErrorEvent first if they want to read false as an engine failure.
  if (!fields) {
    return false;
  }
  // Both strings are made before anything is appended, and rooted, since creating the second can
  // start a garbage collection that would otherwise free or move the first. If the first fails,
  // the second is not attempted and `out` is left alone.
  JS::RootedString message(cx, NewString(cx, fields->message));
  JS::RootedString filename(cx, message ? NewString(cx, fields->filename) : nullptr);
  return filename && out.append(JS::StringValue(message)) &&
         out.append(JS::StringValue(filename)) && out.append(JS::NumberValue(fields->lineno)) &&
         out.append(JS::NumberValue(fields->colno)) &&
         out.append(GetEventValue(event, EventValue::kFirst));
}

// Goes by the kind of fields and not by the type's name: a plain Event of type "error" gives
// false, while a page's `new ErrorEvent("x")` gives true. An object without event state gives
// false too.
bool IsErrorEvent(JSObject* event) {
  EventState* state = EventStateOf(event);
  return state && std::holds_alternative<EventState::ErrorFields>(state->feature);
}

}  // namespace script
