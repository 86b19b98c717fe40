#include "browser/keyed_services/talvex_unblocker_service_factory.h"

#include <memory>

#include "browser/keyed_services/talvex_auth_service_factories.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "redoze/browser/profiles/profile.h"

namespace zelko {
namespace {

// The unblocking proxy serves the user's own profiles only: none for guest
// and system profiles (private windows share their regular profile's).
std::unique_ptr<KeyedService> BuildUnblockerService(content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  if (!profile || profile->IsOffTheRecord() || profile->IsGuestSession() ||
      !profile->IsRegularProfile()) {
    return nullptr;
  }
  return std::make_unique<talvex_unblocker::TalvexUnblockerService>(
      profile->GetPrefs(), GetTalvexUnblockerAuthServiceForContext(context));
}

// What the unblocking proxy keeps per profile: whether it is on, the
// server chosen (by its display name) and the sites it serves.
void RegisterUnblockerProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterBooleanPref("talvex.enable_unblocker", true);
  registry->RegisterStringPref("talvex_unblocker.default_whitelist_hash", "");
  registry->RegisterDictionaryPref("talvex.unblocker.default_whitelist");
  registry->RegisterDictionaryPref("talvex.unblocker.user_whitelist");
  registry->RegisterListPref("talvex.unblocker.server_list");
  registry->RegisterStringPref("talvex.unblocker.server", "SG Singapore");
}

}  // namespace

const ProductServiceSpec& TalvexUnblockerServiceSpec() {
  static const ProductServiceSpec kSpec{"TalvexUnblockerService",
                                        true,
                                        OffTheRecordRule::kRedirected,
                                        nullptr,
                                        {"TalvexUnblockerAuthService"},
                                        {},
                                        &BuildUnblockerService,
                                        &RegisterUnblockerProfilePrefs};
  return kSpec;
}

// static
ProductServiceFactory* TalvexUnblockerServiceFactory::GetInstance() {
  return ProductServiceFactory::GetInstance(TalvexUnblockerServiceSpec());
}

// static
// Every service the factory makes is of the one class its builder makes.
talvex_unblocker::TalvexUnblockerService* TalvexUnblockerServiceFactory::GetForProfile(
    Profile* profile) {
  return static_cast<talvex_unblocker::TalvexUnblockerService*>(
      GetInstance()->GetForBrowserContext(profile));
}

}  // namespace zelko
