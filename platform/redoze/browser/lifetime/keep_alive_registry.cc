/*
 * Counts live keep-alives and holds callbacks until the count falls to zero. ScopedKeepAlive
 * registers in its constructor and unregisters in its destructor, so the count follows object
 * lifetimes; the per-origin map is kept in step with it.
 */
#include "redoze/browser/lifetime/keep_alive_registry.h"

#include <utility>

#include "base/logging.h"

// static
KeepAliveRegistry* KeepAliveRegistry::GetInstance() {
  static auto* registry = new KeepAliveRegistry();
  return registry;
}

KeepAliveRegistry::KeepAliveRegistry() = default;
KeepAliveRegistry::~KeepAliveRegistry() = default;

void KeepAliveRegistry::RunWhenNotKeepingAlive(base::OnceClosure callback) {
  if (!IsKeepingAlive()) {
    std::move(callback).Run();
    return;
  }
  when_not_keeping_alive_.push_back(std::move(callback));
}

void KeepAliveRegistry::Register(KeepAliveOrigin origin) {
  ++count_;
  ++origins_[origin];
  VLOG(1) << "KeepAliveRegistry: kept alive (" << count_ << ")";
}

void KeepAliveRegistry::Unregister(KeepAliveOrigin origin) {
  CHECK_GT(count_, 0);
  --count_;
  if (--origins_[origin] == 0) {
    origins_.erase(origin);
  }
  VLOG(1) << "KeepAliveRegistry: released (" << count_ << ")";
  if (count_ == 0) {
    // The list is moved out before anything runs, because a callback may queue another one, or
    // take and release a keep-alive and so re-enter this method. Either would change the list
    // during the loop.
    std::vector<base::OnceClosure> callbacks = std::move(when_not_keeping_alive_);
    when_not_keeping_alive_.clear();
    for (base::OnceClosure& callback : callbacks) {
      std::move(callback).Run();
    }
  }
}

ScopedKeepAlive::ScopedKeepAlive(KeepAliveOrigin origin) : origin_(origin) {
  KeepAliveRegistry::GetInstance()->Register(origin_);
}

ScopedKeepAlive::~ScopedKeepAlive() {
  KeepAliveRegistry::GetInstance()->Unregister(origin_);
}
