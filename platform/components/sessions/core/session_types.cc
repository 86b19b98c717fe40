#include "components/sessions/core/session_types.h"

namespace sessions {

const SerializedNavigationEntry* SessionTab::GetCurrentNavigation() const {
  if (navigations.empty()) {
    return nullptr;
  }
  if (current_navigation_index < 0 ||
      current_navigation_index >= static_cast<int>(navigations.size())) {
    // The only navigation stands for an unknown index.
    return navigations.size() == 1 ? &navigations.front() : nullptr;
  }
  return &navigations[current_navigation_index];
}

}  // namespace sessions
