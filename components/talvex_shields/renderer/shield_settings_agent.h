// The renderer's view of a frame's shield settings: it answers the
// product's per-frame questions (cosmetic filtering on, its first-party
// mode, the fingerprinting level, language farbling) and the frame's
// questions before each script (the frame's content-settings client) from
// the content-setting rules the browser sent to the renderer
// (ShieldSettingsRulesHolder), and tells the browser which scripts it
// refused or let run only because they were allowed once.
//
// Owned by its frame (deletes itself in OnDestruct); renderer main thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_RENDERER_SHIELD_SETTINGS_AGENT_H_
#define COMPONENTS_TALVEX_SHIELDS_RENDERER_SHIELD_SETTINGS_AGENT_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "components/talvex_shields/core/common/shield_settings_rules.mojom.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame_observer.h"
#include "renderer/frame/web_api_hooks.h"
#include "renderer/frame/web_content_settings_client.h"
#include "url/gurl.h"
#include "url/origin.h"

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

class ShieldSettingsAgent : public content::RenderFrameObserver,
                            public content::WebContentSettingsClient,
                            public zelko_shields::mojom::ZelkoShields {
 public:
  explicit ShieldSettingsAgent(content::RenderFrame* render_frame);
  // The frame's agent, or null.
  static ShieldSettingsAgent* Get(content::RenderFrame* render_frame);

  // Both decide for the frame's primary URL (the top frame's origin); the
  // argument is not used.
  bool CosmeticFilteringEnabled(const GURL& url) const;
  bool FirstPartyCosmeticFilteringEnabled(const GURL& url) const;
  FarblingLevel GetZelkoFarblingLevel() const;
  bool IsLanguageFarblingEnabled() const { return language_farbling_enabled_; }
  bool HasShieldRules() const;

  // Whether `url` (its origin, or the whole URL) was allowed once by the
  // browser, here or in the main frame when that is in this renderer.
  bool IsScriptAllowedOnce(const GURL& url) const;

  // content::WebContentSettingsClient:
  bool AllowScript(bool enabled_per_settings) override;
  bool AllowScriptFromSource(bool enabled_per_settings, const GURL& script_url) override;
  void DidNotAllowScript() override;
  bool AllowAutoplay(bool play_requested) override;
  // Local and session storage refused by the browser are allowed where
  // the frame keeps its storage apart (an ephemeral storage origin).
  bool AllowStorageAccessSync(StorageType type, bool platform_allowed) override;
  // The origin under which a cross-site frame's storage is kept apart:
  // asked of the browser once per document and origin.
  std::optional<url::Origin> EphemeralStorageOrigin() override;

  // zelko_shields::mojom::ZelkoShields:
  void SetScriptOriginsAllowedOnce(const std::vector<std::string>& origins) override;
  void SetReduceLanguage(bool enabled) override;

  // content::RenderFrameObserver:
  void OnDestruct() override;
  void ReadyToCommitNavigation() override;
  void DidCommitNavigation() override;

 private:
  ~ShieldSettingsAgent() override;
  GURL PrimaryUrl() const;
  GURL FrameOriginUrl() const;
  const zelko_shields::mojom::ShieldSettingsRules* Rules() const;
  // The platform's own answer: the frame's setting and the script rules.
  bool ScriptsEnabledByRules(bool enabled_per_settings, const GURL& secondary) const;
  bool ShieldsDown(const GURL& secondary) const;
  void ReportAllowedOnce(const GURL& url);
  zelko_shields::mojom::ZelkoShieldsHost* Host();
  void BindShields(mojo::PendingReceiver<zelko_shields::mojom::ZelkoShields> receiver);

  std::set<std::string> scripts_allowed_once_;
  GURL last_blocked_script_url_;
  bool language_farbling_enabled_ = false;
  // The browser's answers to the ephemeral-storage question, per frame
  // origin, until the next commit.
  std::map<url::Origin, std::optional<url::Origin>> ephemeral_storage_origins_;
  mojo::Remote<zelko_shields::mojom::ZelkoShieldsHost> host_;
  mojo::ReceiverSet<zelko_shields::mojom::ZelkoShields> shields_receivers_;
};

// What a worker's session cache asks its content-settings client (a
// worker has no agent): one of the two kinds below, used on the worker's
// thread.
class WorkerContentSettingsClient : public content::WorkerEmbedderData {
 public:
  virtual FarblingLevel GetZelkoFarblingLevel() const = 0;
  // Workers never restrict languages and fonts.
  bool IsLanguageFarblingEnabled() const { return false; }
  virtual bool HasShieldRules() const = 0;
};

// The content-settings client of a dedicated worker: a copy of its
// creating frame's rules (with the product lists) and of the top frame's
// origin, taken when the worker starts. Used on the worker's thread.
class DedicatedWorkerContentSettingsClient : public WorkerContentSettingsClient {
 public:
  // Null rules: the renderer had none yet.
  DedicatedWorkerContentSettingsClient(zelko_shields::mojom::ShieldSettingsRulesPtr rules,
                                       GURL top_frame_url);
  ~DedicatedWorkerContentSettingsClient() override;

  // The creating frame's client, copied.
  static std::unique_ptr<DedicatedWorkerContentSettingsClient> CreateForFrame(
      content::RenderFrame* frame);

  FarblingLevel GetZelkoFarblingLevel() const override;
  bool HasShieldRules() const override { return !rules_.is_null(); }

 private:
  const zelko_shields::mojom::ShieldSettingsRulesPtr rules_;
  const GURL top_frame_url_;
};

// The value of the first rule of `rules` whose primary pattern matches
// `primary` and whose secondary pattern matches `secondary` (an empty URL
// matches only the wildcard), or nothing.
std::optional<int32_t> FirstMatchingRule(
    const std::vector<zelko_shields::mojom::ContentSettingRulePtr>& rules, const GURL& primary,
    const GURL& secondary);

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_RENDERER_SHIELD_SETTINGS_AGENT_H_
