// What the browser process needs to set up the component updater: its
// local-state preferences and its one component update service.
#ifndef COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_UPDATER_SERVICE_FACTORY_H_
#define COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_UPDATER_SERVICE_FACTORY_H_

#include <memory>
#include <optional>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"

class PrefRegistrySimple;
class PrefService;

namespace base {
class CommandLine;
}

namespace component_updater {
class ComponentUpdateService;
}

namespace network {
class SharedURLLoaderFactory;
}

namespace zelko_component_updater {

// Yes/no, default yes: whether background component updates run.
inline constexpr char kComponentUpdatesEnabled[] = "component_updates.component_updates_enabled";

// The component updater's keys of local state.
void RegisterComponentUpdaterLocalStatePrefs(PrefRegistrySimple* registry);

// Where components install for a user-data directory: its "components"
// folder, each component in the folder its installer policy names. Installed
// components and the paths stored to their files rely on this layout.
base::FilePath ComponentsDirForUserDataDir(const base::FilePath& user_data_dir);

// The service, configured by ZelkoConfigurator and checking through the
// sequential update checker. Components are installed below
// ComponentsDirForUserDataDir(`user_data_dir`) unless DIR_COMPONENT_USER is
// set already.
std::unique_ptr<component_updater::ComponentUpdateService> CreateComponentUpdateService(
    const base::CommandLine* command_line, PrefService* local_state,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    std::optional<base::FilePath> user_data_dir);

}  // namespace zelko_component_updater

#endif  // COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_COMPONENT_UPDATER_SERVICE_FACTORY_H_
