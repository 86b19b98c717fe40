/*
 * Keeps a record of reports, hit reports and lookup traffic while somebody is listening, and tells
 * the listeners about each new item as readable JSON text. Each Add method returns early when
 * there is no listener; otherwise it serializes the item, fires an event and then stores the item.
 * Lookup pings are stored in order and their index is the token that ties a later response to its
 * ping. The Serialize methods are static and touch no recorder state; they build nested
 * base::Value trees with the file-local helpers and print them through Pretty. The singleton's
 * listener and Add methods must all run on one sequence.
 */
#include "components/talvex_safe_browsing/core/browser/diagnostics_recorder.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "base/base64.h"
#include "base/json/json_writer.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"

namespace talvex_safe_browsing {
namespace {

// Gives an empty string when the writer refuses the value. A base::Value::Dict keeps its keys
// sorted, so the printed order is alphabetical and does not follow the order of the Set calls.
std::string Pretty(const base::Value& value) {
  std::string text;
  if (!base::JSONWriter::WriteWithOptions(value, base::JSONWriter::OPTIONS_PRETTY_PRINT, &text)) {
    return std::string();
  }
  return text;
}

// 64-bit numbers go as JSON numbers (doubles).
base::Value Number(int64_t value) {
  // base::Value has no 64-bit integer type, only int and double. A double is exact up to 2^53, so
  // 9007199254740993 would print as 9007199254740992, while millisecond times are far below that.
  return base::Value(static_cast<double>(value));
}

// Shared by URL lookup pings and reports. A single field appears only when it was set, so a reader
// can tell false from absent. The two lists always appear, empty if there is nothing in them.
base::Value::Dict PopulationJson(const RedozeUserPopulation& population) {
  base::Value::Dict dict;
  if (population.has_user_population()) {
    dict.Set("user_population",
             RedozeUserPopulation_UserPopulation_Name(population.user_population()));
  }
  if (population.has_is_history_sync_enabled()) {
    dict.Set("is_history_sync_enabled", population.is_history_sync_enabled());
  }
  base::Value::List groups;
  for (const std::string& group : population.finch_active_groups()) groups.Append(group);
  dict.Set("finch_active_groups", std::move(groups));
  if (population.has_profile_management_status()) {
    dict.Set("profile_management_status", RedozeUserPopulation_ProfileManagementStatus_Name(
                                              population.profile_management_status()));
  }
  if (population.has_is_under_advanced_protection()) {
    dict.Set("is_under_advanced_protection", population.is_under_advanced_protection());
  }
  if (population.has_is_incognito()) dict.Set("is_incognito", population.is_incognito());
  if (population.has_is_mbb_enabled()) dict.Set("is_mbb_enabled", population.is_mbb_enabled());
  if (population.has_user_agent()) dict.Set("user_agent", population.user_agent());
  if (population.has_number_of_profiles()) {
    dict.Set("number_of_profiles", static_cast<int>(population.number_of_profiles()));
  }
  if (population.has_number_of_loaded_profiles()) {
    dict.Set("number_of_loaded_profiles",
             static_cast<int>(population.number_of_loaded_profiles()));
  }
  if (population.has_number_of_open_profiles()) {
    dict.Set("number_of_open_profiles", static_cast<int>(population.number_of_open_profiles()));
  }
  base::Value::List tokens;
  for (const auto& token : population.page_load_tokens()) {
    base::Value::Dict entry;
    entry.Set("token_source",
              RedozeUserPopulation_PageLoadToken_TokenSource_Name(token.token_source()));
    entry.Set("token_time_msec", Number(token.token_time_msec()));
    // The token is raw bytes, which need not be valid UTF-8 as a JSON string must be, hence
    // base64.
    entry.Set("token_value", base::Base64Encode(token.token_value()));
    tokens.Append(std::move(entry));
  }
  dict.Set("page_load_tokens", std::move(tokens));
  if (population.has_is_signed_in()) dict.Set("is_signed_in", population.is_signed_in());
  return dict;
}

// Entries keep the order of the chain. Optional fields are left out when unset, but ip_addresses
// and server_redirect_chain are always there, even if empty.
base::Value::List ReferrerChainJson(
    const google::protobuf::RepeatedPtrField<ReferrerChainEntry>& chain) {
  base::Value::List list;
  for (const ReferrerChainEntry& entry : chain) {
    base::Value::Dict dict;
    if (entry.has_url()) dict.Set("url", entry.url());
    if (entry.has_main_frame_url()) dict.Set("main_frame_url", entry.main_frame_url());
    // Written without a presence check, so an entry with no type shows the name of the enum's
    // default value.
    dict.Set("type", ReferrerChainEntry_URLType_Name(entry.type()));
    base::Value::List ips;
    for (const std::string& ip : entry.ip_addresses()) ips.Append(ip);
    dict.Set("ip_addresses", std::move(ips));
    if (entry.has_referrer_url()) dict.Set("referrer_url", entry.referrer_url());
    if (entry.has_referrer_main_frame_url()) {
      dict.Set("referrer_main_frame_url", entry.referrer_main_frame_url());
    }
    if (entry.has_is_retargeting()) dict.Set("is_retargeting", entry.is_retargeting());
    if (entry.has_navigation_time_msec()) {
      dict.Set("navigation_time_msec", entry.navigation_time_msec());
    }
    base::Value::List redirects;
    // Only the URL of each redirect is kept, so the result is a plain list of strings.
    for (const auto& redirect : entry.server_redirect_chain()) redirects.Append(redirect.url());
    dict.Set("server_redirect_chain", std::move(redirects));
    if (entry.has_navigation_initiation()) {
      dict.Set("navigation_initiation",
               ReferrerChainEntry_NavigationInitiation_Name(entry.navigation_initiation()));
    }
    if (entry.has_maybe_launched_by_external_application()) {
      dict.Set("maybe_launched_by_external_application",
               entry.maybe_launched_by_external_application());
    }
    if (entry.has_is_subframe_url_removed()) {
      dict.Set("is_subframe_url_removed", entry.is_subframe_url_removed());
    }
    if (entry.has_is_subframe_referrer_url_removed()) {
      dict.Set("is_subframe_referrer_url_removed", entry.is_subframe_referrer_url_removed());
    }
    if (entry.has_is_url_removed_by_policy()) {
      dict.Set("is_url_removed_by_policy", entry.is_url_removed_by_policy());
    }
    list.Append(std::move(dict));
  }
  return list;
}

// The hit report's threat types by name; the others are "OTHER".
std::string HitReportThreatTypeName(SBThreatType type) {
  switch (type) {
    case SB_THREAT_TYPE_URL_PHISHING:
    case SB_THREAT_TYPE_URL_MALWARE:
    case SB_THREAT_TYPE_URL_UNWANTED:
    case SB_THREAT_TYPE_URL_BINARY_MALWARE:
    case SB_THREAT_TYPE_URL_SCAM_WEB3:
      return ThreatTypeName(type);
    default:
      return "OTHER";
  }
}

// Returns string literals, so the caller has nothing to free. A level outside 0 to 2 falls through
// the switch and gives an empty string, not a null pointer.
const char* ExtendedReportingLevelName(int level) {
  switch (level) {
    case 0:
      return "SBER_LEVEL_OFF";
    case 1:
      return "SBER_LEVEL_LEGACY";
    case 2:
      return "SBER_LEVEL_SCOUT";
  }
  return "";
}

// A report enum's name from its table; empty for values it does not name.
template <size_t N>
std::string NameFrom(const std::pair<int, const char*> (&table)[N], int value) {
  // A linear search, because the numbers in some tables have gaps and cannot serve as indexes. The
  // array is taken by reference so that N is deduced and no size has to be passed.
  for (const auto& [number, name] : table) {
    if (number == value) return name;
  }
  return std::string();
}

// There is no 6 or 7, so a report with either of them shows an empty download_verdict rather than
// losing the key.
constexpr std::pair<int, const char*> kDownloadVerdictNames[] = {
    {0, "SAFE"},           {1, "DANGEROUS"}, {2, "UNCOMMON"},
    {3, "POTENTIALLY_UNWANTED"}, {4, "DANGEROUS_HOST"}, {5, "UNKNOWN"},
    {8, "DANGEROUS_ACCOUNT_COMPROMISE"}};

// The numbers 1 and 4 are not named here and come out as an empty string.
constexpr std::pair<int, const char*> kUrlApiTypeNames[] = {
    {0, "SAFE_BROWSING_URL_API_TYPE_UNSPECIFIED"}, {2, "PVER4_NATIVE"},
    {3, "ANDROID_SAFETYNET"},                       {5, "REAL_TIME"},
    {6, "PVER5_NATIVE_REAL_TIME"},                  {7, "ANDROID_SAFEBROWSING_REAL_TIME"}};

constexpr std::pair<int, const char*> kWarningSurfaceNames[] = {{0, "SURFACE_UNSPECIFIED"},
                                                                {1, "BUBBLE_MAINPAGE"},
                                                                {2, "BUBBLE_SUBPAGE"},
                                                                {3, "DOWNLOADS_PAGE"},
                                                                {4, "DOWNLOAD_PROMPT"}};

constexpr std::pair<int, const char*> kWarningActionNames[] = {
    {0, "ACTION_UNSPECIFIED"}, {1, "PROCEED"}, {2, "DISCARD"}, {3, "KEEP"},        {4, "CLOSE"},
    {5, "CANCEL"},             {6, "DISMISS"}, {7, "BACK"},    {8, "OPEN_SUBPAGE"}};

// The experiment's threat types; a value outside them is a fault upstream.
std::string ExperimentThreatTypeName(int type) {
  static constexpr std::pair<int, const char*> kNames[] = {
      {0, "SAFE_OR_OTHER"}, {1, "MALWARE"}, {2, "PHISHING"}, {3, "UNWANTED"}, {4, "BILLING"}};
  const std::string name = NameFrom(kNames, type);
  // An unknown number becomes this text instead of stopping the program, so the rest of the report
  // is still shown.
  return name.empty() ? "NOTREACHED" : name;
}

// Destinations 1 to 27 by name; 0 and anything else is unspecified.
std::string RequestDestinationName(int destination) {
  static constexpr const char* kNames[] = {
      "EMPTY",          "AUDIO",         "AUDIO_WORKLET", "DOCUMENT",     "EMBED",
      "FONT",           "FRAME",         "IFRAME",        "IMAGE",        "MANIFEST",
      "OBJECT",         "PAINT_WORKLET", "REPORT",        "SCRIPT",       "SERVICE_WORKER",
      "SHARED_WORKER",  "STYLE",         "TRACK",         "VIDEO",        "WEB_BUNDLE",
      "WORKER",         "XSLT",          "FENCED_FRAME",  "WEB_IDENTITY", "DICTIONARY",
      "SPECULATION_RULES", "JSON"};
  // The table starts at destination 1, hence the minus one: 4 reads index 3, "DOCUMENT", and 27
  // reads index 26, "JSON". The position is the mapping, so a name put in the middle would shift
  // all those after it. The size is cast to int to keep the comparison signed.
  if (destination >= 1 && destination <= static_cast<int>(std::size(kNames))) {
    return kNames[destination - 1];
  }
  return "REQUEST_DESTINATION_UNSPECIFIED";
}

// A list of name and value pairs rather than one dictionary, because a header may occur more than
// once and a dictionary would keep only the last value. The list also keeps the order.
base::Value::List HeadersJson(
    const google::protobuf::RepeatedPtrField<ClientSafeBrowsingReportRequest::HTTPHeader>&
        headers) {
  base::Value::List list;
  for (const auto& header : headers) {
    base::Value::Dict pair;
    pair.Set("name", header.name());
    pair.Set("value", header.value());
    list.Append(std::move(pair));
  }
  return list;
}

// An arm that is missing adds no keys at all, so the result is empty when neither the database
// threat type nor an arm is set.
base::Value::Dict ExperimentDetailsJson(
    const ClientSafeBrowsingReportRequest::HashRealTimeExperimentDetails& details) {
  base::Value::Dict dict;
  if (details.has_hash_database_threat_type()) {
    dict.Set("hash_database_threat_type",
             ExperimentThreatTypeName(details.hash_database_threat_type()));
  }
  // Each real-time arm's details, flattened under the arm's prefix.
  const auto add_arm = [&dict](const std::string& prefix, bool present, const auto& arm) {
    // Presence is passed in separately because a protobuf getter returns a default instance for an
    // unset message, so arm itself cannot tell whether it was there.
    if (!present) return;
    if (arm.has_threat_type()) {
      // With the prefix "hash_realtime" the key becomes "hash_realtime_threat_type". The prefix
      // keeps the two arms apart in the one flat dictionary.
      dict.Set(prefix + "_threat_type", ExperimentThreatTypeName(arm.threat_type()));
    }
    if (arm.has_matched_global_cache()) {
      dict.Set(prefix + "_matched_global_cache", arm.matched_global_cache());
    }
    if (arm.has_locally_cached_results_threat_type()) {
      dict.Set(prefix + "_locally_cached_results_threat_type",
               ExperimentThreatTypeName(arm.locally_cached_results_threat_type()));
    }
  };
  add_arm("hash_realtime", details.has_hash_realtime_details(), details.hash_realtime_details());
  add_arm("url_realtime", details.has_url_realtime_details(), details.url_realtime_details());
  return dict;
}

// The generated name function gives an empty string for a number it does not know, such as one
// added by a newer server, and that is shown as "OTHER".
std::string V5ThreatTypeName(int type) {
  const std::string& name = V5::ThreatType_Name(type);
  return name.empty() ? "OTHER" : name;
}

}  // namespace

// static
DiagnosticsRecorder* DiagnosticsRecorder::GetInstance() {
  // Made once, whichever thread asks first (a function-local static);
  // destroyed by the exit handlers.
  static DiagnosticsRecorder instance;
  return &instance;
}

DiagnosticsRecorder::DiagnosticsRecorder() {
  // The first caller of GetInstance may be on any thread, so the checker is detached here and
  // binds to the sequence that makes the first checked call.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

DiagnosticsRecorder::~DiagnosticsRecorder() = default;

// Adding a listener twice has no effect, so it hears each event once. The recorder stores a plain
// pointer and does not own it, so a listener must be removed before it is destroyed.
void DiagnosticsRecorder::AddListener(DiagnosticsListener* listener) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

// Does nothing if the listener is not in the list. What has been recorded so far stays, even when
// the last listener goes.
void DiagnosticsRecorder::RemoveListener(DiagnosticsListener* listener) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::erase(listeners_, listener);
}

// Pings and responses are cleared together because responses are keyed by ping index. After this
// the tokens start from 0 again, and an old response left behind would seem to belong to a new
// ping.
void DiagnosticsRecorder::ResetForTesting() {
  sent_reports_.clear();
  sent_hit_reports_.clear();
  url_lookup_pings_.clear();
  url_lookup_responses_.clear();
  hash_lookup_pings_.clear();
  hash_lookup_responses_.clear();
  listeners_.clear();
  service_ = nullptr;
}

void DiagnosticsRecorder::Fire(const std::string& event, const base::Value& value) {
  // A copy: a listener may detach itself as it hears.
  const std::vector<DiagnosticsListener*> listeners = listeners_;
  for (DiagnosticsListener* listener : listeners) {
    // Called before every event, for each listener, so that script calls are allowed by the time
    // the event is delivered.
    listener->AllowScriptCalls();
    listener->FireListenerEvent(event, value);
  }
}

// The event value is a list of two, the token and the JSON as one string, for example [3,
// "{...}"]. The listener has to parse the text itself if it wants the fields.
void DiagnosticsRecorder::FireTokenAndText(const std::string& event, int32_t token,
                                           const std::string& text) {
  base::Value::List pair;
  pair.Append(token);
  pair.Append(text);
  Fire(event, base::Value(std::move(pair)));
}

// Takes ownership. A null report, or one that arrives while nobody listens, is dropped and is not
// kept for a listener that comes later.
void DiagnosticsRecorder::AddReportSent(std::unique_ptr<ClientSafeBrowsingReportRequest> report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!HasListener() || !report) return;
  // Must come before the push_back, which moves the report away and leaves the pointer null.
  Fire("sent-csbrr-update", base::Value(SerializeReport(*report)));
  sent_reports_.push_back(std::move(report));
}

