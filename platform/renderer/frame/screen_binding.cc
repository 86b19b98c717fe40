/*
 * Backs a page's `screen`, window geometry, `open()` and `matchMedia()` with one fixed headless
 * screen and one WindowGeometry kept by the tab's top frame. InstallScreen prepares a context: it
 * makes the Screen object, ties the DOM's pointer events to the screen hooks, and defines native
 * functions that a platform script then receives. The screen's values and the window's outer size
 * and place are read through ScreenHooks, so a page sees what the hooks report, while moves and
 * resizes write the shared WindowGeometry after Clamped has fitted it to the headless screen.
 * Objects made for script keep their state in reserved slots, and a caller must check the object's
 * class with the matching This... function before those slots are read.
 */
#include "renderer/frame/screen_binding.h"

#include <jsapi.h>
#include <js/Conversions.h>
#include <js/Object.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/event.h"
#include "renderer/bindings/event_bindings.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/media_query.h"
#include "renderer/dom/shadow_tree.h"
#include "renderer/frame/file_input_binding.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

constexpr int kColorDepth = 24;
// A world's screen; slot 0: its frame (which owns the world).
constexpr JSClass kScreenClass = {"Screen", JSCLASS_HAS_RESERVED_SLOTS(1)};
// A screen of getScreenDetails() (a ScreenDetailed, a Screen too); slot 0:
// its frame.
constexpr JSClass kScreenDetailedClass = {"ScreenDetailed", JSCLASS_HAS_RESERVED_SLOTS(1)};
// A window open() made, as its opener knows it: its place and size when
// it opened, and whether its opener closed it (the slots below).
enum OpenedWindowSlot : uint32_t {
  kOpenedX,
  kOpenedY,
  kOpenedWidth,
  kOpenedHeight,
  kOpenedClosed,
  // Counts the slots above and sizes the class's reserved slots, so a new slot goes before it.
  kOpenedWindowSlots
};
// The slots hold plain numbers and a boolean, with no pointer to a frame, so reading them never
// depends on the real window still being there.
constexpr JSClass kOpenedWindowClass = {"OpenedWindow",
                                        JSCLASS_HAS_RESERVED_SLOTS(kOpenedWindowSlots)};
// Only for the four geometry slots: toInt32() needs an int32 value, and kOpenedClosed holds a
// boolean. `self` must already be known to be an OpenedWindow.
int32_t OpenedWindowSlotOf(JSObject* self, OpenedWindowSlot slot) {
  return JS::GetReservedSlot(self, slot).toInt32();
}
// The frame of `this` when it is an object of one of `classes`, else null
// with a TypeError thrown.
RenderFrame* FrameOfScreenObject(JSContext* cx, const JS::CallArgs& args,
                                 std::initializer_list<const JSClass*> classes) {
  // Classes are compared by address, so an object from script passes only if it was made with one
  // of the JSClass constants above, whatever its prototype or its class name says.
  const JSClass* cls = args.thisv().isObject() ? JS::GetClass(&args.thisv().toObject()) : nullptr;
  if (!cls || std::find(classes.begin(), classes.end(), cls) == classes.end()) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  // The pointer is borrowed. Both places that make these objects fill slot 0 before script can
  // reach them, so an object that passed the class check yields its frame.
  return JS::GetMaybePtrFromReservedSlot<RenderFrame>(&args.thisv().toObject(), 0);
}
// Title bar and borders of the headless window.
constexpr int kWindowFrameHeight = 85;

// The hook is handed the true headless screen and its answer is what the page is told. Clamped
// uses kHeadlessScreen directly, so a changed answer here does not alter the limits real windows
// are held to.
ScreenGeometry ScreenOf(RenderFrame* frame) {
  return ScreenHooks::For(frame).Screen(frame, kHeadlessScreen, kViewportWidth, kViewportHeight);
}

// The tab's real window: its top frame's.
WindowGeometry& RealWindowOf(RenderFrame* frame) {
  // Sub-frames have no geometry of their own here: a call from a nested frame climbs to the top
  // one, so a move made in any frame of the tab is seen by them all. The result is a reference,
  // and assigning to it changes the tab's stored window.
  RenderFrame* top = frame;
  while (top->parent()) {
    top = top->parent();
  }
  return top->window_geometry();
}

