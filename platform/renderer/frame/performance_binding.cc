/*
 * Hands the performance script an object of native functions and leaves entries, marks, measures
 * and observers to that script. A window's natives read the DomWorld's clock and the frame's load
 * records; a worker's have just the two clock functions, over origins bound at install. Recorded
 * data is not pushed: the script stores a callback in a private of the context,
 * NotifyPerformanceTimelineOf calls it without arguments, and the script pulls what is new through
 * the natives. Both installers fill the natives object first and then share AddPerformance, which
 * defines the getter and registers the lazy script.
 */
#include "renderer/frame/performance_binding.h"

#include <jsapi.h>

#include <algorithm>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"
#include "renderer/frame/render_frame.h"
#include "url/url_constants.h"
#include "base/values.h"

namespace content {
namespace {

// Each native reads the clock of the world it is called in.
bool ReturnClock(double (script::DomWorld::*clock)() const, script::ScriptArguments& args) {
  // The world is looked up on each call, not bound, so one function serves both now and timeOrigin
  // through the member pointer. A context without a world reads 0 instead of throwing.
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  args.Return(world ? (world->*clock)() : 0.0);
  return true;
}

// A worker's clock: from its start, coarsened as a window's.
bool ReturnWorkerNow(base::TimeTicks origin, script::ScriptArguments& args) {
  // Measured on the monotonic clock, so a change of the system's wall time does not move it.
  args.Return(
      script::DomWorld::CoarsenMilliseconds((base::TimeTicks::Now() - origin).InMillisecondsF()));
  return true;
}
bool ReturnWorkerTimeOrigin(base::Time origin, script::ScriptArguments& args) {
  args.Return(script::DomWorld::CoarsenMilliseconds(origin.InMillisecondsFSinceUnixEpoch()));
  return true;
}

// The slot that SetTimelineListener fills and NotifyPerformanceTimelineOf reads; it holds no
// callable until the script has run.
constexpr char kTimelineListenerKey[] = "performance.timelineListener";

// The document's own moments and how it was reached, for its navigation
// entry and performance.timing: each moment in milliseconds since the time
// origin. Before the world began (the document's
// response, its redirects) everything reads 0: the world's clock starts
// with the document.
bool ReturnDocumentTiming(RenderFrame* frame, script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  if (!world) {
    // Null, not an object of zeros, tells the script that there is no document timing to read.
    args.Return(JS::NullHandleValue);
    return true;
  }
  const DocumentTiming& timing = frame->document_timing();
  base::Value::List moments;
  // -1: not reached yet.
  for (size_t i = 0; i < DocumentTiming::kMomentCount; ++i) {
    // The script gets a plain array indexed by the value of Moment, so the enumerators must run
    // from 0 to kMomentCount - 1 without gaps, and reordering them changes what each index means
    // to the reader.
    const base::TimeTicks at = timing.At(static_cast<DocumentTiming::Moment>(i));
    // The -1 keeps an unreached moment apart from one that reads 0 because it came before the
    // world's clock began.
    moments.Append(at.is_null() ? -1.0 : world->MillisecondsSinceTimeOrigin(at));
  }
  const DocumentTiming::Fetch& fetch = timing.fetch();
  base::Value::Dict result;
  result.Set("moments", std::move(moments));
  result.Set("fetchStart", world->MillisecondsSinceTimeOrigin(fetch.fetch_start));
  result.Set("redirectEnd", world->MillisecondsSinceTimeOrigin(fetch.redirect_end));
  result.Set("responseStart", world->MillisecondsSinceTimeOrigin(fetch.response_start));
  result.Set("responseEnd", world->MillisecondsSinceTimeOrigin(fetch.response_end));
  // Reload and back_forward are picked out; every other navigation type reads "navigate".
  result.Set("type", timing.navigation_type() == mojom::DocumentNavigationType::kReload ? "reload"
                     : timing.navigation_type() == mojom::DocumentNavigationType::kBackForward
                         ? "back_forward"
                         : "navigate");
  result.Set("redirectCount", timing.redirect_count());
  // base::Value has no 64-bit integer, so sizes cross as doubles, exact up to 2^53.
  result.Set("bodySize", static_cast<double>(timing.body_size()));
  result.Set("url", frame->document_url().spec());
  result.Set("secure", frame->document_url().SchemeIs(url::kHttpsScheme));
  return args.ReturnValue(base::Value(std::move(result)));
}

// The loads that ended since the last call, as the page's entries read
// them: what the response does not let the document see reads 0.
bool ReturnResourceTimings(RenderFrame* frame, script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  base::Value::List list;
  // The records are taken before the world is checked, so without a world the answer is an empty
  // list, not an error.
  for (const ResourceTiming& timing : frame->TakeResourceTimings()) {
    if (!world) {
      break;
    }
    auto at = [world](base::TimeTicks moment) {
      return world->MillisecondsSinceTimeOrigin(moment);
    };
    const double start = at(timing.start);
    // The end is never before the start, which keeps durations from going negative and gives the
    // std::clamp calls below a valid range: their behaviour is undefined when the low bound
    // exceeds the high one.
    const double end = std::max(start, at(timing.end));
    // Both conditions are needed: a chain that is not wholly same-origin is reported as if there
    // had been no redirect. With a start of 10, a last redirect at 14 and an end of 30, a
    // same-origin chain gives fetchStart 14, redirectStart 10 and redirectEnd 14; otherwise
    // fetchStart is 10 and both redirect times are 0.
    const bool redirected = timing.redirect_count > 0 && timing.redirects_same_origin;
    // Without a redirect seen, the fetch starts with the load; the moments
    // the renderer cannot see (lookup, connection) equal the fetch's
    // start, as a reused connection's do.
    const double fetch_start =
        redirected && !timing.last_redirect.is_null()
            ? std::clamp(at(timing.last_redirect), start, end)
            : start;
    const bool allowed = timing.timing_allowed;
    // A load with no recorded response start uses its end. Otherwise the moment is held between
    // fetch_start and end, so the entry's moments stay in order even if the recorded ticks do not.
    const double response_start =
        timing.response_start.is_null() ? end
                                        : std::clamp(at(timing.response_start), fetch_start, end);
    base::Value::Dict entry;
    entry.Set("name", timing.url);
    entry.Set("initiatorType", timing.initiator_type);
    entry.Set("startTime", start);
    entry.Set("fetchStart", fetch_start);
    entry.Set("responseEnd", end);
    // A withheld value is set to 0, not left out, so every entry has the same keys.
    entry.Set("redirectStart", redirected && allowed ? start : 0.0);
    entry.Set("redirectEnd", redirected && allowed ? fetch_start : 0.0);
    entry.Set("connectionStart", allowed ? fetch_start : 0.0);
    // Also 0 for a load that was not secure, even when its timing may be seen.
    entry.Set("secureConnectionStart", allowed && timing.secure ? fetch_start : 0.0);
    entry.Set("responseStart", allowed ? response_start : 0.0);
    entry.Set("responseStatus", allowed ? timing.status : 0);
    entry.Set("encodedBodySize", allowed ? static_cast<double>(timing.body_size) : 0.0);
    entry.Set("transferSize",
              allowed ? static_cast<double>(timing.body_size + timing.header_size) : 0.0);
    list.Append(std::move(entry));
  }
  return args.ReturnValue(base::Value(std::move(list)));
}

// performance.js's function to call when the frame recorded something.
bool SetTimelineListener(script::ScriptArguments& args) {
  // get(0) is undefined when no argument was passed, so a call without one ends in the TypeError
  // too.
  JS::HandleValue listener = args.args().get(0);
  if (!listener.isObject() || !JS::IsCallable(&listener.toObject())) {
    return args.ThrowTypeError("not a function");
  }
  // The return value has its own slot, so writing it leaves `listener`, a handle to the argument,
  // intact.
  args.args().rval().setUndefined();
  return args.context()->SetPrivate(kTimelineListenerKey, listener);
}

// The global's `performance` is there from the start; the script behind it
// (its marks and measures) runs when a script first reads it. `natives`
// has the clock.
bool AddPerformance(script::ScriptContext* context, JS::HandleObject natives) {
  JS::RootedObject global(context->cx(), context->global());
  return script::DefineScriptImplementationNatives(context, natives) &&
         DefineReplaceableImplementedGetter(context, global, "performance",
                                            "WindowOrWorkerGlobalScope.performance") &&
         AddLazyPlatformScript(
             context,
             {.body = platform_scripts::kPerformanceScript,
              .name = "performance",
              .implements = {"Performance", "PerformanceEntry", "PerformanceMark",
                             "PerformanceMeasure", "PerformanceResourceTiming",
                             "PerformanceNavigationTiming", "PerformanceTiming",
                             "PerformanceNavigation", "PerformanceObserver",
                             "PerformanceObserverEntryList",
                             "WindowOrWorkerGlobalScope.performance"},
              .originals = {"Object.prototype.hasOwnProperty", "Performance", "PerformanceMark",
                            "PerformanceMeasure", "PerformanceResourceTiming",
                            "PerformanceNavigationTiming", "PerformanceTiming",
                            "PerformanceNavigation", "PerformanceObserver",
                            "PerformanceObserverEntryList", "structuredClone", "setTimeout",
                            "Event", "Math.floor", "console.error"},
              .platform_event_targets = {"Performance"}},
             natives);
}

}  // namespace

bool InstallPerformance(RenderFrame* frame, script::ScriptContext* context) {
  JSContext* cx = context->cx();
  // Objects are created in the realm entered at that moment, so the scope must come before the
  // natives object.
  script::ContextScope scope(context);
  // Null when the allocation fails; the chain below tests it first and stops at its first failing
  // step. The frame is bound as a plain pointer that the natives do not own, so it must outlive
  // any call to them.
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives &&
         context->DefineFunction(natives, "now", 0,
                                 base::BindRepeating(&ReturnClock,
                                                     &script::DomWorld::PerformanceNow)) &&
         context->DefineFunction(natives, "timeOrigin", 0,
                                 base::BindRepeating(&ReturnClock, &script::DomWorld::TimeOrigin)) &&
         context->DefineFunction(natives, "documentTiming", 0,
                                 base::BindRepeating(&ReturnDocumentTiming, frame)) &&
         context->DefineFunction(natives, "takeResourceTimings", 0,
                                 base::BindRepeating(&ReturnResourceTimings, frame)) &&
         context->DefineFunction(natives, "setTimelineListener", 1,
                                 base::BindRepeating(&SetTimelineListener)) &&
         AddPerformance(context, natives);
}

void NotifyPerformanceTimelineOf(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedValue listener(cx);
  if (!context->GetPrivate(kTimelineListenerKey, &listener)) {
    // This function returns nothing, so no caller could handle the exception; left pending, it
    // would surface in unrelated script.
    JS_ClearPendingException(cx);
    return;
  }
  // The timeline's script has not run: what was recorded waits for it.
  if (!listener.isObject()) {
    return;
  }
  // Opened only once there is a callable to run, and finished with the call's outcome, so an
  // exception from the listener ends here. The listener's return value is unused.
  script::EntryScope entry(context);
  JS::RootedValue ignored(cx);
  const bool ok =
      JS::Call(cx, JS::UndefinedHandleValue, listener, JS::HandleValueArray::empty(), &ignored);
  (void)entry.Finish(ok);
}

bool PerformanceObserverSupportedEntryTypes(JSContext* cx, JS::CallArgs& args) {
  // A window's timeline has its navigation and its loads; a worker's only
  // what its script records.
  const std::vector<std::string> types =
      script::DomWorld::FromCurrentRealm(cx)
          ? std::vector<std::string>{"mark", "measure", "navigation", "resource"}
          : std::vector<std::string>{"mark", "measure"};
  if (!script::ReturnStringArray(cx, args, types)) {
    return false;
  }
  // The array just placed in the return slot is frozen in place. Freezing is shallow, which is
  // enough for an array of strings.
  JS::RootedObject array(cx, &args.rval().toObject());
  return JS_FreezeObject(cx, array);
}

// The two origins must name the same instant: now() counts from the tick and timeOrigin reports
// the wall time, so a gap between them would shift timeOrigin + now() by that much. Both are bound
// by value. The worker's natives lack documentTiming, takeResourceTimings and setTimelineListener,
// so the shared script must work without them.
bool InstallWorkerPerformance(script::ScriptContext* context, base::TimeTicks origin_ticks,
                              base::Time origin) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives &&
         context->DefineFunction(natives, "now", 0,
                                 base::BindRepeating(&ReturnWorkerNow, origin_ticks)) &&
         context->DefineFunction(natives, "timeOrigin", 0,
                                 base::BindRepeating(&ReturnWorkerTimeOrigin, origin)) &&
         AddPerformance(context, natives);
}

}  // namespace content