// Follows the same rules as AddReportSent, with its own event name and its own store.
void DiagnosticsRecorder::AddHitReportSent(std::unique_ptr<HitReport> hit_report) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!HasListener() || !hit_report) return;
  Fire("sent-hit-report-list", base::Value(SerializeHitReport(*hit_report)));
  sent_hit_reports_.push_back(std::move(hit_report));
}

int32_t DiagnosticsRecorder::AddUrlLookupPing(const RTLookupRequest& request,
                                              const std::string& access_token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // -1 can never be a real token, since those are vector indexes and start at 0.
  if (!HasListener()) return -1;
  // The size before the push_back is the index the ping is about to get: with two pings stored,
  // the new one is token 2. This holds as long as pings are only appended, so removing a single
  // one would break the link to its response.
  const int32_t token = static_cast<int32_t>(url_lookup_pings_.size());
  FireTokenAndText("urt-lookup-pings-update", token,
                   SerializeUrlLookupPing(request, access_token));
  url_lookup_pings_.push_back({request, access_token});
  return token;
}

void DiagnosticsRecorder::AddUrlLookupResponse(int32_t token, const RTLookupResponse& response) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!HasListener()) return;
  FireTokenAndText("urt-lookup-responses-update", token, SerializeUrlLookupResponse(response));
  // Keyed by token and not appended, since responses may arrive in another order than the pings. A
  // second response for the same token replaces the first.
  url_lookup_responses_[token] = response;
}

