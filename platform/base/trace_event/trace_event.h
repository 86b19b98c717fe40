// Trace events: named slices of time in categories, recorded while their
// category is enabled and read back by whoever enabled it (a test, a trace
// capture). Recording costs one atomic load while nothing is enabled.
//
//   TRACE_EVENT_NESTABLE_ASYNC_BEGIN1("safe_browsing", "Deferred",
//                                     TRACE_ID_LOCAL(this), "original_url", spec);
//   TRACE_EVENT_NESTABLE_ASYNC_END0("safe_browsing", "Deferred", TRACE_ID_LOCAL(this));
//
// The log keeps at most kMaxEvents events; later ones are counted as
// dropped. Thread-safe.
#ifndef BASE_TRACE_EVENT_TRACE_EVENT_H_
#define BASE_TRACE_EVENT_TRACE_EVENT_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/time/time.h"

namespace base::trace_event {

// 'b' begins and 'e' ends an asynchronous slice (matched by category, name
// and id); 'X' is a complete slice with its duration; 'i' an instant.
struct TraceEvent {
  char phase = 'i';
  std::string category;
  std::string name;
  uint64_t id = 0;
  std::vector<std::pair<std::string, std::string>> args;
  TimeTicks timestamp;
  TimeDelta duration;
};

class TraceLog {
 public:
  static constexpr size_t kMaxEvents = 100000;

  static TraceLog* GetInstance();

  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  // Starts recording `categories` ("*" for every one), dropping what an
  // earlier recording left.
  void SetEnabled(std::set<std::string> categories);
  // Stops recording; what was recorded stays until taken.
  void SetDisabled();
  bool IsCategoryEnabled(std::string_view category) const;
  // What was recorded, oldest first, leaving the log empty.
  std::vector<TraceEvent> TakeEvents();
  size_t dropped_events() const;

  // Records `event` when its category is enabled.
  void AddEvent(TraceEvent event);

 private:
  TraceLog() = default;
  ~TraceLog() = default;

  std::atomic<bool> enabled_{false};
  mutable std::mutex lock_;
  std::set<std::string> categories_;
  std::vector<TraceEvent> events_;
  size_t dropped_ = 0;
};

// The id of an asynchronous slice, local to this process.
inline uint64_t LocalId(const void* pointer) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

void AddAsyncEvent(char phase, const char* category, const char* name, uint64_t id,
                   std::vector<std::pair<std::string, std::string>> args);

// A complete slice from construction to destruction.
class ScopedTraceEvent {
 public:
  ScopedTraceEvent(const char* category, const char* name);
  // With one argument, kept only while the category records.
  ScopedTraceEvent(const char* category, const char* name, const char* arg_name,
                   std::string_view arg_value);
  ScopedTraceEvent(const ScopedTraceEvent&) = delete;
  ScopedTraceEvent& operator=(const ScopedTraceEvent&) = delete;
  ~ScopedTraceEvent();

 private:
  const char* const category_;
  const char* const name_;
  const bool enabled_;
  const TimeTicks start_;
  std::vector<std::pair<std::string, std::string>> args_;
};

}  // namespace base::trace_event

#define TRACE_ID_LOCAL(pointer) ::base::trace_event::LocalId(pointer)

#define TRACE_EVENT_NESTABLE_ASYNC_BEGIN0(category, name, id) \
  ::base::trace_event::AddAsyncEvent('b', category, name, id, {})
#define TRACE_EVENT_NESTABLE_ASYNC_BEGIN1(category, name, id, arg_name, arg_value) \
  ::base::trace_event::AddAsyncEvent('b', category, name, id,                      \
                                     {{std::string(arg_name), std::string(arg_value)}})
#define TRACE_EVENT_NESTABLE_ASYNC_END0(category, name, id) \
  ::base::trace_event::AddAsyncEvent('e', category, name, id, {})

#define TRACE_EVENT_INTERNAL_CONCAT2(a, b) a##b
#define TRACE_EVENT_INTERNAL_CONCAT(a, b) TRACE_EVENT_INTERNAL_CONCAT2(a, b)
#define TRACE_EVENT0(category, name)                                                  \
  ::base::trace_event::ScopedTraceEvent TRACE_EVENT_INTERNAL_CONCAT(trace_event_, \
                                                                    __LINE__)(category, name)
#define TRACE_EVENT1(category, name, arg_name, arg_value)                            \
  ::base::trace_event::ScopedTraceEvent TRACE_EVENT_INTERNAL_CONCAT(trace_event_, \
                                                                    __LINE__)(     \
      category, name, arg_name, arg_value)

#endif  // BASE_TRACE_EVENT_TRACE_EVENT_H_
