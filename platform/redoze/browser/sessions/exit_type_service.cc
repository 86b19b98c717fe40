#include "redoze/browser/sessions/exit_type_service.h"

#include <memory>

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"

namespace {

constexpr char kUserDataKey[] = "ExitTypeService";
constexpr char kCrashed[] = "Crashed";
constexpr char kNormal[] = "Normal";

ExitType ReadAndMarkRunning(PrefService* prefs) {
  const ExitType last =
      prefs->GetString(ExitTypeService::kExitTypePref) == kCrashed ? ExitType::kCrashed
                                                                   : ExitType::kClean;
  prefs->SetString(ExitTypeService::kExitTypePref, kCrashed);
  // On disk before anything can crash.
  prefs->CommitPendingWrite();
  return last;
}

}  // namespace

// static
ExitTypeService* ExitTypeService::GetForProfile(Profile* profile) {
  if (!profile || profile->IsOffTheRecord()) {
    return nullptr;
  }
  auto* service = static_cast<ExitTypeService*>(profile->GetUserData(kUserDataKey));
  if (!service) {
    std::unique_ptr<ExitTypeService> made(new ExitTypeService(profile->GetPrefs()));
    service = made.get();
    profile->SetUserData(kUserDataKey, std::move(made));
  }
  return service;
}

// static
void ExitTypeService::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterStringPref(kExitTypePref, kNormal);
}

ExitTypeService::ExitTypeService(PrefService* prefs)
    : prefs_(prefs), last_session_exit_type_(ReadAndMarkRunning(prefs)) {}

ExitTypeService::~ExitTypeService() = default;

void ExitTypeService::SetCurrentSessionExitedCleanly() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  prefs_->SetString(kExitTypePref, kNormal);
  prefs_->CommitPendingWrite();
}
