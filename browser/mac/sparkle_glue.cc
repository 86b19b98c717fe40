/*
 * Drives the Sparkle updater for one application bundle and turns its delegate callbacks into
 * status notifications. SharedSparkleGlue() makes the instance and loads the framework;
 * RegisterWithSparkle() then makes it the updater's delegate, and CheckForUpdates() starts a
 * background check whose outcome comes back through the callbacks. Statuses go out through
 * UpdateStatus(), which also keeps the latest one, and that stored status decides whether a new
 * check may start. Where the version on disk is needed for a status, the read runs on the thread
 * pool and the status is posted from the reply.
 */
#include "browser/mac/sparkle_glue.h"

#include <utility>

#include "base/apple/bundle_locations.h"
#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "browser/mac/autoupdate_util.h"
#include "mac/info_plist.h"
#include "mac/process_translation.h"
#include "redoze/browser/common/channel_info.h"

namespace zelko_update {
namespace {

// The product's update feed host, a build setting.
#ifdef TALVEX_UPDATE_FEED_HOST
constexpr char kUpdateFeedHost[] = TALVEX_UPDATE_FEED_HOST;
#else
constexpr char kUpdateFeedHost[] = "updates.talvex.com";
#endif

constexpr base::TimeDelta kUpdateCheckInterval = base::Hours(3);

// A null glue alone cannot tell "not tried yet" from "tried and failed", so the attempt is
// recorded beside it.
struct SharedGlueSlot {
  SparkleGlue* glue = nullptr;
  bool attempted = false;
};

SharedGlueSlot& Slot() {
  static SharedGlueSlot slot;
  return slot;
}

std::string Describe(const sparkle::SUAppcastItem& item) {
  return "AppcastItem(Date: " + item.date_string + ", Version: " + item.display_version_string +
         ")";
}

}  // namespace

// An empty name counts as release, and release becomes "stable"; other names pass through
// unchanged. An unknown translation state counts as not translated. So "" with true gives
// "stable-arm64", and "beta" with nullopt gives "beta".
std::string FeedChannelPart(const std::string& channel_name, std::optional<bool> translated) {
  std::string channel = channel_name.empty() ? "release" : channel_name;
  if (channel == "release") {
    channel = "stable";
  }
  if (translated.value_or(false)) {
    channel += "-arm64";
  }
  return channel;
}

// static
SparkleGlue* SparkleGlue::SharedSparkleGlue() {
  // Tested on each call and before the slot, so the switch hides even a glue made earlier and does
  // not use up the one attempt. ForCurrentProcess() needs an initialized command line, hence the
  // first condition.
  if (base::CommandLine::InitializedForCurrentProcess() &&
      base::CommandLine::ForCurrentProcess()->HasSwitch(kDisableTalvexUpdateSwitch)) {
    return nullptr;
  }
  SharedGlueSlot& slot = Slot();
  if (!slot.attempted) {
    slot.attempted = true;
    SparkleGlue* glue = new SparkleGlue();
    glue->LoadParameters();
    if (glue->LoadSparkleFramework()) {
      slot.glue = glue;
    } else {
      VLOG(0) << "zelko update: Failed to load sparkle framework";
      delete glue;
    }
  }
  return slot.glue;
}

// static
void SparkleGlue::ResetForTesting() {
  // The updater was given a pointer to the glue as its delegate. It is cleared before the delete,
  // or a later callback would reach a freed object.
  if (Slot().glue && Slot().glue->su_updater_) {
    Slot().glue->su_updater_->SetDelegate(nullptr);
  }
  delete Slot().glue;
  // Clears the attempt as well, so the next SharedSparkleGlue() call loads afresh.
  Slot() = SharedGlueSlot();
}

SparkleGlue::SparkleGlue() = default;
SparkleGlue::~SparkleGlue() = default;

// Must run before LoadSparkleFramework(), which gives up on an empty path. The same path later
// binds the updater to its bundle and locates the version on disk.
void SparkleGlue::LoadParameters() {
  app_path_ = base::apple::OuterBundlePath();
}

bool SparkleGlue::LoadSparkleFramework() {
  if (app_path_.empty() || IsOnReadOnlyFilesystem()) {
    return false;
  }
  // The framework sits among the product framework's own frameworks, not
  // the application's.
  framework_ = sparkle::SparkleFramework::Load(
      base::apple::FrameworkBundlePath().Append("Frameworks").Append("Sparkle.framework"));
  registered_ = false;
  if (!framework_) {
    return false;
  }
  // A framework without this class still counts as loaded. su_updater_ then stays null, and the
  // methods that use it test for that while statuses are still posted.
  if (framework_->HasClassNamed("SUUpdater")) {
    su_updater_ = sparkle::SUUpdater::SharedUpdaterForBundle(app_path_);
  }
  return true;
}

void SparkleGlue::RegisterWithSparkle() {
  if (registered_) {
    return;
  }
  UpdateStatus(kAutoupdateRegistering, std::string(), std::string());
  registered_ = true;
  if (su_updater_) {
    // The delegate is set before automatic checks are turned on, so a check they start can already
    // ask it for the feed address.
    su_updater_->SetDelegate(this);
    su_updater_->SetUpdateCheckInterval(kUpdateCheckInterval);
    su_updater_->SetAutomaticallyDownloadsUpdates(true);
    // Read back instead of assumed: automatic checks are turned on only if the updater really took
    // the download setting.
    if (su_updater_->AutomaticallyDownloadsUpdates()) {
      su_updater_->SetAutomaticallyChecksForUpdates(true);
    }
  }
  UpdateStatus(kAutoupdateRegistered, std::string(), std::string());
}

void SparkleGlue::CheckForUpdates() {
  // Pending is judged from the last posted status. Since the checking status is posted before the
  // updater is asked, a second call made right after the first returns here.
  if (AsyncOperationPending()) {
    return;
  }
  UpdateStatus(kAutoupdateChecking, std::string(), std::string());
  if (su_updater_) {
    su_updater_->CheckForUpdatesInBackgroundWithoutUi();
  }
}

void SparkleGlue::Relaunch() {
  if (su_updater_ && su_updater_->driver()) {
    su_updater_->driver()->InstallWithToolAndRelaunch(/*relaunch=*/true,
                                                      /*displaying_user_interface=*/false);
  }
}

int SparkleGlue::RecentStatus() const {
  return StatusOf(recent_notification());
}

bool SparkleGlue::AsyncOperationPending() const {
  const int status = RecentStatus();
  return status == kAutoupdateRegistering || status == kAutoupdateChecking ||
         status == kAutoupdateInstalling;
}

std::optional<std::string> SparkleGlue::CurrentlyInstalledVersion() const {
  // With an update staged for quit, the bundle on disk still has the old version, so the one
  // remembered from the appcast item is given and no file is read.
  if (update_successfully_installed_) {
    return new_version_;
  }
  return ReadInstalledVersion(app_path_);
}

bool SparkleGlue::IsOnReadOnlyFilesystem() const {
  return zelko_update::IsOnReadOnlyFilesystem(app_path_);
}

void SparkleGlue::UpdateStatus(AutoupdateStatus status, const std::string& version,
                               const std::string& error_messages) {
  // Stored before posting, so an observer that calls RecentStatus() or AsyncOperationPending()
  // already gets the new status.
  recent_notification_ = MakeStatusNotification(this, status, version, error_messages);
  if (status == kAutoupdateInstalled && critical_update_) {
    recent_notification_->user_info.Set(kAutoupdateStatusCritical, true);
  }
  // Posted from a copy: an observer may post the next status while told.
  const mac::Notification notification = *recent_notification_;
  mac::NotificationCenter::GetDefault()->Post(notification);
}

void SparkleGlue::DetermineUpdateStatusAsync() {
  // The members are copied here and bound by value, so the pool task does not touch the glue. The
  // reply is bound to a weak pointer and is dropped if the glue has been deleted by then.
  const bool installed = update_successfully_installed_;
  const std::string new_version = new_version_;
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(
          [](bool installed, std::string new_version,
             base::FilePath app_path) -> std::optional<std::string> {
            return installed ? std::optional<std::string>(new_version)
                             : ReadInstalledVersion(app_path);
          },
          installed, new_version, app_path_),
      base::BindOnce(&SparkleGlue::DetermineUpdateStatusForVersion, weak_factory_.GetWeakPtr()));
}