// A copy as the page is told it, for reading only. Code that changes the window starts from
// RealWindowOf, or the hook's answer would be stored as the real geometry.
WindowGeometry WindowOf(RenderFrame* frame) {
  return ScreenHooks::For(frame).Window(frame, RealWindowOf(frame), kViewportWidth, kViewportHeight);
}

// The platform's limits: a window fits the screen's available area.
WindowGeometry Clamped(WindowGeometry window) {
  const ScreenGeometry& screen = kHeadlessScreen;
  // Sizes are clamped before the position, because the position's upper bounds subtract them. With
  // the size at most the available size, each upper bound is no lower than its lower bound, which
  // std::clamp requires. In an available area 1920 wide starting at 0, a window 1200 wide can have
  // its left edge at 0 to 720.
  window.outer_width = std::clamp(window.outer_width, kMinimumWindowSize, screen.avail_width);
  window.outer_height = std::clamp(window.outer_height, kMinimumWindowSize, screen.avail_height);
  window.screen_x = std::clamp(window.screen_x, screen.avail_left,
                               screen.avail_left + screen.avail_width - window.outer_width);
  window.screen_y = std::clamp(window.screen_y, screen.avail_top,
                               screen.avail_top + screen.avail_height - window.outer_height);
  return window;
}

// Casting a double outside int's range, or a NaN, to int is undefined behaviour, and std::clamp
// passes a NaN through, so NaN is taken out first and becomes 0. Both bounds are exact as doubles.
int ClampToInt(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}


// Arguments `first` and `first + 1` as Web IDL longs (the script hands
// longs already); nothing when a conversion threw.
std::optional<std::pair<int, int>> LongsAt(script::ScriptArguments& args, size_t first) {
  using script::idl::IntegerConversion;
  std::optional<int32_t> a = args.IntegerAt<int32_t>(first, IntegerConversion::kWrap, "window");
  // The second argument is converted only if the first one succeeded, since a conversion can run
  // page code and must not do so with an exception already pending. Checking `b` alone then covers
  // both failures.
  std::optional<int32_t> b =
      a ? args.IntegerAt<int32_t>(first + 1, IntegerConversion::kWrap, "window") : std::nullopt;
  if (!b) {
    return std::nullopt;
  }
  return std::make_pair(static_cast<int>(*a), static_cast<int>(*b));
}

// `base + delta` held to int's range (a page's delta added to a window's
// place must not overflow).
int AddClamped(int base, int delta) {
  // The sum is made in double, which holds the sum of two ints exactly, and is cut to range
  // afterwards: 2147483000 + 1000 gives 2147483647 rather than overflowing.
  return ClampToInt(static_cast<double>(base) + delta);
}

