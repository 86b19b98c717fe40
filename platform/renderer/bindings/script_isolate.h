// One script engine instance: a SpiderMonkey context with its heap, bound
// to the thread that created it. Each renderer has one; every frame's
// worlds (the page's main world and the isolated worlds) are contexts
// (ScriptContext) inside it.
//
// The isolate enforces the page's budgets: a run of script (a task's
// script, a microtask checkpoint) that takes longer than `run_time_limit`
// is ended by an uncatchable termination, and the heap never grows past
// `heap_limit_bytes` (allocation fails with the engine's out-of-memory
// error). Either way the run fails with an error value and the isolate
// stays usable.
//
// Lives on the thread that created it (a renderer's main thread): the
// engine allows no other. Not copyable: it owns the engine's context.
#ifndef RENDERER_BINDINGS_SCRIPT_ISOLATE_H_
#define RENDERER_BINDINGS_SCRIPT_ISOLATE_H_

#include <js/Promise.h>

#include <chrono>
#include <limits>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "renderer/bindings/compiled_script_cache.h"
#include "base/functional/callback.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/threading/thread_checker.h"

#include <js/RootingAPI.h>

struct JSContext;
class JSTracer;

namespace script {

// Why a run of script ended early.
enum class Termination {
  kNone,
  kTimeBudget,    // ran past its time budget
  kMemoryBudget,  // the heap reached its limit
  kTerminated,    // its owner ended it (RequestTermination)
  // A native returned failure without setting an exception: an engine or
  // binding fault, not the page's doing and not a lack of memory.
  kFailedWithoutException,
};

// Script runs several times slower under the address sanitizer; a budget
// measures how much work a page may do in one run, so it stretches with it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVEX_SCRIPT_SLOWED 1
#endif
#endif
#if !defined(TALVEX_SCRIPT_SLOWED) && defined(__SANITIZE_ADDRESS__)
#define TALVEX_SCRIPT_SLOWED 1
#endif
#if defined(TALVEX_SCRIPT_SLOWED)
inline constexpr int kScriptTimeScale = 4;
#else
inline constexpr int kScriptTimeScale = 1;
#endif

struct ScriptBudget {
  std::chrono::milliseconds run_time_limit{2000 * kScriptTimeScale};
  size_t heap_limit_bytes = 128u << 20;
  // How far the process's resident memory may grow past the least it was
  // while this isolate lived, over all its runs together: what the engine
  // allocates outside its heap (array elements, buffers) is not under
  // `heap_limit_bytes`, and a page that keeps what each run made would
  // otherwise grow until the whole browser runs out. Past it, runs stop
  // at once (as for the heap limit).
  size_t memory_ceiling_bytes = size_t{2} << 30;
};

enum class ConsoleLevel { kLog, kInfo, kWarning, kError };

struct ConsoleMessage {
  ConsoleLevel level = ConsoleLevel::kLog;
  std::string text;
  // Where the message comes from: a script's resource name and line, when
  // known.
  std::string source;
  int line = 0;
};

using ConsoleSink = base::RepeatingCallback<void(const ConsoleMessage&)>;

class ScriptIsolate {
 public:
  // Nothing when the engine cannot make a context (out of memory).
  static std::unique_ptr<ScriptIsolate> Create(const ScriptBudget& budget);

  ScriptIsolate(const ScriptIsolate&) = delete;
  ScriptIsolate& operator=(const ScriptIsolate&) = delete;
  ~ScriptIsolate();

  JSContext* cx() const { return cx_; }
  const ScriptBudget& budget() const { return budget_; }

