#include "renderer/frame/platform_script.h"
#include "renderer/frame/platform_scripts.h"

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/form_submission.h"
#include "url/gurl.h"
#include "url/origin.h"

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

namespace {

// parseUrl(input, base): the URL's parts, or null when it does not parse
// (against `base`, when one is given, which must parse itself).
bool ParseUrl(script::ScriptArguments& args) {
  const std::string input = args.StringAt(0).value_or("");
  GURL url;
  if (args.size() > 1 && args.args()[1].isString()) {
    GURL base(args.StringAt(1).value_or(""));
    if (!base.is_valid()) {
      args.args().rval().setNull();
      return true;
    }
    url = base.Resolve(input);
  } else {
    url = GURL(input);
  }
  if (!url.is_valid()) {
    args.args().rval().setNull();
    return true;
  }
  base::Value::Dict parts;
  parts.Set("href", url.spec());
  parts.Set("protocol", url.scheme() + ":");
  parts.Set("username", url.username());
  parts.Set("password", url.password());
  parts.Set("hostname", url.host());
  parts.Set("port", url.port());
  parts.Set("pathname", url.path());
  parts.Set("search", url.has_query() && !url.query().empty() ? "?" + url.query() : "");
  parts.Set("hash", url.has_ref() && !url.ref().empty() ? "#" + url.ref() : "");
  const url::Origin origin = url::Origin::Create(url);
  parts.Set("origin", origin.opaque() ? "null" : origin.Serialize());
  return args.ReturnValue(base::Value(std::move(parts)));
}

}  // namespace

bool InstallDomScripts(script::ScriptContext* context, RenderFrame* frame) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject natives(cx, JS_NewPlainObject(cx));
  return natives &&
         context->DefineFunction(natives, "parseUrl", 2, base::BindRepeating(&ParseUrl)) &&
         (!frame || DefineFormSubmissionNatives(frame, context, natives)) &&
         RunPlatformScript(context, platform_scripts::kDomScript, "dom", natives);
}

}  // namespace content
