// The page's Event and CustomEvent constructors: plain event objects a
// page makes for window.dispatchEvent() (wallet discovery of EIP-6963 and
// the Wallet Standard announce themselves this way). They carry the type,
// the init flags and, for CustomEvent, the detail; dispatch sets target and
// currentTarget. Defined once per main-world context, before page scripts;
// a page may replace them like any global.
//
// Renderer main thread.
#ifndef RENDERER_BINDINGS_EVENT_CONSTRUCTORS_H_
#define RENDERER_BINDINGS_EVENT_CONSTRUCTORS_H_

namespace script {

class ScriptContext;

// False when the engine failed (out of memory).
[[nodiscard]] bool InstallEventConstructors(ScriptContext* context);

}  // namespace script

#endif  // RENDERER_BINDINGS_EVENT_CONSTRUCTORS_H_
