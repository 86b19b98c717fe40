/*
 * Wraps one filter engine for the browser: it turns browser requests into engine requests, asks
 * for network, CSP and cosmetic answers, and swaps in a new engine when filter data arrives. New
 * data comes as list text, as a serialized image or as an engine built elsewhere, and each
 * successful path ends in InstallEngine. Tags, resources and the regex discard policy are
 * remembered outside the engine, since a replacement starts without them. A generation number
 * keeps late builds from replacing newer ones, and a pending image callback is served at the
 * latest when its engine is replaced or destroyed. Apart from construction and the explicit
 * detach, the object is used on one sequence.
 */
#include "components/talvex_shields/browser/ad_block_engine.h"

#include <algorithm>

#include <chrono>
#include <span>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_bridge.h"
#include "components/talvex_shields/engine/cosmetic/cosmetic_module.h"
#include "components/talvex_shields/engine/domain_resolver.h"
#include "components/talvex_shields/engine/filter_engine.h"
#include "components/talvex_shields/engine/filter_list_parser.h"
#include "components/talvex_shields/engine/unicode_text.h"
#include "components/talvex_shields/engine/network_blocker.h"
#include "components/talvex_shields/engine/network_filter_matcher.h"
#include "components/talvex_shields/engine/network_filter_parser.h"
#include "components/talvex_shields/engine/regex_manager.h"
#include "components/talvex_shields/engine/request.h"
#include "components/talvex_shields/engine/serialization/engine_deserialize.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace talvex_shields {
namespace {

namespace rcd = net::registry_controlled_domains;

// Lets the engine library find registrable domains with the browser's own registry data, so both
// sides split a host in the same way.
class BrowserDomainResolver : public adblock::DomainResolver {
 public:
  adblock::DomainRange GetHostDomain(std::string_view host) const override {
    auto [start, end] = ResolveRegistrableDomainRange(host);
    return adblock::DomainRange{start, end};
  }
};

// The tab host is taken up to its first NUL.
std::string_view TabHostText(std::string_view tab_host) {
  // Without a NUL, find() gives npos and the whole text stays, so applying this twice changes
  // nothing. The result views the caller's text and must not outlive it.
  return tab_host.substr(0, tab_host.find('\0'));
}

bool IsThirdParty(const GURL& url, std::string_view tab_host) {
  // Only the host of this origin counts for the comparison; scheme and port merely complete the
  // tuple.
  url::Origin tab = url::Origin::CreateFromNormalizedTuple(
      "https", std::string(TabHostText(tab_host)), 80);
  // Private registries count as suffixes, so two customers' subdomains of one hosting domain are
  // third parties to each other.
  return !rcd::SameDomainOrHost(url, tab, rcd::INCLUDE_PRIVATE_REGISTRIES);
}

// Filters of one kind are merged for matching, and the merged filter's text
// is its members' lines joined by " <+> ". Explaining a decision with eight
// rules helps nobody: give the member that matches the request by itself
// (the whole text when none can be told apart).
std::string MatchingMemberOfMergedRule(const std::string& text, const adblock::Request& request) {
  constexpr std::string_view kJoin = " <+> ";
  if (text.find(kJoin) == std::string::npos) {
    return text;
  }
  // A manager for this call alone, so regexes compiled while trying members do not end up in the
  // engine's own.
  adblock::RegexManager regexes;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = rest.find(kJoin);
    const std::string_view member = rest.substr(0, end);
    adblock::NetworkFilterResult parsed =
        adblock::parse_network_filter(member, adblock::LineRetention::kDrop);
    // A member that does not parse on its own is passed over.
    if (parsed.ok() && adblock::network_filter_matches(parsed.filter(), request, &regexes)) {
      return std::string(member);
    }
    // For "ads.js <+> track.js" and a request that only the second matches, the first round has
    // end 6, the rest starts at 6 + 5 = 11, and the second round finds no join, takes "track.js"
    // whole and returns it. After a last member without a match the rest becomes empty, which ends
    // the loop.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kJoin.size());
  }
  return text;
}

}  // namespace

bool IsThirdPartyRequest(const GURL& url, std::string_view tab_host) {
  return IsThirdParty(url, TabHostText(tab_host));
}

