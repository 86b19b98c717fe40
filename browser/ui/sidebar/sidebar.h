// The window's sidebar as its controller drives it: the window view's
// sidebar container implements it.
#ifndef BROWSER_UI_SIDEBAR_SIDEBAR_H_
#define BROWSER_UI_SIDEBAR_SIDEBAR_H_

#include "components/sidebar/browser/sidebar_service.h"

namespace sidebar {

class Sidebar {
 public:
  virtual void SetSidebarShowOption(SidebarService::ShowSidebarOption option) = 0;
  // Refreshes the add button and the active look of the built-in items.
  virtual void UpdateSidebarItemsState() = 0;

 protected:
  virtual ~Sidebar() = default;
};

}  // namespace sidebar

#endif  // BROWSER_UI_SIDEBAR_SIDEBAR_H_