// Defines the natives one by one on `natives`, joined by &&, so the first failure skips the
// remaining ones and makes the whole installation fail. A native returns false when it leaves an
// exception for script, and true with its return value set otherwise.
bool InstallScreenNatives(RenderFrame* frame, script::ScriptContext* context,
                          JS::HandleObject natives) {
  using Run = bool (*)(RenderFrame*, script::ScriptArguments&);
  // Run is a plain function pointer, so the lambdas passed in cannot capture anything: what they
  // need comes from the bound frame or from the arguments. The frame is bound as a raw pointer and
  // must outlive the functions.
  auto define = [&](const char* name, unsigned nargs, Run run) {
    return context->DefineFunction(
        natives, name, nargs,
        base::BindRepeating(
            [](RenderFrame* frame, Run run, script::ScriptArguments& args) {
              return run(frame, args);
            },
            frame, run));
  };
  return define("open", 3,
                [](RenderFrame* frame, script::ScriptArguments& args) {
                  // open(optional USVString url = "", optional DOMString
                  // target = "_blank", optional DOMString features = "").
                  std::optional<std::string> url_converted = args.OptionalDomStringAt(0, "");
                  // Each conversion waits for the one before it, so a throwing argument stops the
                  // later ones and the single test of features_converted stands for all three.
                  std::optional<std::string> name_converted =
                      url_converted ? args.OptionalDomStringAt(1, "") : std::nullopt;
                  std::optional<std::string> features_converted =
                      name_converted ? args.OptionalDomStringAt(2, "") : std::nullopt;
                  if (!features_converted) {
                    return false;
                  }
                  const WindowGeometry& real = RealWindowOf(frame);
                  const std::string& features_text = *features_converted;
                  WindowFeatures features = ParseWindowFeatures(features_text);
                  // The browser decides whether the window opens: the URL
                  // as the document resolves it ("" for a blank window).
                  const std::string& url_text = *url_converted;
                  // Stays empty, and so invalid, when no URL was given. The request then carries
                  // "" as its target, while a URL that was given but does not resolve throws
                  // before anything is asked of the browser.
                  GURL target;
                  if (!url_text.empty()) {
                    target = frame->document_url().Resolve(url_text);
                    if (!target.is_valid()) {
                      return args.ThrowTypeError(
                          "Failed to execute 'open' on 'Window': Unable to open a window with "
                          "invalid URL '" + url_text + "'.");
                    }
                  }
                  auto request = mojom::CreateNewWindowParams::New();
                  request->target_url = target.is_valid() ? target.spec() : std::string();
                  request->frame_name = *name_converted;
                  request->features = features_text;
                  // The optional features are tested for presence, not value: "left=0" asks for a
                  // popup just as "left=300" does.
                  request->wants_popup = features.popup || features.x || features.y ||
                                         features.width || features.height;
                  request->opener_suppressed = features.noopener;
                  request->no_referrer = features.noreferrer;
                  // The user's act is used up by the attempt itself, before the reply is known, so
                  // a refused window spends it too.
                  request->user_gesture = frame->ConsumeTransientUserActivation();
                  mojom::CreateNewWindowReplyPtr reply =
                      frame->RequestNewWindow(std::move(request));
                  // A refusal is no exception: script gets null and must test for it.
                  if (reply->status != mojom::CreateNewWindowStatus::kSuccess) {
                    args.args().rval().setNull();
                    return true;
                  }
                  // Runs after the request, so the browser was sent the features as the page wrote
                  // them. The translated ones decide the place and size kept below and whether
                  // script gets an object.
                  features = ScreenHooks::For(frame).TranslateOpenFeatures(frame, real, features);
                  // A new window starts at the opener's place and size where
                  // the features say nothing.
                  WindowGeometry opened = real;
                  // With an opener of 1200 by 885 at 0,0 in an available area of 1920 by 1040, and
                  // "width=50,left=1900" left unchanged by the hook, the width rises to the
                  // minimum of 100, the left edge falls back to 1820, and the height and top stay
                  // 885 and 0.
                  opened.screen_x = features.x.value_or(real.screen_x);
                  opened.screen_y = features.y.value_or(real.screen_y);
                  opened.outer_width = features.width.value_or(real.outer_width);
                  opened.outer_height = features.height.value_or(real.outer_height);
                  opened = Clamped(opened);
                  // A window without an opener is not the page's to hold.
                  if (features.noopener || features.noreferrer) {
                    // The window has opened all the same; script sees the same null as for a
                    // refusal.
                    args.args().rval().setNull();
                    return true;
                  }
                  script::DomWorld* world = script::DomWorld::FromContext(args.context());
                  JSObject* window =
                      world ? world->NewPlatformObject("OpenedWindow", &kOpenedWindowClass)
                            : nullptr;
                  if (!window) {
                    return false;
                  }
                  // Numbers and booleans stored in slots allocate nothing, so the unrooted
                  // `window` pointer stays good until it is set as the return value. All five
                  // slots must be filled here, as the getters assume their types.
                  JS::SetReservedSlot(window, kOpenedX, JS::Int32Value(opened.screen_x));
                  JS::SetReservedSlot(window, kOpenedY, JS::Int32Value(opened.screen_y));
                  JS::SetReservedSlot(window, kOpenedWidth, JS::Int32Value(opened.outer_width));
                  JS::SetReservedSlot(window, kOpenedHeight,
                                      JS::Int32Value(opened.outer_height));
                  JS::SetReservedSlot(window, kOpenedClosed, JS::FalseValue());
                  args.args().rval().setObject(*window);
                  return true;
                }) &&
         define("matchMedia", 1,
                [](RenderFrame* frame, script::ScriptArguments& args) {
                  std::optional<std::string> query = args.DomStringAt(0);
                  if (!query) {
                    return false;
                  }
                  // Returns only the answer for this moment, worked out from the frame's current
                  // media environment.
                  args.Return(dom::MatchesMediaQueryList(*query, MediaEnvironmentOf(frame)));
                  return true;
                }) &&
         // A new ScreenDetailed of the frame's screen.
         define("screenDetailed", 0,
                [](RenderFrame* frame, script::ScriptArguments& args) {
                  script::DomWorld* world = script::DomWorld::FromContext(args.context());
                  JSObject* screen =
                      world ? world->NewPlatformObject("ScreenDetailed", &kScreenDetailedClass)
                            : nullptr;
                  if (!screen) {
                    return false;
                  }
                  // Set before the object is returned, because FrameOfScreenObject reads the frame
                  // from this slot for every Screen and ScreenDetailed getter.
                  JS::SetReservedSlot(screen, 0, JS::PrivateValue(frame));
                  args.args().rval().setObject(*screen);
                  return true;
                }) &&
         // A followed link with a download attribute: (href, name).
         define("download", 2,
                [](RenderFrame* frame, script::ScriptArguments& args) {
                  std::optional<std::string> href = args.DomStringAt(0);
                  std::optional<std::string> name =
                      href ? args.OptionalDomStringAt(1, "") : std::nullopt;
                  if (!name) {
                    return false;
                  }
                  const GURL url = frame->document_url().Resolve(*href);
                  // A link that does not resolve is dropped without an error, so script cannot
                  // tell it from a download that was requested.
                  if (url.is_valid()) {
                    frame->RequestDownload(url, *name);
                  }
                  return true;
                }) &&
         // A link's _parent or _top in a sub-frame: the ancestor navigates
         // (within its document for a fragment). False for the top frame,
         // whose own location goes. A frame navigates an ancestor of another
         // origin only on the user's act, and never to a javascript: URL.
         define("navigateAncestor", 2,
                [](RenderFrame* frame, script::ScriptArguments& args) {
                  const bool top = args.size() > 1 && JS::ToBoolean(args.args()[1]);
                  std::optional<std::string> href = args.DomStringAt(0);
                  if (!href) {
                    return false;
                  }
                  // Starts at the direct parent, which is the answer for _parent; with `top` set
                  // the loop climbs on to the frame that has no parent. For C inside B inside A,
                  // _parent gives B and _top gives A. The top frame has no parent, so the target
                  // is null and the result false.
                  RenderFrame* target = frame->parent();
                  while (top && target && target->parent()) {
                    target = target->parent();
                  }
                  if (!target) {
                    args.Return(false);
                    return true;
                  }
                  // Set before the checks below: true means that an ancestor was the target, not
                  // that it navigated. A refused navigation must still report true, or the caller
                  // would take it for the top frame's case and move its own location.
                  args.Return(true);
                  // The link is resolved against the document that holds it, not against the
                  // ancestor's.
                  const GURL url = frame->document_url().Resolve(*href);
                  const bool same_origin =
                      target->security_origin().IsSameOriginWith(frame->security_origin());
                  if (!url.is_valid() || (url.SchemeIs("javascript") && !same_origin)) {
                    return true;
                  }
                  // The user's act is only tested here, not consumed as open() does, and an
                  // ancestor of the same origin needs none.
                  if (!same_origin && !frame->HasTransientUserActivation()) {
                    LOG(WARNING) << "A frame of " << frame->security_origin().Serialize()
                                 << " may not navigate its ancestor of "
                                 << target->security_origin().Serialize()
                                 << " without the user's act";
                    return true;
                  }
                  script::ScriptContext* context = target->IsolatedWorldContext(0);
                  script::DomWorld* world = script::DomWorld::FromContext(context);
                  if (world) {
                    // The call arrives in the calling frame's context, so the target's must be
                    // entered before its world navigates. Without a world there, the request goes
                    // through the target frame instead.
                    script::ContextScope scope(context);
                    world->NavigateLocation(url, /*replace=*/false);
                  } else {
                    target->RequestNavigation(url, false);
                  }
                  return true;
                }) &&
         define("setActivationBehavior", 1,
                [](RenderFrame*, script::ScriptArguments& args) {
                  script::DomWorld* world = script::DomWorld::FromContext(args.context());
                  // Anything that is not callable is ignored without an error, and a behaviour set
                  // earlier stays in place.
                  if (world && args.size() > 0 && args.args()[0].isObject() &&
                      JS::IsCallable(&args.args()[0].toObject())) {
                    world->set_activation_behavior(&args.args()[0].toObject());
                  }
                  return true;
                }) &&
         // A touch event's kept lists of touches (TouchEventLists), for
         // its TouchLists; null for another object.
         define("touchEventLists", 1,
                [](RenderFrame*, script::ScriptArguments& args) {
                  args.args().rval().set(args.size() > 0 && args.args()[0].isObject()
                                             ? script::TouchEventLists(&args.args()[0].toObject())
                                             : JS::NullValue());
                  return true;
                }) &&
         // touchTargetHere(event, target): a touch's target as the event's
         // listeners running now see it, retargeted against their node as
         // the event's target is (at the window, or out of a dispatch,
         // against none: into the document's tree). A target that is no
         // node is itself.
         define("touchTargetHere", 2,
                [](RenderFrame*, script::ScriptArguments& args) {
                  if (args.size() < 2) {
                    return args.ThrowTypeError("touchTargetHere: two arguments");
                  }
                  JS::HandleValue given = args.args()[1];
                  // Null for a primitive or an object that wraps no node. It then stays null
                  // through `seen`, and the comparison below hands the argument back as it came.
                  dom::Node* target =
                      given.isObject() ? script::DomWorld::UnwrapNode(&given.toObject()) : nullptr;
                  const dom::Node* here = nullptr;
                  if (args.args()[0].isObject()) {
                    const script::EventState* state =
                        script::EventStateOf(&args.args()[0].toObject());
                    // The path entry counts only while the event is being dispatched and the index
                    // lies within the path; otherwise `here` stays null.
                    if (state && state->dispatching && state->current_entry < state->path.size()) {
                      here = state->path[state->current_entry].node.get();
                    }
                  }
                  dom::Node* seen = target ? dom::Retarget(target, here) : nullptr;
                  // An unchanged target returns the very value passed in, so its identity is kept
                  // and no wrapper is looked up. Only a target hidden from the listener goes on:
                  // for a node inside a shadow tree and a listener on the document, `seen` is the
                  // host outside it.
                  if (seen == target) {
                    args.args().rval().set(given);
                    return true;
                  }
                  script::DomWorld* world = script::DomWorld::FromContext(args.context());
                  JSObject* wrapper = world ? world->Wrap(seen) : nullptr;
                  if (!wrapper) {
                    return args.ThrowTypeError("touchTargetHere: no wrapper");
                  }
                  args.ReturnObject(wrapper);
                  return true;
                }) &&
         // Whether a touch's target is an EventTarget.
         define("isEventTarget", 1,
                [](RenderFrame*, script::ScriptArguments& args) {
                  args.Return(args.size() > 0 && args.args()[0].isObject() &&
                              script::IsEventTarget(args.cx(), &args.args()[0].toObject()));
                  return true;
                }) &&
         define("pointerScreen", 4, [](RenderFrame* frame, script::ScriptArguments& args) {
           // Arguments are (has window, vertical, client coordinate, screen coordinate), matching
           // the callback InstallScreen gives to the DOM. Without a window the hook gets a null
           // frame as its first argument, though the hooks are still chosen by this frame.
           const bool has_window = args.size() > 0 && JS::ToBoolean(args.args()[0]);
           const bool vertical = args.size() > 1 && JS::ToBoolean(args.args()[1]);
           std::optional<std::pair<int, int>> point = LongsAt(args, 2);
           if (!point) {
             return false;
           }
           args.Return(static_cast<int32_t>(ScreenHooks::For(frame).PointerScreenCoordinate(
               has_window ? frame : nullptr,
               vertical ? ScreenAxis::kVertical : ScreenAxis::kHorizontal, point->first,
               point->second)));
           return true;
         });
}

}  // namespace

