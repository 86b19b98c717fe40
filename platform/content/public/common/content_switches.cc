/*
 * Defines the switch names and the process-type values once for all files that include the header,
 * spelled without the leading dashes.
 */
#include "content/public/common/content_switches.h"

namespace switches {

const char kProcessType[] = "type";
const char kGpuProcess[] = "gpu-process";
const char kPpapiPluginProcess[] = "ppapi";
const char kRendererProcess[] = "renderer";
const char kUtilityProcess[] = "utility";
const char kV[] = "v";
const char kBrowserExitCodeForTesting[] = "browser-exit-code-for-testing";
const char kHostResolverRules[] = "host-resolver-rules";

}  // namespace switches
