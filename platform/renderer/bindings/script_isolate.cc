#include "renderer/bindings/script_isolate.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/ContextOptions.h>
#include <js/Initialization.h>
#include <js/Promise.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/logging.h"

namespace script {
namespace {

// The engine is set up once per process, before the first context, and
// shut down at exit, after every renderer has ended (its helper threads
// would otherwise still hold their locks while the process's statics go).
bool InitializeEngineOnce() {
  static const bool initialized = [] {
    if (!JS_Init()) {
      return false;
    }
    std::atexit(&JS_ShutDown);
    return true;
  }();
  return initialized;
}

// Native stack the engine may use on a renderer thread before it reports
// "too much recursion": well inside the thread's stack.
constexpr size_t kNativeStackQuota = 1u << 20;

// How many origins' zones are kept for their next worlds.
constexpr size_t kMaxSharedZones = 16;

// A run's starting allocation count, before the watchdog has taken it.
constexpr size_t kUnmeasured = std::numeric_limits<size_t>::max();

// How often the watchdog looks at the heap while script runs.
constexpr auto kHeapPollInterval = std::chrono::milliseconds(10);

// The process's allocated bytes (under the address sanitizer, its count).
// The engine's malloc'ed memory (array elements, buffers, string
// characters) is outside its own heap limit; a run whose allocations grow
// this by more than the page's budget is ended too. glibc's count,
// mallinfo2(), walks every arena's free lists, slower as the heap
// fragments, and its cost came to most of a renderer's time on a page of
// many small scripts: only the watchdog reads it, off the script's thread
// and outside the lock that thread takes, and only for a run still going
// at its first poll (which becomes the run's starting count).
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

size_t ProcessAllocatedBytes() {
  if (__sanitizer_get_current_allocated_bytes) {
    return __sanitizer_get_current_allocated_bytes();
  }
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The process's resident set (under the address sanitizer, its allocated
// count): a read of one small file, cheap enough for every run. It keeps
// what glibc holds on to after a free, so it measures the ceiling over a
// renderer's life, where a page keeping its memory is what matters.
size_t ProcessResidentBytes() {
  if (__sanitizer_get_current_allocated_bytes) {
    return __sanitizer_get_current_allocated_bytes();
  }
  static const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  static const size_t page_size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  if (statm < 0) {
    return 0;
  }
  // "size resident shared ...", in pages.
  char text[128];
  const ssize_t read = pread(statm, text, sizeof(text) - 1, 0);
  if (read <= 0) {
    return 0;
  }
  text[read] = '\0';
  const char* resident = strchr(text, ' ');
  return resident ? static_cast<size_t>(strtoull(resident + 1, nullptr, 10)) * page_size : 0;
}

const char* LevelName(ConsoleLevel level) {
  switch (level) {
    case ConsoleLevel::kLog:
      return "log";
    case ConsoleLevel::kInfo:
      return "info";
    case ConsoleLevel::kWarning:
      return "warning";
    case ConsoleLevel::kError:
      return "error";
  }
  return "log";
}

}  // namespace

// static
std::unique_ptr<ScriptIsolate> ScriptIsolate::Create(const ScriptBudget& budget) {
  if (!InitializeEngineOnce()) {
    LOG(ERROR) << "ScriptIsolate::Create the script engine did not initialise";
    return nullptr;
  }
  std::unique_ptr<ScriptIsolate> isolate(new ScriptIsolate(budget));
  if (!isolate->Init()) {
    return nullptr;
  }
  return isolate;
}

ScriptIsolate::ScriptIsolate(const ScriptBudget& budget) : budget_(budget) {}

bool ScriptIsolate::Init() {
  cx_ = JS_NewContext(JS::DefaultHeapMaxBytes);
  if (!cx_) {
    LOG(ERROR) << "ScriptIsolate::Init no engine context";
    return false;
  }
  JS_SetContextPrivate(cx_, this);
  JS_SetNativeStackQuota(cx_, kNativeStackQuota);
  JS_SetGCParameter(cx_, JSGC_MAX_BYTES, static_cast<uint32_t>(budget_.heap_limit_bytes));
  // Pages get no WebAssembly: it is not part of what this renderer offers,
  // and it keeps the engine's signal handlers out of the process.
  JS::ContextOptionsRef(cx_).setWasm(false).setAsmJS(false);
  // The job queue comes before the self-hosted code, as the engine needs.
  if (!js::UseInternalJobQueues(cx_) || !JS::InitSelfHostedCode(cx_)) {
    LOG(ERROR) << "ScriptIsolate::Init self-hosted code failed";
    JS_DestroyContext(cx_);
    cx_ = nullptr;
    return false;
  }
  JS_AddInterruptCallback(cx_, &ScriptIsolate::InterruptCallback);
  JS::SetPromiseRejectionTrackerCallback(cx_, &ScriptIsolate::TrackRejection, this);
  if (!JS_AddWeakPointerZonesCallback(cx_, &ScriptIsolate::SweepWeakReferences, this)) {
    LOG(ERROR) << "ScriptIsolate::Init no weak reference hook";
    JS_DestroyContext(cx_);
    cx_ = nullptr;
    return false;
  }
  JS_AddExtraGCRootsTracer(cx_, &ScriptIsolate::TraceZoneKeepers, this);
  // Whole compiles overlap the page's runs and count in their heap: they
  // may take a quarter of a run's budget together.
  compiled_scripts_ = std::make_unique<CompiledScriptCache>(
      cx_, budget_.heap_limit_bytes / 4 / CompiledScriptCache::kWholeCompileBytesPerSourceByte);
  watchdog_ = std::thread(&ScriptIsolate::WatchdogMain, this);
  return true;
}

ScriptIsolate::~ScriptIsolate() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  if (watchdog_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      shutting_down_ = true;
    }
    watchdog_wakeup_.notify_all();
    watchdog_.join();
  }
  compiled_scripts_.reset();
  if (cx_) {
    JS_RemoveExtraGCRootsTracer(cx_, &ScriptIsolate::TraceZoneKeepers, this);
    zone_keepers_.clear();
    pending_rejections_.clear();
    JS_DestroyContext(cx_);
  }
}

