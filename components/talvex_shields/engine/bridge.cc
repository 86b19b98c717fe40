#include "components/talvex_shields/engine/bridge.h"

#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/filter_list_parser.h"
#include "components/talvex_shields/engine/list_metadata.h"
#include "components/talvex_shields/engine/resources.h"
#include "components/talvex_shields/engine/unicode_text.h"

namespace adblock {
namespace {

OptionalText ToOptionalText(std::optional<std::string> text) {
  OptionalText result;
  if (text) {
    result.has_value = true;
    result.value = std::move(*text);
  }
  return result;
}

OptionalText ToOptionalText(const std::optional<std::string>& text, int) {
  return text ? OptionalText{true, *text} : OptionalText{};
}

// Texts the engine is given must be UTF-8; a request record is built only
// from valid text. (validate_utf8() passes runs of ASCII a word at a time.)
bool AllUtf8(std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    if (validate_utf8(text)) return false;
  }
  return true;
}

// The engine's scratch request filled from `request`; null when a text is
// not UTF-8. Filling the record finds out whether its texts are ASCII, so
// only a request with a text that is not gets the full check.
inline __attribute__((always_inline)) Request* PrepareRequest(FilterEngine* engine,
                                                              const BridgeRequest& request) {
  Request& prepared = engine->scratch_request();
  request_init(&prepared, request.url, request.hostname, request.source_hostname,
               request.request_type, request.party);
  if (!prepared.texts_are_ascii &&
      !AllUtf8({request.url, request.hostname, request.source_hostname,
                request.request_type})) {
    return nullptr;
  }
  return &prepared;
}

}  // namespace

std::string_view filter_rejection_text(FilterRejection rejection) {
  switch (rejection) {
    case FilterRejection::kBadfilterUnsupported:
      return "$badfilter cannot be added (unsupported)";
    case FilterRejection::kFilterExists:
      return "filter already exists";
  }
  return "";
}

std::string bridge_json_error(std::string_view description) {
  return "json error: " + std::string(description);
}

std::string bridge_utf8_error(std::string_view description) {
  return "utf-8 encoding error: " + std::string(description);
}

void ffi_engine_drop(std::unique_ptr<FilterEngine> engine) {}

EngineResult ffi_engine_from_filter_list(std::string_view list_bytes) {
  EngineResult result;
  // 1. The text must be UTF-8.
  if (std::optional<Utf8Error> error = validate_utf8(list_bytes)) {
    // 3. An empty engine with the decoder's description.
    result.engine = engine_new(ListOptimization::kOn);
    result.result_kind = BridgeStatus::kUtf8Error;
    result.error_message = bridge_utf8_error(error->Describe());
    return result;
  }
  // 2. Parse with every option zero; the metadata is not needed here.
  const CosmeticModule* module = installed_cosmetic_module();
  FilterCollection collection;
  if (module) collection.cosmetic = module->NewSink();
  (void)parse_filters(&collection, list_bytes, LineParseOptions{});
  result.engine =
      engine_from_filter_set(std::move(collection), ListOptimization::kOn, module);
  return result;
}

bool ffi_engine_use_resources(FilterEngine* engine, std::string_view json) {
  // 1./2. UTF-8 and JSON; the engine is unchanged on failure.
  if (validate_utf8(json)) return false;
  std::optional<std::vector<Resource>> resources = parse_resources_json(json);
  if (!resources) return false;
  // 3./4. A new storage replaces the old one whole.
  engine->set_resources(resource_storage_from(std::move(*resources)));
  return true;
}

AdBlockMatchResult ffi_engine_matches(FilterEngine* engine, const BridgeRequest& request,
                                      MatchedRule previously_matched_rule,
                                      ForceCheckExceptions force_check_exceptions) {
  AdBlockMatchResult result;
  Request* prepared = PrepareRequest(engine, request);
  if (!prepared) return result;
  MatchOutcome outcome = engine->blocker().CheckNetworkRequest(
      *prepared, engine->resources(), previously_matched_rule, force_check_exceptions);
  result.matched = outcome.hit;
  result.important = outcome.important_hit;
  result.has_exception = outcome.exception != nullptr;
  // Most checks give no text: nothing to move then.
  if (outcome.redirect_url) [[unlikely]] {
    result.redirect = ToOptionalText(std::move(outcome.redirect_url));
  }
  if (outcome.rewrite_url) [[unlikely]] {
    result.rewritten_url = ToOptionalText(std::move(outcome.rewrite_url));
  }
  return result;
}

bool rewrite_applies_to_method(std::string_view http_method) {
  return http_method == "GET" || http_method == "HEAD" || http_method == "OPTIONS";
}

std::string ffi_engine_get_csp_directives(FilterEngine* engine, const BridgeRequest& request) {
  Request* prepared = PrepareRequest(engine, request);
  if (!prepared) return std::string();
  std::optional<std::string> directives = engine->blocker().CollectCspDirectives(*prepared);
  return directives ? std::move(*directives) : std::string();
}

void engine_enable_tag(FilterEngine* engine, std::string_view tag) {
  engine_enable_tag(engine, std::vector<std::string>{std::string(tag)});
}

void engine_disable_tag(FilterEngine* engine, std::string_view tag) {
  engine_disable_tag(engine, std::vector<std::string>{std::string(tag)});
}

CompiledRegexReport ffi_engine_get_regex_debug_info(FilterEngine* engine) {
  RegexManager& regexes = engine->blocker().regex_manager();
  // 1. Cleanup first.
  regexes.Cleanup();
  // 2./3. One record per entry; last use as whole seconds until now.
  const MonotonicTime now = regexes.now();
  CompiledRegexReport report;
  for (RegexDebugEntry& entry : regexes.CollectDebugInfo()) {
    CompiledRegexRecord record;
    record.id = entry.id;
    record.regex = ToOptionalText(std::move(entry.regex));
    record.unused_sec =
        now > entry.last_used
            ? static_cast<uint64_t>(
                  std::chrono::duration_cast<std::chrono::seconds>(now - entry.last_used)
                      .count())
            : 0;
    record.usage_count = entry.usage_count;
    report.regex_data.push_back(std::move(record));
  }
  report.compiled_regex_count = regexes.compiled_regex_count();
  return report;
}

void ffi_regex_debug_info_drop(CompiledRegexReport report) {}

ListHeader ffi_read_list_metadata(std::string_view list_bytes) {
  ListHeader header;
  if (validate_utf8(list_bytes)) return header;
  const ListMetadata metadata = read_list_metadata(list_bytes);
  header.homepage = ToOptionalText(metadata.homepage, 0);
  header.title = ToOptionalText(metadata.title, 0);
  if (metadata.expires) {
    header.expires_hours.has_value = true;
    header.expires_hours.value = static_cast<uint16_t>(metadata.expires->hours());
  }
  return header;
}

std::unique_ptr<DomainResolver> InstallDomainResolver(
    std::unique_ptr<DomainResolver> resolver) {
  return install_domain_resolver(std::move(resolver));
}

}  // namespace adblock
