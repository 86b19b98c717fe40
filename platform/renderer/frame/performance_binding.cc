#include "renderer/frame/performance_binding.h"

#include <jsapi.h>

#include "base/functional/bind.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"

namespace content {
namespace {

// Each native reads the clock of the world it is called in.
bool ReturnClock(double (script::DomWorld::*clock)() const, script::ScriptArguments& args) {
  script::DomWorld* world = script::DomWorld::FromContext(args.context());
  args.Return(world ? (world->*clock)() : 0.0);
  return true;
}

// A worker's clock: from its start, coarsened as a window's.
bool ReturnWorkerNow(base::TimeTicks origin, script::ScriptArguments& args) {
  args.Return(
      script::DomWorld::CoarsenMilliseconds((base::TimeTicks::Now() - origin).InMillisecondsF()));
  return true;
}
bool ReturnWorkerTimeOrigin(base::Time origin, script::ScriptArguments& args) {
  args.Return(script::DomWorld::CoarsenMilliseconds(origin.InMillisecondsFSinceUnixEpoch()));
  return true;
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
                             "PerformanceMeasure", "WindowOrWorkerGlobalScope.performance"},
              .originals = {"Object.prototype.hasOwnProperty", "Performance", "PerformanceMark",
                            "PerformanceMeasure", "structuredClone"},
              .platform_event_targets = {"Performance"}},
             natives);
}

}  // namespace

bool InstallPerformance(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives &&
         context->DefineFunction(natives, "now", 0,
                                 base::BindRepeating(&ReturnClock,
                                                     &script::DomWorld::PerformanceNow)) &&
         context->DefineFunction(natives, "timeOrigin", 0,
                                 base::BindRepeating(&ReturnClock, &script::DomWorld::TimeOrigin)) &&
         AddPerformance(context, natives);
}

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
