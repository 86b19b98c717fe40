// The renderer's view of a frame's shield settings: it answers the
// product's per-frame questions (cosmetic filtering on, its first-party
// mode, the fingerprinting level) from the content-setting rules the
// browser sent to the renderer (ShieldSettingsRulesHolder).
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_RENDERER_SHIELD_SETTINGS_AGENT_H_
#define COMPONENTS_TALVEX_SHIELDS_RENDERER_SHIELD_SETTINGS_AGENT_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "components/talvex_shields/core/common/shield_settings_rules.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "renderer/frame/render_frame_observer.h"
#include "url/gurl.h"

namespace content {
class RenderThread;
}

namespace talvex_shields {

enum class FarblingLevel { kBalanced = 0, kOff = 1, kMaximum = 2 };

// The rules of one renderer, kept on its RenderThread; the browser binds
// `zelko_shields.mojom.ShieldSettingsRulesReceiver` to it.
class ShieldSettingsRulesHolder : public zelko_shields::mojom::ShieldSettingsRulesReceiver {
 public:
  // The holder of `thread`, made (and its binder registered) on first use.
  static ShieldSettingsRulesHolder* GetOrCreate(content::RenderThread* thread);

  ShieldSettingsRulesHolder();
  ~ShieldSettingsRulesHolder() override;

  // Null until the browser has sent rules.
  const zelko_shields::mojom::ShieldSettingsRules* rules() const { return rules_.get(); }

  // zelko_shields::mojom::ShieldSettingsRulesReceiver:
  void SetRules(zelko_shields::mojom::ShieldSettingsRulesPtr rules) override;

 private:
  void Bind(mojo::PendingReceiver<zelko_shields::mojom::ShieldSettingsRulesReceiver> receiver);

  zelko_shields::mojom::ShieldSettingsRulesPtr rules_;
  mojo::ReceiverSet<zelko_shields::mojom::ShieldSettingsRulesReceiver> receivers_;
};

class ShieldSettingsAgent : public content::RenderFrameObserver {
 public:
  explicit ShieldSettingsAgent(content::RenderFrame* render_frame);
  // The frame's agent, or null.
  static ShieldSettingsAgent* Get(content::RenderFrame* render_frame);

  // Both decide for the frame's primary URL (the top frame's origin); the
  // argument is not used.
  bool CosmeticFilteringEnabled(const GURL& url) const;
  bool FirstPartyCosmeticFilteringEnabled(const GURL& url) const;
  FarblingLevel GetZelkoFarblingLevel() const;
  bool HasShieldRules() const;

  // content::RenderFrameObserver:
  void OnDestruct() override;

 private:
  ~ShieldSettingsAgent() override;
  GURL PrimaryUrl() const;
  GURL FrameOriginUrl() const;
  const zelko_shields::mojom::ShieldSettingsRules* Rules() const;
};

// The value of the first rule of `rules` whose primary pattern matches
// `primary` and whose secondary pattern matches `secondary` (an empty URL
// matches only the wildcard), or nothing.
std::optional<int32_t> FirstMatchingRule(
    const std::vector<zelko_shields::mojom::ContentSettingRulePtr>& rules, const GURL& primary,
    const GURL& secondary);

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_RENDERER_SHIELD_SETTINGS_AGENT_H_
