/*
 * Owns off-the-record profiles in a map keyed by id, creating them on demand and destroying them
 * on erase.
 */
#include "redoze/browser/profiles/off_the_record_profile_map.h"

#include "redoze/browser/profiles/off_the_record_profile_impl.h"

OffTheRecordProfileMap::OffTheRecordProfileMap() = default;
OffTheRecordProfileMap::~OffTheRecordProfileMap() = default;

OffTheRecordProfileMap::Lookup OffTheRecordProfileMap::Get(
    Profile* original,
    const Profile::OTRProfileID& id,
    bool create_if_needed) {
  auto it = profiles_.find(id);
  if (it != profiles_.end()) {
    return {it->second.get(), false};
  }
  // A miss without permission to create gives a null profile and created false.
  if (!create_if_needed) {
    return {};
  }
  std::unique_ptr<Profile> otr = OffTheRecordProfileImpl::Create(original, id);
  Profile* raw = otr.get();
  profiles_.emplace(id, std::move(otr));
  // The first creating call for an id returns true; the next returns the same pointer with false.
  return {raw, true};
}

bool OffTheRecordProfileMap::Has(const Profile::OTRProfileID& id) const {
  return profiles_.count(id) != 0;
}

// A separate list in id order, so destroying profiles while walking it does not disturb the loop.
std::vector<Profile*> OffTheRecordProfileMap::GetAll() const {
  std::vector<Profile*> result;
  for (const auto& [id, profile] : profiles_) {
    result.push_back(profile.get());
  }
  return result;
}

void OffTheRecordProfileMap::Destroy(Profile* otr_profile) {
  if (!otr_profile || !otr_profile->IsOffTheRecord()) {
    return;
  }
  profiles_.erase(otr_profile->GetOTRProfileID());
}
