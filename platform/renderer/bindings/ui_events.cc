// UIEvent and its kinds (mouse, pointer, keyboard, focus, input,
// composition, wheel, touch): events whose fields sit in their state's
// UiFields. The glue is generated from
// events.idl (dictionaries converted there).
#include <js/Array.h>
#include <js/Object.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/event_target.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/platform_events.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/static_range.h"

namespace script {
namespace {

using UiFields = EventState::UiFields;
using Kind = UiFields::Kind;

// A set of UI event kinds: the kinds an interface's members take (its own
// and those of the interfaces below it).
using KindSet = uint32_t;
// Gives each kind the bit at its enum value, so kinds numbered 1 and 3 make the set 0b1010. The
// shift is defined only while those values stay below 32, the width of KindSet.
constexpr KindSet KindsOf(std::initializer_list<Kind> kinds) {
  KindSet set = 0;
  for (Kind kind : kinds) {
    set |= KindSet{1} << static_cast<int>(kind);
  }
  return set;
}
// With every bit set, the kind test in ThisUiEventOf passes for whatever kind the event has,
// leaving the presence of UiFields as the real condition.
constexpr KindSet kAnyUiEvent = ~KindSet{0};

// The UI event `this` is when its kind is in `kinds`, else null with a
// TypeError thrown: a keyboard event is no mouse event, whatever its
// prototype.
UiFields* ThisUiEventOf(JSContext* cx, const JS::CallArgs& args, KindSet kinds) {
  // The checks run from the outside in: `this` must be an object before toObject(), must have an
  // event state, and must have UiFields before its kind is read. An event without UiFields
  // therefore fails here even when called through a UI event's getter.
  EventState* state = args.thisv().isObject() ? EventStateOf(&args.thisv().toObject()) : nullptr;
  if (!state || !state->ui || !(kinds & KindsOf({state->ui->kind}))) {
    idl::ThrowTypeError(cx, "Illegal invocation");
    return nullptr;
  }
  // Points into the event's own state, so setters and init methods that write through it change
  // the event itself.
  return &*state->ui;
}

// What every UI event's dictionary gives.
void TakeUiInit(JSContext* cx, const UIEventInit& init, EventState* state, UiFields* fields) {
  // Splits the dictionary: the flags shared with plain events go to the state, the rest to
  // UiFields. Every constructor here calls it before Finish, which takes both away.
  state->bubbles = init.bubbles;
  state->cancelable = init.cancelable;
  state->composed = init.composed;
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  // Only this window is a view here.
  fields->has_view = context && init.view.isObject() && &init.view.toObject() == context->global();
  fields->detail = init.detail;
}

// Shared by the mouse, pointer, keyboard, wheel and touch constructors, whose dictionaries all
// carry these four flags.
void TakeModifiers(const EventModifierInit& init, UiFields* fields) {
  fields->ctrl_key = init.ctrlKey;
  fields->shift_key = init.shiftKey;
  fields->alt_key = init.altKey;
  fields->meta_key = init.metaKey;
}

// Coordinates are stored as given. Rounding waits until they are read, because it depends on the
// event's kind and on its type at that moment (ReportsFractions).
void TakeMouse(const MouseEventInit& init, UiFields* fields) {
  fields->client_x = init.clientX;
  fields->client_y = init.clientY;
  fields->screen_x = init.screenX;
  fields->screen_y = init.screenY;
  fields->button = init.button;
  fields->buttons = init.buttons;
}

// A mouse or focus event's relatedTarget: null or an EventTarget (a
// TypeError for another value).
bool CheckRelatedTarget(JSContext* cx, JS::HandleValue value) {
  // Null and undefined both pass as "no target"; Finish turns the undefined one into null, so
  // script reads a single empty value.
  if (value.isNullOrUndefined() || (value.isObject() && IsEventTarget(cx, &value.toObject()))) {
    return true;
  }
  return idl::ThrowTypeError(cx, "The provided value is not of type 'EventTarget'.");
}

// The last step of every constructor here. It moves the fields into the state and the state into
// the new event, so everything must be filled in and checked before the call. The last argument
// goes into the event's single value slot: a relatedTarget for mouse, pointer, wheel and focus
// events, but a kept array for input and touch events.
bool Finish(JSContext* cx, JS::CallArgs& args, const std::string& type,
            std::unique_ptr<EventState> state, UiFields fields,
            JS::HandleValue related_target = JS::NullHandleValue) {
  state->type = type;
  state->ui = std::move(fields);
  // Rooted because making the event allocates and may trigger a collection, which could move or
  // free the object behind a bare value.
  JS::RootedValue detail(cx, related_target.isUndefined() ? JS::NullValue() : related_target.get());
  JSObject* event = NewEventForConstructor(cx, args, std::move(state), detail);
  if (!event) {
    return false;
  }
  args.rval().setObject(*event);
  return true;
}

// A coordinate as a whole number (what a mouse event reports).
int32_t Whole(double value) {
  // A value the conversion has no result for becomes 0, so the getters have a number to return in
  // every case.
  return idl::ConvertToInteger<int32_t>(value, idl::IntegerConversion::kWrap).value_or(0);
}

// Clicks report whole coordinates even as pointer events.
bool ReportsFractions(const UiFields& fields, const EventState& state) {
  // A "pointermove" at 10.5 reads as 10.5, while a "click" of the same kind reads as a whole
  // number. The kind alone does not decide: the type is compared each time a coordinate is read.
  return fields.kind == UiFields::Kind::kPointer && state.type != "click" &&
         state.type != "auxclick" && state.type != "contextmenu";
}

EventState* StateOfThis(const JS::CallArgs& args) {
  // Skips the object check, so it may run only after one of the This...Event functions has
  // accepted `this`; toObject() requires an object.
  return EventStateOf(&args.thisv().toObject());
}

bool ReturnClient(JS::CallArgs& args, const UiFields& fields, double value) {
  if (ReportsFractions(fields, *StateOfThis(args))) {
    args.rval().setDouble(value);
  } else {
    args.rval().setInt32(Whole(value));
  }
  return true;
}

// The world gets both the client and the screen coordinate, each already whole, along with whether
// the event has a view, and decides which screen position to report. Without a world the stored
// screen coordinate is reported as it is.
bool ReturnScreen(JSContext* cx, JS::CallArgs& args, const UiFields& fields, bool vertical) {
  DomWorld* world = DomWorld::FromCurrentRealm(cx);
  const int32_t client = Whole(vertical ? fields.client_y : fields.client_x);
  const int32_t screen = Whole(vertical ? fields.screen_y : fields.screen_x);
  args.rval().setInt32(world ? world->PointerScreen(fields.has_view, vertical, client, screen)
                             : screen);
  return true;
}

bool ReturnText(JSContext* cx, JS::CallArgs& args, const std::string& text) {
  // A null string means the allocation failed; returning false passes that failure on instead of
  // setting a null result.
  JSString* string = NewString(cx, text);
  if (!string) {
    return false;
  }
  args.rval().setString(string);
  return true;
}

bool ReturnBool(JS::CallArgs& args, bool value) {
  args.rval().setBoolean(value);
  return true;
}

}  // namespace

// Four sorts of object count: a node's wrapper, this realm's global, a standalone target, and an
// object script implements as EventTarget. The tests stop at the first match, and the global is
// compared only when the realm has a context.
bool IsEventTarget(JSContext* cx, JSObject* object) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  return DomWorld::UnwrapNode(object) || (context && object == context->global()) ||
         IsStandaloneEventTarget(object) || IsScriptImplementedAs(cx, object, "EventTarget");
}

