// Parsing of one network filter line ("@@", anchors, pattern, "$" options)
// into a NetworkFilter, or its refusal kind.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_PARSER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_PARSER_H_

#include <cstdint>
#include <string_view>
#include <variant>

#include "components/talvex_shields/engine/network_filter.h"

namespace adblock {

// Why a network filter line yields no filter. No kind carries text.
enum class NetworkLineError : uint8_t {
  kUnsupportedOption,
  kBadfilterNegated,
  kImportantNegated,
  kMatchCaseNegated,
  kTagNegated,
  kRedirectNegated,
  kRedirectValueEmpty,
  kRemoveparamNegated,
  kRemoveparamValueEmpty,
  kRemoveparamValueInvalid,
  kGenerichideNegated,
  kDocumentNegated,
  kCspWithResourceType,
  kSeveralModifierOptions,
  kMatchCaseWithoutRegex,
  kHostnameNotConvertible,
  kGenerichideWithoutException,
  kRemoveparamInException,
};
inline constexpr size_t kNetworkLineErrorCount = 18;

// A short stable name of the kind ("unsupported-option", ...).
std::string_view network_line_error_name(NetworkLineError error);

enum class LineRetention : uint8_t { kDrop, kKeep };

// Either the filter or why the line was refused.
class NetworkFilterResult {
 public:
  NetworkFilterResult(NetworkFilter filter) : value_(std::move(filter)) {}
  NetworkFilterResult(NetworkLineError error) : value_(error) {}

  bool ok() const { return std::holds_alternative<NetworkFilter>(value_); }
  NetworkFilter& filter() { return std::get<NetworkFilter>(value_); }
  const NetworkFilter& filter() const { return std::get<NetworkFilter>(value_); }
  NetworkLineError error() const { return std::get<NetworkLineError>(value_); }

 private:
  std::variant<NetworkFilter, NetworkLineError> value_;
};

// Parses `line` exactly as given (the list parser has split and trimmed
// it). With kKeep the filter keeps a copy of the line in raw_line. Never
// fails other than by returning a NetworkLineError.
[[nodiscard]] NetworkFilterResult parse_network_filter(std::string_view line,
                                                       LineRetention retention);

// Whether `value` is one or more ASCII letters, digits, "_" or "-" (the
// removeparam value test).
bool is_valid_option_value(std::string_view value);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_NETWORK_FILTER_PARSER_H_