WindowGeometry InitialWindowGeometry() {
  // The outer size is the viewport plus the window's frame, which adds height only: 1200 by 800
  // becomes 1200 by 885, placed at 0,0.
  return {kViewportWidth, kViewportHeight + kWindowFrameHeight, 0, 0};
}

// Works in two passes: the first turns separating spaces into commas and drops those around "=",
// the second reads the name and value pairs. Unknown names and unreadable numbers are skipped
// without an error, and where a feature is repeated, also under its other name, the last readable
// one wins: "left=10,screenx=20" gives 20.
WindowFeatures ParseWindowFeatures(std::string_view features) {
  WindowFeatures parsed;
  std::string normalized;
  // "a = 1" reads as "a=1".
  for (size_t i = 0; i < features.size(); ++i) {
    const char c = features[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      const size_t next = features.find_first_not_of(" \t\n", i);
      // A space next to "=" belongs to its pair and is dropped; any other becomes a comma. "width
      // = 200 height=100" turns into "width=200,height=100". A run of spaces gives several commas,
      // whose empty pieces the split below discards.
      const bool around_equals =
          (!normalized.empty() && normalized.back() == '=') ||
          (next != std::string_view::npos && features[next] == '=');
      if (!around_equals) {
        normalized.push_back(',');
      }
      continue;
    }
    normalized.push_back(c);
  }
  for (const std::string& pair :
       base::SplitString(normalized, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    const size_t equals = pair.find('=');
    // Without "=" the position is npos and substr takes the whole piece as the name.
    const std::string name = base::ToLowerASCII(pair.substr(0, equals));
    if (name == "popup" || name == "noopener" || name == "noreferrer") {
      const std::string value =
          equals == std::string::npos ? "" : base::ToLowerASCII(pair.substr(equals + 1));
      // A flag is on unless its value is exactly "no", "false" or "0", in any letter case. "popup"
      // alone has an empty value and is on, as is "popup=yes".
      const bool on = value != "no" && value != "false" && value != "0";
      (name == "popup" ? parsed.popup : name == "noopener" ? parsed.noopener : parsed.noreferrer) =
          on;
      continue;
    }
    // Only the flags above mean something without a value; a bare "width" is ignored.
    if (equals == std::string::npos) {
      continue;
    }
    int value = 0;
    // Leading digits count, as the platform reads them ("200px" is 200).
    const std::string text = pair.substr(equals + 1);
    // Cuts at the first character that is neither a digit nor a minus: "12.5" gives 12 and "-20px"
    // gives -20. "px" leaves an empty text and "1-2" one that is no number, so StringToInt fails
    // and the feature counts as absent, as does a number too large for int.
    size_t digits = text.find_first_not_of("-0123456789");
    if (!base::StringToInt(text.substr(0, digits), &value)) {
      continue;
    }
    if (name == "left" || name == "screenx") {
      parsed.x = value;
    } else if (name == "top" || name == "screeny") {
      parsed.y = value;
    } else if (name == "width" || name == "innerwidth") {
      parsed.width = value;
    } else if (name == "height" || name == "innerheight") {
      parsed.height = value;
    }
  }
  return parsed;
}

dom::MediaEnvironment MediaEnvironmentOf(RenderFrame* frame) {
  dom::MediaEnvironment environment{kViewportWidth, kViewportHeight, kHeadlessScreen.width,
                                    kHeadlessScreen.height, false};
  // The hook starts from the true screen size and may replace only the device size. The viewport
  // stays as the constants, the same ones WindowInnerWidth and WindowInnerHeight return, so media
  // queries and those getters agree.
  const WindowSize device = ScreenHooks::For(frame).DeviceSize(
      frame, kViewportWidth, kViewportHeight,
      WindowSize{environment.device_width, environment.device_height});
  environment.device_width = device.width;
  environment.device_height = device.height;
  environment.prefers_dark =
      frame->web_preferences().preferred_color_scheme == mojom::PreferredColorScheme::kDark;
  return environment;
}

bool EvaluateMediaQuery(std::string_view query, int viewport_width, int viewport_height,
                        int device_width, int device_height, bool prefers_dark) {
  // Takes all sizes from the caller and asks no frame or hook, unlike MediaEnvironmentOf.
  return dom::MatchesMediaQueryList(
      query, {viewport_width, viewport_height, device_width, device_height, prefers_dark});
}

RenderFrame* ThisScreen(JSContext* cx, const JS::CallArgs& args) {
  // Accepts both classes, since a ScreenDetailed inherits the Screen getters and keeps its frame
  // in the same slot. ThisScreenDetailed is the narrower check, which turns away the plain Screen.
  return FrameOfScreenObject(cx, args, {&kScreenClass, &kScreenDetailedClass});
}

JSObject* ThisOpenedWindow(JSContext* cx, const JS::CallArgs& args) {
  if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != &kOpenedWindowClass) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  // Returns the object rather than a frame, because everything an OpenedWindow knows is in its own
  // slots.
  return &args.thisv().toObject();
}

