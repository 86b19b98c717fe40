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

}  // namespace

bool InstallPerformance(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  JS::RootedObject global(cx, context->global());
  // The window's `performance` is there from the start; the script behind
  // it (its marks and measures) runs when a page first reads it.
  return natives && script::DefineScriptImplementationNatives(context, natives) &&
         context->DefineFunction(natives, "now", 0,
                                 base::BindRepeating(&ReturnClock,
                                                     &script::DomWorld::PerformanceNow)) &&
         context->DefineFunction(natives, "timeOrigin", 0,
                                 base::BindRepeating(&ReturnClock, &script::DomWorld::TimeOrigin)) &&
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

}  // namespace content
