// A browser profile: the browser layer's kind of browser context. A regular
// profile lives in a directory under the user-data directory with its own
// preference file; guest and system profiles are regular in storage but set
// apart by their directory; an off-the-record profile belongs to a regular
// one, keeps nothing on disk, and is known by its OTRProfileID.
//
// Lives on the UI thread; owned by the ProfileManager (regular profiles) or by
// its original profile (off-the-record profiles).
#ifndef REDOZE_BROWSER_PROFILES_PROFILE_H_
#define REDOZE_BROWSER_PROFILES_PROFILE_H_

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/observer_list.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/permission_controller.h"

class PrefService;

namespace permissions {
class PermissionManager;
}

class Profile;

class ProfileObserver {
 public:
  virtual void OnOffTheRecordProfileCreated(Profile* off_the_record) {}
  virtual void OnProfileWillBeDestroyed(Profile* profile) {}

 protected:
  virtual ~ProfileObserver() = default;
};

class Profile : public content::BrowserContext {
 public:
  // Names one off-the-record profile of a regular profile.
  class OTRProfileID {
   public:
    explicit OTRProfileID(std::string profile_id);

    // The off-the-record profile of private windows.
    static const OTRProfileID& PrimaryID();
    // A fresh id of the form "Test::OTR-<n>" (tests).
    static OTRProfileID CreateUniqueForTesting();

    bool IsPrimaryOTRProfileID() const;
    const std::string& ToString() const { return profile_id_; }

    friend bool operator==(const OTRProfileID&, const OTRProfileID&) = default;
    friend auto operator<=>(const OTRProfileID&, const OTRProfileID&) = default;

   private:
    std::string profile_id_;
  };

  // What kind of profile a regular (on-disk) profile is.
  enum class Kind { kRegular, kGuest, kSystem };

  Profile();
  ~Profile() override;

  static Profile* FromBrowserContext(content::BrowserContext* context);

  virtual PrefService* GetPrefs() = 0;
  virtual const PrefService* GetPrefs() const = 0;

  // The profile's name for display; the directory name by default.
  virtual std::string GetProfileUserName() const;

  // The regular profile an off-the-record one belongs to; itself otherwise.
  virtual Profile* GetOriginalProfile() = 0;
  virtual const Profile* GetOriginalProfile() const = 0;

  // Off-the-record profiles of this (regular) profile. Asking an
  // off-the-record profile forwards to its original profile.
  virtual Profile* GetOffTheRecordProfile(const OTRProfileID& otr_profile_id,
                                          bool create_if_needed) = 0;
  virtual bool HasOffTheRecordProfile(const OTRProfileID& otr_profile_id) = 0;
  virtual std::vector<Profile*> GetAllOffTheRecordProfiles() = 0;
  virtual void DestroyOffTheRecordProfile(Profile* otr_profile) = 0;
  Profile* GetPrimaryOTRProfile(bool create_if_needed);

  // The id of an off-the-record profile; checked to be one.
  virtual const OTRProfileID& GetOTRProfileID() const = 0;

  virtual Kind GetKind() const = 0;
  bool IsGuestSession() const;
  bool IsSystemProfile() const;
  // Regular: not off the record, not guest, not system.
  bool IsRegularProfile() const;
  bool IsPrimaryOTRProfile() const;
  // A private window's profile: the primary off-the-record profile of a
  // regular profile.
  bool IsIncognitoProfile() const;

  // True when the profile's preference file did not exist before this run.
  virtual bool IsNewProfile() const = 0;

  void AddObserver(ProfileObserver* observer);
  void RemoveObserver(ProfileObserver* observer);

  // The folder the user last chose in a file dialog of this profile, where
  // the next dialog opens; empty until one was chosen.
  const base::FilePath& last_selected_directory() const { return last_selected_directory_; }
  void set_last_selected_directory(const base::FilePath& path) { last_selected_directory_ = path; }

  // content::BrowserContext: the browser layer's part of data removal.
  content::BrowsingDataRemoverDelegate* GetBrowsingDataRemoverDelegate() override;
  // The profile's permission manager (over its content settings), made on
  // first use.
  content::PermissionControllerDelegate* GetPermissionControllerDelegate() override;
  permissions::PermissionManager* GetPermissionManager();

 protected:
  // Tells observers that an off-the-record profile was made or is going.
  void NotifyOffTheRecordProfileCreated(Profile* off_the_record);
  void NotifyProfileWillBeDestroyed();

 private:
  base::ObserverList<ProfileObserver>::Unchecked observers_;
  base::FilePath last_selected_directory_;
  std::unique_ptr<content::BrowsingDataRemoverDelegate> browsing_data_remover_delegate_;
  std::unique_ptr<permissions::PermissionManager> permission_manager_;
};

namespace profile_metrics {

// A profile's kind as the metrics and the product's hooks see it.
enum class BrowserProfileType {
  kRegular = 0,
  kIncognito = 1,
  kGuest = 2,
  kSystem = 3,
  kOtherOffTheRecordProfile = 4,
};

BrowserProfileType GetBrowserProfileType(const Profile* profile);

}  // namespace profile_metrics

#endif  // REDOZE_BROWSER_PROFILES_PROFILE_H_
