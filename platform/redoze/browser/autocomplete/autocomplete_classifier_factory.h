// The "AutocompleteClassifier" keyed service of every profile that is not
// the system profile (private windows have their own). Its scheme rules
// are the embedder's, when the browser embedder makes some, else the
// browser's own.
//
// Lives on the UI thread; the factory lives for the process.
#ifndef REDOZE_BROWSER_AUTOCOMPLETE_AUTOCOMPLETE_CLASSIFIER_FACTORY_H_
#define REDOZE_BROWSER_AUTOCOMPLETE_AUTOCOMPLETE_CLASSIFIER_FACTORY_H_

#include <memory>

#include "redoze/browser/profiles/profile_keyed_service_factory.h"

class AutocompleteClassifier;
class Profile;

class AutocompleteClassifierFactory : public ProfileKeyedServiceFactory {
 public:
  static AutocompleteClassifierFactory* GetInstance();
  // The profile's classifier, made on first request; null where it has none.
  static AutocompleteClassifier* GetForProfile(Profile* profile);

  // A classifier for `profile` built as the service is: a provider client
  // and controller with the default providers, and the embedder's scheme
  // classifier.
  static std::unique_ptr<AutocompleteClassifier> BuildClassifier(Profile* profile);

 private:
  AutocompleteClassifierFactory();
  ~AutocompleteClassifierFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

#endif  // REDOZE_BROWSER_AUTOCOMPLETE_AUTOCOMPLETE_CLASSIFIER_FACTORY_H_
