#include "components/sessions/core/tab_restore_types.h"

namespace sessions::tab_restore {

Entry::Entry(Type type) : id(SessionID::NewUnique()), type(type) {}
Entry::~Entry() = default;

Tab::Tab() : Entry(TAB) {}
Tab::~Tab() = default;

const SerializedNavigationEntry* Tab::current_navigation() const {
  if (current_navigation_index < 0 ||
      current_navigation_index >= static_cast<int>(navigations.size())) {
    return nullptr;
  }
  return &navigations[current_navigation_index];
}

Window::Window() : Entry(WINDOW) {}
Window::~Window() = default;

}  // namespace sessions::tab_restore