bool OpenedWindowClosed(JSObject* self) {
  return JS::GetReservedSlot(self, kOpenedClosed).toBoolean();
}

int32_t OpenedWindowScreenX(JSObject* self) {
  return OpenedWindowSlotOf(self, kOpenedX);
}

int32_t OpenedWindowScreenY(JSObject* self) {
  return OpenedWindowSlotOf(self, kOpenedY);
}

int32_t OpenedWindowOuterWidth(JSObject* self) {
  return OpenedWindowSlotOf(self, kOpenedWidth);
}

int32_t OpenedWindowOuterHeight(JSObject* self) {
  return OpenedWindowSlotOf(self, kOpenedHeight);
}

bool OpenedWindowClose(JSContext*, JS::CallArgs& args, JSObject* self) {
  // Only the flag changes: nothing is sent to the browser, the stored place and size stay
  // readable, and a second call has no further effect.
  JS::SetReservedSlot(self, kOpenedClosed, JS::TrueValue());
  args.rval().setUndefined();
  return true;
}

bool OpenedWindowFocus(JSContext*, JS::CallArgs& args, JSObject*) {
  args.rval().setUndefined();
  return true;
}

RenderFrame* ThisScreenDetailed(JSContext* cx, const JS::CallArgs& args) {
  return FrameOfScreenObject(cx, args, {&kScreenDetailedClass});
}

