// A strict JSON document model for the number converters: numbers keep the
// kind their literal spells (unsigned or signed 64-bit integer, or double),
// objects keep one member per key (the last one wins) in byte order.
#ifndef COMPONENTS_TALVEX_WALLET_ENGINE_JSON_DOCUMENT_H_
#define COMPONENTS_TALVEX_WALLET_ENGINE_JSON_DOCUMENT_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet::json {

struct Node {
  enum class Kind {
    kNull,
    kBool,
    kUint,    // A non-negative integer up to 2^64 - 1.
    kInt,     // A negative integer down to -2^63.
    kDouble,  // Fractions, exponents, -0 and integers beyond both ranges.
    kString,
    kArray,
    kObject,
  };

  Kind kind = Kind::kNull;
  bool boolean = false;
  uint64_t uint_value = 0;
  int64_t int_value = 0;
  double double_value = 0;
  std::string string;
  std::vector<Node> array;
  std::map<std::string, Node> object;
};

inline constexpr int kMaxDepth = 127;

// One value with optional surrounding whitespace; none for anything else.
// When the value is an object and `repeated_top_level_keys` is given, it
// receives each of its keys that stands more than once (unescaped).
std::optional<Node> Parse(std::string_view text,
                          std::vector<std::string>* repeated_top_level_keys = nullptr);
// Compact text with sorted keys and shortest round-trip doubles.
std::string Write(const Node& node);
// The shortest text of a double as the writer puts it.
std::string DoubleToText(double value);

// The node a JSON Pointer names, or null.
Node* Resolve(Node& root, std::string_view pointer);

}  // namespace talvex_wallet::json

#endif  // COMPONENTS_TALVEX_WALLET_ENGINE_JSON_DOCUMENT_H_
