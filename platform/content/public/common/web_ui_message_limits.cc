/*
 * Checks the names, function paths and arguments of internal pages' messages against fixed limits.
 * Count() and CountList() call each other down the value tree, sharing one running byte total, and
 * a false from any level ends the whole walk.
 */
#include "content/public/common/web_ui_message_limits.h"

namespace content {
namespace {

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// Each scalar counts as this many bytes, so a list of many empty values
// is bounded too.
constexpr size_t kScalarBytes = 8;

// Adds the size of `value` to `*bytes`; false once a limit is passed.
bool Count(const base::Value& value, size_t depth, size_t* bytes);

bool CountList(const base::Value::List& list, size_t depth, size_t* bytes) {
  // Tested before the items are visited, which bounds the recursion.
  if (depth > kMaxWebUIMessageDepth) {
    return false;
  }
  for (const base::Value& item : list) {
    if (!Count(item, depth, bytes)) {
      return false;
    }
  }
  return true;
}

// The total includes containers and dictionary keys: arguments ["ab", 1] come to (8 + 2) + 8 = 18,
// as the outermost list itself adds nothing.
bool Count(const base::Value& value, size_t depth, size_t* bytes) {
  *bytes += kScalarBytes;
  switch (value.type()) {
    case base::Value::Type::STRING:
      *bytes += value.GetString().size();
      break;
    case base::Value::Type::BINARY:
      *bytes += value.GetBlob().size();
      break;
    case base::Value::Type::LIST:
      if (!CountList(value.GetList(), depth + 1, bytes)) {
        return false;
      }
      break;
    case base::Value::Type::DICT:
      // Dictionaries are walked here rather than in CountList(), so they need the same depth test.
      if (depth + 1 > kMaxWebUIMessageDepth) {
        return false;
      }
      for (const auto [key, item] : value.GetDict()) {
        *bytes += key.size();
        if (!Count(item, depth + 1, bytes)) {
          return false;
        }
      }
      break;
    default:
      break;
  }
  return *bytes <= kMaxWebUIMessageArgumentsBytes;
}

}  // namespace

bool IsValidWebUIMessageName(std::string_view name) {
  if (name.empty() || name.size() > kMaxWebUIMessageNameLength) {
    return false;
  }
  for (char c : name) {
    if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '_' && c != '.' && c != ':' && c != '-') {
      return false;
    }
  }
  return true;
}

bool IsValidWebUIFunctionPath(std::string_view path) {
  if (path.empty() || path.size() > kMaxWebUIMessageNameLength) {
    return false;
  }
  // True while the next character would begin a segment. "a.b1" passes; "1a" and "a..b" fail.
  bool at_start = true;
  for (char c : path) {
    if (c == '.') {
      if (at_start) {
        return false;
      }
      at_start = true;
      continue;
    }
    const bool starts = IsAsciiAlpha(c) || c == '_' || c == '$';
    if (!starts && !(IsAsciiDigit(c) && !at_start)) {
      return false;
    }
    at_start = false;
  }
  // Still at a start here means the path ended in a dot.
  return !at_start;
}

bool WebUIMessageArgumentsFit(const base::Value::List& arguments) {
  size_t bytes = 0;
  // The argument list is itself depth 1, so a list inside it is depth 2.
  return CountList(arguments, 1, &bytes);
}

}  // namespace content
