/*
 * Decides for each frame whether scripts, autoplay and storage may be used and how strong the
 * fingerprinting protection is, by matching URLs against ordered rule lists. The rules arrive
 * through SetRules in one holder per RenderThread, and agents read them anew for each question. An
 * agent itself keeps only frame state: scripts allowed once, the last blocked script, the language
 * flag and the browser's storage answers. AllowScript and AllowScriptFromSource remember what they
 * refuse, and DidNotAllowScript, called after them, reports it. A registry per thread lets a
 * subframe's agent reach its main frame's agent, while a dedicated worker's client carries its own
 * copy of the rules.
 */
#include "components/talvex_shields/renderer/shield_settings_agent.h"

#include <map>
#include <memory>
#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_features.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"
#include "components/durezevi_content_settings/core/common/content_settings_types.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/talvex_shields/browser/features.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/storage_binding.h"
#include "renderer/frame/render_thread.h"

namespace talvex_shields {
namespace {

// The fingerprinting level the fingerprinting list gives `primary`: the
// first rule that is not the standard-mode marker.
FarblingLevel LevelFromFingerprintingRules(const zelko_shields::mojom::ShieldSettingsRules& rules,
                                           const GURL& primary) {
  for (const auto& rule : rules.fingerprinting) {
    // The marker is skipped before its primary pattern is compared, so a marker for the site
    // cannot hide a real rule further down the list.
    if (rule->secondary_pattern == "https://balanced" ||
        rule->secondary_pattern == "https://balanced/*") {
      continue;
    }
    if (ContentSettingsPattern::FromString(rule->primary_pattern).Matches(primary)) {
      // Values from 6 up are treated as 0. So 9 becomes 0 and gives kBalanced, 3 stays 3 and also
      // gives kBalanced, and only 1 (kOff) and 2 (kMaximum) leave the standard level.
      const int32_t value = rule->value < 6 ? rule->value : 0;
      return value == 1 ? FarblingLevel::kOff
                        : value == 2 ? FarblingLevel::kMaximum : FarblingLevel::kBalanced;
    }
  }
  return FarblingLevel::kBalanced;
}

// The variable's own address is the key, which makes it unique in the process without a registered
// name.
const void* const kRulesHolderKey = &kRulesHolderKey;

// Each renderer thread has its own registry, so Get finds an agent only when called on the thread
// that made it. The first agent allocates the map and the last one deletes it.
thread_local std::map<content::RenderFrame*, ShieldSettingsAgent*>* g_agents = nullptr;

// The holder as the thread's user data.
class RulesHolderData : public base::SupportsUserData::Data {
 public:
  ShieldSettingsRulesHolder holder;
};

// What a value means depends on the list: kBlock in the shields list means shields are down, and
// kAllow in the cosmetic list lets the elements show, so filtering is off.
constexpr int32_t kBlock = 2;
constexpr int32_t kAllow = 1;

// Scripts of these schemes count as the frame's own.
bool IsLocalScheme(const GURL& url) {
  // URLs of these schemes name no site of their own that a rule could match, so
  // AllowScriptFromSource puts the frame's origin in their place.
  return url.SchemeIs("about") || url.SchemeIs("blob") || url.SchemeIs("data") ||
         url.SchemeIs("filesystem");
}

// The platform's own pages, whose scripts always run.
bool IsPrivilegedPage(const GURL& document_url) {
  return document_url.SchemeIs("redoze");
}

}  // namespace

// List order is the priority: the search stops at the first match, so a specific rule has to stand
// before a general one to have effect.
std::optional<int32_t> FirstMatchingRule(
    const std::vector<zelko_shields::mojom::ContentSettingRulePtr>& rules, const GURL& primary,
    const GURL& secondary) {
  for (const auto& rule : rules) {
    const ContentSettingsPattern primary_pattern =
        ContentSettingsPattern::FromString(rule->primary_pattern);
    const ContentSettingsPattern secondary_pattern =
        ContentSettingsPattern::FromString(rule->secondary_pattern);
    // With an empty secondary URL, a rule made for one particular secondary, such as the
    // firstParty one in the cosmetic list, is passed over and only a "*" rule can answer.
    const bool secondary_matches = secondary.is_empty()
                                       ? secondary_pattern == ContentSettingsPattern::Wildcard()
                                       : secondary_pattern.Matches(secondary);
    if (primary_pattern.Matches(primary) && secondary_matches) {
      return rule->value;
    }
  }
  // No match is kept apart from a value of 0. Callers compare the result directly with kBlock, and
  // an empty optional equals no value, so a missing rule never counts as a block.
  return std::nullopt;
}

// static
ShieldSettingsRulesHolder* ShieldSettingsRulesHolder::GetOrCreate(content::RenderThread* thread) {
  if (auto* data = static_cast<RulesHolderData*>(thread->GetUserData(kRulesHolderKey))) {
    return &data->holder;
  }
  auto data = std::make_unique<RulesHolderData>();
  // The pointer is taken before the move below. It stays valid because only the unique_ptr moves,
  // not the object it points to.
  ShieldSettingsRulesHolder* holder = &data->holder;
  thread->SetUserData(kRulesHolderKey, std::move(data));
  // The binder keeps a raw pointer, so the holder has to live as long as binding requests can
  // arrive. It is never replaced once it is in the thread's user data, because later calls return
  // at the top.
  thread->associated_interfaces()->AddInterface<zelko_shields::mojom::ShieldSettingsRulesReceiver>(
      base::BindRepeating(&ShieldSettingsRulesHolder::Bind, base::Unretained(holder)));
  return holder;
}

ShieldSettingsRulesHolder::ShieldSettingsRulesHolder() = default;
ShieldSettingsRulesHolder::~ShieldSettingsRulesHolder() = default;

void ShieldSettingsRulesHolder::Bind(
    mojo::PendingReceiver<zelko_shields::mojom::ShieldSettingsRulesReceiver> receiver) {
  receivers_.Add(this, std::move(receiver));
}

void ShieldSettingsRulesHolder::SetRules(zelko_shields::mojom::ShieldSettingsRulesPtr rules) {
  // The whole set is replaced, not merged, and the old one is freed. A pointer obtained from
  // rules() earlier dangles after this, so fetch it again instead of storing it.
  rules_ = std::move(rules);
}

ShieldSettingsAgent::ShieldSettingsAgent(content::RenderFrame* render_frame)
    : content::RenderFrameObserver(render_frame) {
  if (!g_agents) {
    g_agents = new std::map<content::RenderFrame*, ShieldSettingsAgent*>();
  }
  (*g_agents)[render_frame] = this;
  // Rules can arrive from the renderer's start on.
  ShieldSettingsRulesHolder::GetOrCreate(render_frame->render_thread());
  render_frame->SetContentSettingsClient(this);
  // The registry goes with the frame, before this agent.
  render_frame->associated_interfaces()->AddInterface<zelko_shields::mojom::ZelkoShields>(
      base::BindRepeating(&ShieldSettingsAgent::BindShields, base::Unretained(this)));
  // A frame its parent's document makes shows its first document before
  // the browser can tell it anything: until it does, the frame restricts
  // languages and fonts as its parent does (else a page could measure
  // fonts in a fresh frame of its own).
  if (const ShieldSettingsAgent* parent =
          render_frame->parent() ? Get(render_frame->parent()) : nullptr) {
    // This is a one-time copy. A later SetReduceLanguage on the parent does not reach frames that
    // already exist.
    language_farbling_enabled_ = parent->language_farbling_enabled_;
  }
}

void ShieldSettingsAgent::BindShields(
    mojo::PendingReceiver<zelko_shields::mojom::ZelkoShields> receiver) {
  // Every endpoint stays bound: here messages of one endpoint are not
  // ordered with a later endpoint's binding, and replacing the previous
  // endpoint could drop what it still carries.
  shields_receivers_.Add(this, std::move(receiver));
}

ShieldSettingsAgent::~ShieldSettingsAgent() {
  if (g_agents) {
    // The search goes by agent, not by frame, so it does not depend on render_frame() still being
    // set during destruction.
    for (auto it = g_agents->begin(); it != g_agents->end(); ++it) {
      if (it->second == this) {
        g_agents->erase(it);
        break;
      }
    }
    // The registry goes with the thread's last frame.
    if (g_agents->empty()) {
      delete g_agents;
      g_agents = nullptr;
    }
  }
}

// static
ShieldSettingsAgent* ShieldSettingsAgent::Get(content::RenderFrame* render_frame) {
  if (!g_agents) {
    return nullptr;
  }
  // Null means that no agent is registered for the frame on this thread. Callers have to check for
  // it.
  auto it = g_agents->find(render_frame);
  return it == g_agents->end() ? nullptr : it->second;
}

void ShieldSettingsAgent::OnDestruct() {
  // The agent must have been made with new, and nothing may touch it after this call. The private
  // destructor keeps outside code from deleting it or placing it on the stack.
  delete this;
}

bool ShieldSettingsAgent::ShieldsDown(const GURL& secondary) const {
  const zelko_shields::mojom::ShieldSettingsRules* rules = Rules();
  // Missing rules give false here, that is, shields not down. AllowScript and
  // AllowScriptFromSource deal with missing rules separately.
  return rules && FirstMatchingRule(rules->shields, PrimaryUrl(), secondary) == kBlock;
}

bool ShieldSettingsAgent::ScriptsEnabledByRules(bool enabled_per_settings,
                                                const GURL& secondary) const {
  const zelko_shields::mojom::ShieldSettingsRules* rules = Rules();
  // The rules can only take permission away: a frame whose setting is off stays off even if a rule
  // says allow. With the setting on, only a matching kBlock rule refuses.
  if (!enabled_per_settings) {
    return false;
  }
  return !rules || FirstMatchingRule(rules->javascript, PrimaryUrl(), secondary) != kBlock;
}

bool ShieldSettingsAgent::IsScriptAllowedOnce(const GURL& url) const {
  if (scripts_allowed_once_.count(url::Origin::Create(url).Serialize()) ||
      scripts_allowed_once_.count(url.spec())) {
    return true;
  }
  // A once-allowed origin sent to the main frame counts in its subframes of
  // this renderer too.
  content::RenderFrame* main_frame = render_frame();
  while (main_frame && main_frame->parent()) {
    main_frame = main_frame->parent();
  }
  // In the main frame the climb above goes nowhere and the answer is final. This also ends the
  // recursion below, which is therefore at most one call deep.
  if (!main_frame || main_frame == render_frame()) {
    return false;
  }
  const ShieldSettingsAgent* main_agent = Get(main_frame);
  return main_agent && main_agent->IsScriptAllowedOnce(url);
}

bool ShieldSettingsAgent::AllowScript(bool enabled_per_settings) {
  // Forget an earlier refusal first, so that DidNotAllowScript cannot report a script from a
  // previous check.
  last_blocked_script_url_ = GURL();
  const GURL frame_url = FrameOriginUrl();
  const bool enabled = ScriptsEnabledByRules(enabled_per_settings, frame_url);
  // Until the browser has sent rules the script runs, even when enabled_per_settings is false.
  if (!Rules()) {
    return true;
  }
  const bool down = ShieldsDown(frame_url);
  const bool once = IsScriptAllowedOnce(frame_url);
  if (!enabled && !down && !once) {
    last_blocked_script_url_ = frame_url;
    return false;
  }
  // With shields down the once list plays no part and nothing is reported. Otherwise a listed
  // script is reported even where the rules would have let it run.
  if (!down && once) {
    ReportAllowedOnce(frame_url);
  }
  return true;
}

bool ShieldSettingsAgent::AllowScriptFromSource(bool enabled_per_settings,
                                                const GURL& script_url) {
  const GURL source = IsLocalScheme(script_url) ? FrameOriginUrl() : script_url;
  const bool listed = render_frame() && IsPrivilegedPage(render_frame()->document_url());
  // The script rules are asked with the script's own URL, while the shields rules and the once
  // list get `source`, which for a local scheme is the frame's origin.
  const bool enabled = ScriptsEnabledByRules(enabled_per_settings, script_url);
  // Missing rules count as shields down, which lets the script run and also suppresses the
  // allowed-once report.
  const bool down = !Rules() || ShieldsDown(source);
  const bool once = IsScriptAllowedOnce(source);
  if (!listed && !enabled && !down && !once) {
    last_blocked_script_url_ = source;
    return false;
  }
  if (!down && once) {
    ReportAllowedOnce(source);
  }
  return true;
}

void ShieldSettingsAgent::DidNotAllowScript() {
  // When no check left a URL behind, the frame itself is taken as the blocked source. An opaque
  // origin gives an empty URL, and then nothing is sent.
  if (last_blocked_script_url_.is_empty()) {
    last_blocked_script_url_ = FrameOriginUrl();
  }
  if (!last_blocked_script_url_.is_empty()) {
    if (zelko_shields::mojom::ZelkoShieldsHost* host = Host()) {
      host->OnScriptBlocked(base::UTF8ToUTF16(last_blocked_script_url_.spec()));
    }
    // Cleared after the report, so a second call without a new check does not send the same URL
    // again.
    last_blocked_script_url_ = GURL();
  }
}

bool ShieldSettingsAgent::AllowStorageAccessSync(StorageType type, bool platform_allowed) {
  if (platform_allowed) {
    return true;
  }
  // The type is tested first, so other storage kinds keep the platform's refusal without a
  // question going to the browser.
  return (type == StorageType::kLocalStorage || type == StorageType::kSessionStorage) &&
         EphemeralStorageOrigin().has_value();
}

std::optional<url::Origin> ShieldSettingsAgent::EphemeralStorageOrigin() {
  const url::Origin& origin = render_frame()->security_origin();
  const url::Origin& top = render_frame()->top_origin();
  if (!base::FeatureList::IsEnabled(ephemeral_storage::features::kEphemeralStorage) ||
      !render_frame()->document() || origin.opaque() || top.opaque()) {
    return std::nullopt;
  }
  // A stored empty answer counts too: once the browser has said no, it is not asked again for this
  // origin before the next commit.
  if (auto it = ephemeral_storage_origins_.find(origin); it != ephemeral_storage_origins_.end()) {
    return it->second;
  }
  // 3. Same-site frames share their site's storage.
  if (!base::FeatureList::IsEnabled(zelko_shields::features::kZelkoFirstPartyEphemeralStorage) &&
      (origin.host() == top.host() ||
       net::registry_controlled_domains::SameDomainOrHost(
           origin.GetURL(), top.GetURL(),
           net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES))) {
    return std::nullopt;
  }
  // Reached by cross-site frames, and by same-site ones only when the first-party feature is on.
  // For example, a frame of a.site.test inside site.test normally stops above.
  std::optional<url::Origin> answer = content::AskEphemeralStorageAccess(render_frame());
  ephemeral_storage_origins_[origin] = answer;
  return answer;
}

void ShieldSettingsAgent::ReadyToCommitNavigation() {
  // What the browser told the frame before it sent the commit (the
  // language flag when the navigation started) is in force before the new
  // document's first script, though it came on a pipe of its own.
  shields_receivers_.DispatchReadableMessages();
}

void ShieldSettingsAgent::DidCommitNavigation() {
  // An answer belongs to one document. Kept any longer, it would also be used for the next
  // document of the same origin.
  ephemeral_storage_origins_.clear();
}

bool ShieldSettingsAgent::AllowAutoplay(bool play_requested) {
  const url::Origin& origin = render_frame()->security_origin();
  const zelko_shields::mojom::ShieldSettingsRules* rules = Rules();
  if (origin.opaque() || origin.scheme() == "file" || !rules) {
    return true;
  }
  // 2. One rule is the default; otherwise the frame's site picks its rule
  // (the renderer holds every site's rules, not only this frame's).
  const GURL frame_url = FrameOriginUrl();
  int32_t value = 0;
  // A single rule applies whatever its patterns say: one block rule for other.test also blocks a
  // frame of site.test.
  if (rules->autoplay.size() == 1) {
    value = rules->autoplay.front()->value;
  } else {
    // Here the frame's own origin is both primary and secondary, unlike the script checks, which
    // use the top frame as primary. No match, or an empty list, gives 0, which allows.
    value = FirstMatchingRule(rules->autoplay, frame_url, frame_url).value_or(0);
  }
  if (value != kBlock) {
    return true;
  }
  // The browser hears of a block only when playback was really attempted, not when a page merely
  // asks whether it could play.
  if (play_requested) {
    render_frame()->DidBlockContentType(static_cast<int32_t>(ContentSettingsType::AUTOPLAY));
  }
  return false;
}

void ShieldSettingsAgent::ReportAllowedOnce(const GURL& url) {
  // Only scripts: the frame's own (path "/") and files ending in ".js".
  const std::string path = url.path();
  // The query is not part of the path, so "/lib/a.js?v=2" is reported, as is a bare "/", while
  // "/lib/a" is dropped.
  if (path.empty() || (path.size() > 1 && !path.ends_with(".js"))) {
    return;
  }
  if (zelko_shields::mojom::ZelkoShieldsHost* host = Host()) {
    host->OnScriptAllowed(base::UTF8ToUTF16(url.spec()));
  }
}

zelko_shields::mojom::ZelkoShieldsHost* ShieldSettingsAgent::Host() {
  if (!render_frame()) {
    return nullptr;
  }
  // The pipe is opened at the first report and then reused, so a frame with nothing to report
  // never asks for one.
  if (!host_) {
    render_frame()->GetBrowserInterface(host_.BindNewPipeAndPassReceiver());
  }
  return host_.get();
}

void ShieldSettingsAgent::SetScriptOriginsAllowedOnce(const std::vector<std::string>& origins) {
  // Sorted, without duplicates.
  scripts_allowed_once_ = std::set<std::string>(origins.begin(), origins.end());
}

void ShieldSettingsAgent::SetReduceLanguage(bool enabled) {
  language_farbling_enabled_ = enabled;
}

// Null until rules arrive. The pointer is good only until the next SetRules, so use it within one
// question. The frame must still exist.
const zelko_shields::mojom::ShieldSettingsRules* ShieldSettingsAgent::Rules() const {
  return ShieldSettingsRulesHolder::GetOrCreate(render_frame()->render_thread())->rules();
}

bool ShieldSettingsAgent::HasShieldRules() const {
  return Rules() != nullptr;
}

GURL ShieldSettingsAgent::PrimaryUrl() const {
  const url::Origin& top = render_frame()->top_origin();
  // An opaque top origin would give an empty URL that matches no site's rule, so a main frame
  // falls back to its document URL.
  if (top.opaque() && render_frame()->IsMainFrame()) {
    return render_frame()->document_url();
  }
  return top.GetURL();
}

GURL ShieldSettingsAgent::FrameOriginUrl() const {
  return render_frame()->security_origin().GetURL();
}

bool ShieldSettingsAgent::CosmeticFilteringEnabled(const GURL& url) const {
  const zelko_shields::mojom::ShieldSettingsRules* rules = Rules();
  bool enabled = true;
  if (rules) {
    if (std::optional<int32_t> value =
            FirstMatchingRule(rules->cosmetic_filtering, PrimaryUrl(), GURL())) {
      // Without a matching rule filtering stays on. A value of 1 turns it off and 2 leaves it on.
      enabled = *value != kAllow;
    }
  }
  if (!base::FeatureList::IsEnabled(cosmetic_filters::features::kZelkoAdblockCosmeticFiltering) ||
      !rules) {
    return false;
  }
  if (FirstMatchingRule(rules->shields, PrimaryUrl(), GURL()) == kBlock) {
    return false;
  }
  return enabled;
}

bool ShieldSettingsAgent::FirstPartyCosmeticFilteringEnabled(const GURL& url) const {
  const zelko_shields::mojom::ShieldSettingsRules* rules = Rules();
  if (!rules) {
    return false;
  }
  // This mode needs an explicit block. A rule with a "*" secondary matches the firstParty URL as
  // well, so whichever of the two comes first decides.
  return FirstMatchingRule(rules->cosmetic_filtering, PrimaryUrl(),
                           GURL("https://firstParty/")) == kBlock;
}

FarblingLevel ShieldSettingsAgent::GetZelkoFarblingLevel() const {
  const zelko_shields::mojom::ShieldSettingsRules* rules = Rules();
  if (!rules) {
    return FarblingLevel::kBalanced;
  }
  // Shields are checked before the level, so a site with shields down gets kOff even if its
  // fingerprinting rule asks for kMaximum.
  if (FirstMatchingRule(rules->shields, PrimaryUrl(), FrameOriginUrl()) == kBlock) {
    return FarblingLevel::kOff;
  }
  return LevelFromFingerprintingRules(*rules, PrimaryUrl());
}

DedicatedWorkerContentSettingsClient::DedicatedWorkerContentSettingsClient(
    zelko_shields::mojom::ShieldSettingsRulesPtr rules, GURL top_frame_url)
    : rules_(std::move(rules)), top_frame_url_(std::move(top_frame_url)) {}

DedicatedWorkerContentSettingsClient::~DedicatedWorkerContentSettingsClient() = default;

// static
std::unique_ptr<DedicatedWorkerContentSettingsClient>
DedicatedWorkerContentSettingsClient::CreateForFrame(content::RenderFrame* frame) {
  const zelko_shields::mojom::ShieldSettingsRules* rules =
      ShieldSettingsRulesHolder::GetOrCreate(frame->render_thread())->rules();
  // The rules are cloned because the worker reads them on its own thread while SetRules may free
  // the holder's set on this one. Call this on the frame's thread, and note that the worker does
  // not see later rule changes.
  return std::make_unique<DedicatedWorkerContentSettingsClient>(
      rules ? rules->Clone() : nullptr, frame->top_origin().GetURL());
}

FarblingLevel DedicatedWorkerContentSettingsClient::GetZelkoFarblingLevel() const {
  if (!rules_) {
    return FarblingLevel::kBalanced;
  }
  // The first shields rule for the top frame (its secondary pattern is not
  // examined): shields down means off.
  for (const auto& rule : rules_->shields) {
    if (ContentSettingsPattern::FromString(rule->primary_pattern).Matches(top_frame_url_)) {
      if (rule->value == kBlock) {
        return FarblingLevel::kOff;
      }
      // The first match settles it even when it is no block: with a site rule of 1 before a "*"
      // rule of 2, shields stay up.
      break;
    }
  }
  return LevelFromFingerprintingRules(*rules_, top_frame_url_);
}

}  // namespace talvex_shields
