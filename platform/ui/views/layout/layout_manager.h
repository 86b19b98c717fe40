// Places a host view's children and says how big the host wants to be.
#ifndef UI_VIEWS_LAYOUT_LAYOUT_MANAGER_H_
#define UI_VIEWS_LAYOUT_LAYOUT_MANAGER_H_

#include "ui/gfx/geometry/rect.h"

namespace views {

class View;

class LayoutManager {
 public:
  virtual ~LayoutManager() = default;

  virtual void Installed(View* host) {}
  virtual void Layout(View* host) = 0;
  virtual gfx::Size GetPreferredSize(const View* host) const = 0;
  // The least the host can be laid out in; its preferred size by default.
  virtual gfx::Size GetMinimumSize(const View* host) const { return GetPreferredSize(host); }
  // The height the host needs at `width` (its children's wrapped text); its
  // preferred height by default.
  virtual int GetPreferredHeightForWidth(const View* host, int width) const {
    return GetPreferredSize(host).height();
  }
};

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_LAYOUT_MANAGER_H_