// The results are string literals, so the view stays valid for as long as a request holds it.
std::string_view RequestTypeForResourceType(content::ResourceType resource_type) {
  using content::ResourceType;
  switch (resource_type) {
    case ResourceType::kMainFrame:
      return "main_frame";
    case ResourceType::kSubFrame:
      return "sub_frame";
    case ResourceType::kStylesheet:
      return "stylesheet";
    case ResourceType::kScript:
      return "script";
    case ResourceType::kImage:
    case ResourceType::kFavicon:
      return "image";
    case ResourceType::kFontResource:
      return "font";
    case ResourceType::kSubResource:
      return "other";
    case ResourceType::kObject:
      return "object";
    case ResourceType::kMedia:
      return "media";
    case ResourceType::kXhr:
      return "xhr";
    case ResourceType::kPing:
      return "ping";
    case ResourceType::kPrefetch:
      break;
  }
  // Prefetches, and numbers the platform has no name for.
  return "";
}

std::pair<uint32_t, uint32_t> ResolveRegistrableDomainRange(std::string_view host) {
  const uint32_t length = static_cast<uint32_t>(host.size());
  const std::string domain =
      rcd::GetDomainAndRegistry(host, rcd::INCLUDE_PRIVATE_REGISTRIES);
  if (domain.empty()) {
    // A host without a registrable domain, such as "localhost", gets an empty range at its end,
    // here {9, 9}.
    return {length, length};
  }
  // The domain is the tail of the host, so the search runs from the back:
  // "example.com.example.com" gives 12, not 0.
  const size_t found = host.rfind(domain);
  if (found == std::string_view::npos) {
    // The registry lookup works on a canonical host, so its answer can differ from the text passed
    // in, for instance in letter case. The whole host is then used.
    return {0, length};
  }
  return {static_cast<uint32_t>(found), static_cast<uint32_t>(found + domain.size())};
}

// Touches no AdBlockEngine; the result is meant for OnEngineBuilt, which takes ownership of the
// engine in it. The longer path below is taken only when filter texts are to be kept and the check
// of the text's encoding reports nothing.
adblock::EngineResult BuildEngineFromListText(std::string_view list_text,
                                              bool keep_filter_texts) {
  if (!keep_filter_texts || adblock::validate_utf8(list_text)) {
    return adblock::ffi_engine_from_filter_list(list_text);
  }
  const adblock::CosmeticModule* module = adblock::installed_cosmetic_module();
  adblock::FilterCollection collection;
  collection.debug = true;
  // The sink has to be in place before parsing, and the engine is then built with the same module
  // that made it. With no module installed, both steps go without one.
  if (module) {
    collection.cosmetic = module->NewSink();
  }
  (void)adblock::parse_filters(&collection, list_text, adblock::LineParseOptions{});
  adblock::EngineResult result;
  result.engine = adblock::engine_from_filter_set(std::move(collection),
                                                  adblock::ListOptimization::kOn, module);
  return result;
}

// Call this before building engines: BuildEngineFromListText looks up the installed cosmetic
// module at the time it runs.
void InstallEngineModuleHooks() {
  // A second installation hands its resolver back; it is simply dropped.
  std::unique_ptr<adblock::DomainResolver> unused =
      adblock::InstallDomainResolver(std::make_unique<BrowserDomainResolver>());
  adblock::install_talvex_cosmetic_module();
}

// Starts with an empty engine, so queries and tags work before any list has loaded. Detaching lets
// the object be built on one sequence and used on another; the first checked call binds it.
AdBlockEngine::AdBlockEngine(EngineRole role)
    : engine_(adblock::engine_new(adblock::ListOptimization::kOn)), role_(role) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

AdBlockEngine::~AdBlockEngine() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  tags_.clear();
  // An image still owed is paid with the engine itself, as it is no longer needed here. The drop
  // below then gets an empty pointer.
  if (keep_image_ && engine_) {
    std::move(keep_image_).Run(std::move(engine_));
  }
  adblock::ffi_engine_drop(std::move(engine_));
}

adblock::AdBlockMatchResult AdBlockEngine::ShouldStartRequest(const AdBlockRequest& request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ShouldStartRequestForParty(
      request, IsThirdParty(request.url, TabHostText(request.tab_host)) ? adblock::Party::kThird
                                                                        : adblock::Party::kFirst);
}

