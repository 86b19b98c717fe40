#include "browser/shields/shields_tab_observer.h"

#include <algorithm>

#include "base/feature_list.h"
#include "browser/net/zelko_network_features.h"
#include "browser/net/zelko_reduce_language_network_delegate_helper.h"
#include "browser/shields/zelko_shields_tab_helper.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "content/public/browser/render_frame_host.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "components/prefs/pref_service.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "url/origin.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(ShieldsTabObserver);

namespace {

// The counter of a block type; null for a type without one.
const char* StatPrefOf(const std::string& block_type) {
  if (block_type == ZelkoShieldsTabHelper::kAdsKind) return kAdsBlockedStatPref;
  if (block_type == ZelkoShieldsTabHelper::kScriptsKind) return kJavascriptBlockedStatPref;
  if (block_type == ZelkoShieldsTabHelper::kHttpUpgradesKind) return kHttpsUpgradesStatPref;
  if (block_type == ZelkoShieldsTabHelper::kFingerprintingKind) {
    return kFingerprintingBlockedStatPref;
  }
  return nullptr;
}

}  // namespace

ShieldsTabObserver::ShieldsTabObserver(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<ShieldsTabObserver>(*web_contents) {}

ShieldsTabObserver::~ShieldsTabObserver() = default;

// static
void ShieldsTabObserver::ReportBlockedResource(const GURL& url, int frame_tree_node_id,
                                               const std::string& block_type) {
  content::WebContents* web_contents =
      content::WebContents::FromFrameTreeNodeId(frame_tree_node_id);
  if (!web_contents) {
    return;
  }
  const std::string spec = url.spec();
  if (auto* helper = ZelkoShieldsTabHelper::FromWebContents(web_contents)) {
    helper->RecordBlockedResource(block_type, spec);
  }
  if (auto* observer = ShieldsTabObserver::FromWebContents(web_contents)) {
    observer->CountBlockedResource(spec, block_type);
  }
  if (auto* predictor = zelko_perf_predictor::PerfPredictorTabHelper::FromWebContents(web_contents)) {
    predictor->OnSubresourceBlocked(spec);
  }
}

void ShieldsTabObserver::CountBlockedResource(const std::string& url,
                                              const std::string& block_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Marked as counted before the type is looked at: a URL first seen with a
  // type without a counter is not counted later under another.
  if (!counted_resource_urls_.insert(url).second) {
    return;
  }
  const char* pref = StatPrefOf(block_type);
  Profile* profile = Profile::FromBrowserContext(web_contents()->GetBrowserContext());
  // An off-the-record tab counts for the regular profile behind it.
  Profile* original = profile ? profile->GetOriginalProfile() : nullptr;
  PrefService* prefs = original ? original->GetPrefs() : nullptr;
  if (!pref || !prefs || !prefs->FindPreference(pref)) {
    return;
  }
  prefs->SetUint64(pref, prefs->GetUint64(pref) + 1);
}

void ShieldsTabObserver::AllowScriptsOnce(const std::vector<std::string>& origins) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  allowed_script_origins_.insert(allowed_script_origins_.end(), origins.begin(), origins.end());
}

void ShieldsTabObserver::RevokeAllowedScripts(const std::vector<std::string>& origins) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const std::string& text : origins) {
    const url::Origin origin = url::Origin::Create(GURL(text));
    const bool origin_form = origin.Serialize() == text;
    std::erase_if(allowed_script_origins_, [&](const std::string& entry) {
      return origin_form ? url::Origin::Create(GURL(entry)) == origin : entry == text;
    });
  }
}

void ShieldsTabObserver::ReadyToCommitNavigation(content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (navigation_handle->IsInMainFrame() && !navigation_handle->IsSameDocument()) {
    ResetForNewPage(navigation_handle->GetReloadType());
  }
  // Every navigation that commits: sub-frames and same-document ones too.
  SendSettingsToFrames();
}

void ShieldsTabObserver::ResetForNewPage(content::ReloadType reload_type) {
  switch (reload_type) {
    case content::ReloadType::NONE:
      allowed_script_origins_.clear();
      counted_resource_urls_.clear();
      break;
    case content::ReloadType::NORMAL:
      // The panel reloads normally after changing the allowed-once list.
      counted_resource_urls_.clear();
      break;
    case content::ReloadType::BYPASSING_CACHE:
      break;
  }
}

void ShieldsTabObserver::SendSettingsToFrames() {
  // Every frame hears the whole list, also an empty one, then the
  // language flag.
  const std::optional<bool> reduce_language = ShouldReduceLanguage();
  web_contents()->ForEachRenderFrameHost([&](content::RenderFrameHost* frame) {
    mojo::Remote<zelko_shields::mojom::ZelkoShields> shields;
    frame->GetRemoteAssociatedInterface(shields.BindNewPipeAndPassReceiver());
    shields->SetScriptOriginsAllowedOnce(allowed_script_origins_);
    if (reduce_language) {
      shields->SetReduceLanguage(*reduce_language);
    }
  });
}

std::optional<bool> ShieldsTabObserver::ShouldReduceLanguage() const {
  Profile* profile = Profile::FromBrowserContext(web_contents()->GetBrowserContext());
  PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  if (!prefs) {
    return std::nullopt;
  }
  if (!base::FeatureList::IsEnabled(zelko::kZelkoReduceLanguage)) {
    return false;
  }
  const PrefService::Preference* pref = prefs->FindPreference(zelko::kReduceLanguagePref);
  return pref && pref->GetValue()->is_bool() && pref->GetValue()->GetBool();
}
