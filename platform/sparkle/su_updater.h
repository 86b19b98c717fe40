// The update framework's updater for the host application: it fetches the
// update feed its delegate names, finds the newest version above the
// host's, downloads its archive, checks the archive's Ed25519 signature
// against the host's public key ("SUPublicEDKey" in its Info.plist) and
// stages it to be installed when the application quits. It tells its
// delegate of every step.
//
// Main thread only. One per host application, never destroyed.
#ifndef SPARKLE_SU_UPDATER_H_
#define SPARKLE_SU_UPDATER_H_

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "mac/info_plist.h"
#include "sparkle/su_appcast.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace sparkle {

// Error codes as the framework numbers them: below 2000 the check failed,
// from 2000 on the download or the installation did.
inline constexpr int kSUAppcastParseError = 1000;
inline constexpr int kSUNoUpdateError = 1001;
inline constexpr int kSUAppcastError = 1002;
inline constexpr int kSUDownloadError = 2001;
inline constexpr int kSUSignatureError = 3001;

struct SUError {
  int code = 0;
  std::string localized_description;
};

class SUUpdater;

class SUUpdaterDelegate {
 public:
  virtual ~SUUpdaterDelegate() = default;
  // The feed to fetch; an empty or invalid URL ends the check.
  virtual std::string FeedURLStringForUpdater(SUUpdater* updater) = 0;
  virtual void UpdaterDidFinishLoadingAppcast(SUUpdater* updater, const SUAppcast& appcast) {}
  virtual void UpdaterDidFindValidUpdate(SUUpdater* updater, const SUAppcastItem& item) {}
  virtual void UpdaterDidNotFindUpdate(SUUpdater* updater) {}
  virtual void UpdaterWillDownloadUpdate(SUUpdater* updater, const SUAppcastItem& item,
                                         const GURL& request_url) {}
  virtual void UpdaterFailedToDownloadUpdate(SUUpdater* updater, const SUAppcastItem& item,
                                             const SUError& error) {}
  virtual void UserDidCancelDownload(SUUpdater* updater) {}
  virtual void UpdaterWillInstallUpdate(SUUpdater* updater, const SUAppcastItem& item) {}
  // `install_now` installs at once instead of at quit.
  virtual void UpdaterWillInstallUpdateOnQuit(SUUpdater* updater, const SUAppcastItem& item,
                                              base::OnceClosure install_now) {}
  virtual void UpdaterDidAbortWithError(SUUpdater* updater, const SUError& error) {}
};

// The update in flight: found, downloaded and staged.
class SUUpdateDriver {
 public:
  SUUpdateDriver(SUUpdater* updater, SUAppcastItem item);
  SUUpdateDriver(const SUUpdateDriver&) = delete;
  SUUpdateDriver& operator=(const SUUpdateDriver&) = delete;
  ~SUUpdateDriver();

  const SUAppcastItem& item() const { return item_; }
  // The staged archive; empty until downloaded and checked.
  const base::FilePath& staged_archive() const { return staged_archive_; }
  void set_staged_archive(base::FilePath path) { staged_archive_ = std::move(path); }

  // Installs the staged archive with the installer tool and, when
  // `relaunch`, starts the application again. The application terminates
  // first; the tool replaces the bundle once it has gone. Does nothing
  // before an archive is staged.
  void InstallWithToolAndRelaunch(bool relaunch, bool displaying_user_interface);
  bool install_requested() const { return install_requested_; }

 private:
  const raw_ptr<SUUpdater> updater_;
  const SUAppcastItem item_;
  base::FilePath staged_archive_;
  bool install_requested_ = false;
};

class SUUpdater {
 public:
  // Feed documents and archives larger than these are refused.
  static constexpr size_t kMaxArchiveSize = 256 * 1024 * 1024;
  static constexpr base::TimeDelta kFeedTimeout = base::Seconds(60);
  static constexpr base::TimeDelta kArchiveTimeout = base::Minutes(30);

  // The updater of the application bundle at `host_bundle_path`, made on
  // the first call; later calls return it whatever path they name.
  static SUUpdater* SharedUpdaterForBundle(const base::FilePath& host_bundle_path);
  static void ResetSharedUpdaterForTesting();

  SUUpdater(const SUUpdater&) = delete;
  SUUpdater& operator=(const SUUpdater&) = delete;
  ~SUUpdater();

  void SetDelegate(SUUpdaterDelegate* delegate) { delegate_ = delegate; }
  void SetUpdateCheckInterval(base::TimeDelta interval);
  base::TimeDelta update_check_interval() const { return update_check_interval_; }
  void SetAutomaticallyDownloadsUpdates(bool automatically);
  // False whatever was asked when the host forbids automatic updates
  // ("SUAllowsAutomaticUpdates" false in its Info.plist).
  bool AutomaticallyDownloadsUpdates() const;
  // Checks every update-check interval while on.
  void SetAutomaticallyChecksForUpdates(bool automatically);
  bool automatically_checks_for_updates() const { return automatically_checks_; }

  // A check with no user interface; with automatic downloads the update
  // found is downloaded and staged. Does nothing while a check runs.
  void CheckForUpdatesInBackgroundWithoutUi();
  bool check_in_progress() const { return check_in_progress_; }

  // Null when no update has been found.
  SUUpdateDriver* driver() { return driver_.get(); }

  void SetURLLoaderFactoryForTesting(scoped_refptr<network::SharedURLLoaderFactory> factory);

 private:
  explicit SUUpdater(const base::FilePath& host_bundle_path);

  void OnFeed(std::optional<std::string> body);
  void Download(const SUAppcastItem& item);
  void OnArchive(SUAppcastItem item, std::optional<std::string> body);
  void Abort(int code, const std::string& description);
  void ScheduleNextCheck();
  // The host application's Info.plist, read from disk.
  std::optional<mac::InfoPlist> HostPlist() const;
  std::optional<std::string> HostPlistString(const char* key) const;

  const base::FilePath host_bundle_path_;
  raw_ptr<SUUpdaterDelegate> delegate_ = nullptr;
  base::TimeDelta update_check_interval_ = base::Days(1);
  bool automatically_downloads_ = false;
  bool automatically_checks_ = false;
  bool check_in_progress_ = false;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  std::unique_ptr<SUUpdateDriver> driver_;
  base::OneShotTimer check_timer_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SUUpdater> weak_factory_{this};
};

// The framework as its host loads it: the bundle "Sparkle.framework" in a
// folder of frameworks. Loading fails when the bundle is missing; the
// updater class is present only when the bundle names it as its principal
// class ("NSPrincipalClass" = "SUUpdater").
class SparkleFramework {
 public:
  [[nodiscard]] static std::unique_ptr<SparkleFramework> Load(const base::FilePath& bundle_path);
  ~SparkleFramework();

  // Whether the framework defines `class_name`.
  bool HasClassNamed(const std::string& class_name) const;

 private:
  explicit SparkleFramework(std::string principal_class);
  const std::string principal_class_;
};

}  // namespace sparkle

#endif  // SPARKLE_SU_UPDATER_H_
