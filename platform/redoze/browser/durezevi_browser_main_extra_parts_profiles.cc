/*
 * Calls GetInstance on the platform's keyed-service factories, runs the embedder's closure, and
 * then tells the dependency manager that the set is complete. PreProfileInit starts this by
 * handing the stored closure to the static builder, which keeps no state of its own.
 */
#include "redoze/browser/durezevi_browser_main_extra_parts_profiles.h"

#include "base/logging.h"
#include "redoze/browser/autofill/personal_data_manager_factory.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/extensions/extension_registry_factory.h"
#include "redoze/browser/gcm/gcm_profile_service_factory.h"
#include "redoze/browser/extensions/extension_system_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "redoze/browser/reading_list/reading_list_model_factory.h"
#include "redoze/browser/saved_tab_groups/saved_tab_group_model_factory.h"
#include "redoze/browser/signin/identity_manager_factory.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"

DurezeviBrowserMainExtraPartsProfiles::DurezeviBrowserMainExtraPartsProfiles(
    base::RepeatingClosure embedder_factories)
    : embedder_factories_(std::move(embedder_factories)) {}

DurezeviBrowserMainExtraPartsProfiles::~DurezeviBrowserMainExtraPartsProfiles() =
    default;

void DurezeviBrowserMainExtraPartsProfiles::
    EnsureBrowserContextKeyedServiceFactoriesBuilt(
        const base::RepeatingClosure& embedder_factories) {
  // The platform's own factories first: the embedder's depend on them.
  BookmarkModelFactory::GetInstance();
  extensions::ExtensionRegistryFactory::GetInstance();
  extensions::ExtensionSystemFactory::GetInstance();
  HistoryServiceFactory::GetInstance();
  PersonalDataManagerFactory::GetInstance();
  ReadingListModelFactory::GetInstance();
  SavedTabGroupModelFactory::GetInstance();
  IdentityManagerFactory::GetInstance();
  gcm::GCMProfileServiceFactory::GetInstance();
  // A null closure means the embedder adds no factories. Run on a null callback would crash, hence
  // the test.
  if (embedder_factories) {
    embedder_factories.Run();
  }
  // Has to stay last: a factory that registers after this mark counts as too late for the
  // profiles, so moving it above the embedder's closure would put the embedder's factories on the
  // wrong side of it.
  BrowserContextDependencyManager::GetInstance()->MarkFactoriesBuilt(
      kFactoriesBuiltMarker);
}

void DurezeviBrowserMainExtraPartsProfiles::PreProfileInit() {
  VLOG(1) << "DurezeviBrowserMainExtraPartsProfiles::PreProfileInit";
  EnsureBrowserContextKeyedServiceFactoriesBuilt(embedder_factories_);
}
