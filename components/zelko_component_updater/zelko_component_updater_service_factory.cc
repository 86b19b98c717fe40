/*
 * Sets up the component updater at browser start. Preferences are registered first, because the
 * service works on the same local state. CreateComponentUpdateService() then settles the install
 * directory, builds the configuration and joins the service to its update client.
 */
#include "components/zelko_component_updater/zelko_component_updater_service_factory.h"

#include "base/path_service.h"
#include "components/component_updater/component_updater_paths.h"
#include "components/component_updater/component_updater_service.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/update_client/persisted_data.h"
#include "components/zelko_component_updater/sequential_update_checker.h"
#include "components/zelko_component_updater/zelko_configurator.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace zelko_component_updater {

void RegisterComponentUpdaterLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kComponentUpdatesEnabled, true);
  update_client::PersistedData::RegisterPrefs(registry);
}

// For example, "/data" gives "/data/components".
base::FilePath ComponentsDirForUserDataDir(const base::FilePath& user_data_dir) {
  return user_data_dir.AppendASCII("components");
}

std::unique_ptr<component_updater::ComponentUpdateService> CreateComponentUpdateService(
    const base::CommandLine* command_line, PrefService* local_state,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    std::optional<base::FilePath> user_data_dir) {
  base::FilePath components_dir;
  // A directory that is set already wins: tests point DIR_COMPONENT_USER at a temporary folder
  // beforehand, and this leaves it alone. Without a user-data directory nothing is overridden.
  if (user_data_dir && !user_data_dir->empty() &&
      !base::PathService::Get(component_updater::DIR_COMPONENT_USER, &components_dir)) {
    (void)base::PathService::Override(component_updater::DIR_COMPONENT_USER,
                                      ComponentsDirForUserDataDir(*user_data_dir));
  }
  // `user_data_dir` is moved away here, so this has to come after the override above, which still
  // reads it.
  auto config = base::MakeRefCounted<ZelkoConfigurator>(command_line, local_state,
                                                        std::move(url_loader_factory),
                                                        std::move(user_data_dir));
  // Service and update client share one configuration object, so both see the same switches,
  // delays and URLs.
  return component_updater::ComponentUpdateServiceFactory(
      config, zelko_component_updater::UpdateClientFactory(config));
}

}  // namespace zelko_component_updater
