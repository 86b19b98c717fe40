// Web APIs written in script over a few natives: the body runs once per
// world as the body of `function(natives)` in strict mode, with `global` the
// world's global, over a prelude (run once per world, before any page
// script, and shared by every body of the world) that lends it what it
// declares at its top level, among them
//   domError(name, message)          an error with a DOM exception's name,
//   makeEvent(type, target, fields)  a plain event record,
//   bufferToBytes(buffer or view)    its bytes as byte-valued characters,
//   PlatformEventTarget              a base class with add/removeEventListener,
//                                    dispatchEvent and the "on<type>" handler.
// The natives object is reachable only from the body's closures.
//
// Renderer main thread.
#ifndef RENDERER_FRAME_PLATFORM_SCRIPT_H_
#define RENDERER_FRAME_PLATFORM_SCRIPT_H_

#include <jsapi.h>

#include <string_view>

namespace script {
class ScriptContext;
}

namespace content {

// False when the script failed (it is reported to the console) or the
// engine ran out of memory. Inside `context`'s realm.
bool RunPlatformScript(script::ScriptContext* context, std::string_view body,
                       std::string_view name, JS::HandleObject natives);
// A script of the embedder's, over the same prelude: `result` is what the
// body returns.
bool RunPlatformScript(script::ScriptContext* context, std::string_view body,
                       std::string_view name, JS::HandleObject natives,
                       JS::MutableHandleValue result);

class RenderFrame;

// The DOM members written in script (element.dataset), in every world;
// with `frame`, its forms submit to the browser.
bool InstallDomScripts(script::ScriptContext* context, RenderFrame* frame = nullptr);
// The window's smaller APIs written in script (js/web_apis.js): crypto's
// random numbers, AbortController, idle callbacks, focus, observers, message
// channels. After the DOM scripts and messaging.
bool InstallWebApis(script::ScriptContext* context);
// Custom elements and shadow roots (js/custom_elements.js): the main world's
// only, as isolated worlds get no registry.
bool InstallCustomElements(script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_PLATFORM_SCRIPT_H_