// Takes the party from the caller, so someone who asks several engines about one request can work
// it out once with IsThirdPartyRequest.
adblock::AdBlockMatchResult AdBlockEngine::ShouldStartRequestForParty(
    const AdBlockRequest& request, adblock::Party party) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // After a blocking filter alone, exceptions are still looked up; after an
  // exception there is nothing more to learn from them.
  return adblock::ffi_engine_matches(
      engine_.get(),
      {.url = request.url.possibly_invalid_spec(),
       .hostname = request.url.host_piece(),
       .source_hostname = TabHostText(request.tab_host),
       .request_type = RequestTypeForResourceType(request.resource_type),
       .party = party},
      request.previous == PreviousMatch::kNone ? adblock::MatchedRule::kNo
                                               : adblock::MatchedRule::kYes,
      request.previous == PreviousMatch::kException ? adblock::ForceCheckExceptions::kNo
                                                    : adblock::ForceCheckExceptions::kYes);
}

std::optional<std::string> AdBlockEngine::GetCspDirectives(const AdBlockRequest& request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string_view host = TabHostText(request.tab_host);
  // Kept in a named string because the request below only views it.
  const std::string url_host = request.url.host();
  std::string directives = adblock::ffi_engine_get_csp_directives(
      engine_.get(),
      {.url = request.url.possibly_invalid_spec(),
       .hostname = url_host,
       .source_hostname = host,
       .request_type = RequestTypeForResourceType(request.resource_type),
       .party = IsThirdParty(request.url, host) ? adblock::Party::kThird : adblock::Party::kFirst});
  if (directives.empty()) {
    return std::nullopt;
  }
  return directives;
}

// Names the rule that decides the request in this engine alone: it starts as if no other engine
// had matched and does not read the request's `previous`. No result means either that no rule
// matched or that the texts are not plain ASCII.
std::optional<std::string> AdBlockEngine::DecidingRuleForDebugging(
    const AdBlockRequest& request_to_explain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL& url = request_to_explain.url;
  const std::string_view host = TabHostText(request_to_explain.tab_host);
  const std::string& spec = url.possibly_invalid_spec();
  const std::string url_host = url.host();
  for (std::string_view text : {std::string_view(spec), std::string_view(url_host), host}) {
    for (unsigned char c : text) {
      if (c >= 0x80) {
        return std::nullopt;  // only ASCII texts are explained
      }
    }
  }
  // This request object belongs to the engine and is filled anew here, so the reference must not
  // be kept after the call.
  adblock::Request& request = engine_->scratch_request();
  adblock::request_init(&request, spec, url_host, host,
                        RequestTypeForResourceType(request_to_explain.resource_type),
                        IsThirdParty(url, host) ? adblock::Party::kThird
                                                : adblock::Party::kFirst);
  adblock::MatchOutcome outcome = engine_->blocker().CheckNetworkRequest(
      request, engine_->resources(), adblock::MatchedRule::kNo,
      adblock::ForceCheckExceptions::kYes);
  // An exception wins over a blocking filter, so it is reported first even when both were found.
  if (outcome.exception) {
    const std::string text =
        MatchingMemberOfMergedRule(*outcome.exception_text(), request);
    // The text may come without its exception mark, for example as a member cut from a merged
    // rule. The mark is added then, so that a caller can tell an exception from a blocking rule.
    return text.starts_with("@@") ? text : "@@" + text;
  }
  if (!outcome.filter) {
    return std::nullopt;
  }
  return MatchingMemberOfMergedRule(*outcome.filter_text(), request);
}

base::Value::Dict AdBlockEngine::UrlCosmeticResources(std::string_view url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string json = adblock::ffi_engine_url_cosmetic_resources(engine_.get(), url);
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(json);
  // Text that is no JSON dictionary gives an empty dictionary, so callers need no error case.
  return dict ? std::move(*dict) : base::Value::Dict();
}

