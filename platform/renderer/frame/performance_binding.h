// The `performance` object of a window's world or of a worker's global: its
// clock, marks and measures (js/performance.js over the clock of the
// world's DOM, or of the worker).
#ifndef RENDERER_FRAME_PERFORMANCE_BINDING_H_
#define RENDERER_FRAME_PERFORMANCE_BINDING_H_

#include "base/time/time.h"

namespace script {
class ScriptContext;
}

namespace content {

// Adds `performance` and its interfaces to `context`, a world with a DOM.
// False when the engine ran out of memory.
[[nodiscard]] bool InstallPerformance(script::ScriptContext* context);

// The same for a worker's global, whose interfaces are made: its clock
// starts at `origin` (the worker's start, as a tick and as a wall time),
// coarsened as a window's is. On the worker's thread.
[[nodiscard]] bool InstallWorkerPerformance(script::ScriptContext* context,
                                            base::TimeTicks origin_ticks, base::Time origin);

}  // namespace content

#endif  // RENDERER_FRAME_PERFORMANCE_BINDING_H_