UiFields* ThisUiEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisUiEventOf(cx, args, kAnyUiEvent);
}
// Pointer and wheel events are mouse events too, so clientX or button works on them. The reverse
// does not hold: ThisPointerEvent and ThisWheelEvent turn a plain mouse event away.
UiFields* ThisMouseEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisUiEventOf(cx, args, KindsOf({Kind::kMouse, Kind::kPointer, Kind::kWheel}));
}
UiFields* ThisPointerEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisUiEventOf(cx, args, KindsOf({Kind::kPointer}));
}
UiFields* ThisKeyboardEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisUiEventOf(cx, args, KindsOf({Kind::kKeyboard}));
}
UiFields* ThisFocusEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisUiEventOf(cx, args, KindsOf({Kind::kFocus}));
}
UiFields* ThisInputEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisUiEventOf(cx, args, KindsOf({Kind::kInput}));
}
UiFields* ThisCompositionEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisUiEventOf(cx, args, KindsOf({Kind::kComposition}));
}
UiFields* ThisWheelEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisUiEventOf(cx, args, KindsOf({Kind::kWheel}));
}
UiFields* ThisTouchEvent(JSContext* cx, const JS::CallArgs& args) {
  return ThisUiEventOf(cx, args, KindsOf({Kind::kTouch}));
}

bool ConstructUiEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                      const UIEventInit& init) {
  auto state = std::make_unique<EventState>();
  // The kind stays at its default here; the other constructors set theirs straight away, since it
  // decides which getters accept the event.
  UiFields fields;
  TakeUiInit(cx, init, state.get(), &fields);
  return Finish(cx, args, type, std::move(state), std::move(fields));
}

bool ConstructMouseEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const MouseEventInit& init) {
  auto state = std::make_unique<EventState>();
  UiFields fields;
  fields.kind = UiFields::Kind::kMouse;
  TakeUiInit(cx, init, state.get(), &fields);
  TakeModifiers(init, &fields);
  TakeMouse(init, &fields);
  // A bad relatedTarget is refused before any event object exists; the state is freed by its
  // unique_ptr on the way out.
  if (!CheckRelatedTarget(cx, init.relatedTarget)) {
    return false;
  }
  return Finish(cx, args, type, std::move(state), std::move(fields), init.relatedTarget);
}

