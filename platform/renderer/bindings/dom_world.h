// The document as one world's scripts see it: wrappers for its nodes (one
// per node and world, so identity holds within a world), `document`,
// `window` additions (getComputedStyle, timers, location, events),
// `CSSStyleSheet` with adoptedStyleSheets, and `MutationObserver`. Each
// world of a frame has its own DomWorld over the same document: a change
// made by an isolated world is seen by the page, but no object crosses.
//
// Wrappers are weak while their node is out of the document: a removed
// node that no script holds is freed with its wrapper. A node in the
// document keeps its wrapper (and so what scripts set on it). A node's
// event listeners belong to its wrapper (traced through it, freed with
// it); the window's belong to the world.
//
// Owned by its ScriptContext (as its embedder data); lives on the
// renderer's main thread. The document outlives it.
#ifndef RENDERER_BINDINGS_DOM_WORLD_H_
#define RENDERER_BINDINGS_DOM_WORLD_H_

#include <jsapi.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"
#include "renderer/bindings/event_listener_list.h"
#include "renderer/bindings/mutation_observers.h"
#include "renderer/bindings/node_lists.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "url/gurl.h"

namespace script {

struct ModuleInterfaceSpec;
struct NamedPropertySpec;

class DomWorld : public ScriptContext::Data,
                 public dom::DocumentObserver,
                 public ScriptIsolate::MicrotaskObserver,
                 public ScriptIsolate::WeakReferenceHolder {
 public:
  // Installs the document's bindings on `context`'s global and makes the
  // world the context's embedder data. Timers and mutation deliveries are
  // posted to `task_runner` (the renderer's main thread). Returns the
  // world, owned by the context; null when the engine ran out of memory.
  static DomWorld* Install(ScriptContext* context, dom::Document* document,
                           scoped_refptr<base::SingleThreadTaskRunner> task_runner);
  // The world of the realm the engine is in now, or null.
  static DomWorld* FromCurrentRealm(JSContext* cx);
  static DomWorld* FromContext(ScriptContext* context);

  ~DomWorld() override;

  ScriptContext* context() const { return context_; }
  dom::Document* document() const { return document_.get(); }
  const scoped_refptr<base::SingleThreadTaskRunner>& task_runner() const { return task_runner_; }
  base::WeakPtr<DomWorld> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // "Report the exception" and unhandled rejections: a trusted error
  // event (ErrorEvent, the window's onerror called with its five
  // arguments) or unhandledrejection event (PromiseRejectionEvent) at the
  // window. True when the page handled it (its default prevented).
  bool ReportException(JS::HandleValue exception, const ScriptError& error);
  bool ReportRejection(JS::HandleObject promise, JS::HandleValue reason);
  // The exceptions and rejections the document's scripts left uncaught so
  // far (handled by the page's error listeners or not).
  int uncaught_errors() const { return uncaught_errors_; }

  // Where the navigations a page starts through `location` go (the
  // frame's); without one they go nowhere.
  using NavigationHandler = base::RepeatingCallback<void(const GURL& url, bool replace)>;
  void set_navigation_handler(NavigationHandler handler) {
    navigation_handler_ = std::move(handler);
  }
  void Navigate(const GURL& url, bool replace) const {
    if (navigation_handler_) {
      navigation_handler_.Run(url, replace);
    }
  }
  // Goes to `url` as the world's location does: within the document when
  // only the fragment differs, else through the navigation handler.
  void NavigateLocation(const GURL& url, bool replace);
  // The window's child frames as its frame knows them (set by the frame's
  // messaging; without it the window has none): the window of the child
  // at an index (in the tree order of their containers) or of the first
  // whose container has a name, as the container's contentWindow gives it;
  // undefined when there is none. False after an exception.
  using ChildWindowKey = std::variant<uint32_t, std::string>;
  using ChildWindowFinder = base::RepeatingCallback<bool(
      JSContext* cx, const ChildWindowKey& key, JS::MutableHandleValue window)>;
  void set_child_window_finder(ChildWindowFinder finder) {
    child_window_finder_ = std::move(finder);
  }
  [[nodiscard]] bool ChildWindow(JSContext* cx, const ChildWindowKey& key,
                                 JS::MutableHandleValue window) const {
    window.setUndefined();
    return !child_window_finder_ || child_window_finder_.Run(cx, key, window);
  }
  // Who hears of the document moving to another fragment (the frame, for
  // the tab's history); without one nobody does.
  using SameDocumentHandler = base::RepeatingCallback<void(const GURL& url, bool replace)>;
  void set_same_document_handler(SameDocumentHandler handler) {
    same_document_handler_ = std::move(handler);
  }
  void DidNavigateSameDocument(const GURL& url, bool replace) const {
    if (same_document_handler_) {
      same_document_handler_.Run(url, replace);
    }
  }

  // What an uncancelled click runs after its dispatch (the activation
  // behaviour of links and submit buttons), set by the frame's script: a
  // function of the event's target and the event. A click is a MouseEvent
  // named "click", made by the page or by click() alike.
  void set_activation_behavior(JSObject* function) { activation_behavior_ = function; }
  // The script runs at each step of a click's dispatch: before it (a check
  // box or radio button takes the click at once) and after it, uncancelled
  // or cancelled (what was taken goes back). After an uncancelled click,
  // an element the script returns (a check box or radio button that
  // changed) gets the input and change events, if it is in the document.
  // False when the script budget ended it (the caller stops too); its
  // errors are reported, not thrown.
  enum class ActivationStep { kBeforeDispatch, kNotCanceled, kCanceled };
  [[nodiscard]] bool RunActivationBehavior(dom::Node* target, JS::HandleObject event,
                                           ActivationStep step);

  // The custom elements' reactions the tree's own steps start (a form's
  // reset reaching its form-associated custom elements), set by the custom
  // elements' script: a function of the element and the callback's name.
  void set_custom_element_reactions(JSObject* function) { custom_element_reactions_ = function; }
  // Runs the element's `callback` (formResetCallback) through it; false when
  // the script budget ended it (its own errors are reported, not thrown).
  [[nodiscard]] bool RunCustomElementReaction(dom::Element* element, const char* callback);

  enum class MemberPart { kGetter, kSetter, kOperation };
  // A new object of `cls` (whose slots the caller fills) with the
  // prototype of the interface `name` and the interface's
  // [LegacyUnforgeable] members as its own. Null when out of memory.
  JSObject* NewPlatformObject(std::string_view name, const JSClass* cls);
  // Gives `object` (of the interface `name` or one inheriting from it) the
  // [LegacyUnforgeable] members of `name` and its ancestors. False when out
  // of memory.
  [[nodiscard]] bool DefineUnforgeableMembers(JS::HandleObject object, std::string_view name);
  // The prototype of the DOM interface `name` in this world (where the
  // frame layer adds members, such as the canvas element's); null for a
  // name that is no interface.
  // Made (with its interface object, and its ancestors first) when it is
  // not yet; null when out of memory too.
  JSObject* InterfacePrototype(std::string_view name);
  // The interface object of `name`, made as InterfacePrototype makes it;
  // null as it is null.
  JSObject* InterfaceObject(std::string_view name);
  // Whether `name` is an interface of this world that nothing has made yet.
  bool IsUnmadeInterface(std::string_view name) const;
  // GeneratedMember's answer for the interface `name` while it is unmade,
  // read from its record without making it: null, with nothing thrown, for
  // a made interface or a member its tables lack.
  JSObject* UnmadeInterfaceMember(std::string_view name, std::string_view member,
                                  MemberPart part);
  // Whether `object` is the prototype of one of the DOM's generated
  // interfaces that nothing has looked at yet: it makes its members (its
  // Symbol.toStringTag and constructor among them) when something does.
  // Asking does not look.
  static bool IsUntouchedPrototype(JSObject* object);
  // Runs `build` (a function of the platform's scripts, called with no
  // arguments) once `proto` has its members: at once when it has them (or
  // is no generated prototype), else right after they are made on first
  // use, after the members added before it (other builders', the modules'
  // partial interfaces), so the prototype's keys come in the order they
  // would have eagerly. The scripts add their members to a prototype so,
  // and a window pays for none of a prototype its page never uses.
  // `build` runs while a page runs: it may call only what the scripts
  // captured before any page script. False when it threw or the engine ran
  // out of memory.
  [[nodiscard]] static bool AfterPrototypeMembers(JSContext* cx, JS::HandleObject proto,
                                                  JS::HandleObject build);
  // What the generated glue gives `proto` (a generated prototype, made or
  // not) as `name`: its getter, setter or operation (`part`), as a new
  // function that runs the same native, read from the interface's tables
  // (its own, then its modules' partial interfaces') and not from the
  // prototype, so that the platform's scripts take it before any page
  // could replace it without making the prototype's members. Null, with
  // nothing thrown, when the tables give it none; null with an exception
  // when out of memory.
  static JSObject* GeneratedMember(JSContext* cx, JS::HandleObject proto, std::string_view name,
                                   MemberPart part);
  // Installs the interfaces of a Web API module (its generated table, in
  // order): each a prototype inheriting from its parent's (an interface of
  // the DOM's or of a module installed before) with its members, and an
  // interface object on the global, made on first use as the DOM's are.
  // NewPlatformObject and InterfacePrototype know them after. False when
  // the engine ran out of memory or a parent is unknown.
  // An operation behind a runtime feature is defined when `enabled` (if
  // given) says the feature is on.
  using RuntimeFeatureCheck = base::RepeatingCallback<bool(std::string_view)>;
  [[nodiscard]] bool InstallModuleInterfaces(const ModuleInterfaceSpec* specs, size_t count,
                                             const RuntimeFeatureCheck& enabled = {});
  // Whether the module interface `name` is `ancestor` or inherits from it.
  bool ModuleInterfaceDerivesFrom(std::string_view name, std::string_view ancestor) const;
  // The named property getter, setter and deleter of the module interface
  // `name`, or null when it has no named getter (or is no such interface).
  const NamedPropertySpec* NamedPropertiesOf(std::string_view name) const;
  // The platform's scripts put `to` in place of the interface object
  // `from` (on the global): the interfaces made after inherit from `to`.
  // (Those made already are the scripts' to move.)
  void ReplaceInterfaceObject(JS::HandleObject from, JS::HandleObject to);

  // The wrapper of `node` in this world (created on first use); null for
  // null.
  JSObject* Wrap(dom::Node* node);
  // The wrapper `node` has in this world, or null (none is made).
  JSObject* WrapperIfAny(dom::Node* node) const;
  JSObject* WrapSheet(dom::StyleSheet* sheet);
  // The node a wrapper of this or any world stands for (seen directly or
  // through a cross-compartment wrapper the engine opens), or null.
  static dom::Node* UnwrapNode(JSObject* object);
  static dom::StyleSheet* UnwrapSheet(JSObject* object);
  // The sheets of an array of CSSStyleSheets (what adoptedStyleSheets is
  // given), or nothing with a TypeError thrown (no array, or an item that
  // is no sheet) or the engine's error pending.
  static std::optional<std::vector<scoped_refptr<dom::StyleSheet>>> SheetsOfArray(
      JSContext* cx, JS::HandleValue value);

  // Fires an event the browser makes (isTrusted) of `type` at `target`
  // (null: the window), through the target's path; of these,
  // DOMContentLoaded, fullscreenchange, fullscreenerror, a form control's
  // input, change and cancel, the pointer's mouseover and mouseout, and
  // the document's scroll bubble, and input is composed.
  // pageshow and pagehide are PageTransitionEvents.
  void DispatchEvent(dom::Node* target, const std::string& type);
  // The `input` of text the user put in `target` (an InputEvent of
  // insertText, bubbling).
  void DispatchTextInput(dom::Node* target, const std::string& data);
  // Delivers the queued mutation records to their observers.
  void DeliverMutations();
  // The event whose listener runs now in this world (window.event), or
  // null; the dispatch sets it around each call.
  JSObject* current_event() const { return current_event_; }
  void set_current_event(JSObject* event) { current_event_ = event; }

  // ScriptContext::Data:
  void Trace(JSTracer* tracer) override;
  // dom::DocumentObserver:
  void OnMutation(const dom::MutationRecord& record) override;
  void OnTreeMutation(const dom::TreeMutationRecord& record) override;
  // A page may observe nodes it has not put in the document.
  bool ObservesNodesOutsideTheTree() const override { return true; }
  void OnElementAttributeChanged(dom::Element* element, std::string_view name) override;
  void OnStyleMayHaveChanged() override;
  // ScriptIsolate::MicrotaskObserver:
  void OnMicrotaskCheckpoint() override { DeliverMutations(); }
  // ScriptIsolate::WeakReferenceHolder: drops the cache entries of the
  // wrappers a collection freed.
  void SweepWeakReferences(JSTracer* tracer) override;
  // ScriptContext::Data: the interfaces' names on the global (and their
  // legacy factories'), made on first use.
  bool HasUnmadeGlobalName(JS::HandleId id) const override;
  bool HasUnmadeGlobalNames() const override { return unmade_global_names_ != 0; }
  bool MakeGlobalName(JSContext* cx, JS::HandleId id, bool* made) override;
  bool AppendUnmadeGlobalNames(JSContext* cx, JS::MutableHandleIdVector names) override;
  // ... and the window's indices, its child frames' windows (ChildWindow).
  bool ChildWindowAt(JSContext* cx, uint32_t index, JS::MutableHandleValue window) override {
    return ChildWindow(cx, ChildWindowKey(index), window);
  }

  // Used by the natives.
  // The listeners of `target` (null: the window) in this world; with
  // kCreate, made (with the node's wrapper) when there are none yet,
  // otherwise null then.
  enum class ListenerListAccess { kFind, kCreate };
  EventListenerList* ListenersOf(dom::Node* target, ListenerListAccess access);
  // The MutationObservers observing `node` in this world, kept alive by
  // its wrapper; the same access as the listeners'.
  std::vector<JS::Heap<JSObject*>>* ObserversRegisteredOn(dom::Node* node,
                                                          ListenerListAccess access);
  MutationObservers* mutation_observers() { return mutation_observers_.get(); }
  NodeListCache& node_list_cache() { return node_list_cache_; }
  // Where the on<type> handlers of `node` (null: the window) are kept in
  // this world (see event_handlers.h): an object no script reaches, kept
  // with the node's wrapper. With `create`, made (with the wrapper) when
  // there is none yet; otherwise null then. Null when out of memory.
  JSObject* EventHandlerHolder(dom::Node* node, bool create);
  // An object of this world kept with `node`'s wrapper under `key` (a
  // canvas's context object): it lives while the wrapper does, so while the
  // node is in the document or a script holds it. Null when there is none.
  JSObject* AttachedObject(dom::Node* node, const void* key);
  // False when the engine is out of memory.
  [[nodiscard]] bool AttachObject(dom::Node* node, const void* key, JSObject* object);
  // A timer that calls `callback` with `arguments` after `delay`; with
  // `repeat`, again every `delay` until it is removed. An animation frame
  // is called with the time it runs at instead.
  enum class TimerKind { kTimeout, kInterval, kAnimationFrame };
  // Milliseconds since the world began (its document's time origin), and
  // that origin in milliseconds since the Unix epoch, both coarsened.
  double PerformanceNow() const;
  double TimeOrigin() const;
  // The world's clock starts at `origin` (a document's navigation start,
  // before any of its script runs) rather than at the world's making; a
  // null one or one after now changes nothing.
  void SetTimeOrigin(base::TimeTicks origin);
  // `moment` in milliseconds since the world began, coarsened as now() is;
  // 0 for a null moment (not reached) or one before the world began.
  double MillisecondsSinceTimeOrigin(base::TimeTicks moment) const;
  static double CoarsenMilliseconds(double milliseconds);
  int32_t AddTimer(JS::HandleObject callback, std::chrono::milliseconds delay,
                   TimerKind kind = TimerKind::kTimeout,
                   const JS::HandleValueArray& arguments = JS::HandleValueArray::empty());

  // The screen coordinate a pointer event reports, from its whole client
  // and screen coordinates and whether it has the window as its view; the
  // frame sets it (to keep the window's place on the screen from pages
  // that may not learn it). Without one, the event's own screen value.
  using PointerScreenFunction =
      base::RepeatingCallback<int32_t(bool has_window, bool vertical, int32_t client,
                                      int32_t screen)>;
  void set_pointer_screen(PointerScreenFunction function) {
    pointer_screen_ = std::move(function);
  }
  int32_t PointerScreen(bool has_window, bool vertical, int32_t client, int32_t screen) const {
    return pointer_screen_ ? pointer_screen_.Run(has_window, vertical, client, screen) : screen;
  }
  void RemoveTimer(int32_t id);
  // Script animations' clock: the function kept under kAnimationTickKey
  // (SetPrivate) is called at the next animation frame, before the page's
  // callbacks, with the frame's time and a step: 0 to move the animations,
  // then 1 to send their events. Asked again for each frame wanted; a
  // world with nothing animating runs no frame for it.
  static constexpr char kAnimationTickKey[] = "animationTick";
  void RequestAnimationTick();
  // Transitions and CSS animations, which the same script keeps: `loader`
  // runs it (it sets the tick function). Nothing runs for them until the
  // document's style declares one (Document::
  // DeclaresTransitionsOrAnimations), and then the tick follows the
  // style's changes at each frame (in its step 0) and at each flush. Only
  // the page's own world keeps them.
  void SetDeclarativeAnimationsLoader(base::RepeatingCallback<bool()> loader);
  // Whether the script follows the style's changes: once it has started,
  // or now, where a change waits and the style declares a transition or
  // an animation (a flush before the check the change posted has run).
  bool EnsureDeclarativeAnimationsStarted();
  // The style change event, before a read of computed style or of a box:
  // the transitions and CSS animations follow what changed since the last
  // one (the tick's step 2), so that a page reads a transition's start
  // value right after the change that starts it.
  void FlushStyleChanges();

 private:
  DomWorld(ScriptContext* context, dom::Document* document,
           scoped_refptr<base::SingleThreadTaskRunner> task_runner);
  struct InterfaceRecord;
  bool InstallGlobals();
  bool InstallInterfaces();
  // The record named `name` (the DOM's or a module's), or -1.
  int RecordNamed(std::string_view name) const;
  // The prototype of record `index`, made (with its interface object, its
  // ancestors first) when it is not yet; null for no record, or when the
  // engine ran out of memory.
  JSObject* MakeInterface(int index);
  bool DefineUnforgeableMembersOf(JS::HandleObject object, int index);
  // `frame_time`: an animation frame's time (other timers take none).
  void OnTimer(int32_t id, double frame_time);
  void RunAnimationFrame();
  void ScheduleAnimationFrame();
  // Calls the tick function (kAnimationTickKey) with `time` and `step`;
  // false when there is none or this world went during the call.
  bool CallAnimationTick(double time, int step);
  // After the check that a change posts: the script starts once the
  // style declares a transition or an animation.
  void CheckDeclarativeAnimations();
  void StartDeclarativeAnimations();

  ScriptContext* const context_;
  const scoped_refptr<dom::Document> document_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  // The DOM's interfaces (in the order of the generated interface table),
  // then the modules' (in the order installed).
  std::vector<InterfaceRecord> interfaces_;
  std::unordered_map<std::string_view, int> module_records_;
  // How many interface names (and factory names) the global has still to
  // make.
  size_t unmade_global_names_ = 0;
  struct ReplacedInterfaceObject {
    JS::Heap<JSObject*> from;
    JS::Heap<JSObject*> to;
  };
  std::vector<ReplacedInterfaceObject> replaced_interface_objects_;
  std::unordered_map<dom::Node*, JS::Heap<JSObject*>> node_wrappers_;
  std::unordered_map<dom::StyleSheet*, JS::Heap<JSObject*>> sheet_wrappers_;
  EventListenerList window_listeners_;
  JS::Heap<JSObject*> window_event_handlers_;
  std::unique_ptr<MutationObservers> mutation_observers_;
  NodeListCache node_list_cache_;
  struct Timer {
    JS::Heap<JSObject*> callback;
    std::vector<JS::Heap<JS::Value>> arguments;
    TimerKind kind = TimerKind::kTimeout;
    std::chrono::milliseconds delay{0};
  };
  void ScheduleTimer(int32_t id, std::chrono::milliseconds delay);
  std::map<int32_t, Timer> timers_;
  // The animation frame callbacks waiting for the next frame, and whether
  // it is posted.
  std::vector<int32_t> animation_frame_callbacks_;
  bool animation_frame_scheduled_ = false;
  bool animation_tick_wanted_ = false;
  base::RepeatingCallback<bool()> declarative_animations_loader_;
  bool declarative_animations_started_ = false;
  bool declarative_check_posted_ = false;
  bool flushing_style_ = false;
  // A frame runs this long after the first request for it.
  static constexpr int kAnimationFrameDelayMs = 16;
  base::TimeTicks time_origin_ticks_ = base::TimeTicks::Now();
  base::Time time_origin_ = base::Time::Now();
  int32_t next_timer_id_ = 1;
  PointerScreenFunction pointer_screen_;
  NavigationHandler navigation_handler_;
  ChildWindowFinder child_window_finder_;
  SameDocumentHandler same_document_handler_;
  JS::Heap<JSObject*> activation_behavior_;
  JS::Heap<JSObject*> custom_element_reactions_;
  JS::Heap<JSObject*> current_event_;
  int uncaught_errors_ = 0;
  base::WeakPtrFactory<DomWorld> weak_factory_{this};
};

// A form-associated custom element's ValidityState (the one of the
// element, read from its internals' flags) and its labels (a live NodeList),
// for its ElementInternals.
bool ReturnValidityState(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool ReturnLabelsOf(JSContext* cx, JS::CallArgs& args, dom::Element* element);

}  // namespace script

#endif  // RENDERER_BINDINGS_DOM_WORLD_H_
