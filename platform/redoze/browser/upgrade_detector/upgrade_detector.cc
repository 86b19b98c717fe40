/*
 * Holds one urgency level and one failure flag, and tells observers when a report changes either.
 * NotifyUpgrade replaces the level and clears the flag; NotifyUpdateFailed sets the flag alone.
 */
#include "redoze/browser/upgrade_detector/upgrade_detector.h"

#include "redoze/browser/browser_process.h"

// static
UpgradeDetector* UpgradeDetector::GetInstance() {
  return g_browser_process ? g_browser_process->upgrade_detector() : nullptr;
}

UpgradeDetector::UpgradeDetector() = default;
UpgradeDetector::~UpgradeDetector() {
  // Runs while observers_ is still intact, so an observer can remove itself from inside the
  // callback.
  for (Observer& observer : observers_) {
    observer.OnUpgradeDetectorDestroying();
  }
}

UpgradeDetector::Severity UpgradeDetector::GetSeverity() const {
  switch (level_) {
    case UpgradeNotificationAnnoyanceLevel::kNone:
      return Severity::kNone;
    case UpgradeNotificationAnnoyanceLevel::kLow:
      return Severity::kLow;
    case UpgradeNotificationAnnoyanceLevel::kElevated:
      return Severity::kMedium;
    case UpgradeNotificationAnnoyanceLevel::kHigh:
    case UpgradeNotificationAnnoyanceLevel::kCritical:
      return Severity::kHigh;
  }
  return Severity::kNone;
}

void UpgradeDetector::NotifyUpgrade(UpgradeNotificationAnnoyanceLevel level) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The same level still goes through after a failure, since it clears the flag: kLow, failure,
  // kLow notifies three times.
  if (level == level_ && !update_failed_) {
    return;
  }
  // Compared before level_ is overwritten. Critical reported again after a failure is a status
  // change, but not a new critical update.
  const bool became_critical =
      level == UpgradeNotificationAnnoyanceLevel::kCritical && level_ != level;
  level_ = level;
  update_failed_ = false;
  for (Observer& observer : observers_) {
    observer.OnUpgradeStatusChanged();
  }
  // A second pass, so every observer has the new status before one reacts to the critical update.
  if (became_critical) {
    for (Observer& observer : observers_) {
      observer.OnCriticalUpgradeInstalled();
    }
  }
}

void UpgradeDetector::NotifyUpdateFailed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (update_failed_) {
    return;
  }
  update_failed_ = true;
  for (Observer& observer : observers_) {
    observer.OnUpgradeStatusChanged();
  }
}

void UpgradeDetector::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void UpgradeDetector::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}