// Works like AddUrlLookupPing but reports a missing listener as nullopt instead of -1. Its tokens
// are counted separately, so a hash ping and a URL ping can both be token 0, and only the event
// name tells them apart.
std::optional<int32_t> DiagnosticsRecorder::AddHashLookupPing(
    const V5::SearchHashesRequest& request, const std::string& relay_url,
    const std::string& ohttp_key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!HasListener()) return std::nullopt;
  const int32_t token = static_cast<int32_t>(hash_lookup_pings_.size());
  FireTokenAndText("hprt-lookup-pings-update", token,
                   SerializeHashLookupPing(request, relay_url, ohttp_key));
  hash_lookup_pings_.push_back({request, relay_url, ohttp_key});
  return token;
}

// The token must come from AddHashLookupPing, not from the URL lookup counter, as it is the key
// into this store alone.
void DiagnosticsRecorder::AddHashLookupResponse(int32_t token,
                                                const V5::SearchHashesResponse& response) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!HasListener()) return;
  FireTokenAndText("hprt-lookup-responses-update", token, SerializeHashLookupResponse(response));
  hash_lookup_responses_[token] = response;
}

// static
std::string DiagnosticsRecorder::SerializeHitReport(const HitReport& hit_report) {
  // Every key is written for every hit report, so the shape of the JSON does not depend on the
  // content.
  base::Value::Dict dict;
  dict.Set("malicious_url", hit_report.malicious_url.spec());
  dict.Set("page_url", hit_report.page_url.spec());
  dict.Set("referrer_url", hit_report.referrer_url.spec());
  dict.Set("is_subresource", hit_report.is_subresource);
  // Types outside the five URL threats come out as "OTHER" here, while the threat source below is
  // named by its own function.
  dict.Set("threat_type", HitReportThreatTypeName(hit_report.threat_type));
  dict.Set("threat_source", ThreatSourceName(hit_report.threat_source));
  dict.Set("extended_reporting_level",
           ExtendedReportingLevelName(hit_report.extended_reporting_level));
  dict.Set("is_enhanced_protection", hit_report.is_enhanced_protection);
  dict.Set("is_metrics_reporting_active", hit_report.is_metrics_reporting_active);
  // Always an empty string; the key is there only as part of the fixed shape.
  dict.Set("post_data", "");
  return Pretty(base::Value(std::move(dict)));
}

