// Each profile's reading list; an off-the-record profile uses its regular
// profile's. Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_READING_LIST_READING_LIST_MODEL_FACTORY_H_
#define REDOZE_BROWSER_READING_LIST_READING_LIST_MODEL_FACTORY_H_

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class Profile;
class ReadingListModel;

class ReadingListModelFactory : public ProfileKeyedServiceFactory {
 public:
  static ReadingListModelFactory* GetInstance();
  // Made on first request; null for profiles that get none.
  static ReadingListModel* GetForProfile(Profile* profile);

 private:
  ReadingListModelFactory();
  ~ReadingListModelFactory() override;

  // BrowserContextKeyedServiceFactory:
  void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) override;
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_READING_LIST_READING_LIST_MODEL_FACTORY_H_
