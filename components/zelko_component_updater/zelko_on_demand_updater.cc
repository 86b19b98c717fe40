/*
 * Keeps one process-wide pointer to an on-demand updater and forwards update requests to it, so
 * the pointer must be set before the first request.
 */
#include "components/zelko_component_updater/zelko_on_demand_updater.h"

#include "base/logging.h"
#include "components/component_updater/component_updater_service.h"

namespace zelko_component_updater {
namespace {

component_updater::OnDemandUpdater* g_on_demand_updater = nullptr;

}  // namespace

component_updater::OnDemandUpdater* SetGlobalComponentUpdateService(
    component_updater::OnDemandUpdater* updater) {
  // Tests clear the slot again with null.
  component_updater::OnDemandUpdater* previous = g_on_demand_updater;
  // The slot holds a bare pointer, so the updater must outlive its stay here.
  g_on_demand_updater = updater;
  return previous;
}

void GlobalOnDemandUpdate(const std::string& component_id) {
  CHECK(g_on_demand_updater);
  g_on_demand_updater->OnDemandUpdate(
      component_id, component_updater::OnDemandUpdater::Priority::FOREGROUND, {});
}

}  // namespace zelko_component_updater
