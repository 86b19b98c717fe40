/*
 * Turns a request-type word into the platform's resource type by exact, case-sensitive
 * comparisons, where the first match returns at once.
 */
#include "bench/adblock_service/request_path_support.h"

namespace adblock_bench {

content::ResourceType ResourceTypeForWord(std::string_view type) {
  using content::ResourceType;
  if (type == "script") return ResourceType::kScript;
  if (type == "image") return ResourceType::kImage;
  if (type == "stylesheet") return ResourceType::kStylesheet;
  if (type == "xhr") return ResourceType::kXhr;
  if (type == "sub_frame") return ResourceType::kSubFrame;
  if (type == "font") return ResourceType::kFontResource;
  if (type == "media") return ResourceType::kMedia;
  if (type == "ping") return ResourceType::kPing;
  if (type == "main_frame") return ResourceType::kMainFrame;
  // An empty word or another spelling lands here too: "Script" gives kSubResource, not kScript.
  return ResourceType::kSubResource;
}

}  // namespace adblock_bench
