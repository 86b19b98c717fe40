// One running resolver task per name, shared by every request that waits
// for that name: the first request starts the task, later ones for the
// same name (compared byte for byte) only add their callback. The map owns
// its tasks; removing an entry destroys its task, and destroying the map
// drops the waiting callbacks unrun.
//
// Lives on the owner's sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_NAME_RESOLUTION_TASK_MAP_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_NAME_RESOLUTION_TASK_MAP_H_

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace talvex_wallet {

// `Task` has `const std::string& domain() const`.
template <typename Task, typename Callback>
class NameResolutionTaskMap {
 public:
  NameResolutionTaskMap() = default;
  NameResolutionTaskMap(const NameResolutionTaskMap&) = delete;
  NameResolutionTaskMap& operator=(const NameResolutionTaskMap&) = delete;
  ~NameResolutionTaskMap() = default;

  // Joins a running task for `name`; false when there is none.
  bool Join(std::string_view name, Callback& callback) {
    for (auto& [task, entry] : entries_) {
      if (task->domain() == name) {
        entry.callbacks.push_back(std::move(callback));
        return true;
      }
    }
    return false;
  }

  Task* Add(std::unique_ptr<Task> task, Callback callback) {
    Task* raw = task.get();
    Entry& entry = entries_[raw];
    entry.task = std::move(task);
    entry.callbacks.push_back(std::move(callback));
    return raw;
  }

  // The waiting callbacks of `task`, in arrival order; the task is
  // destroyed. None for a task the map does not hold.
  std::optional<std::vector<Callback>> Finish(Task* task) {
    auto it = entries_.find(task);
    if (it == entries_.end()) return std::nullopt;
    std::vector<Callback> callbacks = std::move(it->second.callbacks);
    entries_.erase(it);
    return callbacks;
  }

  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::unique_ptr<Task> task;
    std::vector<Callback> callbacks;
  };
  std::map<Task*, Entry> entries_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_NAME_RESOLUTION_TASK_MAP_H_
