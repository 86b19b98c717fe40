// Each regular profile's saved tab groups. An off-the-record profile gets
// none, so that no private tab is ever saved. Lives on the UI thread; the
// factory lives for the process.
#ifndef REDOZE_BROWSER_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_MODEL_FACTORY_H_
#define REDOZE_BROWSER_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_MODEL_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;
class SavedTabGroupModel;

class SavedTabGroupModelFactory : public ProfileKeyedServiceFactory {
 public:
  static SavedTabGroupModelFactory* GetInstance();
  // Made on first request; null for profiles that get none.
  static SavedTabGroupModel* GetForProfile(Profile* profile);

 private:
  SavedTabGroupModelFactory();
  ~SavedTabGroupModelFactory() override;

  // BrowserContextKeyedServiceFactory:
  void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) override;
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_SAVED_TAB_GROUPS_SAVED_TAB_GROUP_MODEL_FACTORY_H_