  // The ids page scripts act under (see ScriptContext::CurrentScriptId).
  struct ScriptIds {
    int32_t last_script_id = 0;
    // A script's resource name and its number of lines, by id.
    struct Identity {
      int32_t script_id = 0;
      std::string resource_name;
      int line_count = 0;
    };
    std::vector<Identity> identities;
    // The engine's source ids of the scripts seen running, and the ids seen.
    std::unordered_map<uint32_t, int32_t> by_source_id;
    std::unordered_set<int32_t> with_source_id;
    // Eval'd code reported to the page graph (see page_graph_hooks.h): the
    // latest compilation by the name its frames take, and the engine's
    // source ids of the eval'd code seen running.
    bool eval_reporting = false;
    struct EvalCompilation {
      int32_t script_id = 0;
      // Whether a frame of it has been seen since it compiled.
      bool seen_running = false;
    };
    std::unordered_map<std::string, EvalCompilation> eval_by_introduced_name;
    std::unordered_map<uint32_t, int32_t> eval_by_source_id;
  };
  ScriptIds& script_ids() { return script_ids_; }
  // The resource names the embedder's own scripts run under (a fixed few,
  // noted as each compiles): their frames are no page's, so a DOMException
  // they make is placed at the page's frame that called them.
  void NoteInternalScriptName(std::string_view name) { internal_script_names_.emplace(name); }
  bool IsInternalScriptName(std::string_view name) const {
    return internal_script_names_.count(std::string(name)) != 0;
  }
  // Page scripts compiled by earlier documents (see compiled_script_cache.h).
  CompiledScriptCache& compiled_scripts() { return *compiled_scripts_; }

  // An object in the zone that the worlds of `zone_key` share (see
  // ScriptContext::Init), made on first use; null for an empty key or when
  // the engine is out of memory. The zones of the latest 16 keys are kept.
  JSObject* SharedZoneFor(const std::string& zone_key);

  // Where console messages of every context go (default: the log).
  void set_console_sink(ConsoleSink sink) { console_sink_ = std::move(sink); }
  void AddConsoleMessage(const ConsoleMessage& message);

  // Whether script (or a checkpoint) is on the stack now.
  bool in_script() const { return run_depth_ > 0; }

  // Promises rejected with no handler are noted as they are; each still
  // without one once a checkpoint's jobs ran goes to `handler`, with its
  // realm entered (the contexts report it: an unhandledrejection event).
  // At most kMaxPendingRejections are noted between two checkpoints; more
  // are reported to the console alone.
  using UnhandledRejectionHandler = void (*)(JSContext* cx, JS::HandleObject promise);
  void set_unhandled_rejection_handler(UnhandledRejectionHandler handler) {
    unhandled_rejection_handler_ = handler;
  }
  static constexpr size_t kMaxPendingRejections = 1024;

  class MicrotaskObserver : public base::CheckedObserver {
   public:
    virtual void OnMicrotaskCheckpoint() = 0;
  };
  void AddMicrotaskObserver(MicrotaskObserver* observer) {
    microtask_observers_.AddObserver(observer);
  }
  void RemoveMicrotaskObserver(MicrotaskObserver* observer) {
    microtask_observers_.RemoveObserver(observer);
  }

  // Holders of weak references to script objects (caches of wrappers):
  // after each collection's marking, before finalizers run, they update
  // their references (JS_UpdateWeakPointerAfterGC) and drop the dead ones.
  // The engine keeps one such hook per context; the isolate hands it on.
  class WeakReferenceHolder : public base::CheckedObserver {
   public:
    virtual void SweepWeakReferences(JSTracer* tracer) = 0;
  };
  void AddWeakReferenceHolder(WeakReferenceHolder* holder) {
    weak_reference_holders_.AddObserver(holder);
  }
  void RemoveWeakReferenceHolder(WeakReferenceHolder* holder) {
    weak_reference_holders_.RemoveObserver(holder);
  }

  // Collects garbage now (after a run that hit the memory budget).
  void CollectGarbage();
  // Collects when the engine's heap holds more than half its limit. The
  // engine starts collections by the growth of each zone, and every world
  // has a zone of its own: worlds that went (a tab's earlier documents) are
  // each too small to start one, so the embedder asks as they go.
  void CollectGarbageIfHalfFull();
  // A full collection that also compacts, moving what it keeps: what a
  // native holds unrooted across it is freed or moved. For the tests and
  // fuzzers that call it from script at the worst moments.
  void CollectAndCompactGarbage();

  // Brackets one run of script: starts its time budget. Runs nest; the
  // budget belongs to the outermost.
  class RunScope {
   public:
    explicit RunScope(ScriptIsolate* isolate);
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
    ~RunScope();

   private:
    ScriptIsolate* const isolate_;
  };

  // Why the last outermost run ended early (kNone when it did not); reset
  // when the next run starts.
  Termination last_termination() const { return last_termination_; }
  // Called by the contexts when a run fails without a pending exception
  // after the heap limit was met.
  void NoteOutOfMemory() { last_termination_ = Termination::kMemoryBudget; }

