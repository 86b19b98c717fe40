#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "renderer/bindings/script_context.h"

namespace content {
namespace {


}  // namespace

bool RunPlatformScript(script::ScriptContext* context, std::string_view body,
                       std::string_view name, JS::HandleObject natives) {
  std::string source = "(function(natives, global) {\n'use strict';\n";
  source += platform_scripts::kPrelude;
  source += body;
  source += "\n})";
  bool installed = false;
  std::optional<script::ScriptError> error = context->ExecuteWithValue(
      source, name,
      base::BindOnce(
          [](script::ScriptContext* context, const JS::HandleObject* natives_object,
             bool* installed, JS::HandleValue function) {
            JSContext* cx = context->cx();
            if (!function.isObject()) {
              return;
            }
            JS::RootedValueArray<2> argv(cx);
            // Through the handle: compiling the source may have moved it.
            argv[0].setObject(**natives_object);
            argv[1].setObject(*context->global());
            JS::RootedValue ignored(cx);
            JS::RootedValue receiver(cx, JS::UndefinedValue());
            *installed = !context->Call(function, receiver, argv, &ignored).has_value();
          },
          context, &natives, &installed),
      script::ScriptOrigin{.internal = true});
  return !error && installed;
}

bool InstallDomScripts(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives && RunPlatformScript(context, platform_scripts::kDomScript, "dom", natives);
}

}  // namespace content
