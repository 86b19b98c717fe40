// What the About page and the safety check's update step ask for the state
// of the browser's updates: a check reports its progress through a status
// callback, as often as the state changes.
//
// UI thread; one per page handler or check.
#ifndef REDOZE_BROWSER_UI_WEBUI_HELP_VERSION_UPDATER_H_
#define REDOZE_BROWSER_UI_WEBUI_HELP_VERSION_UPDATER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/functional/callback.h"

namespace content {
class WebContents;
}

class VersionUpdater {
 public:
  // The page's statuses (the numbers the page's script knows).
  enum Status {
    CHECKING = 0,
    NEED_PERMISSION_TO_UPDATE = 1,
    UPDATING = 2,
    NEARLY_UPDATED = 3,
    UPDATED = 4,
    FAILED = 5,
    FAILED_OFFLINE = 6,
    FAILED_CONNECTION_TYPE_DISALLOWED = 7,
    FAILED_HTTP = 8,
    FAILED_DOWNLOAD = 9,
    DISABLED = 10,
    DISABLED_BY_ADMIN = 11,
    UPDATE_TO_ROLLBACK_VERSION_DISALLOWED = 12,
  };
  enum PromotionState { PROMOTE_HIDDEN, PROMOTE_ENABLED, PROMOTE_DISABLED, PROMOTED };

  using StatusCallback =
      base::RepeatingCallback<void(Status status, int progress, bool rollback, bool powerwash,
                                   const std::string& version, int64_t update_size,
                                   const std::u16string& message)>;
  using PromoteCallback = base::RepeatingCallback<void(PromotionState state)>;

  // The embedder's updater for the page in `web_contents`; null when the
  // browser has none (its updates are then disabled).
  static std::unique_ptr<VersionUpdater> Create(content::WebContents* web_contents);

  virtual ~VersionUpdater() = default;

  // Starts a check, or reports the state of one under way.
  virtual void CheckForUpdate(StatusCallback status_callback,
                              PromoteCallback promote_callback) = 0;
  // Moves the updater to a system-wide installation, where it has one.
  virtual void PromoteUpdater() = 0;
};

#endif  // REDOZE_BROWSER_UI_WEBUI_HELP_VERSION_UPDATER_H_
