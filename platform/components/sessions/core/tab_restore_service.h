// A profile's recently closed tabs and windows, newest first, at most
// kMaxEntries of them, kept for the life of the profile (nothing is written
// to disk). Windows report their tabs as they close; restoring an entry
// takes it off the list and opens it again through the window interface.
//
// UI thread.
#ifndef COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_H_
#define COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_H_

#include <vector>

#include "components/keyed_service/core/keyed_service.h"
#include "components/sessions/core/session_id.h"
#include "components/sessions/core/tab_restore_types.h"

namespace sessions {

class LiveTab;
class LiveTabContext;
class TabRestoreServiceObserver;

// How an entry opens again; kUnknown: where it was.
enum class RestoreDisposition { kUnknown, kNewWindow };

class TabRestoreService : public KeyedService {
 public:
  static constexpr size_t kMaxEntries = 25;

  ~TabRestoreService() override = default;

  virtual void AddObserver(TabRestoreServiceObserver* observer) = 0;
  virtual void RemoveObserver(TabRestoreServiceObserver* observer) = 0;

  // `tab`, at `index` of `context`, is closing. Ignored while the whole
  // window closes (the window's entry holds it) and for a tab with nothing
  // worth restoring.
  virtual void CreateHistoricalTab(LiveTabContext* context, LiveTab* tab, int index) = 0;
  // `context` is closing with its tabs: a window entry, or a tab entry when
  // it held one tab worth restoring.
  virtual void BrowserClosing(LiveTabContext* context) = 0;
  // `context` is gone.
  virtual void BrowserClosed(LiveTabContext* context) = 0;

  virtual const tab_restore::Entries& entries() const = 0;
  // Restores the newest entry; the tabs opened (none for an empty list).
  virtual std::vector<LiveTab*> RestoreMostRecentEntry(LiveTabContext* context) = 0;
  // Restores the entry `id` (a window, a tab, or a tab inside a closed
  // window's entry). A tab opens in its own window when that is still open,
  // else in `context`, else in a new window; a window always opens anew.
  virtual std::vector<LiveTab*> RestoreEntryById(LiveTabContext* context, SessionID id,
                                                 RestoreDisposition disposition) = 0;
  virtual void ClearEntries() = 0;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_H_