JSObject* ScriptIsolate::SharedZoneFor(const std::string& zone_key) {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  if (zone_key.empty()) {
    return nullptr;
  }
  for (auto it = zone_keepers_.begin(); it != zone_keepers_.end(); ++it) {
    if (it->key == zone_key) {
      zone_keepers_.splice(zone_keepers_.begin(), zone_keepers_, it);
      return zone_keepers_.front().global;
    }
  }
  static constexpr JSClass kKeeperClass = {"ZoneKeeper", JSCLASS_GLOBAL_FLAGS,
                                           &JS::DefaultGlobalClassOps};
  JS::RealmOptions options;
  options.creationOptions().setNewCompartmentAndZone();
  JS::RootedObject keeper(cx_, JS_NewGlobalObject(cx_, &kKeeperClass, nullptr,
                                                  JS::DontFireOnNewGlobalHook, options));
  if (!keeper) {
    JS_ClearPendingException(cx_);
    return nullptr;
  }
  zone_keepers_.push_front({zone_key, JS::Heap<JSObject*>(keeper)});
  while (zone_keepers_.size() > kMaxSharedZones) {
    zone_keepers_.pop_back();
  }
  return keeper;
}

// static
void ScriptIsolate::TraceZoneKeepers(JSTracer* tracer, void* data) {
  for (ZoneKeeper& keeper : static_cast<ScriptIsolate*>(data)->zone_keepers_) {
    JS::TraceEdge(tracer, &keeper.global, "ScriptIsolate zone keeper");
  }
}

void ScriptIsolate::AddConsoleMessage(const ConsoleMessage& message) {
  if (console_sink_) {
    console_sink_.Run(message);
    return;
  }
  VLOG(1) << "console." << LevelName(message.level) << ": " << message.text
          << (message.source.empty() ? "" : " (" + message.source + ":" +
                                                std::to_string(message.line) + ")");
}

// static
void ScriptIsolate::TrackRejection(JSContext* cx, bool muted_errors, JS::HandleObject promise,
                                   JS::PromiseRejectionHandlingState state, void* data) {
  auto* self = static_cast<ScriptIsolate*>(data);
  auto& pending = self->pending_rejections_;
  if (state == JS::PromiseRejectionHandlingState::Handled) {
    // Handled before it was reported: nothing to tell.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](const auto& kept) { return kept->get() == promise; }),
                  pending.end());
    return;
  }
  // A script of another origin tells nothing about its rejections.
  if (muted_errors) {
    return;
  }
  if (pending.size() >= kMaxPendingRejections) {
    self->AddConsoleMessage({ConsoleLevel::kError, "Uncaught (in promise)", "", 0});
    return;
  }
  pending.push_back(std::make_unique<JS::PersistentRootedObject>(cx, promise));
}

