/*
 * Runs the embedder's closure for building keyed service factories before profile initialisation,
 * then tells the BrowserContextDependencyManager singleton that the factories are built.
 */
#include "browser/durezevi_browser_main_extra_parts_profiles.h"

#include "base/logging.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"

DurezeviBrowserMainExtraPartsProfiles::DurezeviBrowserMainExtraPartsProfiles(
    base::RepeatingClosure embedder_factories)
    : embedder_factories_(std::move(embedder_factories)) {}

DurezeviBrowserMainExtraPartsProfiles::~DurezeviBrowserMainExtraPartsProfiles() =
    default;

void DurezeviBrowserMainExtraPartsProfiles::
    EnsureBrowserContextKeyedServiceFactoriesBuilt(
        const base::RepeatingClosure& embedder_factories) {
  // The platform has no factories of its own in this build yet.
  if (embedder_factories) {
    // Running a null closure would crash, hence the test above. The call comes before
    // MarkFactoriesBuilt, so the marker is set only after the embedder's closure has returned.
    embedder_factories.Run();
  }
  BrowserContextDependencyManager::GetInstance()->MarkFactoriesBuilt(
      kFactoriesBuiltMarker);
}

void DurezeviBrowserMainExtraPartsProfiles::PreProfileInit() {
  VLOG(1) << "DurezeviBrowserMainExtraPartsProfiles::PreProfileInit";
  EnsureBrowserContextKeyedServiceFactoriesBuilt(embedder_factories_);
}
