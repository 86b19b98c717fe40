/*
 * Turns bytes, source positions, URLs, headers and enumeration values into the forms the graph
 * stores or prints, in free functions that keep no state. IsWellFormedUtf8 runs ReadUtf8CodePoint
 * over a whole string, and ValueFromString lets that answer choose between plain text and marked
 * base64. SourceOffsetOf does not go through the decoder: it steps by lead bytes alone and does
 * not validate.
 */
#include "components/page_graph/renderer/utilities.h"

#include <algorithm>
#include <climits>

#include "base/base64.h"
#include "url/gurl.h"

namespace page_graph {

// `i` must be below bytes.size(), as the lead byte is read without a check. On false `i` is
// unchanged, but `code_point` may already hold a partial value.
bool ReadUtf8CodePoint(std::string_view bytes, size_t& i, uint32_t& code_point) {
  const auto byte = static_cast<uint8_t>(bytes[i]);
  size_t length = 1;
  // The smallest value that needs this length. It rejects overlong forms: C0 80 decodes to 0,
  // which is below 0x80.
  uint32_t minimum = 0;
  if (byte < 0x80) {
    code_point = byte;
  } else if ((byte & 0xE0) == 0xC0) {
    length = 2;
    code_point = byte & 0x1F;
    minimum = 0x80;
  } else if ((byte & 0xF0) == 0xE0) {
    length = 3;
    code_point = byte & 0x0F;
    minimum = 0x800;
  } else if ((byte & 0xF8) == 0xF0) {
    length = 4;
    code_point = byte & 0x07;
    minimum = 0x10000;
  } else {
    return false;
  }
  // Tested before the loop, so a sequence cut off by the end of the string is never read past it.
  if (i + length > bytes.size()) {
    return false;
  }
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) {
      return false;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code_point = (code_point << 6) | (next & 0x3F);
  }
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return false;
  }
  i += length;
  return true;
}

bool IsWellFormedUtf8(std::string_view bytes) {
  size_t i = 0;
  uint32_t code_point = 0;
  while (i < bytes.size()) {
    if (!ReadUtf8CodePoint(bytes, i, code_point)) {
      return false;
    }
  }
  return true;
}

base::Value ValueFromString(std::string_view bytes) {
  if (IsWellFormedUtf8(bytes)) {
    return base::Value(std::string(bytes));
  }
  return base::Value(std::string(kBase64Marker) + base::Base64Encode(bytes));
}

int32_t SourceOffsetOf(std::string_view source, uint32_t line, uint32_t column) {
  int64_t offset = 0;
  size_t at = 0;
  // UTF-16 units of the bytes from `at` up to `end`.
  auto units = [&source](size_t from, size_t end) {
    int64_t count = 0;
    for (size_t i = from; i < end; ++i) {
      const auto byte = static_cast<unsigned char>(source[i]);
      if ((byte & 0xC0) != 0x80) {
        // Continuation bytes add nothing; a four-byte character is a surrogate pair in UTF-16 and
        // adds two.
        count += byte >= 0xF0 ? 2 : 1;
      }
    }
    return count;
  };
  for (uint32_t current = 1; current < line; ++current) {
    const size_t end = source.find('\n', at);
    if (end == std::string_view::npos) {
      return static_cast<int32_t>(std::min<int64_t>(units(0, source.size()), INT32_MAX));
    }
    offset += units(at, end + 1);
    at = end + 1;
  }
  // Along the line, unit by unit, until the column.
  int64_t remaining = column > 0 ? column - 1 : 0;
  size_t i = at;
  while (i < source.size() && remaining > 0 && source[i] != '\n') {
    const auto byte = static_cast<unsigned char>(source[i]);
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    const int64_t width = length == 4 ? 2 : 1;
    offset += width;
    // A column in the middle of a surrogate pair takes this to -1, which ends the loop after the
    // whole character.
    remaining -= width;
    i += length;
  }
  return static_cast<int32_t>(std::min<int64_t>(offset, INT32_MAX));
}

std::string NormalizeUrl(std::string_view url) {
  GURL gurl{std::string(url)};
  if (!gurl.is_valid() || !gurl.SchemeIsHTTPOrHTTPS()) {
    return std::string(url);
  }
  GURL::Replacements replacements;
  replacements.SetSchemeStr("https");
  replacements.ClearRef();
  return gurl.ReplaceComponents(replacements).spec();
}

// The map iterates in name order, so equal headers give equal text.
std::string ResponseHeadersToString(const std::map<std::string, std::string>& headers) {
  std::string text;
  for (const auto& [name, value] : headers) {
    text += "cooked-response:";
    text += name;
    text += ' ';
    text += value;
    text += '\n';
  }
  return text;
}

std::string GraphMLKeyTypeToString(GraphMLKeyType type) {
  switch (type) {
    case GraphMLKeyType::kString:
      return "string";
    case GraphMLKeyType::kBoolean:
      return "boolean";
    case GraphMLKeyType::kInt:
      return "int";
    case GraphMLKeyType::kFloat:
      return "float";
    case GraphMLKeyType::kDouble:
      return "double";
  }
  return "unknown";
}

std::string GraphMLKeyTargetToString(GraphMLKeyTarget target) {
  switch (target) {
    case GraphMLKeyTarget::kNode:
      return "node";
    case GraphMLKeyTarget::kEdge:
      return "edge";
  }
  return "unknown";
}

std::string RequestStatusToString(RequestStatus status) {
  switch (status) {
    case RequestStatus::kComplete:
      return "complete";
    case RequestStatus::kRedirect:
      return "redirect";
    case RequestStatus::kError:
      return "error";
    case RequestStatus::kBlocked:
      return "blocked";
    case RequestStatus::kStarted:
      // Leaves the switch for the shared return, which also serves a value outside the
      // enumerators.
      break;
  }
  return "started";
}

std::string StorageLocationToString(StorageLocation location) {
  switch (location) {
    case StorageLocation::kLocalStorage:
      return "localStorage";
    case StorageLocation::kSessionStorage:
      return "sessionStorage";
    case StorageLocation::kCookie:
      break;
  }
  return "cookie";
}

}  // namespace page_graph
