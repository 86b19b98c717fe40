// An open tab as the tab-restore service reads it when the tab closes.
#ifndef COMPONENTS_SESSIONS_CORE_LIVE_TAB_H_
#define COMPONENTS_SESSIONS_CORE_LIVE_TAB_H_

#include <vector>

#include "components/sessions/core/serialized_navigation_entry.h"

namespace sessions {

class LiveTab {
 public:
  virtual ~LiveTab() = default;

  virtual std::vector<SerializedNavigationEntry> GetNavigations() const = 0;
  // Into GetNavigations(); -1 when the tab has none.
  virtual int GetCurrentEntryIndex() const = 0;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_LIVE_TAB_H_
