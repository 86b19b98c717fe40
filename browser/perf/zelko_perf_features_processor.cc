#include "browser/perf/zelko_perf_features_processor.h"

#include "base/command_line.h"
#include "base/logging.h"
#include "browser/common/durezevi_switches.h"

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
  VLOG(1) << "Perf testing run: the ad-block cookie list is to be enabled "
             "once the ad-block service exists";
}

}  // namespace zelko
