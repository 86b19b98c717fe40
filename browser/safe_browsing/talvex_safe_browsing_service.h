// The product's browser-wide safe-browsing service: builds the V4 protocol
// configuration, owns the local threat database under the user-data
// directory, the UI manager and the one URL checker delegate, and follows
// the safe-browsing preferences of every profile the profile manager adds:
// the database runs (on the IO thread) while at least one of them has safe
// browsing on, and stops when none has.
//
// UI thread, but for the database's own sequence.
#ifndef BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_H_
#define BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_H_

#include <atomic>
#include <map>
#include <memory>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_local_database_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager_observer.h"
#include "redoze/browser/safe_browsing/safe_browsing_service.h"

class PrefChangeRegistrar;
class PrefService;
class Profile;

namespace network {
class SharedURLLoaderFactory;
}

namespace talvex_safe_browsing {
class DownloadProtectionService;
class TriggerManager;
class UIManager;
}

namespace safe_browsing {

class TalvexBlockingPageFactory;
class UrlCheckerDelegateImpl;

class TalvexSafeBrowsingService : public SafeBrowsingService,
                                  public ProfileManagerObserver,
                                  public ProfileObserver {
 public:
  // The client name the server knows this browser by.
  static constexpr char kClientName[] = "durezevi";
  // Where a warning page sends the user back to when there is no history.
  static constexpr char kDefaultSafePage[] = "redoze://newtab/";

  // `url_loader_factory` may be null: the database then loads but asks the
  // server nothing.
  TalvexSafeBrowsingService(const base::FilePath& user_data_dir,
                            scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);

  // SafeBrowsingService:
  void Initialize() override;
  void Stop(bool shutdown) override;

  // Follows `profile`'s safe-browsing preferences from now on, and checks
  // its downloads and those of its private profiles (the profile manager's
  // profiles come here by themselves). A profile that goes is no longer
  // followed.
  void AddProfile(Profile* profile);
  void RemoveProfile(Profile* profile);

  // ProfileManagerObserver:
  void OnProfileAdded(Profile* profile) override;
  void OnProfileManagerDestroying() override;

  // ProfileObserver:
  void OnOffTheRecordProfileCreated(Profile* off_the_record) override;
  void OnProfileWillBeDestroyed(Profile* profile) override;

  // Whether `profile`'s downloads are checked (tests).
  bool ChecksDownloadsOf(Profile* profile) const { return download_checks_.count(profile) > 0; }

  // The local database; null before Initialize and after Stop(true).
  talvex_safe_browsing::V4LocalDatabaseManager* database_manager() const {
    return database_manager_.get();
  }
  const base::FilePath& database_path() const { return database_path_; }
  // True while the database runs for the followed profiles.
  bool enabled_by_prefs() const { return enabled_by_prefs_; }
  talvex_safe_browsing::UIManager* ui_manager() const { return ui_manager_.get(); }
  TalvexBlockingPageFactory* blocking_page_factory() const { return blocking_page_factory_; }
  // Null before Initialize and after shutdown.
  talvex_safe_browsing::TriggerManager* trigger_manager() const { return trigger_manager_.get(); }
  // The delegate of every URL checker; made on first use, null before
  // Initialize and after shutdown.
  scoped_refptr<UrlCheckerDelegateImpl> GetUrlCheckerDelegate();

 protected:
  ~TalvexSafeBrowsingService() override;

 private:
  void RefreshStateFromPrefs();
  // The download check of `profile` (regular or private) becomes its
  // download manager's delegate; the service hears of the profile's end.
  void CheckDownloadsOf(Profile* profile);
  void StopCheckingDownloads(Profile* profile);
  void StartDatabase();
  void StopDatabase(bool shutdown);

  const base::FilePath database_path_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  scoped_refptr<talvex_safe_browsing::V4LocalDatabaseManager> database_manager_;
  scoped_refptr<talvex_safe_browsing::UIManager> ui_manager_;
  TalvexBlockingPageFactory* blocking_page_factory_ = nullptr;  // Owned by `ui_manager_`.
  scoped_refptr<UrlCheckerDelegateImpl> url_checker_delegate_;
  std::unique_ptr<talvex_safe_browsing::TriggerManager> trigger_manager_;
  // Shared with the database, which reads it on its sequence.
  const std::shared_ptr<std::atomic<int>> estimated_extended_reporting_level_ =
      std::make_shared<std::atomic<int>>(0);
  bool enabled_ = false;
  bool enabled_by_prefs_ = false;
  bool shutdown_ = false;
  bool observing_profile_manager_ = false;
  std::map<PrefService*, std::unique_ptr<PrefChangeRegistrar>> prefs_map_;
  // Each followed profile's download check, its download manager's delegate.
  std::map<Profile*, std::unique_ptr<talvex_safe_browsing::DownloadProtectionService>>
      download_checks_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_H_