namespace {

// A pen's angles come as tilts or as altitude and azimuth; the pair a page
// leaves out is worked out from the other, so both always agree.
void TakePenAngles(const PointerEventInit& init, UiFields* fields) {
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kDegree = kPi / 180;
  // These test whether a member was given, not its value: a tiltX of 0 counts as given.
  const bool has_tilt = init.tiltX || init.tiltY;
  const bool has_angles = init.altitudeAngle || init.azimuthAngle;
  // Also taken when the page gives no angles at all. Tilts of 0 and 0 then come out as altitude
  // pi/2 and azimuth 0, a pen standing upright.
  if (has_tilt || !has_angles) {
    const int32_t tilt_x = init.tiltX.value_or(0);
    const int32_t tilt_y = init.tiltY.value_or(0);
    fields->tilt_x = tilt_x;
    fields->tilt_y = tilt_y;
    // With members of both pairs given, nothing is derived and each is stored as it came. A
    // missing altitude keeps the field's default and a missing azimuth becomes 0.
    if (has_angles) {
      fields->altitude_angle = init.altitudeAngle.value_or(fields->altitude_angle);
      fields->azimuth_angle = init.azimuthAngle.value_or(0);
      return;
    }
    // Tilts are whole degrees, while the trigonometric functions and the stored angles use
    // radians.
    const double x = tilt_x * kDegree, y = tilt_y * kDegree;
    double azimuth = 0;
    // The azimuth runs from 0 along positive x through pi/2 along positive y. A pen leaning along
    // one axis gets its exact quarter turn here: tilts of 0 and -30 give 3 * pi / 2.
    if (tilt_x == 0) {
      azimuth = tilt_y > 0 ? kPi / 2 : tilt_y < 0 ? 3 * kPi / 2 : 0;
    } else if (tilt_y == 0) {
      // Tangents blow up at 90 degrees, so when both tilts are nonzero and either is a right angle
      // this branch is skipped and the azimuth stays 0.
      azimuth = tilt_x < 0 ? kPi : 0;
    } else if (std::abs(tilt_x) != 90 && std::abs(tilt_y) != 90) {
      // Tilts of 45 and 45 have tangents of 1 and 1, giving an azimuth of pi/4.
      azimuth = std::atan2(std::tan(y), std::tan(x));
      // atan2 answers between -pi and pi, and the azimuth is kept from 0 up to a full turn: tilts
      // of 45 and -45 give -pi/4, stored as 7 * pi / 4.
      if (azimuth < 0) {
        azimuth += 2 * kPi;
      }
    }
    double altitude = 0;
    // A right-angle tilt on either axis means the pen lies on the surface. It is tested first so
    // that the formulas below don't meet a tangent of 90 degrees.
    if (std::abs(tilt_x) == 90 || std::abs(tilt_y) == 90) {
      altitude = 0;
    } else if (tilt_x == 0) {
      // With a single lean the altitude is what remains of the right angle: a tilt_y of 30 degrees
      // leaves 60, or pi/3.
      altitude = kPi / 2 - std::abs(y);
    } else if (tilt_y == 0) {
      altitude = kPi / 2 - std::abs(x);
    } else {
      // Combines both leans: tilts of 45 and 45 give atan(1 / sqrt(2)), about 0.615 radians or 35
      // degrees. Zero tilts were handled above, which keeps the divisor from being 0.
      altitude = std::atan(1.0 / std::hypot(std::tan(x), std::tan(y)));
    }
    fields->altitude_angle = altitude;
    fields->azimuth_angle = azimuth;
    return;
  }
  // Only angles were given, possibly just one of them. The other defaults to upright or to azimuth
  // 0, and both are stored without rounding.
  const double altitude = init.altitudeAngle.value_or(kPi / 2);
  const double azimuth = init.azimuthAngle.value_or(0);
  fields->altitude_angle = altitude;
  fields->azimuth_angle = azimuth;
  double tilt_x = 0, tilt_y = 0;
  // Handled apart because tan(0) would make the divisions below divide by zero. An azimuth of 0
  // gives tilts of 90 and 0; pi/4 lies between the axes and gives 90 and 90.
  if (altitude == 0) {
    // Lying flat: the tilt is a right angle towards the azimuth's quadrant.
    tilt_x = azimuth < kPi / 2 || azimuth > 3 * kPi / 2 ? 90 : azimuth > kPi / 2 && azimuth < 3 * kPi / 2 ? -90 : 0;
    tilt_y = azimuth > 0 && azimuth < kPi ? 90 : azimuth > kPi && azimuth < 2 * kPi ? -90 : 0;
  } else {
    // For an upright pen the tangent of pi/2 is a huge finite number in double arithmetic, so both
    // quotients are close to 0 and the tilts round to 0.
    const double tan_altitude = std::tan(altitude);
    // An altitude of pi/4 with azimuth 0 gives atan(1 / 1), a tilt_x of 45 degrees, and a tilt_y
    // of 0.
    tilt_x = std::atan(std::cos(azimuth) / tan_altitude) / kDegree;
    tilt_y = std::atan(std::sin(azimuth) / tan_altitude) / kDegree;
  }
  // Tilts are kept as whole degrees, rounded to the nearest. Working the angles back out of them
  // would therefore give only an approximation of those the page passed.
  fields->tilt_x = static_cast<int32_t>(std::lround(tilt_x));
  fields->tilt_y = static_cast<int32_t>(std::lround(tilt_y));
}

}  // namespace

