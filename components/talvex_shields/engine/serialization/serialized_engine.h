// The serialized engine buffer: a four-byte magic, a version byte (0) and
// one MessagePack value, the DeserializeFormat record, which holds an
// engine's network filter lists and cosmetic rules.
//
// read_serialized_engine checks the header and reads the record in one pass
// from memory. It owns everything it returns; on failure nothing read
// survives. Pure function: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_SERIALIZED_ENGINE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_SERIALIZED_ENGINE_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "components/talvex_shields/engine/network_filter.h"
#include "components/talvex_shields/engine/network_filter_list.h"
#include "components/talvex_shields/engine/serialization/buffer_read_error.h"

namespace adblock {

inline constexpr uint8_t kSerializedEngineMagic[4] = {0xD1, 0xD9, 0x3A, 0xAF};
inline constexpr uint8_t kSerializedEngineVersion = 0;
// A gzip member header (no flags, no time, OS 255): an old compressed form,
// recognised only to be refused.
inline constexpr uint8_t kLegacyGzipHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00,
                                                  0x00, 0x00, 0x00, 0x00, 0xFF};
inline constexpr uint32_t kSerializedEngineNestingBudget = 1024;

// The seven filter lists of the record, in field order.
enum class SerializedList : uint8_t {
  kCsp = 0,
  kExceptions,
  kImportants,
  kRedirects,
  kFiltersTagged,
  kFilters,
  kGenericHide,
};
inline constexpr size_t kSerializedListCount = 7;

// A host-specific cosmetic rule as stored (LegacySpecificFilterType).
struct LegacySpecificFilter {
  enum class Kind : uint8_t {
    kHide = 0,
    kUnhide = 1,
    kStyle = 2,
    kUnhideStyle = 3,
    kScriptInject = 4,
    kUnhideScriptInject = 5,
  };
  Kind kind = Kind::kHide;
  std::string selector;  // the selector, or the script-injection text
  std::string style;     // kStyle and kUnhideStyle only

  bool operator==(const LegacySpecificFilter&) const = default;
};

using StringSet = std::unordered_set<std::string>;
using StringListMap = std::unordered_map<std::string, std::vector<std::string>>;

// The content of a read buffer. The two legacy resource storages are read
// (they must be well formed) and dropped: nothing uses them.
struct DeserializeFormat {
  // Buckets as stored: key, then the filters in bucket order.
  std::array<StoredBuckets, kSerializedListCount> lists;
  std::vector<NetworkFilter> tagged_filters_all;
  bool enable_optimizations = false;
  StringSet simple_class_rules;
  StringSet simple_id_rules;
  StringListMap complex_class_rules;
  StringListMap complex_id_rules;
  std::unordered_map<uint64_t, std::vector<LegacySpecificFilter>>
      specific_rules;
  StringSet misc_generic_selectors;
};

struct DatLoadError {
  enum class Kind : uint8_t {
    kNoHeader,            // too short, or no magic bytes
    kUnsupportedVersion,  // `version` is not 0
    kLegacyCompressed,    // the gzip form
    kDecode,              // `decode` tells why
    kImage,               // an engine image that cannot be used: `problem`
  };
  Kind kind = Kind::kNoHeader;
  uint8_t version = 0;
  BufferReadError decode;
  std::string problem;

  std::string ToString() const;
};

using SerializedEngineReadResult = std::variant<DeserializeFormat, DatLoadError>;

// Checks the header of `buffer` and reads its DeserializeFormat record.
[[nodiscard]] SerializedEngineReadResult read_serialized_engine(
    std::span<const uint8_t> buffer);

// Reads one network filter record (the MessagePack value alone), for tests
// of the record's forms.
[[nodiscard]] std::variant<NetworkFilter, BufferReadError>
read_network_filter_for_testing(std::span<const uint8_t> value);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_SERIALIZED_ENGINE_H_
