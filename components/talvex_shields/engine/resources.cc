/*
 * Reads resources from JSON, checks them and keeps them for lookup by name or alias.
 * parse_resources_json() checks only the shape of the entries, and a single bad one refuses the
 * whole list. ResourceStorage::Add() then judges what they hold, one resource at a time, and a
 * refusal leaves the storage as it was. Content stays in base64 as it came; it is decoded there
 * only to check it. Get() looks among the names first and then follows an alias to its resource.
 */
#include "components/talvex_shields/engine/resources.h"

#include <nlohmann/json.hpp>

#include <set>

#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

// A text's index here is its MimeType value, and both conversions cast on that basis, so the order
// must stay that of the enum.
constexpr std::string_view kMimeTexts[] = {
    "text/css",         "image/gif", "text/html", "application/javascript",
    "application/json", "audio/mp3", "video/mp4", "image/png",
    "text/plain",       "text/xml",  "fn/javascript",
};

// The standard alphabet only. Anything else gives -1, including "=", white space and the URL-safe
// "-" and "_".
int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

using Json = nlohmann::json;

// An empty array gives an empty list, while a value that is no array, or holds anything but texts,
// gives nothing; callers treat only the latter as an error.
std::optional<std::vector<std::string>> ReadTextList(const Json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<std::string> texts;
  texts.reserve(value.size());
  for (const Json& item : value) {
    if (!item.is_string()) return std::nullopt;
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// Three forms are accepted: "template", {"template": null} and {"mime": "text/css"}. A MIME text
// missing from the table is no error here: it becomes MimeType::kUnknown.
std::optional<ResourceType> ReadKind(const Json& value) {
  if (value.is_string()) {
    if (value.get<std::string>() == "template") return ResourceType::Template();
    return std::nullopt;  // "mime" as a bare text names no type
  }
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  const auto entry = value.begin();
  const std::string& key = entry.key();
  const Json& payload = entry.value();
  if (key == "mime") {
    if (!payload.is_string()) return std::nullopt;
    return ResourceType::Mime(mime_type_from_text(payload.get<std::string>()));
  }
  if (key == "template") {
    if (!payload.is_null()) return std::nullopt;
    return ResourceType::Template();
  }
  return std::nullopt;
}

// Accepts whole numbers from 0 to 255; 5.0 is a floating-point value to the JSON library and is
// refused. The unsigned case is read as such first, since a value above the int64_t range would
// not survive the signed read.
std::optional<PermissionMask> ReadPermission(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) {
    const auto n = value.get<uint64_t>();
    if (n > 255) return std::nullopt;
    return static_cast<PermissionMask>(n);
  }
  const auto n = value.get<int64_t>();
  if (n < 0 || n > 255) return std::nullopt;
  return static_cast<PermissionMask>(n);
}

// An entry is either an array with its fields by position or an object with named ones. Optional
// fields left out keep the defaults of Resource.
std::optional<Resource> ReadResource(const Json& value) {
  Resource resource;
  if (value.is_array()) {
    // Field order: name, aliases, kind, content, [dependencies], [permission].
    if (value.size() < 4 || value.size() > 6) return std::nullopt;
    // The size had to be checked before this, as indexing a const JSON array does not check its
    // bounds.
    if (!value[0].is_string() || !value[3].is_string()) return std::nullopt;
    resource.name = value[0].get<std::string>();
    auto aliases = ReadTextList(value[1]);
    auto kind = ReadKind(value[2]);
    if (!aliases || !kind) return std::nullopt;
    resource.aliases = std::move(*aliases);
    resource.kind = *kind;
    resource.content = value[3].get<std::string>();
    if (value.size() >= 5) {
      auto dependencies = ReadTextList(value[4]);
      if (!dependencies) return std::nullopt;
      resource.dependencies = std::move(*dependencies);
    }
    // Permission is known by its position alone, so an array that gives one must also give
    // dependencies, if only as an empty list.
    if (value.size() == 6) {
      auto permission = ReadPermission(value[5]);
      if (!permission) return std::nullopt;
      resource.permission = *permission;
    }
    return resource;
  }
  if (!value.is_object()) return std::nullopt;
  // The flags tell a missing field from an empty one: an empty name or content passes. Aliases may
  // be missing here, unlike in the array form.
  bool has_name = false, has_kind = false, has_content = false;
  for (const auto& [key, field] : value.items()) {
    if (key == "name") {
      if (!field.is_string()) return std::nullopt;
      resource.name = field.get<std::string>();
      has_name = true;
    } else if (key == "aliases") {
      auto aliases = ReadTextList(field);
      if (!aliases) return std::nullopt;
      resource.aliases = std::move(*aliases);
    } else if (key == "kind") {
      auto kind = ReadKind(field);
      if (!kind) return std::nullopt;
      resource.kind = *kind;
      has_kind = true;
    } else if (key == "content") {
      if (!field.is_string()) return std::nullopt;
      resource.content = field.get<std::string>();
      has_content = true;
    } else if (key == "dependencies") {
      auto dependencies = ReadTextList(field);
      if (!dependencies) return std::nullopt;
      resource.dependencies = std::move(*dependencies);
    } else if (key == "permission") {
      auto permission = ReadPermission(field);
      if (!permission) return std::nullopt;
      resource.permission = *permission;
    }
    // Unknown keys are skipped with their values.
  }
  if (!has_name || !has_kind || !has_content) return std::nullopt;
  return resource;
}

}  // namespace

