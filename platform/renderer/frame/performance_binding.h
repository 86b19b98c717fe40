// The window's `performance` object: the document's clock, marks and
// measures (js/performance.js over the clock of the world's DOM).
#ifndef RENDERER_FRAME_PERFORMANCE_BINDING_H_
#define RENDERER_FRAME_PERFORMANCE_BINDING_H_

namespace script {
class ScriptContext;
}

namespace content {

// Adds `performance` and its interfaces to `context`, a world with a DOM.
// False when the engine ran out of memory.
bool InstallPerformance(script::ScriptContext* context);

}  // namespace content

#endif  // RENDERER_FRAME_PERFORMANCE_BINDING_H_
