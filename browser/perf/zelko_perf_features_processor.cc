/*
 * Decides from the command line whether this is a performance run and, if so, starts a polling
 * chain for the cookie list. Each look either finishes the job or posts the next one, so at most
 * one delayed task per chain is waiting. The chain holds the service weakly and does not keep it
 * alive.
 */
#include "browser/perf/zelko_perf_features_processor.h"

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"
#include "redoze/browser/common/durezevi_switches.h"
#include "browser/zelko_browser_process.h"
#include "components/talvex_shields/browser/ad_block_component_service_manager.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "components/talvex_shields/browser/filter_list_catalog_entry.h"
#include "content/public/browser/browser_thread.h"

namespace zelko {

bool IsPerfTestingRun() {
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    // ForCurrentProcess() needs an initialised command line; without one the answer is simply no.
    return false;
  }
  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
  return command_line.HasSwitch(kEnableZelkoFeaturesForPerfTesting) &&
         command_line.HasSwitch(switches::kUserDataDir);
}

void MaybeEnableZelkoFeaturesForPerfTesting(Profile* profile) {
  if (!IsPerfTestingRun() || !g_zelko_browser_process) {
    return;
  }
  EnableAdblockCookieList(g_zelko_browser_process->GetAdBlockService()->AsWeakPtr());
}

void EnableAdblockCookieList(base::WeakPtr<talvex_shields::AdBlockService> service) {
  // A weak pointer bound to a free function does not cancel the task, so this check is what ends
  // the chain.
  if (!service) {
    return;
  }
  if (talvex_shields::AdBlockComponentServiceManager* manager =
          service->component_service_manager()) {
    const talvex_shields::FilterListCatalog& catalog = manager->GetFilterListCatalog();
    // A missing manager and a catalogue without the list both fall through to the retry below.
    if (talvex_shields::FindAdBlockFilterListByUUID(catalog, talvex_shields::kCookieListUuid) !=
        catalog.end()) {
      manager->EnableFilterList(talvex_shields::kCookieListUuid, true);
      return;
    }
  }
  // The catalogue has not arrived yet.
  content::GetUIThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&EnableAdblockCookieList, std::move(service)),
      base::Seconds(kCookieListRetrySeconds));
}

}  // namespace zelko