int32_t ScreenDetailedLeft(RenderFrame* frame) {
  return ScreenOf(frame).avail_left;
}

int32_t ScreenDetailedTop(RenderFrame* frame) {
  return ScreenOf(frame).avail_top;
}

bool ScreenDetailedIsPrimary(RenderFrame* frame) {
  return ScreenOf(frame).is_primary;
}

bool ScreenDetailedIsInternal(RenderFrame*) {
  return false;
}

float ScreenDetailedDevicePixelRatio(RenderFrame*) {
  // The same ratio that InstallScreen defines as devicePixelRatio on the global.
  return 1;
}

std::string ScreenDetailedLabel(RenderFrame*) {
  return "Headless screen";
}

int32_t ScreenAvailWidth(RenderFrame* frame) {
  return ScreenOf(frame).avail_width;
}

int32_t ScreenAvailHeight(RenderFrame* frame) {
  return ScreenOf(frame).avail_height;
}

int32_t ScreenWidth(RenderFrame* frame) {
  return ScreenOf(frame).width;
}

int32_t ScreenHeight(RenderFrame* frame) {
  return ScreenOf(frame).height;
}

uint32_t ScreenColorDepth(RenderFrame*) {
  return kColorDepth;
}

uint32_t ScreenPixelDepth(RenderFrame*) {
  return kColorDepth;
}

