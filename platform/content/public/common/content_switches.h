// Switches of the content layer.
#ifndef CONTENT_PUBLIC_COMMON_CONTENT_SWITCHES_H_
#define CONTENT_PUBLIC_COMMON_CONTENT_SWITCHES_H_

namespace switches {

// The kind of process to run; absent in the browser process.
extern const char kProcessType[];
// Values of kProcessType.
extern const char kGpuProcess[];
extern const char kPpapiPluginProcess[];
extern const char kRendererProcess[];
extern const char kUtilityProcess[];

// Verbose logging level for VLOG.
extern const char kV[];

// Makes the browser's main loop return the given exit code instead of
// running. Lets tests follow an exit code through the whole start-up path.
extern const char kBrowserExitCodeForTesting[];

// Host names mapped to IP literals instead of being resolved:
// "MAP <host> <ip>", comma-separated.
extern const char kHostResolverRules[];

}  // namespace switches

#endif  // CONTENT_PUBLIC_COMMON_CONTENT_SWITCHES_H_
