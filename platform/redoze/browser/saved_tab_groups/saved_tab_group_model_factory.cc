#include "redoze/browser/saved_tab_groups/saved_tab_group_model_factory.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "components/saved_tab_groups/saved_tab_group_model.h"
#include "redoze/browser/profiles/profile.h"

// static
SavedTabGroupModelFactory* SavedTabGroupModelFactory::GetInstance() {
  // Registered with the dependency manager for the whole process.
  static SavedTabGroupModelFactory* const instance = new SavedTabGroupModelFactory();
  return instance;
}

// static
SavedTabGroupModel* SavedTabGroupModelFactory::GetForProfile(Profile* profile) {
  return static_cast<SavedTabGroupModel*>(
      GetInstance()->GetServiceForBrowserContext(profile, true));
}

SavedTabGroupModelFactory::SavedTabGroupModelFactory()
    : ProfileKeyedServiceFactory("SavedTabGroupModel",
                                 ProfileSelections::BuildForRegularProfile()) {}

SavedTabGroupModelFactory::~SavedTabGroupModelFactory() = default;

void SavedTabGroupModelFactory::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  SavedTabGroupModel::RegisterProfilePrefs(registry);
}

std::unique_ptr<KeyedService> SavedTabGroupModelFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  PrefService* prefs = Profile::FromBrowserContext(context)->GetPrefs();
  // A profile made before this factory never registered the groups' key:
  // it keeps none rather than reading an unknown preference.
  if (!prefs->FindPreference(SavedTabGroupModel::kGroupsPref)) {
    return nullptr;
  }
  return std::make_unique<SavedTabGroupModel>(prefs);
}
