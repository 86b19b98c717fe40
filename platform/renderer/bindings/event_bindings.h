// The members of Event, CustomEvent, EventTarget's constructor and
// MutationObserver, as the glue generated from events.idl and dom.idl
// calls them: `this` already checked, every argument and dictionary
// converted. Each sets args.rval() where the member returns a value.
// Private to the binding layer (its declarations use the generated
// dictionaries).
#ifndef RENDERER_BINDINGS_EVENT_BINDINGS_H_
#define RENDERER_BINDINGS_EVENT_BINDINGS_H_

#include <jsapi.h>

#include <memory>
#include <optional>
#include <string>

#include "renderer/bindings/dom_dictionaries.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/mutation_observers.h"

namespace dom {
// Only pointers to a node are used in these declarations, so the name is enough here.
class Node;
}  // namespace dom

namespace script {

// EventTargetRef below holds just a pointer to it, so its definition is not needed here.
class DomWorld;

// --- Event, CustomEvent ---
EventState* ThisEvent(JSContext* cx, const JS::CallArgs& args);
// `type` and `init` go into a fresh EventState, whose defaults (initialized true, is_trusted
// false) suit an event a page makes. NewEventForConstructor takes that state over and puts the
// object under new.target's prototype, so `new MyEvent("x")` gets MyEvent's methods.
bool ConstructEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                    const EventInit& init);
// Unlike the flags, the detail is a script value, which EventState has no field for. It is kept
// with the event object as EventValue::kFirst, where the garbage collector traces it.
bool ConstructCustomEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                          const CustomEventInit& init);
// The string comes from the event object (GetEventTypeValue), not from self->type: the two can
// differ while the dispatch runs a trusted event's prefixed listeners.
bool EventType(JSContext* cx, JS::CallArgs& args, EventState* self);
// Answers with what SetEventTarget last stored on the object. The path in `self` cannot serve for
// this after dispatch, since it is cleared when dispatch ends.
bool EventTargetGetter(JSContext* cx, JS::CallArgs& args, EventState* self);
// Paired with SetEventCurrentTarget, which has to follow the dispatch from one path entry to the
// next for listeners to see the right object.
bool EventCurrentTarget(JSContext* cx, JS::CallArgs& args, EventState* self);
// Reports the enum's number, so kAtTarget reads as 2. The suffix keeps the name apart from the
// enum class EventPhase, which a function of that name in this namespace would hide.
bool EventPhaseGetter(JSContext* cx, JS::CallArgs& args, EventState* self);
bool EventBubbles(JSContext* cx, JS::CallArgs& args, EventState* self);
bool EventCancelable(JSContext* cx, JS::CallArgs& args, EventState* self);
// Whether the event may pass from a shadow tree to its host.
bool EventComposed(JSContext* cx, JS::CallArgs& args, EventState* self);
// Reports `canceled`, so it stays false after preventDefault() on an event that is not cancelable.
bool EventDefaultPrevented(JSContext* cx, JS::CallArgs& args, EventState* self);
// The reverse of defaultPrevented: a canceled event reads false here.
bool EventReturnValue(JSContext* cx, JS::CallArgs& args, EventState* self);
// Setting false acts as preventDefault() does, with the same conditions. Setting true changes
// nothing, so a canceled event cannot be revived this way.
bool SetEventReturnValue(JSContext* cx, JS::CallArgs& args, EventState* self, bool value);
// Reads the stop_propagation flag, so it is also true after stopPropagation().
bool EventCancelBubble(JSContext* cx, JS::CallArgs& args, EventState* self);
// Setting true acts as stopPropagation(). Setting false has no effect: propagation once stopped is
// not resumed.
bool SetEventCancelBubble(JSContext* cx, JS::CallArgs& args, EventState* self, bool value);
bool EventIsTrusted(JSContext* cx, JS::CallArgs& args, EventState* self);
bool EventTimeStamp(JSContext* cx, JS::CallArgs& args, EventState* self);
// Built from `path` as seen from current_entry, with a null node standing for the window. Outside
// dispatch the path is empty and so is the array. Example: for a path of inner, closed shadow
// root, host, document, window, a listener on the host gets host, document, window, while one on
// inner gets all five.
bool EventComposedPath(JSContext* cx, JS::CallArgs& args, EventState* self);
// Stops the event from reaching later path entries. The other listeners of the current entry still
// run.
bool EventStopPropagation(JSContext* cx, JS::CallArgs& args, EventState* self);
// Sets both stop flags: one ends the current entry's remaining listeners, the other keeps the
// event from later entries.
bool EventStopImmediatePropagation(JSContext* cx, JS::CallArgs& args, EventState* self);
// Sets `canceled` only if the event is cancelable and no passive listener is running
// (in_passive_listener). Otherwise the call is ignored without an exception.
bool EventPreventDefault(JSContext* cx, JS::CallArgs& args, EventState* self);
// Ignored while the event is being dispatched, as changing the type or flags then would upset the
// running dispatch. Otherwise it marks the event initialized and clears the stop and canceled
// flags, so that an event can be dispatched anew.
bool EventInitEvent(JSContext* cx, JS::CallArgs& args, EventState* self, const std::string& type,
                    bool bubbles, bool cancelable);
