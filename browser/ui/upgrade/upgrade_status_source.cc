/*
 * Listens on the default notification centre for as long as the object lives and turns a status
 * into at most one call on the detector. The constructor registers the callback and the destructor
 * removes it by the stored id. Nothing about the update is remembered here: the level and the
 * failure live in the detector.
 */
#include "browser/ui/upgrade/upgrade_status_source.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "browser/mac/autoupdate_status.h"
#include "redoze/browser/upgrade_detector/upgrade_detector.h"

namespace zelko_update {

UpgradeStatusSource::UpgradeStatusSource(UpgradeDetector* detector) : detector_(detector) {
  observer_id_ = mac::NotificationCenter::GetDefault()->AddObserver(
      kAutoupdateStatusNotification, nullptr,
      base::BindRepeating(&UpgradeStatusSource::OnStatusNotification, base::Unretained(this)));
}

UpgradeStatusSource::~UpgradeStatusSource() {
  // The callback holds an unretained pointer to this object, so it must not stay registered
  // afterwards.
  mac::NotificationCenter::GetDefault()->RemoveObserver(observer_id_);
}

void UpgradeStatusSource::OnStatusNotification(const mac::Notification& notification) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<int> status = notification.user_info.FindInt(kAutoupdateStatusStatus);
  if (!status) {
    LOG(WARNING) << "an update status without a status number";
    return;
  }
  using Level = UpgradeDetector::UpgradeNotificationAnnoyanceLevel;
  switch (*status) {
    case kAutoupdateCurrent:
      detector_->NotifyUpgrade(Level::kNone);
      return;
    case kAutoupdateInstalled:
      // A missing critical flag counts as false, giving kLow.
      detector_->NotifyUpgrade(
          notification.user_info.FindBool(kAutoupdateStatusCritical).value_or(false)
              ? Level::kCritical
              : Level::kLow);
      return;
    // Failures pass no level, so an update staged earlier stays staged.
    case kAutoupdateRegisterFailed:
    case kAutoupdateCheckFailed:
    case kAutoupdateInstallFailed:
      detector_->NotifyUpdateFailed();
      return;
    default:
      return;
  }
}

}  // namespace zelko_update
