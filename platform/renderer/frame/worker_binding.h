// Dedicated workers of a frame's documents: `new Worker(url)` (same origin
// as the document; the script comes through the frame's network) runs the
// script on a thread of its own with a script engine of its own and a
// global scope with `self`, `postMessage`, `onmessage`/message listeners,
// `close`, `console` and a `navigator` (user agent, languages, processors,
// memory, each through the embedder's worker hooks). Messages are copied
// as JSON-like values. A worker ends with terminate(), close() or its
// document; its script runs under the renderer's budget.
//
// The Worker objects live on the renderer's main thread; each worker's
// scope only on its own thread.
#ifndef RENDERER_FRAME_WORKER_BINDING_H_
#define RENDERER_FRAME_WORKER_BINDING_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/values.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// A message or an error of a worker, for its Worker object.
struct WorkerEvent {
  bool error = false;
  base::Value data;  // the message, or the error's text
};

// One running worker: its thread and its scope. Destroying it ends the
// worker (after the script that runs now ends, within its budget).
class DedicatedWorker {
 public:
  virtual ~DedicatedWorker() = default;
  virtual void PostMessage(base::Value message) = 0;
};

// Starts `source` as a worker of `frame`'s document; `on_event` runs on
// the frame's thread (never after the returned worker is gone).
std::unique_ptr<DedicatedWorker> StartDedicatedWorker(
    RenderFrame* frame, const std::string& url, std::string source,
    base::RepeatingCallback<void(WorkerEvent)> on_event);

}  // namespace content

#endif  // RENDERER_FRAME_WORKER_BINDING_H_