bool ConstructPointerEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                           const PointerEventInit& init) {
  auto state = std::make_unique<EventState>();
  UiFields fields;
  fields.kind = UiFields::Kind::kPointer;
  TakeUiInit(cx, init, state.get(), &fields);
  TakeModifiers(init, &fields);
  TakeMouse(init, &fields);
  fields.pointer_id = init.pointerId;
  fields.pointer_type = init.pointerType;
  fields.is_primary = init.isPrimary;
  fields.width = init.width;
  fields.height = init.height;
  fields.pressure = init.pressure;
  fields.tangential_pressure = init.tangentialPressure;
  fields.twist = init.twist;
  // Reads the altitude already in `fields` as a fallback, so the field must still hold its default
  // at this point.
  TakePenAngles(init, &fields);
  if (!CheckRelatedTarget(cx, init.relatedTarget)) {
    return false;
  }
  return Finish(cx, args, type, std::move(state), std::move(fields), init.relatedTarget);
}

bool ConstructKeyboardEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                            const KeyboardEventInit& init) {
  auto state = std::make_unique<EventState>();
  UiFields fields;
  fields.kind = UiFields::Kind::kKeyboard;
  TakeUiInit(cx, init, state.get(), &fields);
  TakeModifiers(init, &fields);
  fields.key = init.key;
  fields.code = init.code;
  fields.repeat = init.repeat;
  fields.location = init.location;
  fields.is_composing = init.isComposing;
  // Both codes are kept separately, since UiEventWhich falls back from one to the other.
  fields.char_code = init.charCode;
  fields.key_code = init.keyCode;
  return Finish(cx, args, type, std::move(state), std::move(fields));
}

bool UiEventView(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  // The event records only whether it has a view, not the window itself, so the answer is the
  // global of the realm the getter runs in.
  if (self->has_view && context) {
    args.rval().setObject(*context->global());
  } else {
    args.rval().setNull();
  }
  return true;
}

bool UiEventDetail(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setInt32(self->detail);
  return true;
}

bool MouseEventClientX(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnClient(args, *self, self->client_x);
}
bool MouseEventClientY(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnClient(args, *self, self->client_y);
}
bool MouseEventScreenX(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  return ReturnScreen(cx, args, *self, /*vertical=*/false);
}
bool MouseEventScreenY(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  return ReturnScreen(cx, args, *self, /*vertical=*/true);
}
bool MouseEventButton(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setInt32(self->button);
  return true;
}
bool MouseEventButtons(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setInt32(self->buttons);
  return true;
}
bool EventCtrlKey(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnBool(args, self->ctrl_key);
}
bool EventShiftKey(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnBool(args, self->shift_key);
}
bool EventAltKey(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnBool(args, self->alt_key);
}
bool EventMetaKey(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnBool(args, self->meta_key);
}
bool EventGetModifierState(JSContext*, JS::CallArgs& args, UiFields* self,
                           const std::string& key) {
  // Only these four names, spelled exactly so, are recognised; another key such as "CapsLock"
  // answers false.
  return ReturnBool(args, (key == "Control" && self->ctrl_key) ||
                              (key == "Shift" && self->shift_key) ||
                              (key == "Alt" && self->alt_key) || (key == "Meta" && self->meta_key));
}
bool PointerEventPointerId(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setInt32(self->pointer_id);
  return true;
}
bool PointerEventPointerType(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  return ReturnText(cx, args, self->pointer_type);
}
bool PointerEventIsPrimary(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnBool(args, self->is_primary);
}
bool PointerEventWidth(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setDouble(self->width);
  return true;
}
bool PointerEventHeight(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setDouble(self->height);
  return true;
}
bool PointerEventPressure(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setDouble(self->pressure);
  return true;
}
bool PointerEventTangentialPressure(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setDouble(self->tangential_pressure);
  return true;
}
bool PointerEventTiltX(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setInt32(self->tilt_x);
  return true;
}
bool PointerEventTiltY(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setInt32(self->tilt_y);
  return true;
}
bool PointerEventTwist(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setInt32(self->twist);
  return true;
}
bool PointerEventAltitudeAngle(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setDouble(self->altitude_angle);
  return true;
}
bool PointerEventAzimuthAngle(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setDouble(self->azimuth_angle);
  return true;
}
// Answers a new empty array on each call, whatever the event holds, so a page that changes one
// does not affect the next.
bool PointerEventNoEvents(JSContext* cx, JS::CallArgs& args, UiFields*) {
  JSObject* list = JS::NewArrayObject(cx, 0);
  if (!list) {
    return false;
  }
  args.rval().setObject(*list);
  return true;
}
bool KeyboardEventKey(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  return ReturnText(cx, args, self->key);
}
bool KeyboardEventCode(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  return ReturnText(cx, args, self->code);
}
bool KeyboardEventRepeat(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnBool(args, self->repeat);
}
bool KeyboardEventLocation(JSContext*, JS::CallArgs& args, UiFields* self) {
  // setNumber is used because an unsigned 32-bit location can exceed what setInt32 holds.
  args.rval().setNumber(self->location);
  return true;
}
bool KeyboardEventIsComposing(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnBool(args, self->is_composing);
}
bool KeyboardEventCharCode(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setNumber(self->char_code);
  return true;
}
bool KeyboardEventKeyCode(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setNumber(self->key_code);
  return true;
}