  // Ends the run going on now at the engine's next check, and every later
  // run as it starts; no promise job queued runs after it: the owner is
  // ending the isolate (a worker being terminated) and will not wait out a
  // budget. Safe from any thread.
  void RequestTermination();

 private:
  // Only an entry into page script runs the checkpoint, as it ends.
  friend class EntryScope;

  // Runs the pending promise jobs (the microtask checkpoint), under the
  // same time budget as a script run, then lets the observers deliver
  // what they queued (mutation records). Only with no script on the stack:
  // asked for inside a run (a script element that a script appended, an
  // event a script dispatched) or inside a checkpoint it does nothing, and
  // the outermost entry runs it when it ends (see ScriptContext's entry
  // scope).
  void PerformMicrotaskCheckpoint();

  explicit ScriptIsolate(const ScriptBudget& budget);
  bool Init();

  static bool InterruptCallback(JSContext* cx);
  static void TraceZoneKeepers(JSTracer* tracer, void* data);
  static void SweepWeakReferences(JSTracer* tracer, void* data);
  void WatchdogMain();
  void StartRun();
  // Whether the process has grown past the memory ceiling in this isolate's
  // life, from its resident memory read at most once a millisecond while
  // under it (a run past it reads it at every start).
  bool IsOverMemoryCeiling();
  void EndRun();

  const ScriptBudget budget_;
  JSContext* cx_ = nullptr;
  ConsoleSink console_sink_;
  ScriptIds script_ids_;
  std::unordered_set<std::string> internal_script_names_;
  // The zones worlds share, by key, most recently used first: each held by
  // a bare global of its own (no world's), so no document outlives itself.
  struct ZoneKeeper {
    std::string key;
    JS::Heap<JSObject*> global;
  };
  std::list<ZoneKeeper> zone_keepers_;
  // Made with the engine's context; released before the context goes.
  std::unique_ptr<CompiledScriptCache> compiled_scripts_;
  int run_depth_ = 0;
  bool in_checkpoint_ = false;
  base::ObserverList<MicrotaskObserver> microtask_observers_;
  // Rejected promises with no handler yet, in the order rejected.
  std::vector<std::unique_ptr<JS::PersistentRootedObject>> pending_rejections_;
  UnhandledRejectionHandler unhandled_rejection_handler_ = nullptr;
  static void TrackRejection(JSContext* cx, bool muted_errors, JS::HandleObject promise,
                             JS::PromiseRejectionHandlingState state, void* data);
  void NotifyAboutRejectedPromises();
  base::ObserverList<WeakReferenceHolder> weak_reference_holders_;
  Termination last_termination_ = Termination::kNone;

  // The watchdog thread asks the engine to interrupt a run past its
  // deadline; the interrupt callback then ends it.
  std::mutex mutex_;
  std::condition_variable watchdog_wakeup_;
  bool running_ = false;           // guarded by mutex_
  bool deadline_passed_ = false;   // guarded by mutex_
  bool heap_exceeded_ = false;     // guarded by mutex_
  size_t allocated_at_run_start_ = 0;  // guarded by mutex_
  // The least the process's resident memory was at a run's start, and when
  // glibc was last asked to hand back what it holds.
  size_t least_resident_ = std::numeric_limits<size_t>::max();
  std::chrono::steady_clock::time_point trimmed_at_;
  // When the resident memory was last read (IsOverMemoryCeiling).
  static constexpr std::chrono::milliseconds kResidentReadInterval{1};
  std::chrono::steady_clock::time_point resident_read_at_;
  // The last run started past the memory ceiling.
  bool over_ceiling_ = false;
  bool shutting_down_ = false;     // guarded by mutex_
  bool terminating_ = false;       // guarded by mutex_
  // Whether the watchdog waits for a run to start (not polling one).
  bool watchdog_idle_ = false;     // guarded by mutex_
  std::chrono::steady_clock::time_point deadline_;  // guarded by mutex_
  std::thread watchdog_;

  THREAD_CHECKER(thread_checker_);
};

}  // namespace script

#endif  // RENDERER_BINDINGS_SCRIPT_ISOLATE_H_