void ScriptIsolate::NotifyAboutRejectedPromises() {
  std::vector<std::unique_ptr<JS::PersistentRootedObject>> pending;
  pending.swap(pending_rejections_);
  for (const auto& kept : pending) {
    JS::RootedObject promise(cx_, kept->get());
    if (JS::GetPromiseIsHandled(promise)) {
      continue;
    }
    // Reported once: a handler added later finds it handled already.
    JSAutoRealm realm(cx_, promise);
    if (!JS::SetSettledPromiseIsHandled(cx_, promise)) {
      JS_ClearPendingException(cx_);
    }
    if (unhandled_rejection_handler_) {
      unhandled_rejection_handler_(cx_, promise);
    }
    JS_ClearPendingException(cx_);
  }
}

void ScriptIsolate::PerformMicrotaskCheckpoint() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  if (in_checkpoint_ || run_depth_ > 0) {
    return;
  }
  in_checkpoint_ = true;
  // The checkpoint after a stopped script is a run of its own; what
  // stopped the script stays reported unless the checkpoint is stopped too.
  const Termination before = last_termination_;
  {
    RunScope run(this);
    // The engine stops draining at a termination only until its next
    // drain: an ended isolate drains no more.
    const auto run_jobs = [this] {
      bool terminating = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        terminating = terminating_;
      }
      if (!terminating) {
        js::RunJobs(cx_);
      }
      // A job that threw or was stopped leaves nothing pending for the next.
      JS_ClearPendingException(cx_);
    };
    run_jobs();
    NotifyAboutRejectedPromises();
    run_jobs();
    for (MicrotaskObserver& observer : microtask_observers_) {
      observer.OnMicrotaskCheckpoint();
    }
    run_jobs();
    // What WeakRef.deref() handed out during the task is held only until
    // here, as the checkpoint's end is where the language lets it go.
    JS::ClearKeptObjects(cx_);
  }
  if (last_termination_ == Termination::kNone) {
    last_termination_ = before;
  }
  in_checkpoint_ = false;
}

void ScriptIsolate::CollectAndCompactGarbage() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  JS::PrepareForFullGC(cx_);
  JS::NonIncrementalGC(cx_, JS::GCOptions::Shrink, JS::GCReason::API);
}

void ScriptIsolate::CollectGarbage() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  JS_GC(cx_);
}

void ScriptIsolate::CollectGarbageIfHalfFull() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  if (JS_GetGCParameter(cx_, JSGC_BYTES) > budget_.heap_limit_bytes / 2) {
    JS_GC(cx_);
  }
}

ScriptIsolate::RunScope::RunScope(ScriptIsolate* isolate) : isolate_(isolate) {
  isolate_->StartRun();
}

ScriptIsolate::RunScope::~RunScope() {
  isolate_->EndRun();
}

void ScriptIsolate::StartRun() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  if (run_depth_++ > 0) {
    return;
  }
  last_termination_ = Termination::kNone;
  over_ceiling_ = IsOverMemoryCeiling();
  bool wake_watchdog = false;
  bool terminating = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    terminating = terminating_;
    wake_watchdog = watchdog_idle_;
    running_ = true;
    deadline_passed_ = false;
    heap_exceeded_ = over_ceiling_;
    deadline_ = std::chrono::steady_clock::now() + budget_.run_time_limit;
    allocated_at_run_start_ = kUnmeasured;
  }
  if (over_ceiling_ || terminating) {
    // Stopped at the engine's first check, before it makes more.
    JS_RequestInterruptCallback(cx_);
  }
  // A watchdog polling for an earlier run sees this one at its next poll,
  // within kHeapPollInterval; only an idle one needs waking (runs come by
  // the thousand, each listener and timer one, and each wake-up costs a
  // system call and a switch to its thread).
  if (wake_watchdog) {
    watchdog_wakeup_.notify_all();
  }
}

