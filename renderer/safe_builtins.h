// Safe builtins for the product's scripts in a page's own world. When a
// page context is made (before any page script), the extension script
// saves callable copies of the engine's Object, Function and Array methods
// (and an identity function "$") under private keys of the context's
// global, where no page script can see or change them;
// LoadScriptWithSafeBuiltins() then runs a product script inside a
// function given those copies as `$`, `$Object`, `$Function` and `$Array`.
//
// Renderer main thread.
#ifndef RENDERER_SAFE_BUILTINS_H_
#define RENDERER_SAFE_BUILTINS_H_

#include <jsapi.h>

#include <string_view>

#include "renderer/frame/render_frame_observer.h"

namespace script {
class ScriptContext;
}

class SafeBuiltins {
 public:
  static constexpr char kName[] = "zelko::SafeBuiltins";

  // Runs the extension in `context`; false when the engine failed.
  static bool Install(script::ScriptContext* context);
  // The value saved under `name` ("Object", "$", ...) in `context`, or
  // undefined where the extension did not run.
  static bool GetSaved(script::ScriptContext* context, std::string_view name,
                       JS::MutableHandleValue value);
};

// Compiles `script` (the source of an expression) in a wrapper function and
// calls it with the saved builtins, in `context`. Failures go to the
// console ("Bad source" for a missing result) and answer false.
bool LoadScriptWithSafeBuiltins(script::ScriptContext* context, std::string_view script,
                                JS::MutableHandleValue result);

// Installs the safe builtins in each new page context of its frame.
class SafeBuiltinsInstaller : public content::RenderFrameObserver {
 public:
  explicit SafeBuiltinsInstaller(content::RenderFrame* render_frame);

  // content::RenderFrameObserver:
  void OnDestruct() override;
  void DidCreateScriptContext(script::ScriptContext* context, int32_t world_id) override;

 private:
  ~SafeBuiltinsInstaller() override;
};

#endif  // RENDERER_SAFE_BUILTINS_H_
