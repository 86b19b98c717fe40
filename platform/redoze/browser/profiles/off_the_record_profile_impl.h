// An off-the-record profile: reads its original profile's preferences and
// keeps its own changes in memory; writes nothing to disk.
#ifndef REDOZE_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_IMPL_H_
#define REDOZE_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_IMPL_H_

#include <memory>

#include "redoze/browser/profiles/profile.h"

class OffTheRecordProfileImpl : public Profile {
 public:
  // Makes the profile and its keyed services. `original` owns the result.
  static std::unique_ptr<OffTheRecordProfileImpl> Create(
      Profile* original, const OTRProfileID& otr_profile_id);

  OffTheRecordProfileImpl(const OffTheRecordProfileImpl&) = delete;
  OffTheRecordProfileImpl& operator=(const OffTheRecordProfileImpl&) = delete;
  ~OffTheRecordProfileImpl() override;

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
  OffTheRecordProfileImpl(Profile* original, const OTRProfileID& otr_profile_id);

  Profile* const original_;
  const OTRProfileID otr_profile_id_;
  std::unique_ptr<PrefService> prefs_;
};

#endif  // REDOZE_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_IMPL_H_
