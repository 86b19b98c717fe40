// What keeps a windowless browser running: while any ScopedKeepAlive lives,
// the main loop does not end for being idle. The browser main parts hand the
// registry the loop's quit-when-idle step; it runs once nothing keeps the
// browser alive any more.
//
// One per process; UI thread only.
#ifndef REDOZE_BROWSER_LIFETIME_KEEP_ALIVE_REGISTRY_H_
#define REDOZE_BROWSER_LIFETIME_KEEP_ALIVE_REGISTRY_H_

#include <map>
#include <vector>

#include "base/functional/callback.h"

// Who holds a keep-alive; for logs.
enum class KeepAliveOrigin {
  // A page the command line asked for is still loading.
  kCommandLinePage,
  kTesting,
};

class KeepAliveRegistry {
 public:
  static KeepAliveRegistry* GetInstance();

  KeepAliveRegistry(const KeepAliveRegistry&) = delete;
  KeepAliveRegistry& operator=(const KeepAliveRegistry&) = delete;

  bool IsKeepingAlive() const { return count_ > 0; }

  // Runs `callback` now when nothing keeps the browser alive, else when the
  // last keep-alive goes.
  void RunWhenNotKeepingAlive(base::OnceClosure callback);

 private:
  friend class ScopedKeepAlive;

  KeepAliveRegistry();
  ~KeepAliveRegistry();

  void Register(KeepAliveOrigin origin);
  void Unregister(KeepAliveOrigin origin);

  int count_ = 0;
  std::map<KeepAliveOrigin, int> origins_;
  std::vector<base::OnceClosure> when_not_keeping_alive_;
};

// Keeps the browser alive from construction to destruction.
class ScopedKeepAlive {
 public:
  explicit ScopedKeepAlive(KeepAliveOrigin origin);
  ScopedKeepAlive(const ScopedKeepAlive&) = delete;
  ScopedKeepAlive& operator=(const ScopedKeepAlive&) = delete;
  ~ScopedKeepAlive();

 private:
  const KeepAliveOrigin origin_;
};

#endif  // REDOZE_BROWSER_LIFETIME_KEEP_ALIVE_REGISTRY_H_
