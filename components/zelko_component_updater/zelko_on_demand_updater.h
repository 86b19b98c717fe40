// The process-wide on-demand updater through which any code asks for an
// immediate update of one product component.
#ifndef COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_ON_DEMAND_UPDATER_H_
#define COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_ON_DEMAND_UPDATER_H_

#include <string>

namespace component_updater {
class OnDemandUpdater;
}

namespace zelko_component_updater {

// Stores `updater` (not owned) and returns the previous one. Set once by
// the browser before the main loop.
component_updater::OnDemandUpdater* SetGlobalComponentUpdateService(
    component_updater::OnDemandUpdater* updater);

// Asks for an update of `component_id` now, in the foreground, without a
// callback. Ids that are not registered are ignored by the updater.
void GlobalOnDemandUpdate(const std::string& component_id);

}  // namespace zelko_component_updater

#endif  // COMPONENTS_ZELKO_COMPONENT_UPDATER_ZELKO_ON_DEMAND_UPDATER_H_
