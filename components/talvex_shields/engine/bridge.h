// The engine bridge: the only functions through which the browser side
// reaches an engine. The browser side owns each engine (an opaque object);
// texts are borrowed for the call and every outcome is a value.
//
// An engine is not thread-safe: the browser side uses each engine on one
// sequence, and no call is made from inside another.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_BRIDGE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_BRIDGE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "components/talvex_shields/engine/domain_resolver.h"
#include "components/talvex_shields/engine/network_blocker.h"
#include "components/talvex_shields/engine/regex_manager.h"
#include "components/talvex_shields/engine/request.h"

namespace adblock {

class FilterEngine;

struct OptionalText {
  bool has_value = false;
  std::string value;  // empty when absent
};

struct OptionalShort {
  bool has_value = false;
  uint16_t value = 0;
};

// A request as the checks take it; the texts are borrowed for the call.
struct BridgeRequest {
  std::string_view url;
  std::string_view hostname;
  std::string_view source_hostname;  // the host of the page that made it
  // A request-type word; unknown words (the empty one too) count as "other".
  std::string_view request_type;
  Party party = Party::kFirst;
};

// The answer of a request check.
struct AdBlockMatchResult {
  bool matched = false;        // to be blocked
  bool important = false;      // the deciding filter is important
  bool has_exception = false;  // an exception filter matched
  OptionalText redirect;       // a data URL built from a resource
  OptionalText rewritten_url;  // the URL with query parameters removed
};

enum class BridgeStatus : uint8_t {
  kSuccess = 0,
  kJsonError = 1,
  kUtf8Error = 2,
  kEngineError = 3,  // a filter or a resource was refused
};

struct TextListResult {
  std::vector<std::string> value;
  BridgeStatus result_kind = BridgeStatus::kSuccess;
  std::string error_message;
};

struct EngineResult {
  std::unique_ptr<FilterEngine> engine;  // always present
  BridgeStatus result_kind = BridgeStatus::kSuccess;
  std::string error_message;
};

struct ListHeader {
  OptionalText homepage;
  OptionalText title;
  OptionalShort expires_hours;  // days are given as days x 24
};

struct CompiledRegexRecord {
  uint64_t id = 0;
  OptionalText regex;  // absent when discarded or not compiled yet
  uint64_t unused_sec = 0;
  uint64_t usage_count = 0;
};

struct CompiledRegexReport {
  std::vector<CompiledRegexRecord> regex_data;
  uint64_t compiled_regex_count = 0;
};

// Filter refusals of the engine, with the texts the browser side prints.
enum class FilterRejection : uint8_t { kBadfilterUnsupported, kFilterExists };
std::string_view filter_rejection_text(FilterRejection rejection);

// Error texts of the bridge: "json error: ...", "utf-8 encoding error: ...".
std::string bridge_json_error(std::string_view description);
std::string bridge_utf8_error(std::string_view description);

// engine_new() (a new, empty engine) is declared in filter_engine.h.

// Releases an engine and everything it holds.
void ffi_engine_drop(std::unique_ptr<FilterEngine> engine);

// An engine from filter-list text (parsed with every option zero, lists
// optimised). Text that is not UTF-8 gives an empty engine, kUtf8Error and
// its message; the receiver releases the engine it does not use.
EngineResult ffi_engine_from_filter_list(std::string_view list_bytes);

// Replaces the engine's resources with those of the JSON text (refused
// resources are left out). False, with the engine unchanged, for text that
// is not UTF-8 or no valid resources JSON.
[[nodiscard]] bool ffi_engine_use_resources(FilterEngine* engine, std::string_view json);

// The request check. `previously_matched_rule` says an earlier check of the
// same request (under another name) already matched a blocking or exception
// filter; exceptions are looked up only for a blocked request unless
// `force_check_exceptions` says always. A request whose texts are not UTF-8
// matches nothing.
AdBlockMatchResult ffi_engine_matches(FilterEngine* engine, const BridgeRequest& request,
                                      MatchedRule previously_matched_rule,
                                      ForceCheckExceptions force_check_exceptions);

// Whether the rewritten URL of a match may be followed by a request of
// `http_method`: only GET, HEAD and OPTIONS (methods are case-sensitive).
// Other requests carry a body or change state, and go on unchanged.
bool rewrite_applies_to_method(std::string_view http_method);

// The CSP directives for a document request, joined by commas; empty when
// none apply (and for texts that are not UTF-8).
std::string ffi_engine_get_csp_directives(FilterEngine* engine, const BridgeRequest& request);

void engine_enable_tag(FilterEngine* engine, std::string_view tag);
void engine_disable_tag(FilterEngine* engine, std::string_view tag);

// engine_set_regex_discard_policy() and engine_discard_regex() are declared
// in filter_engine.h.
CompiledRegexReport ffi_engine_get_regex_debug_info(FilterEngine* engine);
void ffi_regex_debug_info_drop(CompiledRegexReport report);

// The header of filter-list text; all fields absent for text that is not
// UTF-8.
ListHeader ffi_read_list_metadata(std::string_view list_bytes);

// Installs the registrable-domain resolver once per process; a later call
// hands its argument back.
[[nodiscard]] std::unique_ptr<DomainResolver> InstallDomainResolver(
    std::unique_ptr<DomainResolver> resolver);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_BRIDGE_H_
