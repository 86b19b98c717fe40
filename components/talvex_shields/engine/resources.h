// Resources: named bodies of content that filters refer to, redirect
// targets and scriptlets. One ResourceStorage per engine, filled from the
// resources JSON; content stays base64 as received.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_RESOURCES_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_RESOURCES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace adblock {

enum class MimeType : uint8_t {
  kTextCss = 0,
  kImageGif = 1,
  kTextHtml = 2,
  kApplicationJavascript = 3,
  kApplicationJson = 4,
  kAudioMp3 = 5,
  kVideoMp4 = 6,
  kImagePng = 7,
  kTextPlain = 8,
  kTextXml = 9,
  kFnJavascript = 10,
  kUnknown = 11,
};

// Exact, case-sensitive; kUnknown for any other text.
MimeType mime_type_from_text(std::string_view text);
// The text of a type; "application/octet-stream" for kUnknown.
std::string_view mime_type_text(MimeType type);
// Whether decoded content of this type must be UTF-8.
bool mime_type_is_text(MimeType type);

// Either a file of a MIME type or a scriptlet template.
struct ResourceType {
  enum class Kind : uint8_t { kMime, kTemplate };
  Kind kind = Kind::kMime;
  MimeType mime = MimeType::kUnknown;

  static ResourceType Mime(MimeType type) { return {Kind::kMime, type}; }
  static ResourceType Template() { return {Kind::kTemplate, MimeType::kUnknown}; }
  bool is_template() const { return kind == Kind::kTemplate; }
  bool operator==(const ResourceType&) const = default;
};

// Bits a rule must hold to inject a resource.
using PermissionMask = uint8_t;

struct Resource {
  std::string name;
  std::vector<std::string> aliases;
  ResourceType kind;
  std::string content;  // standard base64
  std::vector<std::string> dependencies;
  PermissionMask permission = 0;
};

enum class ResourceRejection : uint8_t {
  kInvalidBase64 = 0,
  kInvalidUtf8 = 1,
  kNameAlreadyAdded = 2,
  kFnJavascriptUnsupported = 3,
  kDependenciesUnsupported = 4,
};
std::string_view resource_rejection_text(ResourceRejection rejection);

class ResourceStorage {
 public:
  ResourceStorage();
  ResourceStorage(ResourceStorage&&) noexcept;
  ResourceStorage& operator=(ResourceStorage&&) noexcept;
  ~ResourceStorage();

  // Stores `resource` or refuses it (the storage is then unchanged). Checks
  // in order: fn/javascript; templates skip the content checks; dependencies
  // only for application/javascript; base64 content; UTF-8 text content;
  // name or alias already present.
  [[nodiscard]] std::optional<ResourceRejection> Add(Resource resource);

  // The resource stored under `name`, else under the name `name` aliases.
  const Resource* Get(std::string_view name) const;

  size_t size() const { return resources_.size(); }
  size_t EstimateMemoryUsage() const;

 private:
  std::unordered_map<std::string, Resource> resources_;
  std::unordered_map<std::string, std::string> aliases_;
};

// Parses the resources JSON (an array of objects or arrays) into records;
// nothing when the text is no valid resources JSON.
[[nodiscard]] std::optional<std::vector<Resource>> parse_resources_json(
    std::string_view json);

// A storage holding every resource of the list that Add() accepts, in order.
ResourceStorage resource_storage_from(std::vector<Resource> resources);

// Decodes standard base64 (padding optional only when the length allows
// none); nothing on any other character or a bad length.
[[nodiscard]] std::optional<std::string> base64_decode(std::string_view text);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_RESOURCES_H_
