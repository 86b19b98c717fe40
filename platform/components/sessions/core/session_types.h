// A session of another device as its synced record holds it: its windows
// and their tabs.
#ifndef COMPONENTS_SESSIONS_CORE_SESSION_TYPES_H_
#define COMPONENTS_SESSIONS_CORE_SESSION_TYPES_H_

#include <memory>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/sessions/core/serialized_navigation_entry.h"
#include "components/sessions/core/session_id.h"

namespace sessions {

struct SessionTab {
  SessionID window_id = SessionID::InvalidValue();
  SessionID tab_id = SessionID::InvalidValue();
  // -1: unknown; the current navigation then is the only one.
  int tab_visual_index = -1;
  int current_navigation_index = -1;
  base::Time timestamp;
  std::vector<SerializedNavigationEntry> navigations;

  // The navigation to show for the tab; null when it has none.
  const SerializedNavigationEntry* GetCurrentNavigation() const;
};

struct SessionWindow {
  SessionID window_id = SessionID::InvalidValue();
  std::vector<std::unique_ptr<SessionTab>> tabs;
};

enum class DeviceType { kUnknown, kDesktop, kPhone, kTablet };

struct SyncedSession {
  std::string session_tag;
  std::string session_name;
  DeviceType device_type = DeviceType::kUnknown;
  base::Time modified_time;
  std::vector<std::unique_ptr<SessionWindow>> windows;
};

// The open tabs of the user's other devices, as sync delivers them.
class OpenTabsUIDelegate {
 public:
  virtual ~OpenTabsUIDelegate() = default;
  // Every other device's session, in no particular order.
  virtual std::vector<const SyncedSession*> GetAllForeignSessions() const = 0;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_SESSION_TYPES_H_
