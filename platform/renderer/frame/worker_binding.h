// Workers of a frame's documents. A dedicated worker (`new Worker(url)`,
// same origin as the document; the script comes through the frame's
// network) runs the script on a thread of its own with a script engine of
// its own and a global scope with `self`, `postMessage`,
// `onmessage`/message listeners, `close`, `console`, timers, microtasks,
// `fetch`, `importScripts` (through the same network, waited for), the
// window's URL, encodings and crypto, and a `navigator` (user agent,
// languages, processors, memory, each through the embedder's worker
// hooks). A shared worker (`new SharedWorker(url, name)`)
// is the renderer's one worker of its origin, script URL and name for every
// document that connects to it: its scope hears a `connect` event with a
// port per connection, and each document's SharedWorker talks to its port.
// A service worker (`navigator.serviceWorker.register(url, {scope})`) is
// the renderer's one worker of its origin and scope, run as a shared one
// is: its scope has `registration`, hears `message` and posts to every
// connected document. The browser binds a shared or service worker's
// content-settings proxy as it starts. Messages are structured-serialised
// (message_binding.h); a dedicated worker's, both ways, carry the
// MessagePorts they transfer (their pipes, message_port_pipe.h), which no
// shared or service worker's do. A dedicated worker ends
// with terminate(), close() or its document; a shared one with its last
// connected document; a worker's script runs under the renderer's budget.
//
// The Worker and SharedWorker objects live on the renderer's main thread;
// each worker's scope only on its own thread.
#ifndef RENDERER_FRAME_WORKER_BINDING_H_
#define RENDERER_FRAME_WORKER_BINDING_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/values.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace script {
class ScriptContext;
}

namespace content {

class RenderFrame;

// A message or an error of a worker, for its Worker or SharedWorker object.
struct WorkerEvent {
  bool error = false;
  base::Value data;  // the message's bytes (a blob), or the error's text
  // A shared worker's message: the connection whose port posted it (its
  // errors go to every connection).
  int32_t connection = 0;
  // An uncaught exception's place: its script's URL, line and column (from
  // 1; 0 when unknown).
  std::string filename;
  int lineno = 0;
  int colno = 0;
  // The pipes of the ports a dedicated worker's message transfers.
  std::vector<mojo::ScopedMessagePipeHandle> ports;
};

// One document's end of a running worker.
class WorkerConnection {
 public:
  virtual ~WorkerConnection() = default;
  // A serialised message, with the pipes of the ports it transfers (none
  // unless TakesPorts()).
  virtual void PostMessage(mojo::RawMessage message) = 0;
  // Whether ports may be transferred to the worker: a dedicated worker's.
  virtual bool TakesPorts() const { return false; }
};

// How a dedicated worker's script is run: a module worker's runs as a
// classic script does, but has no importScripts.
enum class WorkerScriptType { kClassic, kModule };

// A dedicated worker: its thread and its scope. Destroying it ends the
// worker: the script it runs now is stopped, and its thread is joined by a
// task of the document's own (at once when the document is gone), so the
// script that ended it goes on at once.
class DedicatedWorker : public WorkerConnection {};

// Starts `source` as a worker of `frame`'s document; `on_event` runs on
// the frame's thread (never after the returned worker is gone).
std::unique_ptr<DedicatedWorker> StartDedicatedWorker(
    RenderFrame* frame, const std::string& url, std::string source, WorkerScriptType script_type,
    base::RepeatingCallback<void(WorkerEvent)> on_event);

// Connects `frame`'s document to the renderer's shared worker of the
// document's origin, `url` (of that origin) and `name`, starting it with
// `source` when there is none (a running one keeps its script). `on_event`
// runs on the frame's thread with the messages of this connection's port
// and the worker's errors, never after the returned connection is gone.
// Destroying the connection leaves the worker; the last one ends it. Null
// when the worker's thread cannot start.
std::unique_ptr<WorkerConnection> ConnectSharedWorker(
    RenderFrame* frame, const std::string& url, const std::string& name, std::string source,
    base::RepeatingCallback<void(WorkerEvent)> on_event);

// As ConnectSharedWorker, for the renderer's service worker of the
// document's origin and `scope`: a running one keeps its script. Its
// messages (connection 0) go to every connected document.
std::unique_ptr<WorkerConnection> ConnectServiceWorker(
    RenderFrame* frame, const std::string& url, const std::string& scope, std::string source,
    base::RepeatingCallback<void(WorkerEvent)> on_event);

}  // namespace content

#endif  // RENDERER_FRAME_WORKER_BINDING_H_
