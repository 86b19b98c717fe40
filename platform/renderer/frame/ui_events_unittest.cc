// The UI events (bindings/ui_events.cc) in a page through the frame's real
// objects, against the reference DOM: each table's rows run in jsdom and in
// our renderer, and each row's outcome (its value as a string, or "throw:"
// and the error's name) must be jsdom's. jsdom has no PointerEvent: its
// rows are written here, as Web IDL's brand checks answer them.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kHelpers[] = R"(
// One event of each kind a row may hand a member as `this`.
const receivers = {
  UIEvent: () => new UIEvent('u'),
  MouseEvent: () => new MouseEvent('m'),
  WheelEvent: () => new WheelEvent('w'),
  KeyboardEvent: () => new KeyboardEvent('k'),
  FocusEvent: () => new FocusEvent('f'),
  InputEvent: () => new InputEvent('i'),
  CompositionEvent: () => new CompositionEvent('c'),
  TouchEvent: () => new TouchEvent('t'),
  Event: () => new Event('e'),
  CustomEvent: () => new CustomEvent('c'),
  plain: () => ({}),
  Subclass: () => new (class extends KeyboardEvent {})('s'),
  // An object of no kind whose prototype chain is a mouse event's.
  MouseEventPrototype: () => Object.create(MouseEvent.prototype),
  // A keyboard event given a mouse event's prototype keeps its kind.
  KeyboardAsMouse: () => Object.setPrototypeOf(new KeyboardEvent('k'), MouseEvent.prototype),
};
// Whether every own getter of `name`'s prototype takes an event of
// `receiver`: "takes", "refuses" (each a TypeError), or the getters that
// refused, when some took it.
function brand(name, receiver) {
  const proto = window[name].prototype;
  const made = receivers[receiver]();
  const took = [], refused = [];
  for (const member of Object.getOwnPropertyNames(proto)) {
    const get = Object.getOwnPropertyDescriptor(proto, member).get;
    if (!get) { continue; }
    try { get.call(made); took.push(member); } catch (e) {
      (e instanceof TypeError ? refused : took).push(member);
    }
  }
  return !refused.length ? 'takes' : !took.length ? 'refuses' : 'refuses ' + refused.sort().join();
}
function call(name, member, receiver, ...args) {
  return window[name].prototype[member].call(receivers[receiver](), ...args);
}
)";

class UiEventsTest : public JsdomRowsTest<kHelpers> {};

// Each UI event interface's getters take the events of its kind and of the
// kinds below it, and refuse every other event and object.
TEST_F(UiEventsTest, EachInterfacesMembersTakeOnlyItsOwnEvents) {
  const char* const kInterfaces[] = {"UIEvent",       "MouseEvent", "WheelEvent",
                                     "KeyboardEvent", "FocusEvent", "InputEvent",
                                     "CompositionEvent", "TouchEvent"};
  const char* const kReceivers[] = {
      "UIEvent", "MouseEvent", "WheelEvent", "KeyboardEvent", "FocusEvent",
      "InputEvent", "CompositionEvent", "TouchEvent", "Event", "CustomEvent",
      "plain", "Subclass", "MouseEventPrototype", "KeyboardAsMouse"};
  std::vector<std::string> rows;
  for (const char* name : kInterfaces) {
    for (const char* receiver : kReceivers) {
      rows.push_back(std::string("brand('") + name + "', '" + receiver + "')");
    }
  }
  rows.insert(rows.end(), {
      "Object.getOwnPropertyDescriptor(MouseEvent.prototype, 'clientX').get"
      ".call(new KeyboardEvent('k'))",
      "call('MouseEvent', 'getModifierState', 'KeyboardEvent', 'Shift')",
      "call('MouseEvent', 'getModifierState', 'WheelEvent', 'Shift')",
      "call('KeyboardEvent', 'getModifierState', 'MouseEvent', 'Shift')",
      "call('MouseEvent', 'initMouseEvent', 'KeyboardEvent', 'x')",
      "call('MouseEvent', 'initMouseEvent', 'WheelEvent', 'x')",
      "call('KeyboardEvent', 'initKeyboardEvent', 'MouseEvent', 'x')",
      "call('UIEvent', 'initUIEvent', 'FocusEvent', 'x')",
      "call('CompositionEvent', 'initCompositionEvent', 'InputEvent', 'x')",
      // A related target is any EventTarget, the platform scripts' too.
      "[window, document.body, new EventTarget(), new XMLHttpRequest(), new XMLHttpRequest().upload,"
      " performance]"
      ".map(t => new MouseEvent('m', {relatedTarget: t}).relatedTarget === t).join()",
      "[{}, 1, Object.create(EventTarget.prototype)].map(t => { try {"
      " return new FocusEvent('f', {relatedTarget: t}).relatedTarget; }"
      " catch (e) { return e.name; } }).join()",
      // What a member takes, it reads as its own.
      "call('KeyboardEvent', 'getModifierState', 'Subclass', 'Shift')",
      "new (class extends WheelEvent {})('w', {shiftKey: true}).getModifierState('Shift')",
  });
  ExpectRowsAsJsdomHasThem(rows);
}