base::Value::List AdBlockEngine::HiddenClassIdSelectors(
    const std::vector<std::string>& classes, const std::vector<std::string>& ids,
    const std::vector<std::string>& exceptions) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  adblock::TextListResult result =
      adblock::ffi_engine_hidden_class_id_selectors(engine_.get(), classes, ids, exceptions);
  base::Value::List list;
  // A failure is logged and looks like "nothing to hide" to the caller.
  if (result.result_kind != adblock::BridgeStatus::kSuccess) {
    LOG(ERROR) << "AdBlockEngine::HiddenClassIdSelectors failed: " << result.error_message;
    return list;
  }
  for (std::string& selector : result.value) {
    list.Append(std::move(selector));
  }
  return list;
}

// Keeps tags_ in step with the engine, because InstallEngine replays that set into each new
// engine. Enabling a tag twice reaches the engine once; disabling is passed on even for a tag that
// was not on.
void AdBlockEngine::EnableTag(const std::string& tag, bool enabled) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (enabled) {
    if (tags_.contains(tag)) {
      return;
    }
    adblock::engine_enable_tag(engine_.get(), tag);
    tags_.insert(tag);
  } else {
    adblock::engine_disable_tag(engine_.get(), tag);
    tags_.erase(tag);
  }
}

void AdBlockEngine::UseResources(std::string_view resources_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // `resources_json` may view resources_json_ itself: copy before storing.
  std::string json(resources_json);
  if (!adblock::ffi_engine_use_resources(engine_.get(), json)) {
    LOG(ERROR) << "AdBlockEngine::UseResources failed";
  }
  // Remembered for OnEngineBuilt, which is given no resources of its own and installs its engine
  // with this text. It is stored even when the engine refused it.
  resources_json_ = std::move(json);
}

void AdBlockEngine::LoadFromSource(bool is_serialized, std::vector<uint8_t> bytes,
                                   const std::string& resources_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_serialized) {
    OnDATLoaded(bytes, resources_json);
  } else {
    OnListSourceLoaded(bytes, resources_json);
  }
}

void AdBlockEngine::OnDATLoaded(const std::vector<uint8_t>& dat_bytes,
                                const std::string& resources_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Empty data leaves the current engine in place.
  if (dat_bytes.empty()) {
    return;
  }
  // The image is read into a separate engine, so data that fails to load never disturbs the one
  // answering requests.
  std::unique_ptr<adblock::FilterEngine> engine =
      adblock::engine_new(adblock::ListOptimization::kOn);
  if (!adblock::ffi_engine_deserialize(engine.get(), std::span<const uint8_t>(dat_bytes))) {
    LOG(ERROR) << "AdBlockEngine::OnDATLoaded deserialize failed";
    adblock::ffi_engine_drop(std::move(engine));
    return;
  }
  InstallEngine(std::move(engine), resources_json);
}

void AdBlockEngine::OnListSourceLoaded(const std::vector<uint8_t>& list_bytes,
                                       const std::string& resources_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Has to come first, since OnEngineBuilt installs the engine with the stored resources. Passing
  // the current generation on the next line means this build is not taken for a late one.
  resources_json_ = resources_json;
  OnEngineBuilt(installed_generation_,
                adblock::ffi_engine_from_filter_list(std::string_view(
                    reinterpret_cast<const char*>(list_bytes.data()), list_bytes.size())));
}

// Takes a finished build, possibly out of order. With generation 5 installed, a build numbered 4
// is turned away while 5 or 6 is accepted; an equal number has to pass because OnListSourceLoaded
// relies on it.
void AdBlockEngine::OnEngineBuilt(uint64_t generation, adblock::EngineResult result,
                                  ImageCallback keep_image) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (generation < installed_generation_) {
    // A late build never answers requests, but if it succeeded its engine can still supply the
    // image its callback waits for.
    if (keep_image && result.result_kind == adblock::BridgeStatus::kSuccess && result.engine) {
      std::move(keep_image).Run(std::move(result.engine));
      return;
    }
    adblock::ffi_engine_drop(std::move(result.engine));
    return;
  }
  // Recorded before the result is looked at: if build 6 fails, the old engine stays, yet build 5
  // arriving afterwards is still turned away.
  installed_generation_ = generation;
  if (result.result_kind != adblock::BridgeStatus::kSuccess) {
    LOG(ERROR) << "AdBlockEngine::OnListSourceLoaded failed: " << result.error_message;
    adblock::ffi_engine_drop(std::move(result.engine));
    return;
  }
  InstallEngine(std::move(result.engine), resources_json_);
  // Set only after the install, because InstallEngine serves and clears the callback of the
  // outgoing engine. Set earlier, the new callback would be handed the old engine.
  keep_image_ = std::move(keep_image);
}