int32_t ScreenAvailLeft(RenderFrame* frame) {
  return ScreenOf(frame).avail_left;
}

int32_t ScreenAvailTop(RenderFrame* frame) {
  return ScreenOf(frame).avail_top;
}

bool ScreenIsExtended(RenderFrame* frame) {
  // Read through the hook like the sizes, so a page's view of whether there are more screens can
  // differ from the headless screen's own value.
  return ScreenOf(frame).is_extended;
}

int32_t WindowScreenX(RenderFrame* frame) {
  return WindowOf(frame).screen_x;
}

int32_t WindowScreenY(RenderFrame* frame) {
  return WindowOf(frame).screen_y;
}

int32_t WindowOuterWidth(RenderFrame* frame) {
  return WindowOf(frame).outer_width;
}

int32_t WindowOuterHeight(RenderFrame* frame) {
  return WindowOf(frame).outer_height;
}

int32_t WindowInnerWidth(RenderFrame*) {
  // Fixed, whatever the outer size is: resizeTo() and resizeBy() change only the outer size and,
  // where needed, the position.
  return kViewportWidth;
}

int32_t WindowInnerHeight(RenderFrame*) {
  return kViewportHeight;
}

bool WindowMoveTo(JSContext*, JS::CallArgs& args, RenderFrame* frame, int32_t x, int32_t y) {
  // A reference to the tab's stored geometry, so the assignment below is what moves the window for
  // every frame in the tab.
  WindowGeometry& real = RealWindowOf(frame);
  // The page gives coordinates in the terms it is told, and the hook turns them into real ones.
  // Clamping must follow, since the hook's answer may lie off the screen. In an available area of
  // 1920 by 1040, a 1200 by 885 window sent to 1000,500 ends at 720,155.
  const WindowPosition moved_to =
      ScreenHooks::For(frame).TranslateWindowMove(frame, real, WindowPosition{x, y});
  WindowGeometry moved = real;
  moved.screen_x = moved_to.x;
  moved.screen_y = moved_to.y;
  real = Clamped(moved);
  args.rval().setUndefined();
  return true;
}

