#include "content/public/common/user_agent_metadata.h"

namespace content {
namespace {

constexpr char kMajorVersion[] = "126";
constexpr char kFullVersion[] = "126.0.6478.57";

}  // namespace

UserAgentMetadata GetDefaultUserAgentMetadata() {
  UserAgentMetadata metadata;
  // A brand that changes its spelling every release keeps sites from
  // matching brand lists exactly.
  metadata.brand_version_list = {{"Not/A)Brand", "8"},
                                 {"Durezevi", kMajorVersion},
                                 {"Talvex", kMajorVersion}};
  metadata.brand_full_version_list = {{"Not/A)Brand", "8.0.0.0"},
                                      {"Durezevi", kFullVersion},
                                      {"Talvex", kFullVersion}};
  metadata.full_version = kFullVersion;
  metadata.platform = "macOS";
  metadata.platform_version = "14.5.0";
  metadata.architecture = "arm";
  metadata.bitness = "64";
  return metadata;
}

}  // namespace content