void AdBlockEngine::SupersedeBuildsBefore(uint64_t generation) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The number never goes down. After a call with 7, a build numbered 6 is late while 7 itself can
  // still be installed.
  installed_generation_ = std::max(installed_generation_, generation);
}

// Pays the owed image now by serializing, so the engine stays in use. Running the callback uses it
// up; a second call does nothing, and a later replacement simply drops the engine.
void AdBlockEngine::KeepImage() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (keep_image_ && engine_) {
    std::move(keep_image_).Run(ImageSource(adblock::ffi_engine_serialize(*engine_)));
  }
}

// Has no sequence check, as it is called from a different sequence than the one used so far. That
// one must have stopped, because the weak pointers are bound to the caller's sequence here.
void AdBlockEngine::DetachFromStoppedSequence() {
  DETACH_FROM_SEQUENCE(sequence_checker_);
  weak_factory_.BindToCurrentSequence();
}

// The one place where the engine is replaced. The old one is handed over or dropped first, then
// the remembered policy, resources and tags are applied to the new one.
void AdBlockEngine::InstallEngine(std::unique_ptr<adblock::FilterEngine> engine,
                                  const std::string& resources_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An engine still owed its image is handed over whole as it goes.
  if (keep_image_ && engine_) {
    std::move(keep_image_).Run(std::move(engine_));
  }
  // Clears a callback that found no engine to take, so it cannot be served with the next one.
  keep_image_.Reset();
  adblock::ffi_engine_drop(std::move(engine_));
  engine_ = std::move(engine);
  if (discard_policy_) {
    SetupDiscardPolicy(discard_policy_->first, discard_policy_->second);
  }
  UseResources(resources_json);
  for (const std::string& tag : tags_) {
    // Calls the engine directly: EnableTag would see the tag in tags_ and return without telling
    // the new engine.
    adblock::engine_enable_tag(engine_.get(), tag);
  }
}

void AdBlockEngine::SetupDiscardPolicy(int64_t cleanup_interval_sec,
                                       int64_t discard_unused_sec) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Remembered because the policy belongs to the engine and InstallEngine has to set it again on
  // each new one. Until the first call nothing is stored and engines keep their own default.
  discard_policy_ = std::make_pair(cleanup_interval_sec, discard_unused_sec);
  adblock::RegexDiscardPolicy policy;
  policy.cleanup_interval = std::chrono::seconds(cleanup_interval_sec);
  policy.discard_unused_time = std::chrono::seconds(discard_unused_sec);
  adblock::engine_set_regex_discard_policy(engine_.get(), policy);
}

void AdBlockEngine::DiscardRegex(uint64_t regex_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  adblock::engine_discard_regex(engine_.get(), regex_id);
}

base::Value::Dict AdBlockEngine::GetRegexDebugInfo() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  adblock::CompiledRegexReport report = adblock::ffi_engine_get_regex_debug_info(engine_.get());
  base::Value::Dict info;
  info.Set("compiled_regex_count", static_cast<int>(report.compiled_regex_count));
  base::Value::List data;
  for (const adblock::CompiledRegexRecord& record : report.regex_data) {
    base::Value::Dict entry;
    // Written as text because integers in base::Value have 32 bits and the id has 64. To pass it
    // to DiscardRegex, a caller has to turn it back into a number.
    entry.Set("id", std::to_string(record.id));
    entry.Set("regex", record.regex.value);
    entry.Set("unused_sec", static_cast<int>(record.unused_sec));
    entry.Set("usage_count", static_cast<int>(record.usage_count));
    data.Append(std::move(entry));
  }
  info.Set("regex_data", std::move(data));
  // Everything in `info` is a copy by now, so the report can be given back before returning.
  adblock::ffi_regex_debug_info_drop(std::move(report));
  return info;
}

}  // namespace talvex_shields
