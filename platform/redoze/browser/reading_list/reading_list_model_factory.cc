/*
 * Connects ReadingListModel to the keyed-service system: one process-wide factory registers the
 * model's preferences, builds a model over a profile's PrefService and hands it out on request.
 */
#include "redoze/browser/reading_list/reading_list_model_factory.h"

#include "components/pref_registry/pref_registry_syncable.h"
#include "components/reading_list/core/reading_list_model.h"
#include "redoze/browser/profiles/profile.h"

// static
ReadingListModelFactory* ReadingListModelFactory::GetInstance() {
  // Registered with the dependency manager for the whole process.
  static ReadingListModelFactory* const instance = new ReadingListModelFactory();
  return instance;
}

// static
ReadingListModel* ReadingListModelFactory::GetForProfile(Profile* profile) {
  // The `true` asks for the model to be created if there is none yet. The cast holds because this
  // factory builds nothing but ReadingListModel, and a null result stays null.
  return static_cast<ReadingListModel*>(
      GetInstance()->GetServiceForBrowserContext(profile, true));
}

// Redirection covers guest and system profiles too, so their originals also have a list.
ReadingListModelFactory::ReadingListModelFactory()
    : ProfileKeyedServiceFactory("ReadingListModel",
                                 ProfileSelections::BuildRedirectedToOriginal()) {}

ReadingListModelFactory::~ReadingListModelFactory() = default;

void ReadingListModelFactory::RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  ReadingListModel::RegisterProfilePrefs(registry);
}

std::unique_ptr<KeyedService> ReadingListModelFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ReadingListModel>(Profile::FromBrowserContext(context)->GetPrefs());
}
