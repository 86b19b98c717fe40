// The interfaces of a worker's global (worker.idl): its global scope's,
// its navigator's and location's, and those it shares with the window
// (EventTarget, the events it hears, fetch's Headers and Response, the
// streams, URL and URLSearchParams, TextEncoder and TextDecoder, Crypto,
// MessageChannel and MessagePort, and DOMException, dom_exception.h's), each on the kinds of worker its
// [Exposed] names. Their members are the worker's scope script's
// (worker_scope.js) or the window's own implementations (url_binding.h,
// crypto_binding.h, text_encoding.js), behind generated glue.
//
// On the worker's thread.
#ifndef RENDERER_FRAME_WORKER_INTERFACES_H_
#define RENDERER_FRAME_WORKER_INTERFACES_H_

namespace script {
class ScriptContext;
}

namespace content {

enum class WorkerGlobalKind { kDedicated, kShared, kService };

// Installs the interfaces exposed on a worker of `kind` on `context`'s
// global, which then inherits from its global scope's prototype
// (DedicatedWorkerGlobalScope's...). False when out of memory.
[[nodiscard]] bool InstallWorkerInterfaces(script::ScriptContext* context, WorkerGlobalKind kind);

}  // namespace content

#endif  // RENDERER_FRAME_WORKER_INTERFACES_H_