// The match is exact, so "text/css; charset=utf-8" or "Text/CSS" is kUnknown.
MimeType mime_type_from_text(std::string_view text) {
  for (size_t i = 0; i < std::size(kMimeTexts); ++i) {
    if (kMimeTexts[i] == text) return static_cast<MimeType>(i);
  }
  return MimeType::kUnknown;
}

std::string_view mime_type_text(MimeType type) {
  // A value past the end of the table gets the generic binary type.
  const size_t index = static_cast<size_t>(type);
  return index < std::size(kMimeTexts) ? kMimeTexts[index]
                                       : std::string_view("application/octet-stream");
}

// Add() requires the decoded content of these types to be valid UTF-8; content of other types may
// be any bytes.
bool mime_type_is_text(MimeType type) {
  switch (type) {
    case MimeType::kTextCss:
    case MimeType::kTextHtml:
    case MimeType::kApplicationJavascript:
    case MimeType::kApplicationJson:
    case MimeType::kTextPlain:
    case MimeType::kTextXml:
    case MimeType::kFnJavascript:
      return true;
    default:
      return false;
  }
}

std::string_view resource_rejection_text(ResourceRejection rejection) {
  switch (rejection) {
    case ResourceRejection::kInvalidBase64: return "invalid base64 content";
    case ResourceRejection::kInvalidUtf8: return "invalid utf-8 content";
    case ResourceRejection::kNameAlreadyAdded: return "resource name already added";
    case ResourceRejection::kFnJavascriptUnsupported:
      return "fn/javascript mime type is not yet supported";
    case ResourceRejection::kDependenciesUnsupported:
      return "resource content type does not support dependencies";
  }
  return "";
}

// Padding may be left out, but when present it must bring the length to a multiple of four: "TWE="
// and "TWE" both give "Ma", while "TWE==" is refused. A third "=" stays in the body and fails
// there as an unknown character.
std::optional<std::string> base64_decode(std::string_view text) {
  size_t padding = 0;
  while (padding < 2 && text.size() > padding &&
         text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  if (padding && text.size() % 4 != 0) return std::nullopt;
  const std::string_view body = text.substr(0, text.size() - padding);
  // One character beyond the groups of four carries six bits, too few for a byte.
  if (body.size() % 4 == 1) return std::nullopt;
  std::string out;
  // The two or three characters after the last full group give at most two more bytes.
  out.reserve(body.size() / 4 * 3 + 2);
  uint32_t bits = 0;
  int bit_count = 0;
  for (unsigned char c : body) {
    const int value = Base64Value(c);
    if (value < 0) return std::nullopt;
    // Old bits are never cleared; they move up and out of the word, and the mask below picks out
    // the current byte. For "TWE" the count goes 6, 12 (a byte out, 4 left), 10 (a byte out, 2
    // left). The bits left at the end are dropped unchecked, so "TWF" gives "Ma" as well.
    bits = (bits << 6) | static_cast<uint32_t>(value);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      out.push_back(static_cast<char>((bits >> bit_count) & 0xFF));
    }
  }
  return out;
}

ResourceStorage::ResourceStorage() = default;
ResourceStorage::ResourceStorage(ResourceStorage&&) noexcept = default;
ResourceStorage& ResourceStorage::operator=(ResourceStorage&&) noexcept = default;
ResourceStorage::~ResourceStorage() = default;

