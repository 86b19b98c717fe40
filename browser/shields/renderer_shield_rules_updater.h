// Keeps the renderers of one profile holding its shield rules: the
// content-setting rules of the lists the renderer-side shields decide by
// (shields, cosmetic filtering, fingerprinting, autoplay, scripts). Each
// renderer gets them when it launches and again whenever a rule of one of
// those lists changes in the profile's content settings, so that the next
// document of every tab follows the change.
//
// One per profile (off-the-record profiles have their own content settings,
// and their own updater); lives on the UI thread.
#ifndef BROWSER_SHIELDS_RENDERER_SHIELD_RULES_UPDATER_H_
#define BROWSER_SHIELDS_RENDERER_SHIELD_RULES_UPDATER_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "components/durezevi_content_settings/core/browser/content_settings_observer.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_shields/core/common/shield_settings_rules.mojom.h"

class HostContentSettingsMap;

namespace content {
class BrowserContext;
class RenderProcessHost;
}  // namespace content

class RendererShieldRulesUpdater : public KeyedService, public content_settings::Observer {
 public:
  static std::unique_ptr<KeyedService> Build(content::BrowserContext* context);
  // The updater of `context`, or null when it has none.
  static RendererShieldRulesUpdater* GetForBrowserContext(content::BrowserContext* context);

  // The rules of `map`'s lists as renderers hold them.
  static zelko_shields::mojom::ShieldSettingsRulesPtr CollectRules(HostContentSettingsMap* map);

  RendererShieldRulesUpdater(content::BrowserContext* context, HostContentSettingsMap* map);
  RendererShieldRulesUpdater(const RendererShieldRulesUpdater&) = delete;
  RendererShieldRulesUpdater& operator=(const RendererShieldRulesUpdater&) = delete;
  ~RendererShieldRulesUpdater() override;

  // Sends the rules to `host` (of this updater's profile), launched or about
  // to launch.
  void SendRules(content::RenderProcessHost* host);

  // KeyedService:
  void Shutdown() override;
  // content_settings::Observer:
  void OnContentSettingChanged(const ContentSettingsPattern& primary_pattern,
                               const ContentSettingsPattern& secondary_pattern,
                               ContentSettingsType content_type) override;

 private:
  const raw_ptr<content::BrowserContext> context_;
  const raw_ptr<HostContentSettingsMap> map_;
  base::ScopedObservation<HostContentSettingsMap, content_settings::Observer> observation_{this};
  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // BROWSER_SHIELDS_RENDERER_SHIELD_RULES_UPDATER_H_
