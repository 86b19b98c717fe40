// The entries of the tab-restore list: a closed tab, or a closed window with
// its tabs. Every entry has an id of its own and the time it closed.
#ifndef COMPONENTS_SESSIONS_CORE_TAB_RESTORE_TYPES_H_
#define COMPONENTS_SESSIONS_CORE_TAB_RESTORE_TYPES_H_

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/sessions/core/serialized_navigation_entry.h"
#include "components/sessions/core/session_id.h"

namespace sessions::tab_restore {

enum Type { TAB, WINDOW };

struct Entry {
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  virtual ~Entry();

  SessionID id;
  const Type type;
  base::Time timestamp;

 protected:
  explicit Entry(Type type);
};

struct Tab : Entry {
  Tab();
  ~Tab() override;

  // The entry the tab showed; null when it has none.
  const SerializedNavigationEntry* current_navigation() const;

  std::vector<SerializedNavigationEntry> navigations;
  int current_navigation_index = -1;
  // Where the tab stood in its window, and which window that was.
  int tabstrip_index = -1;
  SessionID browser_id = SessionID::InvalidValue();
  bool pinned = false;
};

struct Window : Entry {
  Window();
  ~Window() override;

  std::vector<std::unique_ptr<Tab>> tabs;
  int selected_tab_index = -1;
  // The window's kind as its window list numbers them, and an app window's
  // app name.
  int window_type = 0;
  std::string app_name;
};

// Newest first.
using Entries = std::list<std::unique_ptr<Entry>>;

}  // namespace sessions::tab_restore

#endif  // COMPONENTS_SESSIONS_CORE_TAB_RESTORE_TYPES_H_
