/*
 * Changes chosen numbers in a JSON text to decimal strings or back by parsing it, editing the node
 * tree in place and writing the tree out again. The four single-value converters share Convert,
 * which a Conversion value steers; the other two walk an array or a whole subtree themselves. Each
 * call parses its own document, so a conversion that fails halfway leaves nothing behind for the
 * caller.
 */
#include "components/talvex_wallet/engine/json_converters.h"

#include <charconv>
#include <limits>

#include "components/talvex_wallet/engine/json_document.h"

namespace talvex_wallet {
namespace {

using json::Node;

enum class Conversion {
  kUint64ToString,
  kInt64ToString,
  kStringToUint64,
  kStringToInt64,
};

// The node must hold an integer: any kind other than kUint is read through int_value, so callers
// check the kind first.
std::string IntegerText(const Node& node) {
  return node.kind == Node::Kind::kUint ? std::to_string(node.uint_value)
                                        : std::to_string(node.int_value);
}

// [sign] digits, leading zeros allowed; `allow_minus` for signed numbers.
std::optional<Node> ParseDecimal(std::string_view text, bool allow_minus) {
  bool negative = false;
  // The sign is taken off here because from_chars accepts none for an unsigned type. A minus that
  // isn't allowed stays in the text and fails the digit check.
  if (!text.empty() && (text[0] == '+' || (allow_minus && text[0] == '-'))) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Catches a lone sign as well as empty text.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // Only digits are left by now, so this catches values past 64 bits, such as
  // 18446744073709551616.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  Node node;
  if (!allow_minus) {
    node.kind = Node::Kind::kUint;
    node.uint_value = magnitude;
    return node;
  }
  constexpr uint64_t kMaxPositive = std::numeric_limits<int64_t>::max();
  // The negative range reaches one further: a magnitude of 9223372036854775808 is valid with a
  // minus and too large without one.
  if (negative && magnitude > kMaxPositive + 1) return std::nullopt;
  if (!negative && magnitude > kMaxPositive) return std::nullopt;
  if (negative && magnitude != 0) {
    node.kind = Node::Kind::kInt;
    // The magnitude 2^63 has no positive int64_t counterpart to negate, so the minimum is given
    // directly.
    node.int_value = magnitude == kMaxPositive + 1
                         ? std::numeric_limits<int64_t>::min()
                         : -static_cast<int64_t>(magnitude);
  } else {
    // "-0" becomes the number 0.
    node.kind = Node::Kind::kUint;
    // Non-negative results are stored as kUint even for signed conversions, so kInt comes out of
    // here only for negative numbers.
    node.uint_value = magnitude;
  }
  return node;
}

std::optional<std::string> Convert(Conversion conversion,
                                   std::string_view path,
                                   std::string_view text,
                                   MissingValue missing) {
  // 1.
  auto document = json::Parse(text);
  // Parsing comes before the missing-value check, so invalid JSON fails even under kKeepDocument.
  if (!document) return std::nullopt;
  // 2.-3.
  Node* node = json::Resolve(*document, path);
  if (!node || node->kind == Node::Kind::kNull) {
    // Returns the input itself and not a rewrite, which would lose its spacing and key order.
    if (missing == MissingValue::kKeepDocument) return std::string(text);
    return std::nullopt;
  }
  // 4.-5.
  switch (conversion) {
    case Conversion::kUint64ToString:
      if (node->kind != Node::Kind::kUint) return std::nullopt;
      break;
    case Conversion::kInt64ToString:
      // A signed value may arrive as either integer kind, since 7 is held as kUint and -5 as kInt.
      // Only the unsigned one can be too large.
      if (node->kind == Node::Kind::kUint &&
          node->uint_value >
              static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return std::nullopt;
      }
      if (node->kind != Node::Kind::kUint && node->kind != Node::Kind::kInt) {
        return std::nullopt;
      }
      break;
    case Conversion::kStringToUint64:
    case Conversion::kStringToInt64: {
      if (node->kind != Node::Kind::kString) return std::nullopt;
      auto number = ParseDecimal(node->string,
                                 conversion == Conversion::kStringToInt64);
      if (!number) return std::nullopt;
      *node = std::move(*number);
      return json::Write(*document);
    }
  }
  // The text is built in a separate node because IntegerText still reads the old one, which the
  // assignment then replaces.
  Node string;
  string.kind = Node::Kind::kString;
  string.string = IntegerText(*node);
  *node = std::move(string);
  return json::Write(*document);
}

// Walks arrays and objects recursively and replaces numbers in place. Object keys, strings,
// booleans and nulls stay as they are.
void AllNumbersToStrings(Node* node) {
  switch (node->kind) {
    case Node::Kind::kUint:
    case Node::Kind::kInt:
    case Node::Kind::kDouble: {
      Node string;
      string.kind = Node::Kind::kString;
      string.string = node->kind == Node::Kind::kDouble
                          ? json::DoubleToText(node->double_value)
                          : IntegerText(*node);
      *node = std::move(string);
      return;
    }
    case Node::Kind::kArray:
      for (Node& element : node->array) AllNumbersToStrings(&element);
      return;
    case Node::Kind::kObject:
      for (auto& [key, value] : node->object) AllNumbersToStrings(&value);
      return;
    default:
      return;
  }
}

}  // namespace

std::optional<std::string> ConvertUint64ValueToString(std::string_view path,
                                                      std::string_view json,
                                                      MissingValue missing) {
  return Convert(Conversion::kUint64ToString, path, json, missing);
}

std::optional<std::string> ConvertInt64ValueToString(std::string_view path,
                                                     std::string_view json,
                                                     MissingValue missing) {
  return Convert(Conversion::kInt64ToString, path, json, missing);
}

std::optional<std::string> ConvertStringToUint64(std::string_view path,
                                                 std::string_view json,
                                                 MissingValue missing) {
  return Convert(Conversion::kStringToUint64, path, json, missing);
}

std::optional<std::string> ConvertStringToInt64(std::string_view path,
                                                std::string_view json,
                                                MissingValue missing) {
  return Convert(Conversion::kStringToInt64, path, json, missing);
}

std::optional<std::string> ConvertUint64InObjectArrayToString(
    std::string_view array_path, std::string_view element_path,
    std::string_view key, std::string_view text) {
  // 1.-2.
  auto document = json::Parse(text);
  if (!document) return std::nullopt;
  Node* array = json::Resolve(*document, array_path);
  // A path that names nothing returns the text untouched, but a null there is a node of the wrong
  // kind and fails below.
  if (!array) return std::string(text);
  if (array->kind != Node::Kind::kArray) return std::nullopt;
  // 3.
  for (Node& element : array->array) {
    if (element.kind == Node::Kind::kNull) continue;
    // An empty element_path names the element itself.
    Node* object = json::Resolve(element, element_path);
    if (!object || object->kind != Node::Kind::kObject ||
        object->object.empty()) {
      continue;
    }
    auto it = object->object.find(std::string(key));
    if (it == object->object.end() || it->second.kind == Node::Kind::kNull) {
      continue;
    }
    // One value of another kind, such as "5" or -5, fails the whole call, even after earlier
    // elements were changed.
    if (it->second.kind != Node::Kind::kUint) return std::nullopt;
    Node string;
    string.kind = Node::Kind::kString;
    string.string = std::to_string(it->second.uint_value);
    it->second = std::move(string);
  }
  // 4.
  return json::Write(*document);
}

std::optional<std::string> ConvertAllNumbersToString(std::string_view text,
                                                     std::string_view path) {
  auto document = json::Parse(text);
  if (!document) return std::nullopt;
  // If the path names nothing, the document is still rewritten in compact form.
  if (Node* node = json::Resolve(*document, path)) {
    AllNumbersToStrings(node);
  }
  return json::Write(*document);
}

}  // namespace talvex_wallet
