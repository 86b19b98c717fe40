// What the tab-restore service asks of the browser it serves: windows to
// restore into, and which pages are worth remembering.
#ifndef COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_CLIENT_H_
#define COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_CLIENT_H_

#include <string>

#include "components/sessions/core/session_id.h"

class GURL;

namespace sessions {

class LiveTabContext;

class TabRestoreServiceClient {
 public:
  virtual ~TabRestoreServiceClient() = default;

  // A new, shown window of the service's profile; null when none can open.
  virtual LiveTabContext* CreateLiveTabContext(int window_type, const std::string& app_name) = 0;
  // The open window `id` names; null when it has closed.
  virtual LiveTabContext* FindLiveTabContextWithID(SessionID id) = 0;
  // False for pages that restore nothing of use (the new tab page).
  virtual bool ShouldTrackURLForRestore(const GURL& url) const = 0;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_CLIENT_H_