// The value is read from the event object that `this` names, because `self` holds no script
// values.
bool CustomEventDetail(JSContext* cx, JS::CallArgs& args, EventState* self);
// Follows initEvent, including being ignored during dispatch, in which case the old detail must
// stay too. `detail` is a handle because the collector may move objects.
bool CustomEventInitCustomEvent(JSContext* cx, JS::CallArgs& args, EventState* self,
                                const std::string& type, bool bubbles, bool cancelable,
                                JS::HandleValue detail);

// --- UIEvent, MouseEvent, PointerEvent, KeyboardEvent (ui_events.cc) ---
// Whether `object` is an EventTarget: a node, the window, a target that is
// no node, or an object a platform script made as one.
bool IsEventTarget(JSContext* cx, JSObject* object);
// The UI event `this` is when it is one of the interface's (its own kind
// or a kind below it), or a TypeError.
EventState::UiFields* ThisUiEvent(JSContext* cx, const JS::CallArgs& args);
// Pointer and wheel events pass too, as their interfaces derive from MouseEvent; a keyboard event
// gets the TypeError. The result points into the event's own state, so it is borrowed and must not
// be kept past the call.
EventState::UiFields* ThisMouseEvent(JSContext* cx, const JS::CallArgs& args);
// Narrower than ThisMouseEvent: an event of kind kMouse is refused here.
EventState::UiFields* ThisPointerEvent(JSContext* cx, const JS::CallArgs& args);
EventState::UiFields* ThisKeyboardEvent(JSContext* cx, const JS::CallArgs& args);
// Must fill EventState::ui, since the checks above tell UI events apart by its `kind`.
bool ConstructUiEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                      const UIEventInit& init);
// The relatedTarget goes to EventValue::kFirst, the other members into UiFields.
bool ConstructMouseEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const MouseEventInit& init);
// The defaults in UiFields agree with each other: tilts of 0 and 0 describe an upright pen, which
// is an altitude of pi / 2 and an azimuth of 0. A change to one pair has to keep the other in
// step.
bool ConstructPointerEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                           const PointerEventInit& init);
bool ConstructKeyboardEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                            const KeyboardEventInit& init);
// UiFields keeps just has_view, not a window object, so the getter has to find the window itself
// or answer null.
bool UiEventView(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// A 32-bit integer held in UiFields, unlike a custom event's detail, which is any script value.
bool UiEventDetail(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// UiFields has no field of this name, so the answer must come from the fields it does keep.
bool UiEventWhich(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// `self` covers the UI fields alone. The type, the flags and the check for a running dispatch
// belong to the EventState, reached through `this` in `args`.
bool InitUiEvent(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self,
                 const std::string& type, bool bubbles, bool cancelable, JS::HandleValue view,
                 int32_t detail);
// Not in UiFields: the value is kFirst of the event object. During dispatch, listeners in
// different trees may see different nodes, as each path entry has its own related_target.
bool MouseEventRelatedTarget(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// Mind the order: screen comes before client, and the modifiers run ctrl, alt, shift, meta,
// whereas UiFields lists ctrl, shift, alt, meta. All four are bool, so a swap compiles without a
// warning. There is no parameter for `buttons`.
bool InitMouseEvent(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self,
                    const std::string& type, bool bubbles, bool cancelable, JS::HandleValue view,
                    int32_t detail, int32_t screen_x, int32_t screen_y, int32_t client_x,
                    int32_t client_y, bool ctrl_key, bool alt_key, bool shift_key, bool meta_key,
                    int16_t button, JS::HandleValue related_target);
bool KeyboardEventLocation(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool KeyboardEventIsComposing(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool KeyboardEventCharCode(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool KeyboardEventKeyCode(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// Uses the same ctrl, alt, shift, meta order as initMouseEvent. It takes a key and a location, but
// no code, repeat or key code.
bool InitKeyboardEvent(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self,
                       const std::string& type, bool bubbles, bool cancelable,
                       JS::HandleValue view, const std::string& key, uint32_t location,
                       bool ctrl_key, bool alt_key, bool shift_key, bool meta_key);
// Coordinates are stored as double, so a constructor can keep a fraction, while initMouseEvent
// passes whole numbers.
bool MouseEventClientX(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool MouseEventClientY(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool MouseEventScreenX(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool MouseEventScreenY(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// Signed, because pointer events use -1 to say that no button changed.
bool MouseEventButton(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// A bit mask, unlike `button`: primary is 1 and secondary is 2, so both held reads 3.
bool MouseEventButtons(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// The four modifier getters read fields shared by all UI kinds, so one function can serve several
// interfaces.
bool EventCtrlKey(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool EventShiftKey(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool EventAltKey(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool EventMetaKey(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// UiFields records four modifiers, so "Shift" maps to shift_key, while a name such as "CapsLock"
// has no field to answer from.
bool EventGetModifierState(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self,
                           const std::string& key);
bool PointerEventPointerId(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool PointerEventPointerType(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool PointerEventIsPrimary(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool PointerEventWidth(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool PointerEventHeight(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// Stored as float and widened for script: 0.1 reads back as 0.10000000149011612.
bool PointerEventPressure(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool PointerEventTangentialPressure(JSContext* cx, JS::CallArgs& args,
                                    EventState::UiFields* self);
// Tilts are in degrees, from -90 to 90, while the altitude and azimuth angles are in radians.
bool PointerEventTiltX(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool PointerEventTiltY(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool PointerEventTwist(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool PointerEventAltitudeAngle(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool PointerEventAzimuthAngle(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// A made event has no coalesced or predicted events.
bool PointerEventNoEvents(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// What the key produces, such as "a" or "A"; `code` names the physical key, "KeyA" in both cases.
bool KeyboardEventKey(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool KeyboardEventCode(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool KeyboardEventRepeat(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);

// --- FocusEvent, InputEvent, CompositionEvent, WheelEvent, TouchEvent
// (ui_events.cc): `this` a UI event of that kind, or a TypeError ---
EventState::UiFields* ThisFocusEvent(JSContext* cx, const JS::CallArgs& args);
EventState::UiFields* ThisInputEvent(JSContext* cx, const JS::CallArgs& args);
EventState::UiFields* ThisCompositionEvent(JSContext* cx, const JS::CallArgs& args);
// A wheel event also passes ThisMouseEvent, so the mouse getters work on it.
EventState::UiFields* ThisWheelEvent(JSContext* cx, const JS::CallArgs& args);
EventState::UiFields* ThisTouchEvent(JSContext* cx, const JS::CallArgs& args);
// Keeps its relatedTarget in kFirst, as a mouse event does.
bool ConstructFocusEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const FocusEventInit& init);
// `data` is optional so that null (no text, as for a deletion) stays distinct from an empty
// string.
bool ConstructInputEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const InputEventInit& init);
bool ConstructCompositionEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                               const CompositionEventInit& init);
bool ConstructWheelEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const WheelEventInit& init);
// The three touch lists are gathered into one array in kFirst, the form TouchEventLists hands
// back.
bool ConstructTouchEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const TouchEventInit& init);
bool FocusEventRelatedTarget(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// An empty optional reads as null, an empty string as "".
bool InputEventData(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool InputEventIsComposing(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool InputEventInputType(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool InputEventDataTransfer(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// A new array of the event's target ranges each call.
bool InputEventGetTargetRanges(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// The platform's own input event (`event`, an InputEvent the editing
// commands made) gets its data transfer (a DataTransfer or null) and target
// ranges (an array of the platform's, of StaticRanges), set after it is
// made so that no page-replaceable iterator reads the list. False with a
// TypeError when either is not of its type.
bool SetInputEventTransferAndRanges(JSContext* cx, JS::HandleObject event,
                                    JS::HandleValue data_transfer, JS::HandleValue ranges);
bool CompositionEventData(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// The text goes to the same `data` field an input event uses; the type and flags go to the
// EventState behind `this`.
bool InitCompositionEvent(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self,
                          const std::string& type, bool bubbles, bool cancelable,
                          JS::HandleValue view, const std::string& data);
bool WheelEventDeltaX(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// The unit depends on deltaMode: 3 means three pixels in mode 0, three lines in mode 1 and three
// pages in mode 2.
bool WheelEventDeltaY(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool WheelEventDeltaZ(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
bool WheelEventDeltaMode(JSContext* cx, JS::CallArgs& args, EventState::UiFields* self);
// A touch event's lists of touches as its constructor kept them: an
// array of three arrays (touches, targetTouches, changedTouches), each of
// Touch objects; null when `event` is no touch event.
JS::Value TouchEventLists(JSObject* event);

// --- The events of the platform's features (platform_events.cc): `this`
// an event of that kind, or a TypeError ---
EventState::ErrorFields* ThisErrorEvent(JSContext* cx, const JS::CallArgs& args);
// The struct is empty, but it is still a distinct alternative of FeatureFields, and that is how an
// event with no native fields can be told from other kinds. The pointer leads into the variant, so
// giving `feature` another alternative would invalidate it.
EventState::PromiseRejectionFields* ThisPromiseRejectionEvent(JSContext* cx,
                                                              const JS::CallArgs& args);
EventState::CloseFields* ThisCloseEvent(JSContext* cx, const JS::CallArgs& args);
EventState::ProgressFields* ThisProgressEvent(JSContext* cx, const JS::CallArgs& args);
EventState::PageTransitionFields* ThisPageTransitionEvent(JSContext* cx,
                                                          const JS::CallArgs& args);
EventState::SubmitFields* ThisSubmitEvent(JSContext* cx, const JS::CallArgs& args);
EventState::FormDataFields* ThisFormDataEvent(JSContext* cx, const JS::CallArgs& args);
EventState::ClipboardFields* ThisClipboardEvent(JSContext* cx, const JS::CallArgs& args);
EventState::HashChangeFields* ThisHashChangeEvent(JSContext* cx, const JS::CallArgs& args);
EventState::ToggleFields* ThisToggleEvent(JSContext* cx, const JS::CallArgs& args);
EventState::PopStateFields* ThisPopStateEvent(JSContext* cx, const JS::CallArgs& args);
EventState::StorageFields* ThisStorageEvent(JSContext* cx, const JS::CallArgs& args);
EventState::MessageFields* ThisMessageEvent(JSContext* cx, const JS::CallArgs& args);
// The position and message are native fields; the error itself is a script value and goes to
// kFirst.
bool ConstructErrorEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const ErrorEventInit& init);
// Uses both value slots: the promise in kFirst and the reason in kSecond. Swapping them would swap
// what the two getters return.
bool ConstructPromiseRejectionEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                                    const PromiseRejectionEventInit& init);
bool ConstructCloseEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const CloseEventInit& init);
bool ConstructProgressEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                            const ProgressEventInit& init);
bool ConstructPageTransitionEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                                  const PageTransitionEventInit& init);
bool ConstructSubmitEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                          const SubmitEventInit& init);
bool ConstructFormDataEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                            const FormDataEventInit& init);
bool ConstructClipboardEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                             const ClipboardEventInit& init);
bool ConstructHashChangeEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                              const HashChangeEventInit& init);
bool ConstructToggleEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                          const ToggleEventInit& init);
bool ConstructPopStateEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                            const PopStateEventInit& init);
bool ConstructStorageEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                           const StorageEventInit& init);
// The data takes kFirst, so the source and the ports have to share kSecond as one array. The port
// list is frozen before it is stored.
bool ConstructMessageEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                           const MessageEventInit& init);
bool ErrorEventMessage(JSContext* cx, JS::CallArgs& args, EventState::ErrorFields* self);
bool ErrorEventFilename(JSContext* cx, JS::CallArgs& args, EventState::ErrorFields* self);
bool ErrorEventLineno(JSContext* cx, JS::CallArgs& args, EventState::ErrorFields* self);
bool ErrorEventColno(JSContext* cx, JS::CallArgs& args, EventState::ErrorFields* self);
// Can be any script value, not just an Error object, since a page may throw anything.
bool ErrorEventError(JSContext* cx, JS::CallArgs& args, EventState::ErrorFields* self);
bool PromiseRejectionEventPromise(JSContext* cx, JS::CallArgs& args,
                                  EventState::PromiseRejectionFields* self);
bool PromiseRejectionEventReason(JSContext* cx, JS::CallArgs& args,
                                 EventState::PromiseRejectionFields* self);
bool CloseEventWasClean(JSContext* cx, JS::CallArgs& args, EventState::CloseFields* self);
bool CloseEventCode(JSContext* cx, JS::CallArgs& args, EventState::CloseFields* self);
bool CloseEventReason(JSContext* cx, JS::CallArgs& args, EventState::CloseFields* self);
// When false, `total` says nothing about the real size.
bool ProgressEventLengthComputable(JSContext* cx, JS::CallArgs& args,
                                   EventState::ProgressFields* self);
// The count is 64-bit, but a script Number is exact only up to 2^53.
bool ProgressEventLoaded(JSContext* cx, JS::CallArgs& args, EventState::ProgressFields* self);
bool ProgressEventTotal(JSContext* cx, JS::CallArgs& args, EventState::ProgressFields* self);
bool PageTransitionEventPersisted(JSContext* cx, JS::CallArgs& args,
                                  EventState::PageTransitionFields* self);
// Null when no button submitted the form.
bool SubmitEventSubmitter(JSContext* cx, JS::CallArgs& args, EventState::SubmitFields* self);
bool FormDataEventFormData(JSContext* cx, JS::CallArgs& args, EventState::FormDataFields* self);
bool ClipboardEventClipboardData(JSContext* cx, JS::CallArgs& args,
                                 EventState::ClipboardFields* self);
bool HashChangeEventOldUrl(JSContext* cx, JS::CallArgs& args,
                           EventState::HashChangeFields* self);
bool HashChangeEventNewUrl(JSContext* cx, JS::CallArgs& args,
                           EventState::HashChangeFields* self);
bool ToggleEventOldState(JSContext* cx, JS::CallArgs& args, EventState::ToggleFields* self);
bool ToggleEventNewState(JSContext* cx, JS::CallArgs& args, EventState::ToggleFields* self);
bool PopStateEventState(JSContext* cx, JS::CallArgs& args, EventState::PopStateFields* self);
bool PopStateEventHasUAVisualTransition(JSContext* cx, JS::CallArgs& args,
                                        EventState::PopStateFields* self);
// Null when the whole area was cleared, which an empty key "" must not be confused with.
bool StorageEventKey(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self);
// Null when the key was newly added.
bool StorageEventOldValue(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self);
// Null when the key was removed.
bool StorageEventNewValue(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self);
bool StorageEventUrl(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self);
bool StorageEventStorageArea(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self);
// The three optionals carry null through, so passing null and passing "" give different events.
// The storage area is a script value and goes to kFirst.
bool InitStorageEvent(JSContext* cx, JS::CallArgs& args, EventState::StorageFields* self,
                      const std::string& type, bool bubbles, bool cancelable,
                      const std::optional<std::string>& key,
                      const std::optional<std::string>& old_value,
                      const std::optional<std::string>& new_value, const std::string& url,
                      JS::HandleValue storage_area);
bool MessageEventData(JSContext* cx, JS::CallArgs& args, EventState::MessageFields* self);
bool MessageEventOrigin(JSContext* cx, JS::CallArgs& args, EventState::MessageFields* self);
bool MessageEventLastEventId(JSContext* cx, JS::CallArgs& args, EventState::MessageFields* self);
// Taken out of the array in kSecond. That array is internal, so the getter must return its
// element, not the array.
bool MessageEventSource(JSContext* cx, JS::CallArgs& args, EventState::MessageFields* self);
// Hands out the stored frozen list itself, so repeated reads can give the same object and a page
// cannot alter it.
bool MessageEventPorts(JSContext* cx, JS::CallArgs& args, EventState::MessageFields* self);
// Has to rebuild the kSecond array from `source` and `ports`, with a frozen port list as in the
// constructor, because the two getters rely on that shape.
bool InitMessageEvent(JSContext* cx, JS::CallArgs& args, EventState::MessageFields* self,
                      const std::string& type, bool bubbles, bool cancelable, JS::HandleValue data,
                      const std::string& origin, const std::string& last_event_id,
                      JS::HandleValue source, JS::HandleValue ports);

// A new event object of the class events have, under new.target's
// prototype, holding `state`; null when the engine failed.
JSObject* NewEventForConstructor(JSContext* cx, const JS::CallArgs& args,
                                 std::unique_ptr<EventState> state, JS::HandleValue detail);

// --- EventTarget (event_target.cc) ---
// What `this` is for EventTarget's members: a node, a standalone target
// (new EventTarget()), or (both null) the window, also for a bare call.
// Its objects are rooted by the call's `this`.
struct EventTargetRef {
  // Set for each valid target, including the window, and null only in the empty ref.
  DomWorld* world = nullptr;
  dom::Node* node = nullptr;
  // A borrowed pointer, not a root of its own, so the ref must not outlive the call.
  JSObject* standalone = nullptr;
  // Tests `world` and not the two target pointers, because both are null for the window too. A ref
  // with a world and no node or standalone is true and means the window; a default ref is false
  // and means a TypeError is pending.
  explicit operator bool() const { return world != nullptr; }
};
// Empty, with a TypeError thrown, when `this` is no target.
EventTargetRef ThisEventTarget(JSContext* cx, const JS::CallArgs& args);
// new EventTarget(): a target of its own, outside any tree.
bool ConstructStandaloneEventTarget(JSContext* cx, JS::CallArgs& args);
// `callback` may be null, which adds nothing. A boolean for `options` means capture. A listener
// with the same type, callback and capture as an existing one is not added twice.
bool EventTargetAddEventListener(JSContext* cx, JS::CallArgs& args, const EventTargetRef& self,
                                 const std::string& type, JS::HandleObject callback,
                                 const AddEventListenerOptionsOrBoolean& options);
// Matches on type, callback and capture alone, so a listener added with { capture: true, once:
// true } is removed by passing true. Removing one that is not there does nothing.
bool EventTargetRemoveEventListener(JSContext* cx, JS::CallArgs& args,
                                    const EventTargetRef& self, const std::string& type,
                                    JS::HandleObject callback,
                                    const EventListenerOptionsOrBoolean& options);
// Throws if the event is already being dispatched or is not initialized. The event becomes
// untrusted, even one the browser made. Returns false when a listener canceled it, otherwise true.
bool EventTargetDispatchEvent(JSContext* cx, JS::CallArgs& args, const EventTargetRef& self,
                              JS::HandleObject event);

// --- MutationObserver ---
MutationObservers::Observer* ThisObserver(JSContext* cx, const JS::CallArgs& args);
// The callback is a handle here, so the observer has to keep it in traced storage to call it
// later.
bool ConstructMutationObserver(JSContext* cx, JS::CallArgs& args, JS::HandleObject callback);
// The options must ask for child list, attribute or character data changes, or a TypeError is
// thrown. Observing the same target again replaces its options rather than adding a second
// registration.
bool ObserverObserve(JSContext* cx, JS::CallArgs& args, MutationObservers::Observer* self,
                     dom::Node* target, const MutationObserverInit& options);
// Also discards records not yet delivered; call takeRecords() first to keep them.
bool ObserverDisconnect(JSContext* cx, JS::CallArgs& args, MutationObservers::Observer* self);
// Returns the queued records and empties the queue, so the callback does not get them again.
bool ObserverTakeRecords(JSContext* cx, JS::CallArgs& args, MutationObservers::Observer* self);

}  // namespace script

#endif  // RENDERER_BINDINGS_EVENT_BINDINGS_H_
