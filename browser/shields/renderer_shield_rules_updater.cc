/*
 * Keeps renderer processes supplied with the content-settings rules they apply. The service
 * watches one profile's settings map, and on a relevant change it collects the rules afresh and
 * sends the full set to each launched renderer of its own browser context. The observation doubles
 * as the sign that the map may still be read: once Shutdown has ended it, nothing more is sent.
 */
#include "browser/shields/renderer_shield_rules_updater.h"

#include <utility>
#include <vector>

#include "browser/keyed_services/product_service_factory.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "content/public/browser/render_process_host.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/profiles/profile.h"

namespace {

constexpr char kServiceName[] = "RendererShieldRulesUpdater";

// The rules of one content-settings type whose values are settings.
std::vector<zelko_shields::mojom::ContentSettingRulePtr> RulesOf(HostContentSettingsMap* map,
                                                                 ContentSettingsType type) {
  // Entries whose value is not an integer are left out: for values 1, 2 and a dictionary, two
  // rules result. The map's order is kept, and a type without entries gives an empty list.
  std::vector<zelko_shields::mojom::ContentSettingRulePtr> rules;
  for (const ContentSettingPatternSource& source : map->GetSettingsForOneType(type)) {
    if (!source.setting_value.is_int()) {
      continue;
    }
    rules.push_back(zelko_shields::mojom::ContentSettingRule::New(
        source.primary_pattern.ToString(), source.secondary_pattern.ToString(),
        source.setting_value.GetInt()));
  }
  return rules;
}

// These are the same five types that CollectRules gathers, and the two must stay in step. A type
// added only there would reach new renderers, but a change to it would not be pushed to running
// ones.
bool IsRendererRuleType(ContentSettingsType type) {
  return type == ContentSettingsType::ZELKO_SHIELDS ||
         type == ContentSettingsType::ZELKO_COSMETIC_FILTERING ||
         type == ContentSettingsType::ZELKO_FINGERPRINTING_V2 ||
         type == ContentSettingsType::AUTOPLAY || type == ContentSettingsType::JAVASCRIPT;
}

}  // namespace

// static
std::unique_ptr<KeyedService> RendererShieldRulesUpdater::Build(
    content::BrowserContext* context) {
  Profile* profile = Profile::FromBrowserContext(context);
  HostContentSettingsMap* map =
      profile ? HostContentSettingsMapFactory::GetForProfile(profile) : nullptr;
  // Without a profile or its settings map there is nothing to watch, so no service is made and
  // callers must be ready for null.
  if (!map) {
    return nullptr;
  }
  return std::make_unique<RendererShieldRulesUpdater>(context, map);
}

// static
RendererShieldRulesUpdater* RendererShieldRulesUpdater::GetForBrowserContext(
    content::BrowserContext* context) {
  // Build() is the factory's only maker.
  return static_cast<RendererShieldRulesUpdater*>(
      zelko::ProductServiceFactory::GetServiceForContext(kServiceName, context));
}

// static
zelko_shields::mojom::ShieldSettingsRulesPtr RendererShieldRulesUpdater::CollectRules(
    HostContentSettingsMap* map) {
  auto rules = zelko_shields::mojom::ShieldSettingsRules::New();
  rules->shields = RulesOf(map, ContentSettingsType::ZELKO_SHIELDS);
  rules->cosmetic_filtering = RulesOf(map, ContentSettingsType::ZELKO_COSMETIC_FILTERING);
  rules->fingerprinting = RulesOf(map, ContentSettingsType::ZELKO_FINGERPRINTING_V2);
  rules->autoplay = RulesOf(map, ContentSettingsType::AUTOPLAY);
  rules->javascript = RulesOf(map, ContentSettingsType::JAVASCRIPT);
  return rules;
}

RendererShieldRulesUpdater::RendererShieldRulesUpdater(content::BrowserContext* context,
                                                       HostContentSettingsMap* map)
    : context_(context), map_(map) {
  observation_.Observe(map);
}

RendererShieldRulesUpdater::~RendererShieldRulesUpdater() = default;

// After this, map_ is still set but must not be followed, which is why SendRules tests the
// observation and not the pointer.
void RendererShieldRulesUpdater::Shutdown() {
  // The map may go before this service is destroyed.
  observation_.Reset();
}

void RendererShieldRulesUpdater::SendRules(content::RenderProcessHost* host) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!observation_.IsObserving()) {
    return;
  }
  mojo::Remote<zelko_shields::mojom::ShieldSettingsRulesReceiver> receiver;
  host->GetRemoteAssociatedInterface(receiver.BindNewPipeAndPassReceiver());
  // Queued on the channel; dropping the remote still delivers it.
  receiver->SetRules(CollectRules(map_));
}

void RendererShieldRulesUpdater::OnContentSettingChanged(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern, ContentSettingsType content_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // DEFAULT is let through as well, since it names none of the five types yet may stand for a
  // change that touches them.
  if (!IsRendererRuleType(content_type) && content_type != ContentSettingsType::DEFAULT) {
    return;
  }
  // The patterns are not used to narrow anything: one changed rule resends all five lists. The
  // context must be the very same object, so a renderer of an off-the-record profile, which has
  // its own context, is passed over here. With three hosts, one of them not launched and one of
  // another context, a single SendRules call is made.
  for (content::RenderProcessHost* host : content::RenderProcessHost::AllHosts()) {
    // Renderers that have not launched get the rules at their launch.
    if (host->GetBrowserContext() == context_ && host->IsInitialized()) {
      SendRules(host);
    }
  }
}
