// The About page's view of the browser's updates on macOS: checks go to
// the update glue, and the glue's status notifications become the page's
// statuses. A failure shows a short text with the glue's error messages,
// escaped, below it. The updater is never promoted.
//
// UI thread; one per page handler or check.
#ifndef BROWSER_MAC_VERSION_UPDATER_MAC_H_
#define BROWSER_MAC_VERSION_UPDATER_MAC_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "mac/notification_center.h"
#include "redoze/browser/ui/webui/help/version_updater.h"

namespace zelko_update {

class VersionUpdaterMac;

// Hands the glue's "AutoupdateStatusNotification"s to its updater while it
// lives.
class KeystoneObserver {
 public:
  explicit KeystoneObserver(VersionUpdaterMac* version_updater);
  KeystoneObserver(const KeystoneObserver&) = delete;
  KeystoneObserver& operator=(const KeystoneObserver&) = delete;
  ~KeystoneObserver();

 private:
  void HandleStatusNotification(const mac::Notification& notification);

  VersionUpdaterMac* const version_updater_;
  mac::NotificationCenter::ObserverId observer_id_ = 0;
};

class VersionUpdaterMac : public VersionUpdater {
 public:
  VersionUpdaterMac();
  VersionUpdaterMac(const VersionUpdaterMac&) = delete;
  VersionUpdaterMac& operator=(const VersionUpdaterMac&) = delete;
  ~VersionUpdaterMac() override;

  // VersionUpdater:
  void CheckForUpdate(StatusCallback status_callback, PromoteCallback promote_callback) override;
  void PromoteUpdater() override {}

  // One notification's details ("status", "errormessages") to a page status.
  void UpdateStatus(const base::Value::Dict& user_info);

 private:
  StatusCallback status_callback_;
  std::unique_ptr<KeystoneObserver> observer_;
  base::WeakPtrFactory<VersionUpdaterMac> weak_factory_{this};
};

}  // namespace zelko_update

#endif  // BROWSER_MAC_VERSION_UPDATER_MAC_H_
