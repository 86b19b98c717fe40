// The browser's one account of its own updates: whether an update is staged
// to install at the next relaunch, how urgently the user should relaunch
// for it, and whether the last attempt to update failed. The updater glue
// (whatever installs updates on this system) reports here; the window's
// update surfaces (the tab strip's update button, the app menu button's
// highlight and label, the app menu's relaunch row and the relaunch dialog)
// read and observe it.
//
//   UpgradeDetector* detector = UpgradeDetector::GetInstance();
//   detector->AddObserver(this);       // or a base::ScopedObservation
//   if (detector->is_upgrade_available()) ...
//
// Owned by the browser process, made on first use; lives on the UI thread.
#ifndef REDOZE_BROWSER_UPGRADE_DETECTOR_UPGRADE_DETECTOR_H_
#define REDOZE_BROWSER_UPGRADE_DETECTOR_UPGRADE_DETECTOR_H_

#include "base/observer_list.h"
#include "base/sequence_checker.h"

class UpgradeDetector {
 public:
  // How strongly the browser asks for a relaunch. kCritical: the update
  // mends something that must not wait (the relaunch dialog opens by
  // itself).
  enum class UpgradeNotificationAnnoyanceLevel { kNone, kLow, kElevated, kHigh, kCritical };

  // The app menu button's look for a level.
  enum class Severity { kNone, kLow, kMedium, kHigh };

  class Observer : public base::CheckedObserver {
   public:
    // The level or the failure changed.
    virtual void OnUpgradeStatusChanged() {}
    // A critical update was staged: it should be relaunched into now.
    virtual void OnCriticalUpgradeInstalled() {}
    // The detector goes (with its browser process, which a window of a
    // test may outlive): the observer drops its observation now.
    virtual void OnUpgradeDetectorDestroying() = 0;
  };

  // The browser process's detector; null outside a running browser.
  static UpgradeDetector* GetInstance();

  UpgradeDetector();
  UpgradeDetector(const UpgradeDetector&) = delete;
  UpgradeDetector& operator=(const UpgradeDetector&) = delete;
  ~UpgradeDetector();

  UpgradeNotificationAnnoyanceLevel upgrade_notification_stage() const { return level_; }
  bool is_upgrade_available() const { return level_ != UpgradeNotificationAnnoyanceLevel::kNone; }
  bool is_critical_upgrade() const { return level_ == UpgradeNotificationAnnoyanceLevel::kCritical; }
  // The last check, download or installation failed (cleared by the next
  // report of an update or of an up-to-date browser).
  bool update_failed() const { return update_failed_; }
  // kLow for a fresh update, kMedium once elevated, kHigh from kHigh on.
  Severity GetSeverity() const;

  // From the updater glue. An update staged at `level` (kNone: the browser
  // is up to date); clears a failure. Observers hear each change once; a
  // report of the state already held tells nobody.
  void NotifyUpgrade(UpgradeNotificationAnnoyanceLevel level);
  // The updater failed; a staged update stays staged.
  void NotifyUpdateFailed();

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  UpgradeNotificationAnnoyanceLevel level_ = UpgradeNotificationAnnoyanceLevel::kNone;
  bool update_failed_ = false;
  base::ObserverList<Observer> observers_;
};

#endif  // REDOZE_BROWSER_UPGRADE_DETECTOR_UPGRADE_DETECTOR_H_