bool UiEventWhich(JSContext*, JS::CallArgs& args, UiFields* self) {
  // A keyboard event answers its key code, or its char code when that is 0. A mouse, pointer or
  // wheel event answers its button plus one: button 0 gives 1, button 2 gives 3, and a button of
  // -1 gives 0. Other kinds answer 0.
  uint32_t which = 0;
  if (self->kind == UiFields::Kind::kKeyboard) {
    which = self->key_code ? self->key_code : self->char_code;
  } else if (self->kind == UiFields::Kind::kMouse || self->kind == UiFields::Kind::kPointer ||
             self->kind == UiFields::Kind::kWheel) {
    which = static_cast<uint32_t>(self->button + 1);
  }
  args.rval().setNumber(which);
  return true;
}

bool MouseEventRelatedTarget(JSContext* cx, JS::CallArgs& args, UiFields*) {
  // The relatedTarget lives in the same slot as a CustomEvent's detail, so that getter serves here
  // as well.
  return CustomEventDetail(cx, args, StateOfThis(args));
}

// The init*Event() methods: as initEvent, then the kind's own fields
// (none while the event is being dispatched).
bool InitUiFields(JSContext* cx, JS::CallArgs& args, UiFields* self, const std::string& type,
                  bool bubbles, bool cancelable, JS::HandleValue view, int32_t detail) {
  EventState* state = StateOfThis(args);
  // Read before EventInitEvent runs, so the decision below rests on the event's condition when
  // script made the call.
  const bool was_dispatching = state->dispatching;
  if (!EventInitEvent(cx, args, state, type, bubbles, cancelable)) {
    return false;
  }
  // A call during dispatch is no error: it returns true with the view and detail untouched.
  if (was_dispatching) {
    return true;
  }
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  self->has_view = context && view.isObject() && &view.toObject() == context->global();
  self->detail = detail;
  return true;
}

bool InitUiEvent(JSContext* cx, JS::CallArgs& args, UiFields* self, const std::string& type,
                 bool bubbles, bool cancelable, JS::HandleValue view, int32_t detail) {
  return InitUiFields(cx, args, self, type, bubbles, cancelable, view, detail);
}

bool InitMouseEvent(JSContext* cx, JS::CallArgs& args, UiFields* self, const std::string& type,
                    bool bubbles, bool cancelable, JS::HandleValue view, int32_t detail,
                    int32_t screen_x, int32_t screen_y, int32_t client_x, int32_t client_y,
                    bool ctrl_key, bool alt_key, bool shift_key, bool meta_key, int16_t button,
                    JS::HandleValue related_target) {
  // Checked first, so a bad target throws before any field has changed, even for an event being
  // dispatched.
  if (!CheckRelatedTarget(cx, related_target)) {
    return false;
  }
  // InitUiFields returns true both when it set the fields and when it skipped them, so the
  // dispatch flag has to be read here as well.
  const bool was_dispatching = StateOfThis(args)->dispatching;
  if (!InitUiFields(cx, args, self, type, bubbles, cancelable, view, detail)) {
    return false;
  }
  if (was_dispatching) {
    return true;
  }
  self->screen_x = screen_x;
  self->screen_y = screen_y;
  self->client_x = client_x;
  self->client_y = client_y;
  // Alt comes before shift in this parameter list. The four flags are neighbouring bools, so
  // swapping two of them would still compile.
  self->ctrl_key = ctrl_key;
  self->alt_key = alt_key;
  self->shift_key = shift_key;
  self->meta_key = meta_key;
  self->button = button;
  JS::RootedValue target(cx, related_target.isUndefined() ? JS::NullValue() : related_target.get());
  // Stores the target in the value slot that MouseEventRelatedTarget reads. This initialises the
  // event a second time, so type, bubbles and cancelable must be the same values as above.
  return CustomEventInitCustomEvent(cx, args, StateOfThis(args), type, bubbles, cancelable,
                                    target);
}

