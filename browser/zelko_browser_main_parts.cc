#include "browser/zelko_browser_main_parts.h"

#include "browser/browsing_data/zelko_clear_browsing_data.h"
#include "browser/startup_step.h"
#include "browser/zelko_browser_process_impl.h"
#include "components/component_updater/component_updater_service.h"
#include "components/zelko_component_updater/zelko_on_demand_updater.h"

ZelkoBrowserMainParts::~ZelkoBrowserMainParts() = default;

std::unique_ptr<BrowserProcessImpl> ZelkoBrowserMainParts::CreateBrowserProcess(
    StartupData* startup_data) {
  return std::make_unique<ZelkoBrowserProcessImpl>(startup_data);
}

int ZelkoBrowserMainParts::PreMainMessageLoopRun() {
  // 1. The product components' on-demand updater.
  ZELKO_STARTUP_STEP("ZelkoBrowserMainParts::PreMainMessageLoopRun");
  zelko_component_updater::SetGlobalComponentUpdateService(
      &g_zelko_browser_process->component_updater()->GetOnDemandUpdater());
  // 2.
  return DurezeviBrowserMainParts::PreMainMessageLoopRun();
}

void ZelkoBrowserMainParts::PostBrowserStart() {
  DurezeviBrowserMainParts::PostBrowserStart();
  // Without a browser window there is nowhere to offer the statistics notice.
  ZELKO_STARTUP_STEP("ZelkoBrowserMainParts::PostBrowserStart");
}

void ZelkoBrowserMainParts::PreShutdown() {
  ZELKO_STARTUP_STEP("ZelkoBrowserMainParts::PreShutdown");
  ZelkoClearBrowsingData::ClearOnExit();
}
