// The `performance` object of a window's world or of a worker's global: its
// clock, marks and measures (js/performance.js over the clock of the
// world's DOM, or of the worker).
#ifndef RENDERER_FRAME_PERFORMANCE_BINDING_H_
#define RENDERER_FRAME_PERFORMANCE_BINDING_H_

#include <jsapi.h>

#include "base/time/time.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// Adds `performance` and its interfaces to `context`, `frame`'s main world:
// its timeline reads what the frame records of the document's load.
// False when the engine ran out of memory.
[[nodiscard]] bool InstallPerformance(RenderFrame* frame, script::ScriptContext* context);

// Tells the timeline of `context` (a main world) that its frame recorded
// something (an ended load, the end of the load event): its script takes
// it and queues it to the page's observers. Nothing when the script has
// not run (it takes what waits when it does). From a task of its own.
void NotifyPerformanceTimelineOf(script::ScriptContext* context);

// PerformanceObserver.supportedEntryTypes of the current realm's global (a
// window's or a worker's), a frozen array.
bool PerformanceObserverSupportedEntryTypes(JSContext* cx, JS::CallArgs& args);

// The same for a worker's global, whose interfaces are made: its clock
// starts at `origin` (the worker's start, as a tick and as a wall time),
// coarsened as a window's is. On the worker's thread.
[[nodiscard]] bool InstallWorkerPerformance(script::ScriptContext* context,
                                            base::TimeTicks origin_ticks, base::Time origin);

}  // namespace content

#endif  // RENDERER_FRAME_PERFORMANCE_BINDING_H_
