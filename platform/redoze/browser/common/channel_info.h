// The running build's update channel.
#ifndef REDOZE_BROWSER_COMMON_CHANNEL_INFO_H_
#define REDOZE_BROWSER_COMMON_CHANNEL_INFO_H_

#include <string>

namespace version_info {

enum class Channel { UNKNOWN = 0, CANARY = 1, DEV = 2, BETA = 3, STABLE = 4 };

}  // namespace version_info

namespace durezevi {

// The channel name from the outer bundle's Info.plist key "KSChannelID",
// read once per process: "beta", "dev" and "nightly" as they are, any other
// present value as "unknown", and empty when the key is absent (stable).
std::string GetChannelName();

// The channel for a name: empty is stable, "beta", "dev", "nightly" (the
// canary slot); anything else unknown.
version_info::Channel GetChannelByName(const std::string& channel);

// The same, for the running build.
version_info::Channel GetChannel();

// Replaces the channel name for the rest of the process (tests).
void SetChannelNameForTesting(const std::string* channel_name);

}  // namespace durezevi

#endif  // REDOZE_BROWSER_COMMON_CHANNEL_INFO_H_