bool InitKeyboardEvent(JSContext* cx, JS::CallArgs& args, UiFields* self, const std::string& type,
                       bool bubbles, bool cancelable, JS::HandleValue view, const std::string& key,
                       uint32_t location, bool ctrl_key, bool alt_key, bool shift_key,
                       bool meta_key) {
  const bool was_dispatching = StateOfThis(args)->dispatching;
  // This method has no detail argument, so the event's detail is reset to 0.
  if (!InitUiFields(cx, args, self, type, bubbles, cancelable, view, 0)) {
    return false;
  }
  if (was_dispatching) {
    return true;
  }
  // Code, repeat, is_composing and the numeric codes are not arguments here and keep whatever
  // values they had.
  self->key = key;
  self->location = location;
  self->ctrl_key = ctrl_key;
  self->alt_key = alt_key;
  self->shift_key = shift_key;
  self->meta_key = meta_key;
  return true;
}

// --- FocusEvent, InputEvent, CompositionEvent, WheelEvent, TouchEvent ---

namespace {

// A sequence<object> member left out is an empty list.
JSObject* ListOrEmpty(JSContext* cx, JS::HandleValue list) {
  // The result is a bare pointer that may be a fresh array, or null when allocation failed; the
  // caller must root it before allocating again.
  return list.isObject() ? &list.toObject() : JS::NewArrayObject(cx, 0);
}

}  // namespace

bool ConstructFocusEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const FocusEventInit& init) {
  auto state = std::make_unique<EventState>();
  UiFields fields;
  fields.kind = UiFields::Kind::kFocus;
  TakeUiInit(cx, init, state.get(), &fields);
  if (!CheckRelatedTarget(cx, init.relatedTarget)) {
    return false;
  }
  return Finish(cx, args, type, std::move(state), std::move(fields), init.relatedTarget);
}

namespace {

// An input event keeps its data transfer and target ranges together in one
// array of its own ([transfer or null, [ranges...]]), never handed out:
// getTargetRanges() answers a new array each time.
JSObject* KeptTransferAndRanges(JSContext* cx, JS::HandleValue data_transfer,
                                JS::HandleValue ranges, const char* what) {
  // A missing or null transfer is allowed. Anything else must be an object that script implements
  // as DataTransfer; `what` is put in front of the message and may be empty.
  if (!data_transfer.isNullOrUndefined() &&
      !(data_transfer.isObject() &&
        IsScriptImplementedAs(cx, &data_transfer.toObject(), "DataTransfer"))) {
    ThrowError(cx, JSEXN_TYPEERR,
               std::string(what) + "member dataTransfer is not of type 'DataTransfer'.");
    return nullptr;
  }
  // A sequence member left out is an empty list.
  JS::RootedObject given(cx, ranges.isObject() ? &ranges.toObject() : nullptr);
  // Stays 0 when no list was given, so the loop below doesn't run and the null `given` is not
  // read.
  uint32_t length = 0;
  if (given && !JS::GetArrayLength(cx, given, &length)) {
    return nullptr;
  }
  // Copied so that later changes to the given list don't reach the event. The StaticRange objects
  // themselves are shared, not copied.
  JS::RootedObject copy(cx, JS::NewArrayObject(cx, length));
  if (!copy) {
    return nullptr;
  }
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i < length; ++i) {
    if (!JS_GetElement(cx, given, i, &item)) {
      return nullptr;
    }
    // An item that reads as undefined or a primitive is refused by the first test, which also
    // guards toObject().
    if (!item.isObject() || !IsStaticRange(&item.toObject())) {
      ThrowError(cx, JSEXN_TYPEERR,
                 std::string(what) + "member targetRanges has an item that is not of type "
                                     "'StaticRange'.");
      return nullptr;
    }
    // Defining the element creates an own property directly, where an ordinary set could run a
    // setter placed on Array.prototype.
    if (!JS_DefineElement(cx, copy, i, item, JSPROP_ENUMERATE)) {
      return nullptr;
    }
  }
  JS::RootedValueArray<2> parts(cx);
  // The positions matter: KeptPart is asked for 0 to get the transfer and for 1 to get the ranges.
  parts[0].set(data_transfer.isUndefined() ? JS::NullValue() : data_transfer.get());
  parts[1].setObject(*copy);
  return JS::NewArrayObject(cx, parts);
}

}  // namespace

bool ConstructInputEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const InputEventInit& init) {
  auto state = std::make_unique<EventState>();
  UiFields fields;
  fields.kind = UiFields::Kind::kInput;
  TakeUiInit(cx, init, state.get(), &fields);
  // Kept as an optional, so data left null stays distinct from an empty string when InputEventData
  // reads it.
  fields.data = init.data;
  fields.is_composing = init.isComposing;
  fields.input_type = init.inputType;
  JS::RootedObject kept(cx, KeptTransferAndRanges(cx, init.dataTransfer, init.targetRanges,
                                                  "Failed to construct 'InputEvent': "));
  if (!kept) {
    return false;
  }
  JS::RootedValue kept_value(cx, JS::ObjectValue(*kept));
  // The kept array goes where other kinds put their relatedTarget. An input event has no such
  // member, so the slot is free.
  return Finish(cx, args, type, std::move(state), std::move(fields), kept_value);
}

