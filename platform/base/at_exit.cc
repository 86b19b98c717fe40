#include "base/at_exit.h"

#include <utility>

namespace base {
namespace {

std::mutex& StackLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

AtExitManager*& Top() {
  static AtExitManager* top = nullptr;
  return top;
}

}  // namespace

AtExitManager::AtExitManager() : next_([] {
  std::lock_guard<std::mutex> stack(StackLock());
  return Top();
}()) {
  std::lock_guard<std::mutex> stack(StackLock());
  Top() = this;
}

AtExitManager::~AtExitManager() {
  ProcessCallbacksNow();
  std::lock_guard<std::mutex> stack(StackLock());
  // Managers end in the reverse order of their making; anything else leaves
  // the stack as it was rather than pointing at a dead manager.
  if (Top() == this) {
    Top() = next_;
  }
}

// static
bool AtExitManager::RegisterCallback(OnceClosure callback) {
  std::lock_guard<std::mutex> stack(StackLock());
  AtExitManager* manager = Top();
  if (!manager || !callback) {
    return false;
  }
  std::lock_guard<std::mutex> lock(manager->lock_);
  manager->callbacks_.push_back(std::move(callback));
  return true;
}

// static
void AtExitManager::ProcessCallbacksNow() {
  AtExitManager* manager;
  {
    std::lock_guard<std::mutex> stack(StackLock());
    manager = Top();
  }
  if (!manager) {
    return;
  }
  // Each callback runs without the lock, so it may register more.
  while (true) {
    OnceClosure next;
    {
      std::lock_guard<std::mutex> lock(manager->lock_);
      if (manager->callbacks_.empty()) {
        return;
      }
      next = std::move(manager->callbacks_.back());
      manager->callbacks_.pop_back();
    }
    std::move(next).Run();
  }
}

}  // namespace base
