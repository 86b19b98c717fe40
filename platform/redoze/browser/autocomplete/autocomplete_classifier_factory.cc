/*
 * Builds and hands out one AutocompleteClassifier per eligible profile. GetForProfile asks the
 * keyed-service base, which calls BuildServiceInstanceForBrowserContext when no instance exists
 * yet, and that forwards to the public BuildClassifier.
 */
#include "redoze/browser/autocomplete/autocomplete_classifier_factory.h"

#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "redoze/browser/autocomplete/redoze_autocomplete_provider_client.h"
#include "redoze/browser/autocomplete/redoze_autocomplete_scheme_classifier.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser_embedder.h"

// static
AutocompleteClassifierFactory* AutocompleteClassifierFactory::GetInstance() {
  // Never deleted, so no destructor runs at process exit.
  static AutocompleteClassifierFactory* const instance = new AutocompleteClassifierFactory();
  return instance;
}

// static
AutocompleteClassifier* AutocompleteClassifierFactory::GetForProfile(Profile* profile) {
  // The cast holds because BuildServiceInstanceForBrowserContext makes no other type; `true` asks
  // for the service to be created if missing.
  return static_cast<AutocompleteClassifier*>(
      GetInstance()->GetServiceForBrowserContext(profile, true));
}

// static
std::unique_ptr<AutocompleteClassifier> AutocompleteClassifierFactory::BuildClassifier(
    Profile* profile) {
  std::unique_ptr<AutocompleteSchemeClassifier> scheme_classifier;
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    scheme_classifier = embedder->CreateAutocompleteSchemeClassifier(profile);
  }
  // Covers two cases: there is no embedder, or the embedder returned null for this profile.
  if (!scheme_classifier) {
    scheme_classifier = std::make_unique<RedozeAutocompleteSchemeClassifier>(profile);
  }
  // The embedder's rules go to the classifier only. The provider client constructs its own
  // RedozeAutocompleteSchemeClassifier, so providers that ask the client see the browser's rules.
  return std::make_unique<AutocompleteClassifier>(
      std::make_unique<AutocompleteController>(
          std::make_unique<RedozeAutocompleteProviderClient>(profile),
          AutocompleteClassifier::DefaultOmniboxProviders()),
      std::move(scheme_classifier));
}

AutocompleteClassifierFactory::AutocompleteClassifierFactory()
    : ProfileKeyedServiceFactory("AutocompleteClassifier",
                                 ProfileSelections::Builder()
                                     .WithRegular(ProfileSelection::kOwnInstance)
                                     .WithGuest(ProfileSelection::kOwnInstance)
                                     .Build()) {}

AutocompleteClassifierFactory::~AutocompleteClassifierFactory() = default;

std::unique_ptr<KeyedService> AutocompleteClassifierFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return BuildClassifier(Profile::FromBrowserContext(context));
}