bool WindowMoveBy(JSContext*, JS::CallArgs& args, RenderFrame* frame, int32_t x, int32_t y) {
  WindowGeometry& real = RealWindowOf(frame);
  WindowGeometry moved = real;
  // Saturating first keeps a huge delta from wrapping round to the opposite edge; Clamped then
  // brings the result onto the screen. From x = 100, a delta of -500 gives -400 and ends at 0.
  moved.screen_x = AddClamped(moved.screen_x, x);
  moved.screen_y = AddClamped(moved.screen_y, y);
  real = Clamped(moved);
  args.rval().setUndefined();
  return true;
}

bool WindowResizeTo(JSContext*, JS::CallArgs& args, RenderFrame* frame, int32_t width,
                    int32_t height) {
  WindowGeometry& real = RealWindowOf(frame);
  const WindowSize size =
      ScreenHooks::For(frame).TranslateWindowResize(frame, real, WindowSize{width, height});
  WindowGeometry resized = real;
  resized.outer_width = size.width;
  resized.outer_height = size.height;
  // Clamped can move the window as well as size it. In an available width of 1920, a window at x =
  // 700 resized from 1200 to 1600 wide is pulled left to 320 so that its right edge still fits.
  real = Clamped(resized);
  args.rval().setUndefined();
  return true;
}

bool WindowResizeBy(JSContext*, JS::CallArgs& args, RenderFrame* frame, int32_t x, int32_t y) {
  WindowGeometry& real = RealWindowOf(frame);
  WindowGeometry resized = real;
  // A delta that would shrink the window too far stops at kMinimumWindowSize: 1200 wide changed by
  // -1150 would be 50 and becomes 100.
  resized.outer_width = AddClamped(resized.outer_width, x);
  resized.outer_height = AddClamped(resized.outer_height, y);
  real = Clamped(resized);
  args.rval().setUndefined();
  return true;
}

namespace {
// The world's screen, kept with its context.
constexpr char kScreenKey[] = "screen";
}  // namespace

bool WindowScreen(JSContext* cx, JS::CallArgs& args, RenderFrame*) {
  // The screen is looked up by the calling realm, not by the frame, so each world gets its own
  // object. It is the one InstallScreen stored, which keeps `screen === screen` true.
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  return context && context->GetPrivate(kScreenKey, args.rval());
}

bool InstallScreen(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  // The context must be entered before any object is made, so that the objects belong to its
  // realm.
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  script::DomWorld* world = script::DomWorld::FromContext(context);
  JS::RootedObject screen(cx, world ? world->NewPlatformObject("Screen", &kScreenClass) : nullptr);
  if (!screen) {
    // The caller learns of the failure only through the result, so the exception is not left
    // pending on the context.
    JS_ClearPendingException(cx);
    return false;
  }
  // The slot is filled before SetPrivate makes the object reachable from script.
  JS::SetReservedSlot(screen, 0, JS::PrivateValue(frame));
  JS::RootedValue value(cx, JS::ObjectValue(*screen));
  JS::RootedValue ratio(cx, JS::DoubleValue(1));
  // The window's screen attribute reads it (WindowScreen).
  if (!context->SetPrivate(kScreenKey, value) ||
      !JS_DefineProperty(cx, global, "devicePixelRatio", ratio, JSPROP_ENUMERATE)) {
    JS_ClearPendingException(cx);
    return false;
  }
  // The DOM's pointer events report their screen coordinates through the
  // same step as the window's.
  if (script::DomWorld* world = script::DomWorld::FromContext(context)) {
    // Uses the same hook call as the pointerScreen native, so both give the same answer for the
    // same input. The callback holds the frame as a raw pointer, which must stay valid as long as
    // the world can call it.
    world->set_pointer_screen(base::BindRepeating(
        [](RenderFrame* frame, bool has_window, bool vertical, int32_t client, int32_t screen) {
          return static_cast<int32_t>(ScreenHooks::For(frame).PointerScreenCoordinate(
              has_window ? frame : nullptr,
              vertical ? ScreenAxis::kVertical : ScreenAxis::kHorizontal, client, screen));
        },
        frame));
  }
  // The natives go on a plain object that is not put on the global here, but passed to the
  // platform script. The script runs last, so that every native is already defined when it starts,
  // and it does not run at all if an earlier step failed.
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && InstallScreenNatives(frame, context, natives) &&
         DefineFileInputActivation(frame, context, natives) &&
         script::DefineScriptImplementationNatives(context, natives) &&
         RunPlatformScript(context, platform_scripts::kScreenScript, "screen", natives);
}

}  // namespace content
