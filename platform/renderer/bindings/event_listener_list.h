// One target's event listeners in one world, in the order they were added.
// A page may add and remove any number of them, so adding, finding and
// removing one cost the same however long the list is: an index keyed by
// the callback's stable hash (the collector moves objects, not their
// hashes) with the type and capture flag, and removal that marks the entry
// and compacts once most entries are marked.
//
// Owned by its target's wrapper (a node's) or its world (the window's);
// traced through its owner. Renderer main thread.
#ifndef RENDERER_BINDINGS_EVENT_LISTENER_LIST_H_
#define RENDERER_BINDINGS_EVENT_LISTENER_LIST_H_

#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace script {

class EventListenerList {
 public:
  struct Listener {
    std::string type;
    JS::Heap<JSObject*> callback;
    bool capture = false;
    bool once = false;
    bool passive = false;
    // The place of the target's on<type> handler: `callback` is the
    // target's handler holder, and the dispatch calls the handler it holds
    // then.
    bool event_handler = false;
    // Set once the listener is removed, for a dispatch that copied it.
    std::shared_ptr<bool> removed = std::make_shared<bool>(false);
    // Unique in the process (the page graph tells listeners apart by it).
    int32_t id = 0;
  };

  EventListenerList();
  EventListenerList(const EventListenerList&) = delete;
  EventListenerList& operator=(const EventListenerList&) = delete;
  ~EventListenerList();

  // Adds the listener unless one of its type, callback and capture is
  // there; false when the engine is out of memory. `added_id` (when given)
  // gets the new listener's id, 0 when none was added.
  [[nodiscard]] bool Add(const std::string& type, JSObject* callback, bool capture, bool once,
                         bool passive, int32_t* added_id = nullptr);
  // Takes the place of the on<type> handler `holder` holds (removed with
  // Remove(type, holder, false)); false when the engine is out of memory.
  [[nodiscard]] bool AddEventHandler(const std::string& type, JSObject* holder);
  // Removes the listener of this type, callback and capture, if any;
  // `removed_id` (when given) gets its id, 0 when there was none.
  void Remove(const std::string& type, JSObject* callback, bool capture,
              int32_t* removed_id = nullptr);
  // Removes the listener whose flag `removed` is (a once listener that runs).
  void RemoveListener(const std::shared_ptr<bool>& removed);

  // The listeners not removed, in order (marked ones are skipped).
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Listener& listener : listeners_) {
      if (!*listener.removed) {
        visit(listener);
      }
    }
  }

  void Trace(JSTracer* tracer);

 private:
  size_t Key(const std::string& type, JSObject* callback, bool capture) const;
  void CompactIfSparse();

  std::vector<Listener> listeners_;
  // Key() to the positions in listeners_ of the listeners with it.
  std::unordered_multimap<size_t, size_t> index_;
  size_t removed_count_ = 0;
};

}  // namespace script

#endif  // RENDERER_BINDINGS_EVENT_LISTENER_LIST_H_
