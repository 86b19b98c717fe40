// Feeds the browser process's upgrade detector from the update glue's
// status notifications ("AutoupdateStatusNotification"): an installed
// update (status 7) staged for the next relaunch is an upgrade, critical
// when the notification says so; an up-to-date browser (4) has none; a
// failed registration, check or installation (10, 11, 12) is a failure.
// Every other status (checks and downloads under way) changes nothing.
//
// One per browser process, made at start-up after the glue registered;
// lives on the UI thread.
#ifndef BROWSER_UI_UPGRADE_UPGRADE_STATUS_SOURCE_H_
#define BROWSER_UI_UPGRADE_UPGRADE_STATUS_SOURCE_H_

#include "base/sequence_checker.h"
#include "mac/notification_center.h"

class UpgradeDetector;

namespace zelko_update {

class UpgradeStatusSource {
 public:
  // `detector` outlives this.
  explicit UpgradeStatusSource(UpgradeDetector* detector);
  UpgradeStatusSource(const UpgradeStatusSource&) = delete;
  UpgradeStatusSource& operator=(const UpgradeStatusSource&) = delete;
  ~UpgradeStatusSource();

  // One notification, as posted by the glue (also its most recent one, so
  // a source made late starts from the current state).
  void OnStatusNotification(const mac::Notification& notification);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  UpgradeDetector* const detector_;
  mac::NotificationCenter::ObserverId observer_id_ = 0;
};

}  // namespace zelko_update

#endif  // BROWSER_UI_UPGRADE_UPGRADE_STATUS_SOURCE_H_
