#ifndef COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_OBSERVER_H_
#define COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_OBSERVER_H_

#include "base/observer_list_types.h"

namespace sessions {

class TabRestoreService;

class TabRestoreServiceObserver : public base::CheckedObserver {
 public:
  // The list of entries changed (an entry added, restored, pruned or
  // cleared).
  virtual void TabRestoreServiceChanged(TabRestoreService* service) {}
  // The service is going; observers drop their pointers to it.
  virtual void TabRestoreServiceDestroyed(TabRestoreService* service) {}

 protected:
  ~TabRestoreServiceObserver() override = default;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_OBSERVER_H_
