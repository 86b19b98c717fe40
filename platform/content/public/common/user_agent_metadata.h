// What the browser says about itself in user-agent client hints: the brand
// list with major versions, the same list with full versions, and the
// platform's facts.
#ifndef CONTENT_PUBLIC_COMMON_USER_AGENT_METADATA_H_
#define CONTENT_PUBLIC_COMMON_USER_AGENT_METADATA_H_

#include <string>
#include <vector>

namespace content {

struct UserAgentBrandVersion {
  std::string brand;
  std::string version;

  bool operator==(const UserAgentBrandVersion&) const = default;
};

struct UserAgentMetadata {
  // Major versions only ("126").
  std::vector<UserAgentBrandVersion> brand_version_list;
  // Full versions ("126.0.6478.57").
  std::vector<UserAgentBrandVersion> brand_full_version_list;
  std::string full_version;
  std::string platform;
  std::string platform_version;
  std::string architecture;
  std::string model;
  bool mobile = false;
  std::string bitness;

  bool operator==(const UserAgentMetadata&) const = default;
};

// The content layer's own metadata for this build.
UserAgentMetadata GetDefaultUserAgentMetadata();

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_USER_AGENT_METADATA_H_