bool SetInputEventTransferAndRanges(JSContext* cx, JS::HandleObject event,
                                    JS::HandleValue data_transfer, JS::HandleValue ranges) {
  EventState* state = EventStateOf(event);
  // The kind has to match because the slot written below means something else in other events,
  // such as a focus event's relatedTarget.
  if (!state || !state->ui || state->ui->kind != Kind::kInput) {
    return ThrowError(cx, JSEXN_TYPEERR, "not an InputEvent");
  }
  JS::RootedObject kept(cx, KeptTransferAndRanges(cx, data_transfer, ranges, ""));
  if (!kept) {
    return false;
  }
  // Replaces transfer and ranges together. The new pair is complete by now, so a failure above
  // leaves the event with its old one.
  SetEventValue(event, EventValue::kFirst, JS::ObjectValue(*kept));
  return true;
}

bool ConstructCompositionEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                               const CompositionEventInit& init) {
  auto state = std::make_unique<EventState>();
  UiFields fields;
  fields.kind = UiFields::Kind::kComposition;
  TakeUiInit(cx, init, state.get(), &fields);
  fields.data = init.data;
  return Finish(cx, args, type, std::move(state), std::move(fields));
}

bool ConstructWheelEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const WheelEventInit& init) {
  auto state = std::make_unique<EventState>();
  UiFields fields;
  fields.kind = UiFields::Kind::kWheel;
  TakeUiInit(cx, init, state.get(), &fields);
  TakeModifiers(init, &fields);
  TakeMouse(init, &fields);
  // The deltas come on top of the full set of mouse fields, which is why ThisMouseEvent accepts
  // this kind.
  fields.delta_x = init.deltaX;
  fields.delta_y = init.deltaY;
  fields.delta_z = init.deltaZ;
  fields.delta_mode = init.deltaMode;
  if (!CheckRelatedTarget(cx, init.relatedTarget)) {
    return false;
  }
  return Finish(cx, args, type, std::move(state), std::move(fields), init.relatedTarget);
}

bool ConstructTouchEvent(JSContext* cx, JS::CallArgs& args, const std::string& type,
                         const TouchEventInit& init) {
  auto state = std::make_unique<EventState>();
  UiFields fields;
  fields.kind = UiFields::Kind::kTouch;
  TakeUiInit(cx, init, state.get(), &fields);
  TakeModifiers(init, &fields);
  // The three lists in one array the event keeps (never handed out: its
  // TouchLists are made of them, TouchEventLists).
  JS::RootedValueArray<3> lists(cx);
  JS::RootedObject list(cx);
  // The order here fixes each list's place in the kept array, and `names` has to follow it so that
  // errors mention the right member.
  const JS::Handle<JS::Value> given[] = {init.touches, init.targetTouches, init.changedTouches};
  const char* const names[] = {"touches", "targetTouches", "changedTouches"};
  for (size_t i = 0; i < 3; ++i) {
    // Assigned to a rooted variable at once, since the list may be newly allocated and later steps
    // allocate again.
    list = ListOrEmpty(cx, given[i]);
    if (!list) {
      return false;
    }
    lists[i].setObject(*list);
    // Checks every list, not just the first, before the event is made; one bad item makes the
    // whole constructor fail.
    if (!CheckScriptImplementedItems(
            cx, lists[i], "Touch",
            std::string("Failed to construct 'TouchEvent': ") + names[i])) {
      return false;
    }
  }
  JS::RootedObject kept(cx, JS::NewArrayObject(cx, lists));
  if (!kept) {
    return false;
  }
  JS::RootedValue kept_value(cx, JS::ObjectValue(*kept));
  return Finish(cx, args, type, std::move(state), std::move(fields), kept_value);
}

bool FocusEventRelatedTarget(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  return MouseEventRelatedTarget(cx, args, self);
}
bool InputEventData(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  // Missing data is reported as null and empty data as "", whereas CompositionEventData reports ""
  // for both.
  if (!self->data) {
    args.rval().setNull();
    return true;
  }
  return ReturnText(cx, args, *self->data);
}
bool InputEventIsComposing(JSContext*, JS::CallArgs& args, UiFields* self) {
  return ReturnBool(args, self->is_composing);
}
bool InputEventInputType(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  return ReturnText(cx, args, self->input_type);
}
namespace {

// Part `index` of the event's kept array (undefined when it has none).
bool KeptPart(JSContext* cx, const JS::CallArgs& args, uint32_t index,
              JS::MutableHandleValue part) {
  JS::RootedValue kept(cx, GetEventValue(&args.thisv().toObject(), EventValue::kFirst));
  // An event may hold no array: NewTrustedTextInputEvent stores none. Its transfer then reads as
  // null and its target ranges as an empty list.
  if (!kept.isObject()) {
    part.setUndefined();
    return true;
  }
  JS::RootedObject array(cx, &kept.toObject());
  return JS_GetElement(cx, array, index, part);
}

}  // namespace

