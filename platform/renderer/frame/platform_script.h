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
#include <vector>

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

// A platform script run when first needed rather than as its world is
// made, so that a page pays only for the APIs it uses. It runs while a page
// runs: what its top level calls must be what the prelude captured (or the
// natives give), never a builtin or a global the page may have replaced.
struct LazyPlatformScript {
  std::string_view body;  // static text, as platform_scripts' are
  std::string_view name;
  // The names it defines on the global: the first use of one (as
  // ScriptContext::AddLazyGlobal says) runs it. A name the global has
  // already makes it run at once.
  std::vector<const char*> globals;
  // The [ScriptImpl] interfaces whose members it implements ("FontFace"),
  // or the members of an interface other scripts implement too
  // ("Document.fonts"): the glue's first call of one no script has
  // implemented runs it.
  std::vector<const char*> implements;
  // What its top level reads of the global, as it is now (before any page
  // script): each a path from the global, "Element.prototype.getAttribute"
  // for a value, "get Node.prototype.firstChild" for an accessor's getter
  // ("set ..." for its setter), found under that path in
  // `natives.originals` (an object without a prototype).
  std::vector<const char*> originals;
  // Interfaces whose objects and prototypes inherit from the prelude's
  // PlatformEventTarget (their listeners are the script's), made so now;
  // one the global lacks (behind a runtime feature) is passed over.
  std::vector<const char*> platform_event_targets;
};
// Registers `script` to run over `natives` when first needed. Before any
// page script, inside `context`'s realm. False when the engine ran out of
// memory or the script failed (run at once, it was reported).
bool AddLazyPlatformScript(script::ScriptContext* context, const LazyPlatformScript& script,
                           JS::HandleObject natives);
// Runs the script now if it still waits (C++ about to call what it makes);
// false when it failed.
bool RunLazyPlatformScript(script::ScriptContext* context, const LazyPlatformScript& script);
// Members of an object that is there before a lazy script runs (a
// prototype's), which call what the script implements (natives.implement)
// under `key` ("Document.evaluate"), running it first when it has not: an
// operation (enumerable, writable and configurable, as Web IDL's are) and
// an attribute's getter (enumerable and configurable). False when out of
// memory.
bool DefineImplementedOperation(script::ScriptContext* context, JS::HandleObject holder,
                                const char* name, unsigned length, std::string_view key);
bool DefineImplementedGetter(script::ScriptContext* context, JS::HandleObject holder,
                             const char* name, std::string_view key);
// The same getter for a [Replaceable] attribute (the window's
// `performance`): setting it gives the object a data property of the value
// in its place, as a page's `performance = ...` does in a browser.
bool DefineReplaceableImplementedGetter(script::ScriptContext* context, JS::HandleObject holder,
                                        const char* name, std::string_view key);
// Whether the lazy script `name` is registered in `context` and has not
// run.
bool IsPlatformScriptWaitingForTesting(script::ScriptContext* context, std::string_view name);

class RenderFrame;

// The DOM members written in script (element.dataset), in every world;
// with `frame`, its forms submit to the browser.
bool InstallDomScripts(script::ScriptContext* context, RenderFrame* frame = nullptr);
// AbortController and AbortSignal (js/abort.js), made on first use, and
// natives.runAbort() on `natives` to make them sooner: a window's world's
// (after its DOM scripts) or a worker's global's (after its scope script).
// False when out of memory.
[[nodiscard]] bool AddAbort(script::ScriptContext* context, JS::HandleObject natives);
// The window's smaller APIs written in script (js/web_apis.js): crypto's
// random numbers, AbortController, idle callbacks, focus, observers, message
// channels. After the DOM scripts and messaging.
bool InstallWebApis(script::ScriptContext* context);
// Custom elements and shadow roots (js/custom_elements.js): the main world's
// only, as isolated worlds get no registry. The window's, elements' and
// nodes' members are there at once; the script runs at the first use of
// one (or of HTMLElement's constructor, a defined class's super()).
bool InstallCustomElements(script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_PLATFORM_SCRIPT_H_
