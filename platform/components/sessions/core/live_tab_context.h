// An open window as the tab-restore service sees it: what it reads of the
// window when it closes, and where restored tabs go.
#ifndef COMPONENTS_SESSIONS_CORE_LIVE_TAB_CONTEXT_H_
#define COMPONENTS_SESSIONS_CORE_LIVE_TAB_CONTEXT_H_

#include <string>

#include "components/sessions/core/session_id.h"
#include "components/sessions/core/tab_restore_types.h"

namespace sessions {

class LiveTab;

class LiveTabContext {
 public:
  virtual ~LiveTabContext() = default;

  virtual SessionID GetSessionID() const = 0;
  virtual int GetWindowType() const = 0;
  virtual std::string GetAppName() const = 0;
  virtual int GetTabCount() const = 0;
  virtual int GetSelectedIndex() const = 0;
  // Null for an index out of range.
  virtual LiveTab* GetLiveTabAt(int index) const = 0;
  virtual bool IsTabPinned(int index) const = 0;
  // Whether the window can take tabs (it is not closing).
  virtual bool IsAcceptingTabs() const = 0;

  // Opens `tab`'s page at `tab_index` (clamped to the strip) and returns the
  // new tab; null when the window takes none.
  virtual LiveTab* AddRestoredTab(const tab_restore::Tab& tab, int tab_index, bool select) = 0;
  virtual void ShowBrowserWindow() = 0;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_LIVE_TAB_CONTEXT_H_