bool InputEventDataTransfer(JSContext* cx, JS::CallArgs& args, UiFields*) {
  JS::RootedValue transfer(cx);
  if (!KeptPart(cx, args, 0, &transfer)) {
    return false;
  }
  // Turns the undefined of an event without a kept array into the null that script expects.
  args.rval().set(transfer.isObject() ? transfer.get() : JS::NullValue());
  return true;
}
bool InputEventGetTargetRanges(JSContext* cx, JS::CallArgs& args, UiFields*) {
  JS::RootedValue ranges(cx);
  if (!KeptPart(cx, args, 1, &ranges)) {
    return false;
  }
  uint32_t length = 0;
  JS::RootedObject list(cx, ranges.isObject() ? &ranges.toObject() : nullptr);
  if (list && !JS::GetArrayLength(cx, list, &length)) {
    return false;
  }
  // Returning the kept array itself would let a page edit what the event holds, so its items go
  // into a fresh one.
  JS::RootedObject copy(cx, JS::NewArrayObject(cx, length));
  if (!copy) {
    return false;
  }
  JS::RootedValue item(cx);
  for (uint32_t i = 0; i < length; ++i) {
    // `list` is not null here: length is above 0 only when GetArrayLength read it from a real
    // list.
    if (!JS_GetElement(cx, list, i, &item) ||
        !JS_DefineElement(cx, copy, i, item, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.rval().setObject(*copy);
  return true;
}
bool CompositionEventData(JSContext* cx, JS::CallArgs& args, UiFields* self) {
  return ReturnText(cx, args, self->data.value_or(std::string()));
}
bool InitCompositionEvent(JSContext* cx, JS::CallArgs& args, UiFields* self,
                          const std::string& type, bool bubbles, bool cancelable,
                          JS::HandleValue view, const std::string& data) {
  const bool was_dispatching = StateOfThis(args)->dispatching;
  if (!InitUiFields(cx, args, self, type, bubbles, cancelable, view, 0)) {
    return false;
  }
  // Only the data needs guarding; InitUiFields has made the same test for its own fields.
  if (!was_dispatching) {
    self->data = data;
  }
  return true;
}
bool WheelEventDeltaX(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setDouble(self->delta_x);
  return true;
}
bool WheelEventDeltaY(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setDouble(self->delta_y);
  return true;
}
bool WheelEventDeltaZ(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setDouble(self->delta_z);
  return true;
}
bool WheelEventDeltaMode(JSContext*, JS::CallArgs& args, UiFields* self) {
  args.rval().setNumber(self->delta_mode);
  return true;
}
JS::Value TouchEventLists(JSObject* event) {
  EventState* state = EventStateOf(event);
  // Other kinds use the same slot for other values, so without this test a mouse event's
  // relatedTarget could be taken for touch lists. A touch event answers one array holding touches,
  // targetTouches and changedTouches in that order.
  if (!state || !state->ui || state->ui->kind != Kind::kTouch) {
    return JS::NullValue();
  }
  return GetEventValue(event, EventValue::kFirst);
}

JSObject* NewTrustedTextInputEvent(JSContext* cx, const std::string& data) {
  auto state = std::make_unique<EventState>();
  // The type is set directly because this path bypasses Finish, which does it for events that
  // script constructs. The cancelable flag is not touched and keeps its default.
  state->type = "input";
  state->bubbles = true;
  // What the user does crosses shadow boundaries.
  state->composed = true;
  UiFields fields;
  fields.kind = UiFields::Kind::kInput;
  ScriptContext* context = ScriptContext::FromCurrentRealm(cx);
  // There is no dictionary to compare a view with: an event made for the user belongs to this
  // window whenever the realm has a context.
  fields.has_view = context != nullptr;
  fields.data = data;
  fields.input_type = "insertText";
  // Must come before the state is moved into the event on the next line; after that it is no
  // longer this function's to change.
  state->ui = std::move(fields);
  return NewTrustedEventOf(cx, "InputEvent", std::move(state));
}

JSObject* NewTrustedFocusEvent(JSContext* cx, std::string_view type, bool bubbles,
                               JS::HandleValue related_target) {
  auto state = std::make_unique<EventState>();
  state->type = std::string(type);
  // Left to the caller because the types differ: focusin and focusout bubble, while focus and blur
  // do not.
  state->bubbles = bubbles;
  state->composed = true;
  UiFields fields;
  fields.kind = UiFields::Kind::kFocus;
  fields.has_view = ScriptContext::FromCurrentRealm(cx) != nullptr;
  state->ui = std::move(fields);
  JSObject* event = NewTrustedEventOf(cx, "FocusEvent", std::move(state));
  // When the event could not be made there is nothing to attach the target to, and the null goes
  // back to the caller.
  if (event) {
    // Where a mouse or focus event keeps its relatedTarget (Finish's).
    SetEventValue(event, EventValue::kFirst, related_target);
  }
  return event;
}

}  // namespace script