// static
std::string DiagnosticsRecorder::SerializeUrlLookupPing(const RTLookupRequest& request,
                                                        const std::string& access_token) {
  base::Value::Dict dict;
  dict.Set("url", request.url());
  dict.Set("population", PopulationJson(request.population()));
  dict.Set("scoped_oauth_token", access_token);
  dict.Set("dm_token", request.dm_token());
  dict.Set("lookup_type", RTLookupRequest_LookupType_Name(request.lookup_type()));
  dict.Set("version", request.version());
  // The unspecified value is shown by a short name instead of its full enumerator name; the other
  // values use the generated names.
  dict.Set("os", request.os() == RTLookupRequest::OS_TYPE_UNSPECIFIED
                     ? std::string("UNSPECIFIED")
                     : RTLookupRequest_OsType_Name(request.os()));
  dict.Set("referrer_chain", ReferrerChainJson(request.referrer_chain()));
  return Pretty(base::Value(std::move(dict)));
}

// static
std::string DiagnosticsRecorder::SerializeUrlLookupResponse(const RTLookupResponse& response) {
  // One dictionary per threat info, in the order of the response. A response without any gives an
  // empty list, not a missing key.
  base::Value::List infos;
  for (const auto& info : response.threat_infos()) {
    base::Value::Dict dict;
    dict.Set("threat_type", RTLookupResponse_ThreatInfo_LookupThreatType_Name(info.threat_type()));
    dict.Set("cache_duration_sec", Number(info.cache_duration_sec()));
    dict.Set("verdict_type",
             RTLookupResponse_ThreatInfo_LookupVerdictType_Name(info.verdict_type()));
    dict.Set("cache_expression_match_type",
             RTLookupResponse_ThreatInfo_CacheExpressionMatchType_Name(
                 info.cache_expression_match_type()));
    dict.Set("cache_expression_using_match_type", info.cache_expression_using_match_type());
    // The rule is the only optional part of an entry. Without this check an unset rule would show
    // up as one with default values.
    if (info.has_matched_url_navigation_rule()) {
      base::Value::Dict rule;
      rule.Set("rule_id", info.matched_url_navigation_rule().rule_id());
      rule.Set("rule_name", info.matched_url_navigation_rule().rule_name());
      rule.Set("matched_url_category", info.matched_url_navigation_rule().matched_url_category());
      dict.Set("matched_url_navigation_rule", std::move(rule));
    }
    infos.Append(std::move(dict));
  }
  base::Value::Dict dict;
  dict.Set("threat_infos", std::move(infos));
  return Pretty(base::Value(std::move(dict)));
}