bool ScriptIsolate::IsOverMemoryCeiling() {
  // Read at most once a millisecond while under the ceiling: a page's
  // thousands of short runs (each listener, timer and script) would each
  // pay the read, and a millisecond's allocations are bounded by the
  // run's own budget and the watchdog's polls.
  const auto now = std::chrono::steady_clock::now();
  if (!over_ceiling_ && now - resident_read_at_ < kResidentReadInterval) {
    return false;
  }
  resident_read_at_ = now;
  size_t resident = ProcessResidentBytes();
  least_resident_ = std::min(least_resident_, resident);
  if (resident - least_resident_ <= budget_.memory_ceiling_bytes) {
    return false;
  }
  // What glibc still holds after the page let go counts until it is handed
  // back; at most once a second, since a page past the ceiling keeps asking.
  if (now - trimmed_at_ < std::chrono::seconds(1)) {
    return true;
  }
  trimmed_at_ = now;
  malloc_trim(0);
  resident = ProcessResidentBytes();
  return resident - least_resident_ > budget_.memory_ceiling_bytes;
}

void ScriptIsolate::EndRun() {
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker_);
  if (--run_depth_ > 0) {
    return;
  }
  bool stopped = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    deadline_passed_ = false;
    heap_exceeded_ = false;
    stopped = last_termination_ == Termination::kMemoryBudget ||
              last_termination_ == Termination::kTimeBudget;
  }
  // The watchdog finds the run ended at its next poll, and idles then.
  if (stopped || over_ceiling_) {
    // What the stopped run built is garbage now: give it back at once, so
    // that the next run starts with the heap the page had before (a run
    // stopped for time may have been filling memory too). Past the
    // ceiling, what the page has let go may bring it back under.
    JS_GC(cx_);
  }
}

// static
void ScriptIsolate::SweepWeakReferences(JSTracer* tracer, void* data) {
  auto* isolate = static_cast<ScriptIsolate*>(data);
  for (WeakReferenceHolder& holder : isolate->weak_reference_holders_) {
    holder.SweepWeakReferences(tracer);
  }
}

void ScriptIsolate::RequestTermination() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    terminating_ = true;
  }
  JS_RequestInterruptCallback(cx_);
}

// static
bool ScriptIsolate::InterruptCallback(JSContext* cx) {
  auto* isolate = static_cast<ScriptIsolate*>(JS_GetContextPrivate(cx));
  std::lock_guard<std::mutex> lock(isolate->mutex_);
  if (isolate->terminating_) {
    isolate->last_termination_ = Termination::kTerminated;
    // Nothing more runs: the jobs still queued would run after the one
    // stopped here (the engine goes on to the next job of its queue), in
    // the middle of what that one left half done.
    js::StopDrainingJobQueue(cx);
    return false;
  }
  if (isolate->running_ && isolate->deadline_passed_) {
    // Returning false ends the run with an uncatchable termination.
    isolate->last_termination_ = Termination::kTimeBudget;
    return false;
  }
  if (isolate->running_ && isolate->heap_exceeded_) {
    isolate->last_termination_ = Termination::kMemoryBudget;
    return false;
  }
  return true;
}

void ScriptIsolate::WatchdogMain() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!shutting_down_) {
    if (!running_ || deadline_passed_ || heap_exceeded_) {
      watchdog_idle_ = true;
      watchdog_wakeup_.wait(lock);
      watchdog_idle_ = false;
      continue;
    }
    const auto deadline = deadline_;
    const auto wake_at = std::min(deadline, std::chrono::steady_clock::now() + kHeapPollInterval);
    watchdog_wakeup_.wait_until(lock, wake_at);
    if (!running_ || deadline_ != deadline || shutting_down_) {
      continue;
    }
    lock.unlock();
    const size_t allocated = ProcessAllocatedBytes();
    lock.lock();
    if (!running_ || deadline_ != deadline || shutting_down_) {
      continue;
    }
    if (allocated_at_run_start_ == kUnmeasured) {
      allocated_at_run_start_ = allocated;
    }
    // The heap first: on a busy machine this thread may wake only after the
    // deadline, and a run that has also outgrown its memory is reported (and
    // cleaned up) as the memory hog it is.
    if (allocated > allocated_at_run_start_ + budget_.heap_limit_bytes) {
      heap_exceeded_ = true;
    } else if (std::chrono::steady_clock::now() >= deadline) {
      deadline_passed_ = true;
    } else {
      continue;
    }
    // Safe from any thread: the engine calls InterruptCallback on the
    // script's own thread at its next check.
    JS_RequestInterruptCallback(cx_);
  }
}

}  // namespace script
