// A profile stored in a directory: its preferences live in the file
// "Preferences" there. Creating one declares every profile key, reads the
// file (a corrupt file is set aside and the profile starts from defaults),
// and runs the migrations of obsolete keys. Its off-the-record profiles are
// owned here and destroyed first.
#ifndef REDOZE_BROWSER_PROFILES_PROFILE_IMPL_H_
#define REDOZE_BROWSER_PROFILES_PROFILE_IMPL_H_

#include <map>
#include <memory>

#include "base/files/file_path.h"
#include "redoze/browser/profiles/off_the_record_profile_map.h"
#include "redoze/browser/profiles/profile.h"

class PrefService;

class ProfileImpl : public Profile {
 public:
  // The preference file's name inside the profile directory.
  static constexpr char kPreferencesFilename[] = "Preferences";

  // Makes the directory when it is missing. Never null: a profile whose
  // file cannot be used starts from defaults (the error is logged).
  static std::unique_ptr<ProfileImpl> Create(const base::FilePath& path,
                                             Kind kind);

  ProfileImpl(const ProfileImpl&) = delete;
  ProfileImpl& operator=(const ProfileImpl&) = delete;
  ~ProfileImpl() override;

  // content::BrowserContext:
  base::FilePath GetPath() const override;
  bool IsOffTheRecord() const override;

  // Profile:
  PrefService* GetPrefs() override;
  const PrefService* GetPrefs() const override;
  Profile* GetOriginalProfile() override;
  const Profile* GetOriginalProfile() const override;
  Profile* GetOffTheRecordProfile(const OTRProfileID& otr_profile_id,
                                  bool create_if_needed) override;
  bool HasOffTheRecordProfile(const OTRProfileID& otr_profile_id) override;
  std::vector<Profile*> GetAllOffTheRecordProfiles() override;
  void DestroyOffTheRecordProfile(Profile* otr_profile) override;
  const OTRProfileID& GetOTRProfileID() const override;
  Kind GetKind() const override;
  bool IsNewProfile() const override;

 private:
  ProfileImpl(const base::FilePath& path, Kind kind);
  void InitPrefs();

  const base::FilePath path_;
  const Kind kind_;
  bool is_new_profile_ = false;
  std::unique_ptr<PrefService> prefs_;
  OffTheRecordProfileMap otr_profiles_;
};

#endif  // REDOZE_BROWSER_PROFILES_PROFILE_IMPL_H_
