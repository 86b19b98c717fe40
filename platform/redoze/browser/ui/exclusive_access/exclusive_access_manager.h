// What a window gives a page exclusively: here, the screen (its
// FullscreenController). One per window, owned by its Browser; UI thread.
#ifndef REDOZE_BROWSER_UI_EXCLUSIVE_ACCESS_EXCLUSIVE_ACCESS_MANAGER_H_
#define REDOZE_BROWSER_UI_EXCLUSIVE_ACCESS_EXCLUSIVE_ACCESS_MANAGER_H_

#include "redoze/browser/ui/exclusive_access/fullscreen_controller.h"

class ExclusiveAccessManager {
 public:
  explicit ExclusiveAccessManager(Browser* browser) : fullscreen_controller_(browser) {}
  ExclusiveAccessManager(const ExclusiveAccessManager&) = delete;
  ExclusiveAccessManager& operator=(const ExclusiveAccessManager&) = delete;

  FullscreenController* fullscreen_controller() { return &fullscreen_controller_; }
  const FullscreenController* fullscreen_controller() const { return &fullscreen_controller_; }
  // Whether a page holds anything exclusively now.
  bool IsActive() const { return fullscreen_controller_.IsTabFullscreen(); }

 private:
  FullscreenController fullscreen_controller_;
};

#endif  // REDOZE_BROWSER_UI_EXCLUSIVE_ACCESS_EXCLUSIVE_ACCESS_MANAGER_H_
