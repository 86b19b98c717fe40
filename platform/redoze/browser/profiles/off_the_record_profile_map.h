// The off-the-record profiles a regular profile owns, one per id. Shared by
// the profile kinds that own them (the real profile and the test profile).
#ifndef REDOZE_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_MAP_H_
#define REDOZE_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_MAP_H_

#include <map>
#include <memory>
#include <vector>

#include "redoze/browser/profiles/profile.h"

class OffTheRecordProfileMap {
 public:
  struct Lookup {
    Profile* profile = nullptr;
    // True when this call made the profile; the owner then tells observers.
    bool created = false;
  };

  OffTheRecordProfileMap();
  OffTheRecordProfileMap(const OffTheRecordProfileMap&) = delete;
  OffTheRecordProfileMap& operator=(const OffTheRecordProfileMap&) = delete;
  ~OffTheRecordProfileMap();

  // The profile of `id` under `original`, made when absent and asked for.
  Lookup Get(Profile* original, const Profile::OTRProfileID& id,
             bool create_if_needed);
  bool Has(const Profile::OTRProfileID& id) const;
  std::vector<Profile*> GetAll() const;
  // Destroys `otr_profile` when it is one of ours; anything else is ignored.
  void Destroy(Profile* otr_profile);
  void Clear() { profiles_.clear(); }

 private:
  std::map<Profile::OTRProfileID, std::unique_ptr<Profile>> profiles_;
};

#endif  // REDOZE_BROWSER_PROFILES_OFF_THE_RECORD_PROFILE_MAP_H_
