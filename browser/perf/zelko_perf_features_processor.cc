#include "browser/perf/zelko_perf_features_processor.h"

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"
#include "browser/common/durezevi_switches.h"
#include "browser/perf/ad_block_catalog_lists.h"
#include "browser/zelko_browser_process.h"
#include "content/public/browser/browser_thread.h"

namespace zelko {

bool IsPerfTestingRun() {
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    return false;
  }
  const base::CommandLine& command_line = *base::CommandLine::ForCurrentProcess();
  return command_line.HasSwitch(kEnableZelkoFeaturesForPerfTesting) &&
         command_line.HasSwitch(switches::kUserDataDir);
}

void MaybeEnableZelkoFeaturesForPerfTesting(Profile* profile) {
  if (!IsPerfTestingRun()) {
    return;
  }
  AdBlockCatalogLists* lists =
      g_zelko_browser_process ? g_zelko_browser_process->GetAdBlockCatalogLists()
                              : nullptr;
  if (!lists) {
    LOG(WARNING) << "Perf testing run: the ad-block service offers no catalogue "
                    "lists; the cookie list stays as it is";
    return;
  }
  EnableAdblockCookieList(lists->AsWeakPtr());
}

void EnableAdblockCookieList(base::WeakPtr<AdBlockCatalogLists> lists) {
  if (!lists) {
    return;
  }
  if (lists->HasComponentServiceManager() && lists->HasFilterList(kCookieListUuid)) {
    lists->EnableFilterList(kCookieListUuid, true);
    return;
  }
  // The catalogue has not arrived yet.
  content::GetUIThreadTaskRunner()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&EnableAdblockCookieList, std::move(lists)),
      base::Seconds(kCookieListRetrySeconds));
}

}  // namespace zelko