void SparkleGlue::DetermineUpdateStatusForVersion(std::optional<std::string> version) {
  std::string reported;
  const AutoupdateStatus status =
      StatusForInstalledVersion(update_successfully_installed_, std::move(version), &reported);
  UpdateStatus(status, reported, std::string());
}

std::string SparkleGlue::FeedURLStringForUpdater(sparkle::SUUpdater* updater) {
  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
  // The switch value replaces the whole address, so channel and translation have no say in it.
  if (command_line.HasSwitch(kUpdateFeedUrlSwitch)) {
    return command_line.GetSwitchValueASCII(kUpdateFeedUrlSwitch);
  }
  return std::string("https://") + kUpdateFeedHost + "/sparkle/Talvex-Browser/" +
         FeedChannelPart(durezevi::GetChannelName(), mac::ProcessIsTranslated()) + "/appcast.xml";
}

void SparkleGlue::UpdaterDidFinishLoadingAppcast(sparkle::SUUpdater* updater,
                                                 const sparkle::SUAppcast& appcast) {
  VLOG(0) << "zelko update: did finish loading appcast";
  // The feed has arrived but no result is known, so the status stays at checking. A check started
  // by CheckForUpdates() therefore posts status 3 twice.
  UpdateStatus(kAutoupdateChecking, std::string(), std::string());
}

