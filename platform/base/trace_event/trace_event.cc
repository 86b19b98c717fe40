/*
 * Gathers trace events from any thread into one process-wide log. AddAsyncEvent() stamps and adds
 * an event at once, while ScopedTraceEvent notes its start and adds one complete event when
 * destroyed. Both ask for the category first, to avoid building an event nobody wants. The lock
 * guards the categories, the events and the drop count.
 */
#include "base/trace_event/trace_event.h"

namespace base::trace_event {

// static
TraceLog* TraceLog::GetInstance() {
  // Never deleted, so the log still exists for events added while static objects are destroyed.
  static TraceLog* const instance = new TraceLog();
  return instance;
}

void TraceLog::SetEnabled(std::set<std::string> categories) {
  std::lock_guard<std::mutex> hold(lock_);
  categories_ = std::move(categories);
  events_.clear();
  dropped_ = 0;
  enabled_.store(!categories_.empty(), std::memory_order_release);
}

void TraceLog::SetDisabled() {
  std::lock_guard<std::mutex> hold(lock_);
  categories_.clear();
  enabled_.store(false, std::memory_order_release);
}

bool TraceLog::IsCategoryEnabled(std::string_view category) const {
  if (!enabled_.load(std::memory_order_acquire)) {
    return false;
  }
  std::lock_guard<std::mutex> hold(lock_);
  return categories_.count("*") > 0 || categories_.count(std::string(category)) > 0;
}

std::vector<TraceEvent> TraceLog::TakeEvents() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<TraceEvent> events;
  // The drop count is left alone, so it can still be read after the events are taken; SetEnabled()
  // resets it.
  events.swap(events_);
  return events;
}

size_t TraceLog::dropped_events() const {
  std::lock_guard<std::mutex> hold(lock_);
  return dropped_;
}

void TraceLog::AddEvent(TraceEvent event) {
  if (!enabled_.load(std::memory_order_acquire)) {
    return;
  }
  std::lock_guard<std::mutex> hold(lock_);
  // Categories may have changed since the caller asked, so the check is repeated under the lock
  // that guards the insertion.
  if (categories_.count("*") == 0 && categories_.count(event.category) == 0) {
    return;
  }
  if (events_.size() >= kMaxEvents) {
    ++dropped_;
    return;
  }
  events_.push_back(std::move(event));
}

void AddAsyncEvent(char phase, const char* category, const char* name, uint64_t id,
                   std::vector<std::pair<std::string, std::string>> args) {
  TraceLog* log = TraceLog::GetInstance();
  if (!log->IsCategoryEnabled(category)) {
    return;
  }
  TraceEvent event;
  event.phase = phase;
  event.category = category;
  event.name = name;
  event.id = id;
  event.args = std::move(args);
  event.timestamp = TimeTicks::Now();
  log->AddEvent(std::move(event));
}

// Whether to record is settled here: enabling the category later does not record a scope that is
// already open.
ScopedTraceEvent::ScopedTraceEvent(const char* category, const char* name)
    : category_(category),
      name_(name),
      enabled_(TraceLog::GetInstance()->IsCategoryEnabled(category)),
      start_(enabled_ ? TimeTicks::Now() : TimeTicks()) {}

ScopedTraceEvent::ScopedTraceEvent(const char* category, const char* name,
                                   const char* arg_name, std::string_view arg_value)
    : ScopedTraceEvent(category, name) {
  if (enabled_) {
    args_.emplace_back(arg_name, std::string(arg_value));
  }
}

ScopedTraceEvent::~ScopedTraceEvent() {
  if (!enabled_) {
    return;
  }
  TraceEvent event;
  event.phase = 'X';
  event.category = category_;
  event.name = name_;
  event.timestamp = start_;
  event.duration = TimeTicks::Now() - start_;
  event.args = std::move(args_);
  // Added when the scope ends, so an inner scope is logged before the one around it, though it
  // started later.
  TraceLog::GetInstance()->AddEvent(std::move(event));
}

}  // namespace base::trace_event
