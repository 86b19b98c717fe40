/*
 * Works out which update channel the running bundle belongs to. A private reader takes the name
 * from the outer bundle's Info.plist, GetChannelName() caches it, and GetChannel() turns it into
 * the enum through GetChannelByName(). A test override is consulted ahead of the cache on each
 * call.
 */
#include "redoze/browser/common/channel_info.h"

#include <optional>

#include "mac/bundle.h"
#include "mac/info_plist.h"

namespace durezevi {
namespace {

// Borrowed, not copied: the string must outlive its use here, and setting null brings the real
// name back.
const std::string* g_channel_for_testing = nullptr;

std::string ReadChannelName() {
  const std::string executable = mac::ExecutablePath();
  if (executable.empty()) {
    return std::string();
  }
  const std::string outer = mac::OuterBundlePathFor(executable);
  std::optional<mac::InfoPlist> plist =
      mac::InfoPlist::Read(outer + "/Contents/Info.plist");
  if (!plist) {
    return std::string();
  }
  // Any failure up to here also yields the empty name, which maps to STABLE.
  std::optional<std::string> channel = plist->GetString("KSChannelID");
  if (!channel) {
    return std::string();
  }
  if (*channel == "beta" || *channel == "dev" || *channel == "nightly") {
    return *channel;
  }
  // GetChannelByName() matches no branch for this word, so it ends as UNKNOWN.
  return "unknown";
}

}  // namespace

std::string GetChannelName() {
  if (g_channel_for_testing) {
    return *g_channel_for_testing;
  }
  static const std::string* name = new std::string(ReadChannelName());
  return *name;
}

version_info::Channel GetChannelByName(const std::string& channel) {
  if (channel.empty()) {
    return version_info::Channel::STABLE;
  }
  if (channel == "beta") {
    return version_info::Channel::BETA;
  }
  if (channel == "dev") {
    return version_info::Channel::DEV;
  }
  if (channel == "nightly") {
    return version_info::Channel::CANARY;
  }
  return version_info::Channel::UNKNOWN;
}

version_info::Channel GetChannel() {
  return GetChannelByName(GetChannelName());
}

void SetChannelNameForTesting(const std::string* channel_name) {
  g_channel_for_testing = channel_name;
}

}  // namespace durezevi