// Every check comes before the first write, so a refused resource leaves no alias behind. The
// order of the checks decides which reason is reported when several apply.
std::optional<ResourceRejection> ResourceStorage::Add(Resource resource) {
  const bool is_template = resource.kind.is_template();
  // 1. fn/javascript is not supported.
  if (!is_template && resource.kind.mime == MimeType::kFnJavascript) {
    return ResourceRejection::kFnJavascriptUnsupported;
  }
  // 2. Templates skip the content checks.
  if (!is_template) {
    // 3. Only scripts have dependencies.
    if (!resource.dependencies.empty() &&
        resource.kind.mime != MimeType::kApplicationJavascript) {
      return ResourceRejection::kDependenciesUnsupported;
    }
    // 4. Base64 content.
    std::optional<std::string> decoded = base64_decode(resource.content);
    if (!decoded) return ResourceRejection::kInvalidBase64;
    // 5. Text types decode to UTF-8.
    if (mime_type_is_text(resource.kind.mime) && validate_utf8(*decoded)) {
      return ResourceRejection::kInvalidUtf8;
    }
  }
  // 6. Neither the name nor an alias may be taken.
  auto taken = [&](const std::string& text) {
    // Names and aliases share one namespace: a new name may not equal a stored alias, nor a new
    // alias a stored name.
    return resources_.count(text) > 0 || aliases_.count(text) > 0;
  };
  if (taken(resource.name)) return ResourceRejection::kNameAlreadyAdded;
  // Aliases are compared with what is stored, not with each other or with the resource's own name.
  for (const std::string& alias : resource.aliases) {
    if (taken(alias)) return ResourceRejection::kNameAlreadyAdded;
  }
  // 7. Aliases, then the resource.
  for (const std::string& alias : resource.aliases) {
    // An alias equal to the resource's own name would be redundant, as Get() finds names first.
    // For an alias listed twice the second emplace changes nothing.
    if (alias != resource.name) aliases_.emplace(alias, resource.name);
  }
  // The key is a separate copy because the resource, its name included, is moved into the map.
  std::string name = resource.name;
  resources_.emplace(std::move(name), std::move(resource));
  return std::nullopt;
}

// Returns a pointer into the storage, or null for an unknown name. An alias is followed one step,
// to a resource name and never to another alias.
const Resource* ResourceStorage::Get(std::string_view name) const {
  const std::string key(name);
  if (auto it = resources_.find(key); it != resources_.end()) return &it->second;
  if (auto alias = aliases_.find(key); alias != aliases_.end()) {
    if (auto it = resources_.find(alias->second); it != resources_.end()) {
      return &it->second;
    }
  }
  return nullptr;
}

// A rough figure: it leaves out the alias map, each resource's lists of aliases and dependencies,
// and the maps' own overhead.
size_t ResourceStorage::EstimateMemoryUsage() const {
  size_t bytes = 0;
  for (const auto& [name, resource] : resources_) {
    bytes += name.capacity() + resource.content.capacity() + sizeof(Resource);
  }
  return bytes;
}

std::optional<std::vector<Resource>> parse_resources_json(std::string_view json) {
  // A key written twice in one object makes the text invalid.
  bool duplicate_key = false;
  // One set of keys for each object still open, innermost last. The same key may thus appear in a
  // nested object or in the next entry, and only a repeat within one object counts.
  std::vector<std::set<std::string>> open_objects;
  Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event,
                                      Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open_objects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!open_objects.empty() && parsed.is_string() &&
            !open_objects.back().insert(parsed.get<std::string>()).second) {
          // Only noted here, since the parser itself accepts repeated keys; the whole text is
          // refused after the parse.
          duplicate_key = true;
        }
        break;
      default:
        break;
    }
    // True keeps the value just parsed; false would drop it from the document.
    return true;
  };
  // Without exceptions a syntax error comes back as a discarded value, tested for next.
  Json document = Json::parse(json.begin(), json.end(), watch,
                              /*allow_exceptions=*/false);
  if (document.is_discarded() || duplicate_key || !document.is_array()) {
    return std::nullopt;
  }
  std::vector<Resource> resources;
  resources.reserve(document.size());
  // An empty array gives an empty list, which is a success and not the same as nothing.
  for (const Json& entry : document) {
    std::optional<Resource> resource = ReadResource(entry);
    if (!resource) return std::nullopt;
    resources.push_back(std::move(*resource));
  }
  return resources;
}

// Order matters: of two resources that claim the same name or alias, the first accepted one stays
// and the later one is refused as a whole.
ResourceStorage resource_storage_from(std::vector<Resource> resources) {
  ResourceStorage storage;
  for (Resource& resource : resources) {
    (void)storage.Add(std::move(resource));  // refused ones are left out
  }
  return storage;
}

}  // namespace adblock
