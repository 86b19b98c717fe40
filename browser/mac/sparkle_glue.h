// The browser's glue to the update framework on macOS: it loads the
// framework from the framework bundle, registers with its updater at
// start, names the product's update feed, and turns the updater's
// callbacks into update statuses, posted as "AutoupdateStatusNotification"
// on the default notification centre. The About page starts checks, and the
// relaunch actions install a downloaded update.
//
// At most one, made on first use, never destroyed; main thread only.
#ifndef BROWSER_MAC_SPARKLE_GLUE_H_
#define BROWSER_MAC_SPARKLE_GLUE_H_

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "browser/mac/autoupdate_status.h"
#include "mac/notification_center.h"
#include "sparkle/su_updater.h"

namespace zelko_update {

inline constexpr char kDisableTalvexUpdateSwitch[] = "disable-talvex-update";
inline constexpr char kUpdateFeedUrlSwitch[] = "update-feed-url";

class SparkleGlue : public sparkle::SUUpdaterDelegate {
 public:
  // Null with "disable-talvex-update", or when the framework cannot be
  // loaded (no application path, a read-only volume, no framework bundle);
  // a failed creation is not tried again.
  static SparkleGlue* SharedSparkleGlue();
  static void ResetForTesting();

  SparkleGlue(const SparkleGlue&) = delete;
  SparkleGlue& operator=(const SparkleGlue&) = delete;
  ~SparkleGlue() override;

  // Once per process: statuses 1, then 2.
  void RegisterWithSparkle();
  // Unless an operation is pending: status 3 and a background check.
  void CheckForUpdates();
  // Installs the downloaded update and relaunches, without the framework's
  // own interface.
  void Relaunch();

  const mac::Notification* recent_notification() const {
    return recent_notification_ ? &*recent_notification_ : nullptr;
  }
  // 0 before the first notification.
  int RecentStatus() const;
  // Registering, checking or installing.
  bool AsyncOperationPending() const;
  // The new version once an update will install at quit; otherwise the
  // "CFBundleShortVersionString" of the bundle on disk (a file read).
  std::optional<std::string> CurrentlyInstalledVersion() const;
  bool IsOnReadOnlyFilesystem() const;
  void UpdateStatus(AutoupdateStatus status, const std::string& version,
                    const std::string& error_messages);
  // Status 4 or 7 from the version on disk, read on the thread pool.
  void DetermineUpdateStatusAsync();

  bool registered() const { return registered_; }
  sparkle::SUUpdater* updater() { return su_updater_; }

  // sparkle::SUUpdaterDelegate:
  std::string FeedURLStringForUpdater(sparkle::SUUpdater* updater) override;
  void UpdaterDidFinishLoadingAppcast(sparkle::SUUpdater* updater,
                                      const sparkle::SUAppcast& appcast) override;
  void UpdaterDidFindValidUpdate(sparkle::SUUpdater* updater,
                                 const sparkle::SUAppcastItem& item) override;
  void UpdaterDidNotFindUpdate(sparkle::SUUpdater* updater) override;
  void UpdaterWillDownloadUpdate(sparkle::SUUpdater* updater, const sparkle::SUAppcastItem& item,
                                 const GURL& request_url) override;
  void UpdaterFailedToDownloadUpdate(sparkle::SUUpdater* updater,
                                     const sparkle::SUAppcastItem& item,
                                     const sparkle::SUError& error) override;
  void UserDidCancelDownload(sparkle::SUUpdater* updater) override;
  void UpdaterWillInstallUpdate(sparkle::SUUpdater* updater,
                                const sparkle::SUAppcastItem& item) override;
  void UpdaterWillInstallUpdateOnQuit(sparkle::SUUpdater* updater,
                                      const sparkle::SUAppcastItem& item,
                                      base::OnceClosure install_now) override;
  void UpdaterDidAbortWithError(sparkle::SUUpdater* updater,
                                const sparkle::SUError& error) override;

 private:
  SparkleGlue();

  void LoadParameters();
  bool LoadSparkleFramework();
  void DetermineUpdateStatusForVersion(std::optional<std::string> version);

  raw_ptr<sparkle::SUUpdater> su_updater_ = nullptr;
  std::unique_ptr<sparkle::SparkleFramework> framework_;
  bool registered_ = false;
  bool update_successfully_installed_ = false;
  // The staged update's appcast item said it is critical.
  bool critical_update_ = false;
  base::FilePath app_path_;
  std::string new_version_;
  std::optional<mac::Notification> recent_notification_;
  base::WeakPtrFactory<SparkleGlue> weak_factory_{this};
};

// Whether SharedSparkleGlue() yields a glue.
bool HasSparkleGlue();
// The shared glue's CurrentlyInstalledVersion(); empty without a glue or
// version.
std::u16string SparkleInstalledVersion();

// The feed's channel part for a channel name and translation answer:
// "stable", "beta", ..., with "-arm64" under translation.
std::string FeedChannelPart(const std::string& channel_name, std::optional<bool> translated);

}  // namespace zelko_update

#endif  // BROWSER_MAC_SPARKLE_GLUE_H_
