/*
 * Keeps listeners in a vector in insertion order, with a hash multimap from each listener's key to
 * its position there. Adding and removing look up the key, then compare the real fields, since
 * different listeners may share a key. Removal only sets the shared flag and counts it; once the
 * marked entries outnumber the rest, compaction erases them and rebuilds the index.
 */
#include "renderer/bindings/event_listener_list.h"

#include <atomic>

#include <js/RootingAPI.h>
#include <js/TracingAPI.h>

#include <functional>

namespace script {

using CallbackHasher = js::MovableCellHasher<JSObject*>;

EventListenerList::EventListenerList() = default;
EventListenerList::~EventListenerList() = default;

// The callback must already have a stable hash, so Add() ensures one and Remove() checks for one
// first. Doubling leaves the lowest bit for the capture flag.
size_t EventListenerList::Key(const std::string& type, JSObject* callback, bool capture) const {
  const size_t type_hash = std::hash<std::string>()(type);
  return (type_hash * 31 + CallbackHasher::hash(callback)) * 2 + (capture ? 1 : 0);
}

bool EventListenerList::Add(const std::string& type, JSObject* callback, bool capture, bool once,
                            bool passive, int32_t* added_id) {
  // Renderers are threads of one process.
  static std::atomic<int32_t> last_id{0};
  if (added_id) {
    *added_id = 0;
  }
  if (!CallbackHasher::ensureHash(callback)) {
    return false;
  }
  const size_t key = Key(type, callback, capture);
  auto [begin, end] = index_.equal_range(key);
  for (auto it = begin; it != end; ++it) {
    const Listener& listener = listeners_[it->second];
    if (!*listener.removed && listener.callback == callback && listener.capture == capture &&
        listener.type == type) {
      return true;
    }
  }
  Listener listener;
  listener.type = type;
  listener.callback = callback;
  listener.capture = capture;
  listener.once = once;
  listener.passive = passive;
  // Ids start at 1, which leaves 0 to mean that no listener was added.
  listener.id = last_id.fetch_add(1) + 1;
  if (added_id) {
    *added_id = listener.id;
  }
  // The size before the push is the position the new listener will get.
  index_.emplace(key, listeners_.size());
  listeners_.push_back(std::move(listener));
  return true;
}

bool EventListenerList::AddEventHandler(const std::string& type, JSObject* holder) {
  const size_t before = listeners_.size();
  if (!Add(type, holder, /*capture=*/false, /*once=*/false, /*passive=*/false)) {
    return false;
  }
  // The list grows only if Add() made a new entry; for a duplicate, the last entry may be some
  // other listener.
  if (listeners_.size() > before) {
    listeners_.back().event_handler = true;
  }
  return true;
}

void EventListenerList::Remove(const std::string& type, JSObject* callback, bool capture,
                               int32_t* removed_id) {
  if (removed_id) {
    *removed_id = 0;
  }
  // A callback never hashed was never added.
  if (!callback || !CallbackHasher::hasHash(callback)) {
    return;
  }
  auto [begin, end] = index_.equal_range(Key(type, callback, capture));
  for (auto it = begin; it != end; ++it) {
    Listener& listener = listeners_[it->second];
    if (!*listener.removed && listener.callback == callback && listener.capture == capture &&
        listener.type == type) {
      *listener.removed = true;
      if (removed_id) {
        *removed_id = listener.id;
      }
      ++removed_count_;
      CompactIfSparse();
      return;
    }
  }
}

void EventListenerList::RemoveListener(const std::shared_ptr<bool>& removed) {
  // An already set flag was counted when it was set; counting it twice would skew removed_count_.
  if (!removed || *removed) {
    return;
  }
  // Only this list's listeners share the flag, so marking it is removing.
  *removed = true;
  ++removed_count_;
  CompactIfSparse();
}

void EventListenerList::CompactIfSparse() {
  // With 4 listeners, 2 removals leave the list alone (4 <= 4) and the third compacts it (6 > 4).
  if (removed_count_ * 2 <= listeners_.size()) {
    return;
  }
  // Erasing keeps the order but shifts positions, so every index entry must be rebuilt.
  std::erase_if(listeners_, [](const Listener& listener) { return *listener.removed; });
  removed_count_ = 0;
  index_.clear();
  for (size_t i = 0; i < listeners_.size(); ++i) {
    const Listener& listener = listeners_[i];
    index_.emplace(Key(listener.type, listener.callback.unbarrieredGet(), listener.capture), i);
  }
}

void EventListenerList::Trace(JSTracer* tracer) {
  for (Listener& listener : listeners_) {
    JS::TraceEdge(tracer, &listener.callback, "event listener");
  }
}

}  // namespace script
