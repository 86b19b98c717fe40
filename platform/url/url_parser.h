// The basic URL parser and serializer of the URL standard, over a URL record.
// Internal to platform/url: GURL keeps only the serialized spec and the
// positions of its components.
#ifndef URL_URL_PARSER_H_
#define URL_URL_PARSER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "url/parsed.h"

namespace url::internal {

struct UrlRecord {
  bool IsSpecial() const;

  std::string scheme;
  std::string username;
  std::string password;
  std::optional<std::string> host;  // serialized; IPv6 in brackets
  std::optional<uint16_t> port;     // absent when default or not given
  bool has_opaque_path = false;
  std::string opaque_path;          // when has_opaque_path
  std::vector<std::string> path;    // segments, otherwise
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// Parses `input` against an optional base record. Returns nothing on failure.
std::optional<UrlRecord> ParseUrl(std::string_view input,
                                  const UrlRecord* base);

// Serializes `record` and, when `parsed` is given, the component positions.
std::string SerializeUrl(const UrlRecord& record, Parsed* parsed);

}  // namespace url::internal

#endif  // URL_URL_PARSER_H_