// static
std::string DiagnosticsRecorder::SerializeHashLookupPing(const V5::SearchHashesRequest& request,
                                                         const std::string& relay_url,
                                                         const std::string& ohttp_key) {
  base::Value::List prefixes;
  for (const std::string& prefix : request.hash_prefixes()) {
    // Hash prefixes are raw bytes, so they are encoded, and the key says so. A 4-byte prefix
    // becomes 8 characters, the last two of them '='.
    prefixes.Append(base::Base64Encode(prefix));
  }
  base::Value::Dict inner;
  inner.Set("hash_prefixes (base64)", std::move(prefixes));
  base::Value::Dict dict;
  dict.Set("inner_request", std::move(inner));
  dict.Set("relay_url", relay_url);
  dict.Set("ohttp_public_key (base64)", base::Base64Encode(ohttp_key));
  return Pretty(base::Value(std::move(dict)));
}

// static
std::string DiagnosticsRecorder::SerializeHashLookupResponse(
    const V5::SearchHashesResponse& response) {
  // Three levels of lists are built from the inside out: attributes go into a detail, details into
  // a full hash, and full hashes into the result. Each is moved into its parent only once it is
  // complete, because it must not be used after the move.
  base::Value::List full_hashes;
  for (const V5::FullHash& full_hash : response.full_hashes()) {
    base::Value::List details;
    for (const auto& detail : full_hash.full_hash_details()) {
      base::Value::List attributes;
      for (int attribute : detail.attributes()) {
        const std::string& name = V5::ThreatAttribute_Name(attribute);
        // An attribute number without a name still gets an entry, so the list is as long as the
        // one in the response.
        attributes.Append(name.empty() ? "OTHER" : name);
      }
      base::Value::Dict entry;
      entry.Set("threat_type", V5ThreatTypeName(detail.threat_type()));
      entry.Set("attributes", std::move(attributes));
      details.Append(std::move(entry));
    }
    base::Value::Dict dict;
    dict.Set("full_hash (base64)", base::Base64Encode(full_hash.full_hash()));
    dict.Set("full_hash_details", std::move(details));
    full_hashes.Append(std::move(dict));
  }
  base::Value::Dict duration;
  // The seconds are 64-bit and go through Number, while the nanos fit an int. A response with no
  // cache duration reads as the default message and shows 0 for both.
  duration.Set("seconds", Number(response.cache_duration().seconds()));
  duration.Set("nanos", response.cache_duration().nanos());
  base::Value::Dict dict;
  dict.Set("full_hashes", std::move(full_hashes));
  dict.Set("cache_duration", std::move(duration));
  return Pretty(base::Value(std::move(dict)));
}

