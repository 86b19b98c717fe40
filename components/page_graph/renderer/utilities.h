// Small conversions the page graph shares: byte strings to storable values,
// the one URL form a resource is kept under, response headers as text and
// the printed names of a few enumerations.
#ifndef COMPONENTS_PAGE_GRAPH_RENDERER_UTILITIES_H_
#define COMPONENTS_PAGE_GRAPH_RENDERER_UTILITIES_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/values.h"

namespace page_graph {

enum class GraphMLKeyType { kString = 0, kBoolean = 1, kInt = 2, kFloat = 3, kDouble = 4 };
enum class GraphMLKeyTarget { kNode = 0, kEdge = 1 };
enum class RequestStatus { kStarted = 0, kComplete = 1, kRedirect = 2, kError = 3, kBlocked = 4 };
enum class StorageLocation { kCookie = 0, kLocalStorage = 1, kSessionStorage = 2 };

// Well-formed UTF-8 as it is; anything else as the marker followed by its
// base64 text, so a reader can get the bytes back.
inline constexpr char kBase64Marker[] = "__pg_base64_encoded__";
base::Value ValueFromString(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8 (shortest forms, no surrogates,
// nothing past U+10FFFF; noncharacters allowed).
bool IsWellFormedUtf8(std::string_view bytes);
// Reads the code point at `i` of UTF-8 `bytes` and moves past it; false
// (nothing moved) at a malformed or cut sequence.
bool ReadUtf8CodePoint(std::string_view bytes, size_t& i, uint32_t& code_point);

// http and https URLs become https without a fragment; the rest is kept.
std::string NormalizeUrl(std::string_view url);

// One "cooked-response:<name> <value>" line per header.
std::string ResponseHeadersToString(const std::map<std::string, std::string>& headers);

// The character offset (in UTF-16 units, as script counts) of `line`
// (1-based) and `column` (1-based, UTF-16 units) in UTF-8 `source`; past
// the end, the source's length.
int32_t SourceOffsetOf(std::string_view source, uint32_t line, uint32_t column);

std::string GraphMLKeyTypeToString(GraphMLKeyType type);
std::string GraphMLKeyTargetToString(GraphMLKeyTarget target);
std::string RequestStatusToString(RequestStatus status);
std::string StorageLocationToString(StorageLocation location);

}  // namespace page_graph

#endif  // COMPONENTS_PAGE_GRAPH_RENDERER_UTILITIES_H_
