// Event and CustomEvent as pages see them (their interfaces are generated
// from events.idl; event_bindings.h has their members): native objects whose flags
// (canceled, stop propagation, the phase, the dispatch path) only the
// dispatch and the event's own methods change, so a page's listener sees
// the same answers whatever it did to the object's properties. Pages may
// subclass them (`class MyEvent extends Event`), and the platform's own
// event interfaces (MouseEvent, PointerEvent) do.
//
// Renderer main thread, inside the realm of the event's world.
#ifndef RENDERER_BINDINGS_EVENT_H_
#define RENDERER_BINDINGS_EVENT_H_

#include <jsapi.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "renderer/dom/node.h"

namespace script {

class ScriptContext;

// The event's phase, as eventPhase reports it.
enum class EventPhase : uint16_t {
  kNone = 0,
  kCapturing = 1,
  kAtTarget = 2,
  kBubbling = 3,
};

// What the dispatch and the event's methods keep of an event. Owned by its
// event object (freed by its finalizer).
struct EventState {
  std::string type;  // UTF-8, for matching listeners
  bool bubbles = false;
  bool cancelable = false;
  bool composed = false;
  bool is_trusted = false;
  bool initialized = true;
  bool dispatching = false;
  bool stop_propagation = false;
  bool stop_immediate_propagation = false;
  bool canceled = false;
  bool in_passive_listener = false;
  EventPhase phase = EventPhase::kNone;
  double time_stamp = 0;
  // While the event is dispatched: what it passes, target first (through
  // slots and shadow hosts), the window last when it gets there. Cleared
  // when dispatch ends, so an event a page keeps holds no tree alive.
  struct PathEntry {
    scoped_refptr<dom::Node> node;  // null: the window
    // Whether the listeners here see a target of this entry's own:
    // `target` (the event's target, or the shadow host it is retargeted
    // to; null: the window). Where not, they see the last one before.
    bool has_target = false;
    scoped_refptr<dom::Node> target;
    // A node relatedTarget as the listeners here see it.
    scoped_refptr<dom::Node> related_target;
    // What hides the entries of a closed shadow tree from composedPath().
    bool root_of_closed_tree = false;
    bool slot_in_closed_tree = false;
    // Whether `node` is in a shadow tree (its listeners leave
    // window.event alone).
    bool in_shadow_tree = false;
  };
  std::vector<PathEntry> path;
  // The entry whose listeners run now.
  size_t current_entry = 0;

  // A UI event's fields (UIEvent and its kinds); a mouse event's
  // relatedTarget is kept on the event object (where a custom event keeps
  // its detail).
  struct UiFields {
    enum class Kind {
      kUi, kMouse, kPointer, kKeyboard, kFocus, kInput, kComposition, kWheel, kTouch
    };
    Kind kind = Kind::kUi;
    bool has_view = false;
    int32_t detail = 0;
    double client_x = 0;
    double client_y = 0;
    double screen_x = 0;
    double screen_y = 0;
    int16_t button = 0;
    uint16_t buttons = 0;
    bool ctrl_key = false;
    bool shift_key = false;
    bool alt_key = false;
    bool meta_key = false;
    int32_t pointer_id = 0;
    std::string pointer_type;
    bool is_primary = false;
    double width = 1;
    double height = 1;
    float pressure = 0;
    float tangential_pressure = 0;
    int32_t tilt_x = 0;
    int32_t tilt_y = 0;
    int32_t twist = 0;
    double altitude_angle = 1.5707963267948966;  // pi / 2: perpendicular to the surface
    double azimuth_angle = 0;
    std::string key;
    std::string code;
    bool repeat = false;
    uint32_t location = 0;
    bool is_composing = false;
    uint32_t char_code = 0;
    uint32_t key_code = 0;
    // An input event's data (null when none) and kind; a composition
    // event's data.
    std::optional<std::string> data;
    std::string input_type;
    double delta_x = 0;
    double delta_y = 0;
    double delta_z = 0;
    uint32_t delta_mode = 0;
  };
  std::optional<UiFields> ui;

  // The events of the platform's features (platform_events.cc), one kind
  // each; what they hold that is an object is one of the event's values
  // (EventValue).
  struct ErrorFields {  // the error: kFirst
    std::string message;
    std::string filename;
    uint32_t lineno = 0;
    uint32_t colno = 0;
  };
  struct PromiseRejectionFields {};  // the promise: kFirst, the reason: kSecond
  struct CloseFields {
    bool was_clean = false;
    uint16_t code = 0;
    std::string reason;
  };
  struct ProgressFields {
    bool length_computable = false;
    uint64_t loaded = 0;
    uint64_t total = 0;
  };
  struct PageTransitionFields {
    bool persisted = false;
  };
  struct SubmitFields {};  // the submitter: kFirst
  struct FormDataFields {};  // the form's entries (a FormData): kFirst
  struct ClipboardFields {};  // the clipboard's data (a DataTransfer or null): kFirst
  struct HashChangeFields {
    std::string old_url;
    std::string new_url;
  };
  struct ToggleFields {
    std::string old_state;
    std::string new_state;
  };
  struct PopStateFields {  // the state: kFirst
    bool has_ua_visual_transition = false;
  };
  struct StorageFields {  // the storage area: kFirst
    std::optional<std::string> key;
    std::optional<std::string> old_value;
    std::optional<std::string> new_value;
    std::string url;
  };
  // The data: kFirst; kSecond: an array of the source and the frozen list
  // of ports (kept together, never handed out whole).
  struct MessageFields {
    std::string origin;
    std::string last_event_id;
  };
  using FeatureFields =
      std::variant<std::monostate, ErrorFields, PromiseRejectionFields, CloseFields,
                   ProgressFields, PageTransitionFields, SubmitFields, FormDataFields, ClipboardFields,
                   HashChangeFields,
                   ToggleFields, PopStateFields, StorageFields, MessageFields>;
  FeatureFields feature;
};

// The values an event keeps with its object (traced with it): the first
// is a custom event's detail, a mouse or focus event's relatedTarget, an
// error event's error, a rejection's promise, a submitter, a history
// entry's state, a storage area,
// a touch event's lists or a message's data; the second a rejection's
// reason or a message's source and ports.
enum class EventValue { kFirst, kSecond };
JS::Value GetEventValue(JSObject* event, EventValue which);
void SetEventValue(JSObject* event, EventValue which, const JS::Value& value);

// A new Event of the current realm made by the browser itself (isTrusted
// is true). Null when the engine failed (exception pending).
JSObject* NewTrustedEvent(JSContext* cx, std::string_view type, bool bubbles, bool cancelable);
// The same of the world's interface `interface_name` (an Event's
// descendant), holding `state` (its type, flags and fields).
JSObject* NewTrustedEventOf(JSContext* cx, std::string_view interface_name,
                            std::unique_ptr<EventState> state);

// The state of `object` when it is an event (of any subclass), else null.
EventState* EventStateOf(JSObject* object);

// The string its type attribute returns (the dispatch runs a trusted
// event's prefixed listeners with the prefixed type a while).
JS::Value GetEventTypeValue(JSObject* event);
void SetEventTypeValue(JSObject* event, const JS::Value& type);

// The target and current target the event's getters return.
void SetEventTarget(JSObject* event, JSObject* target);
void SetEventCurrentTarget(JSObject* event, JSObject* current_target);

}  // namespace script

#endif  // RENDERER_BINDINGS_EVENT_H_