// static
std::string DiagnosticsRecorder::SerializeReport(const ClientSafeBrowsingReportRequest& report) {
  using Report = ClientSafeBrowsingReportRequest;
  // Single fields appear only when set, whereas resources and dom are always present, even if
  // empty. Several fields are enums held as numbers, which the tables above turn into names.
  base::Value::Dict dict;
  if (report.has_type()) dict.Set("type", Report::ReportType_Name(report.type()));
  if (report.has_page_url()) dict.Set("page_url", report.page_url());
  if (report.has_referrer_url()) dict.Set("referrer_url", report.referrer_url());
  if (report.has_client_country()) dict.Set("client_country", report.client_country());
  if (report.has_repeat_visit()) dict.Set("repeat_visit", report.repeat_visit());
  if (report.has_did_proceed()) dict.Set("did_proceed", report.did_proceed());
  if (report.has_download_verdict()) {
    dict.Set("download_verdict", NameFrom(kDownloadVerdictNames, report.download_verdict()));
  }
  if (report.has_url()) dict.Set("url", report.url());
  if (report.has_token()) dict.Set("token", report.token());
  if (report.has_show_download_in_folder()) {
    dict.Set("show_download_in_folder", report.show_download_in_folder());
  }
  if (report.has_population()) dict.Set("population", PopulationJson(report.population()));
  base::Value::List resources;
  // The list stays flat: resources refer to each other by number through parent_id and child_ids
  // instead of being nested.
  for (const auto& resource : report.resources()) {
    base::Value::Dict entry;
    entry.Set("id", resource.id());
    entry.Set("url", resource.url());
    // Request and response are separate optional parts, so a resource may show either, both or
    // neither.
    if (resource.has_request()) {
      base::Value::Dict request;
      base::Value::Dict firstline;
      firstline.Set("verb", resource.request().firstline().verb());
      firstline.Set("uri", resource.request().firstline().uri());
      firstline.Set("version", resource.request().firstline().version());
      request.Set("firstline", std::move(firstline));
      request.Set("headers", HeadersJson(resource.request().headers()));
      entry.Set("request", std::move(request));
    }
    if (resource.has_response()) {
      base::Value::Dict response;
      base::Value::Dict firstline;
      firstline.Set("code", resource.response().firstline().code());
      firstline.Set("message", resource.response().firstline().message());
      firstline.Set("version", resource.response().firstline().version());
      response.Set("firstline", std::move(firstline));
      response.Set("headers", HeadersJson(resource.response().headers()));
      response.Set("body", resource.response().body());
      response.Set("remote_ip", resource.response().remote_ip());
      entry.Set("response", std::move(response));
    }
    if (resource.has_parent_id()) entry.Set("parent_id", resource.parent_id());
    base::Value::List children;
    // Child ids are plain ints and fit base::Value directly, so they do not need Number.
    for (int child : resource.child_ids()) children.Append(child);
    entry.Set("child_ids", std::move(children));
    if (resource.has_tag_name()) entry.Set("tag_name", resource.tag_name());
    resources.Append(std::move(entry));
  }
  dict.Set("resources", std::move(resources));
  base::Value::List dom;
  // Elements use the same flat layout as the resources, with child_ids giving the tree. A
  // resource_id appears only on elements that have one.
  for (const auto& element : report.dom()) {
    base::Value::Dict entry;
    entry.Set("id", element.id());
    entry.Set("tag", element.tag());
    base::Value::List children;
    for (int child : element.child_ids()) children.Append(child);
    entry.Set("child_ids", std::move(children));
    if (element.has_resource_id()) entry.Set("resource_id", element.resource_id());
    // Pairs in a list, as for the headers, so the order and any repeated names are kept.
    base::Value::List attributes;
    for (const auto& attribute : element.attribute()) {
      base::Value::Dict pair;
      pair.Set("name", attribute.name());
      pair.Set("value", attribute.value());
      attributes.Append(std::move(pair));
    }
    entry.Set("attribute", std::move(attributes));
    if (element.has_inner_html()) entry.Set("inner_html", element.inner_html());
    dom.Append(std::move(entry));
  }
  dict.Set("dom", std::move(dom));
  if (report.has_complete()) dict.Set("complete", report.complete());
  if (report.has_client_properties()) {
    const auto& client = report.client_properties();
    base::Value::Dict properties;
    if (client.has_client_version()) properties.Set("client_version", client.client_version());
    if (client.has_rozido_play_services_version()) {
      // Passed through Number because base::Value takes no 64-bit integer.
      properties.Set("rozido_play_services_version",
                     Number(client.rozido_play_services_version()));
    }
    if (client.has_is_instant_apps()) properties.Set("is_instant_apps", client.is_instant_apps());
    if (client.has_url_api_type()) {
      properties.Set("url_api_type", NameFrom(kUrlApiTypeNames, client.url_api_type()));
    }
    dict.Set("client_properties", std::move(properties));
  }
  // Unlike resources and dom, this key is left out when there are no actions.
  if (report.download_warning_actions_size() > 0) {
    base::Value::List actions;
    for (const auto& action : report.download_warning_actions()) {
      base::Value::Dict entry;
      if (action.has_surface()) {
        // A surface number missing from the table gives an empty name, which still differs from an
        // unset surface, where the key is absent.
        entry.Set("surface", NameFrom(kWarningSurfaceNames, action.surface()));
      }
      if (action.has_action()) entry.Set("action", NameFrom(kWarningActionNames, action.action()));
      if (action.has_is_terminal_action()) {
        entry.Set("is_terminal_action", action.is_terminal_action());
      }
      if (action.has_interval_msec()) entry.Set("interval_msec", Number(action.interval_msec()));
      actions.Append(std::move(entry));
    }
    dict.Set("download_warning_actions", std::move(actions));
  }
  if (report.has_hash_real_time_experiment_details()) {
    dict.Set("hash_real_time_experiment_details",
             ExperimentDetailsJson(report.hash_real_time_experiment_details()));
  }
  if (report.has_url_request_destination()) {
    // Shown only when set, so "REQUEST_DESTINATION_UNSPECIFIED" means that the report did carry a
    // value, either 0 or one outside the table.
    dict.Set("url_request_destination", RequestDestinationName(report.url_request_destination()));
  }
  std::string wire;
  // The whole message is added in its wire form as well, so fields not spelled out above can still
  // be decoded from it. Serializing can fail, for example when a required field is missing; then
  // only this key is left out and the rest of the text is still returned.
  if (report.SerializeToString(&wire)) {
    dict.Set("csbrr(base64)", base::Base64Encode(wire));
  }
  return Pretty(base::Value(std::move(dict)));
}

}  // namespace talvex_safe_browsing