void SparkleGlue::UpdaterDidFindValidUpdate(sparkle::SUUpdater* updater,
                                            const sparkle::SUAppcastItem& item) {
  VLOG(0) << "zelko update: did find valid update with " << Describe(item);
  // Kept beyond this callback: once the update is staged, this is the version reported as
  // installed.
  new_version_ = item.display_version_string;
  UpdateStatus(kAutoupdateAvailable, new_version_, std::string());
}

void SparkleGlue::UpdaterDidNotFindUpdate(sparkle::SUUpdater* updater) {
  VLOG(0) << "zelko update: did not find update";
  // The feed having nothing newer does not settle the status, since a newer copy may already lie
  // on disk; the bundle's version decides.
  DetermineUpdateStatusAsync();
}

void SparkleGlue::UpdaterWillDownloadUpdate(sparkle::SUUpdater* updater,
                                            const sparkle::SUAppcastItem& item,
                                            const GURL& request_url) {
  VLOG(0) << "zelko update: willDownloadUpdate with " << Describe(item);
  // The download already counts as installing, which keeps AsyncOperationPending() true and so
  // holds off further checks meanwhile.
  UpdateStatus(kAutoupdateInstalling, std::string(), std::string());
}

void SparkleGlue::UpdaterFailedToDownloadUpdate(sparkle::SUUpdater* updater,
                                                const sparkle::SUAppcastItem& item,
                                                const sparkle::SUError& error) {
  VLOG(0) << "zelko update: failed to download update with " << Describe(item)
          << " with error - " << error.localized_description;
  UpdateStatus(kAutoupdateInstallFailed, std::string(), error.localized_description);
}

void SparkleGlue::UserDidCancelDownload(sparkle::SUUpdater* updater) {
  VLOG(0) << "zelko update: user did cancel download";
  // Cancelling leaves the pending state, so a new check can start. The empty message sets it apart
  // from a download error, which passes on its description.
  UpdateStatus(kAutoupdateInstallFailed, std::string(), std::string());
}

void SparkleGlue::UpdaterWillInstallUpdate(sparkle::SUUpdater* updater,
                                           const sparkle::SUAppcastItem& item) {
  VLOG(0) << "zelko update: will install update with " << Describe(item);
  UpdateStatus(kAutoupdateInstalling, std::string(), std::string());
}

void SparkleGlue::UpdaterWillInstallUpdateOnQuit(sparkle::SUUpdater* updater,
                                                 const sparkle::SUAppcastItem& item,
                                                 base::OnceClosure install_now) {
  VLOG(0) << "zelko update: will install update on quit with " << Describe(item);
  // Both members must be set before the status is determined: the first makes new_version_ the
  // reported version, the second lets UpdateStatus() mark the notification critical.
  update_successfully_installed_ = true;
  critical_update_ = item.critical_update;
  DetermineUpdateStatusAsync();
}

void SparkleGlue::UpdaterDidAbortWithError(sparkle::SUUpdater* updater,
                                           const sparkle::SUError& error) {
  VLOG(0) << "zelko update: did abort with error: " << error.localized_description;
  // Having no update is not a failure. UpdaterDidNotFindUpdate() reports that outcome, and a
  // failure status from here would contradict it.
  if (error.code == sparkle::kSUNoUpdateError) {
    return;
  }
  // Codes below 2000 belong to fetching and reading the feed, later ones to download and
  // installation: 1999 gives check failed, 2000 install failed.
  UpdateStatus(error.code < 2000 ? kAutoupdateCheckFailed : kAutoupdateInstallFailed,
               std::string(), error.localized_description);
}

bool HasSparkleGlue() {
  return SparkleGlue::SharedSparkleGlue() != nullptr;
}

std::u16string SparkleInstalledVersion() {
  SparkleGlue* glue = SparkleGlue::SharedSparkleGlue();
  std::optional<std::string> version = glue ? glue->CurrentlyInstalledVersion() : std::nullopt;
  return version ? base::UTF8ToUTF16(*version) : std::u16string();
}

}  // namespace zelko_update
