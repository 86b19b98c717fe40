/*
 * Turns the glue's status notifications into reports on the page's callback. CheckForUpdate stores
 * that callback, then reports at once, replays the glue's last notification or starts a check.
 * Results do not come back as return values: the glue posts notifications, the observer passes
 * their details to UpdateStatus, and that maps them and runs the stored callback.
 */
#include "browser/mac/version_updater_mac.h"

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/escape.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/mac/autoupdate_status.h"
#include "browser/mac/sparkle_glue.h"
#include "framework/resources/locale_message_ids.h"
#include "ui/base/l10n/l10n_util.h"

namespace zelko_update {
namespace {

// The locale pack's texts: the failure, with the status number as $1, and
// the heading over the glue's messages.
constexpr int kUpdateErrorMessageId = IDS_UPDATE_FAILED_WITH_ERROR;
constexpr int kUpdateErrorDetailsMessageId = IDS_UPDATE_ERROR_DETAILS;

}  // namespace

KeystoneObserver::KeystoneObserver(VersionUpdaterMac* version_updater)
    : version_updater_(version_updater) {
  // Unretained: the registration goes with the observer.
  observer_id_ = mac::NotificationCenter::GetDefault()->AddObserver(
      kAutoupdateStatusNotification, nullptr,
      base::BindRepeating(&KeystoneObserver::HandleStatusNotification, base::Unretained(this)));
}

KeystoneObserver::~KeystoneObserver() {
  // Without this the notification center would keep a callback bound to a destroyed observer.
  mac::NotificationCenter::GetDefault()->RemoveObserver(observer_id_);
}

void KeystoneObserver::HandleStatusNotification(const mac::Notification& notification) {
  version_updater_->UpdateStatus(notification.user_info);
}

// Observation starts here, so notifications can arrive before CheckForUpdate has stored a
// callback; UpdateStatus checks for that.
VersionUpdaterMac::VersionUpdaterMac() : observer_(std::make_unique<KeystoneObserver>(this)) {}

VersionUpdaterMac::~VersionUpdaterMac() = default;

void VersionUpdaterMac::CheckForUpdate(StatusCallback status_callback,
                                       PromoteCallback promote_callback) {
  // Stored first because the branches below can report before this call returns; it replaces the
  // callback of an earlier check.
  status_callback_ = std::move(status_callback);
  // Nothing to promote: the updater is installed for the whole system.
  promote_callback.Reset();
  SparkleGlue* glue = SparkleGlue::SharedSparkleGlue();
  if (!glue) {
    status_callback_.Run(DISABLED, 0, false, false, std::string(), 0, std::u16string());
    return;
  }
  // A check under way, or a state no check changes: the last word stands.
  if (glue->AsyncOperationPending() || glue->RecentStatus() == kAutoupdateRegisterFailed ||
      glue->RecentStatus() == kAutoupdateInstalled) {
    // Replaying gives the new callback a status at once: after kAutoupdateInstalled the page gets
    // NEARLY_UPDATED again and the feed is not asked.
    if (const mac::Notification* recent = glue->recent_notification()) {
      UpdateStatus(recent->user_info);
    }
    return;
  }
  glue->CheckForUpdates();
}

void VersionUpdaterMac::UpdateStatus(const base::Value::Dict& user_info) {
  const std::optional<int> status = user_info.FindInt(kAutoupdateStatusStatus);
  if (!status) {
    LOG(ERROR) << "An update notification without a status";
    return;
  }
  const std::string* found_messages = user_info.FindString(kAutoupdateStatusErrorMessages);
  const std::string messages = found_messages ? *found_messages : std::string();

  Status page_status;
  std::u16string message;
  switch (*status) {
    case kAutoupdateRegistering:
    case kAutoupdateChecking:
      page_status = CHECKING;
      break;
    case kAutoupdateRegistered:
      // Registered: the check follows, and reports for itself.
      if (SparkleGlue* glue = SparkleGlue::SharedSparkleGlue()) {
        glue->CheckForUpdates();
      }
      return;
    case kAutoupdateCurrent:
      page_status = UPDATED;
      break;
    // Nothing is reported, so the page keeps its previous status, such as CHECKING, until a later
    // notification changes it.
    case kAutoupdateAvailable:
      return;
    case kAutoupdateInstalling:
      page_status = UPDATING;
      break;
    case kAutoupdateInstalled:
      page_status = NEARLY_UPDATED;
      break;
    case kAutoupdateRegisterFailed:
    case kAutoupdateCheckFailed:
    case kAutoupdateInstallFailed:
      page_status = FAILED;
      // The raw status number goes into the text, so kAutoupdateCheckFailed, which is 11, reads as
      // error 11.
      message = l10n_util::GetStringFUTF16(kUpdateErrorMessageId,
                                           base::UTF8ToUTF16(std::to_string(*status)));
      break;
    default:
      // Promotion statuses, or none at all: not this updater's.
      LOG(ERROR) << "Unexpected update status " << *status;
      return;
  }

  if (!messages.empty()) {
    VLOG(1) << "Update error messages: " << messages;
    // Messages that come with other statuses are only logged.
    if (page_status == FAILED) {
      if (!message.empty()) {
        message += u"<br/><br/>";
      }
      message += l10n_util::GetStringUTF16(kUpdateErrorDetailsMessageId);
      message += u"<br/><pre>";
      // The page's message is markup, so the glue's text is escaped to show literally. Status 10
      // with the text x gives the error 10 line, two breaks, the heading, one break and x in a
      // preformatted block.
      message += base::UTF8ToUTF16(base::EscapeForHTML(messages));
      message += u"</pre>";
    }
  }
  if (status_callback_) {
    status_callback_.Run(page_status, 0, false, false, std::string(), 0, message);
  }
}

}  // namespace zelko_update