// jsdom has no PointerEvent. A pointer event is a mouse event (MouseEvent's
// and UIEvent's members take it); PointerEvent's take no other mouse event.
TEST_F(UiEventsTest, PointerEventsAreMouseEventsButNotTheOtherWay) {
  ASSERT_TRUE(site_.Commit(std::string("<!DOCTYPE html><body><script>") + kHelpers +
                           "receivers.PointerEvent = () => new PointerEvent('p');"
                           "</script></body>"));
  const ExpressionCase kCases[] = {
      {"brand('PointerEvent', 'PointerEvent')", "takes"},
      {"brand('MouseEvent', 'PointerEvent')", "takes"},
      {"brand('UIEvent', 'PointerEvent')", "takes"},
      {"brand('PointerEvent', 'MouseEvent')", "refuses"},
      {"brand('PointerEvent', 'WheelEvent')", "refuses"},
      {"brand('PointerEvent', 'KeyboardEvent')", "refuses"},
      {"brand('PointerEvent', 'MouseEventPrototype')", "refuses"},
      {"brand('KeyboardEvent', 'PointerEvent')", "refuses"},
      {"brand('WheelEvent', 'PointerEvent')", "refuses"},
      {"call('MouseEvent', 'getModifierState', 'PointerEvent', 'Alt')", "false"},
      // jsdom has no matchMedia: a MediaQueryList is an EventTarget too.
      {"(t => new PointerEvent('p', {relatedTarget: t}).relatedTarget === t)(matchMedia('all'))",
       "true"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// A pointer's own values (written here: jsdom has no PointerEvent), with
// the defaults of a mouse-like pointer, and a pen's angles given either as
// tilts or as altitude and azimuth, the other pair worked out to agree.
TEST_F(UiEventsTest, APointerEventKeepsItsContactAndPenValues) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body><script>"
                           "const values = (init, names) => { const e = new PointerEvent('p', init);"
                           " return names.map(n => typeof e[n] === 'number' ?"
                           " Math.round(e[n] * 1000) / 1000 : String(e[n])).join(); };"
                           "</script></body>"));
  const ExpressionCase kCases[] = {
      {"values({}, ['width', 'height', 'pressure', 'tangentialPressure', 'tiltX', 'tiltY',"
       " 'twist', 'altitudeAngle', 'azimuthAngle'])",
       "1,1,0,0,0,0,0,1.571,0"},
      {"values({width: 3.5, height: 2, pressure: 0.5, tangentialPressure: -0.25, twist: 90},"
       " ['width', 'height', 'pressure', 'tangentialPressure', 'twist'])",
       "3.5,2,0.5,-0.25,90"},
      {"values({tiltX: 45}, ['tiltX', 'tiltY', 'altitudeAngle', 'azimuthAngle'])",
       "45,0,0.785,0"},
      {"values({tiltY: -30}, ['altitudeAngle', 'azimuthAngle'])", "1.047,4.712"},
      {"values({tiltX: 90}, ['altitudeAngle', 'azimuthAngle'])", "0,0"},
      {"values({altitudeAngle: Math.PI / 4, azimuthAngle: Math.PI / 2},"
       " ['tiltX', 'tiltY'])",
       "0,45"},
      {"values({altitudeAngle: 0, azimuthAngle: Math.PI}, ['tiltX', 'tiltY'])", "-90,0"},
      // A float member is a restricted float.
      {"(() => { try { new PointerEvent('p', {pressure: NaN}); return 'made'; }"
       " catch (e) { return e.name; } })()",
       "TypeError"},
      {"(e => Array.isArray(e.getCoalescedEvents()) && e.getPredictedEvents().length)"
       "(new PointerEvent('p'))",
       "0"},
      {"(() => { try { PointerEvent.prototype.getCoalescedEvents.call(new MouseEvent('m'));"
       " return 'took'; } catch (e) { return e.name; } })()",
       "TypeError"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

}  // namespace
}  // namespace content
