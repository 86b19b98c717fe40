#include "components/talvex_shields/renderer/shield_settings_agent.h"

#include <map>
#include <memory>
#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_features.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"

namespace talvex_shields {
namespace {

const void* const kRulesHolderKey = &kRulesHolderKey;

thread_local std::map<content::RenderFrame*, ShieldSettingsAgent*>* g_agents = nullptr;

// The holder as the thread's user data.
class RulesHolderData : public base::SupportsUserData::Data {
 public:
  ShieldSettingsRulesHolder holder;
};

constexpr int32_t kBlock = 2;
constexpr int32_t kAllow = 1;

}  // namespace

std::optional<int32_t> FirstMatchingRule(
    const std::vector<zelko_shields::mojom::ContentSettingRulePtr>& rules, const GURL& primary,
    const GURL& secondary) {
  for (const auto& rule : rules) {
    const ContentSettingsPattern primary_pattern =
        ContentSettingsPattern::FromString(rule->primary_pattern);
    const ContentSettingsPattern secondary_pattern =
        ContentSettingsPattern::FromString(rule->secondary_pattern);
    const bool secondary_matches = secondary.is_empty()
                                       ? secondary_pattern == ContentSettingsPattern::Wildcard()
                                       : secondary_pattern.Matches(secondary);
    if (primary_pattern.Matches(primary) && secondary_matches) {
      return rule->value;
    }
  }
  return std::nullopt;
}

// static
ShieldSettingsRulesHolder* ShieldSettingsRulesHolder::GetOrCreate(content::RenderThread* thread) {
  if (auto* data = static_cast<RulesHolderData*>(thread->GetUserData(kRulesHolderKey))) {
    return &data->holder;
  }
  auto data = std::make_unique<RulesHolderData>();
  ShieldSettingsRulesHolder* holder = &data->holder;
  thread->SetUserData(kRulesHolderKey, std::move(data));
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
}

ShieldSettingsAgent::~ShieldSettingsAgent() {
  if (g_agents) {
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
  auto it = g_agents->find(render_frame);
  return it == g_agents->end() ? nullptr : it->second;
}

void ShieldSettingsAgent::OnDestruct() {
  delete this;
}

const zelko_shields::mojom::ShieldSettingsRules* ShieldSettingsAgent::Rules() const {
  return ShieldSettingsRulesHolder::GetOrCreate(render_frame()->render_thread())->rules();
}

bool ShieldSettingsAgent::HasShieldRules() const {
  return Rules() != nullptr;
}

GURL ShieldSettingsAgent::PrimaryUrl() const {
  const url::Origin& top = render_frame()->top_origin();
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
  // 1.
  bool enabled = true;
  if (rules) {
    if (std::optional<int32_t> value =
            FirstMatchingRule(rules->cosmetic_filtering, PrimaryUrl(), GURL())) {
      enabled = *value != kAllow;
    }
  }
  // 2.
  if (!base::FeatureList::IsEnabled(cosmetic_filters::features::kZelkoAdblockCosmeticFiltering) ||
      !rules) {
    return false;
  }
  // 3.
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
  return FirstMatchingRule(rules->cosmetic_filtering, PrimaryUrl(),
                           GURL("https://firstParty/")) == kBlock;
}

FarblingLevel ShieldSettingsAgent::GetZelkoFarblingLevel() const {
  const zelko_shields::mojom::ShieldSettingsRules* rules = Rules();
  // 1.
  if (!rules) {
    return FarblingLevel::kBalanced;
  }
  // 2.
  if (FirstMatchingRule(rules->shields, PrimaryUrl(), FrameOriginUrl()) == kBlock) {
    return FarblingLevel::kOff;
  }
  // 3. The first rule that is not the standard-mode marker.
  for (const auto& rule : rules->fingerprinting) {
    if (rule->secondary_pattern == "https://balanced" ||
        rule->secondary_pattern == "https://balanced/*") {
      continue;
    }
    if (ContentSettingsPattern::FromString(rule->primary_pattern).Matches(PrimaryUrl())) {
      const int32_t value = rule->value < 6 ? rule->value : 0;
      return value == 1 ? FarblingLevel::kOff
                        : value == 2 ? FarblingLevel::kMaximum : FarblingLevel::kBalanced;
    }
  }
  return FarblingLevel::kBalanced;
}

}  // namespace talvex_shields
