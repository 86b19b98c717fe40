/*
 * Joins a tab's browser side to its frames' renderers in both directions. Blocked resources arrive
 * through a static entry point that finds the tab by frame id and passes the URL to the tab's
 * lists, the profile's totals and the bandwidth predictor; script reports from renderers come over
 * the host interface and reach the lists alone. Outwards, frames are told the allowed-once script
 * origins and the language flag when their renderer frame starts and again at commits. The
 * allowed-once list and the set of counted URLs are shared by these paths, and a main-frame
 * navigation resets them before anything is sent for it.
 */
#include "browser/shields/shields_tab_observer.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "base/feature_list.h"
#include "base/strings/utf_string_conversions.h"
#include "components/user_prefs/user_prefs.h"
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
  // A type such as "trackers" ends here, so its URL is marked as counted but adds to no total.
  return nullptr;
}

}  // namespace

ShieldsTabObserver::ShieldsTabObserver(content::WebContents* web_contents)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<ShieldsTabObserver>(*web_contents),
      shields_host_receivers_(web_contents, this) {}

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
  // The three receivers are looked up separately, since a tab may lack one of them. The helper
  // hears of repeats too, while the observer counts a URL it remembers only once for the page.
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

// static
void ShieldsTabObserver::BindShieldsHost(
    mojo::PendingReceiver<zelko_shields::mojom::ZelkoShieldsHost> receiver,
    content::RenderFrameHost* render_frame_host) {
  content::WebContents* web_contents =
      render_frame_host ? content::WebContents::FromRenderFrameHost(render_frame_host) : nullptr;
  if (!web_contents) {
    // Returning here destroys the receiver, which closes the pipe the renderer is holding.
    return;
  }
  ShieldsTabObserver* observer = FromWebContents(web_contents);
  if (!observer) {
    return;
  }
  observer->shields_host_receivers_.Add(render_frame_host, std::move(receiver));
}

// Meaningful only while a report is being dispatched, because the receiver set knows the current
// frame only then. The tab is found again from that frame for each report.
ZelkoShieldsTabHelper* ShieldsTabObserver::DataOfReportingFrame() const {
  content::RenderFrameHost* frame = shields_host_receivers_.GetCurrentTargetFrame();
  content::WebContents* contents =
      frame ? content::WebContents::FromRenderFrameHost(frame) : nullptr;
  return contents ? ZelkoShieldsTabHelper::FromWebContents(contents) : nullptr;
}

// Goes straight to the tab's list. The profile's script total is raised only through
// ReportBlockedResource, so a report arriving here leaves it as it was.
void ShieldsTabObserver::OnScriptBlocked(const std::u16string& details) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ZelkoShieldsTabHelper* helper = DataOfReportingFrame()) {
    helper->RecordBlockedResource(ZelkoShieldsTabHelper::kScriptsKind,
                                  base::UTF16ToUTF8(details));
  }
}

void ShieldsTabObserver::OnScriptAllowed(const std::u16string& details) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ZelkoShieldsTabHelper* helper = DataOfReportingFrame()) {
    helper->RecordAllowedOnceResource(ZelkoShieldsTabHelper::kScriptsKind,
                                      base::UTF16ToUTF8(details));
  }
}

// Never returns null, so callers send on the result without a check. The pointer is for immediate
// use: adding or erasing an entry, or a later call that falls back to the dropped pipe, can
// invalidate it. The frame itself must not be null.
zelko_shields::mojom::ZelkoShields* ShieldsTabObserver::GetShieldsRemote(
    content::RenderFrameHost* render_frame_host) {
  auto find = [this](content::RenderFrameHost* frame) {
    return std::lower_bound(shields_remotes_.begin(), shields_remotes_.end(), frame,
                            [](const auto& entry, content::RenderFrameHost* key) {
                              // std::less gives a total order even for pointers to unrelated
                              // objects, which the built-in comparison does not promise.
                              return std::less<content::RenderFrameHost*>()(entry.first, key);
                            });
  };
  auto it = find(render_frame_host);
  if (it != shields_remotes_.end() && it->first == render_frame_host) {
    return it->second.get();
  }
  // Inserting at the lower bound keeps the vector sorted for the next search. With the entry
  // already present, a nested call for the same frame returns it above instead of asking for the
  // interface again.
  it = shields_remotes_.emplace(it, render_frame_host,
                                mojo::Remote<zelko_shields::mojom::ZelkoShields>());
  // Asking may make the frame's renderer frame, whose observers (this one
  // among them) then send over the entry just made, or drop it: the pipe
  // is bound first, and the entry is looked up again afterwards.
  mojo::PendingReceiver<zelko_shields::mojom::ZelkoShields> receiver =
      it->second.BindNewPipeAndPassReceiver();
  render_frame_host->GetRemoteAssociatedInterface(std::move(receiver));
  it = find(render_frame_host);
  const bool kept = it != shields_remotes_.end() && it->first == render_frame_host;
  if (kept && render_frame_host->IsRenderFrameLive()) {
    return it->second.get();
  }
  // No renderer frame came of it (or it went again at once): no entry is
  // kept, since such a frame is never told deleted, and what is sent goes
  // nowhere.
  if (kept) {
    shields_remotes_.erase(it);
  }
  // A remote must be unbound before it can be bound again. Discarding the receiver closes the far
  // end, so the pointer is usable but whatever is sent on it is lost.
  dropped_remote_.reset();
  std::ignore = dropped_remote_.BindNewPipeAndPassReceiver();
  return dropped_remote_.get();
}

void ShieldsTabObserver::CountBlockedResource(const std::string& url,
                                              const std::string& block_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Marked as counted before the type is looked at: a URL first seen with a
  // type without a counter is not counted later under another. Once the
  // page has filled the set, new URLs count without being remembered.
  const size_t hash = std::hash<std::string>()(url);
  if (counted_resource_urls_.count(hash)) {
    return;
  }
  // With the limit at 10000, 10100 different ads raise the total by 10100 and leave 10000 hashes.
  // Reporting the first ad again adds nothing; reporting the last one again adds 1.
  if (counted_resource_urls_.size() < kMaxCountedUrlsPerPage) {
    counted_resource_urls_.insert(hash);
  }
  const char* pref = StatPrefOf(block_type);
  Profile* profile = Profile::FromBrowserContext(web_contents()->GetBrowserContext());
  // An off-the-record tab counts for the regular profile behind it.
  Profile* original = profile ? profile->GetOriginalProfile() : nullptr;
  PrefService* prefs = original ? original->GetPrefs() : nullptr;
  if (!pref || !prefs || !prefs->FindPreference(pref)) {
    return;
  }
  // The read and the write are separate steps, so the total stays right only because reports are
  // handled on one sequence.
  prefs->SetUint64(pref, prefs->GetUint64(pref) + 1);
}

void ShieldsTabObserver::AllowScriptsOnce(const std::vector<std::string>& origins) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Duplicates are kept and no frame is told here. Frames hear the new entries at the next commit
  // or renderer frame start, provided a plain navigation has not cleared the list first.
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

void ShieldsTabObserver::RenderFrameCreated(content::RenderFrameHost* render_frame_host) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!render_frame_host) {
    return;
  }
  // A renderer frame made after a crash or shutdown gets the list here, ahead of any commit.
  // Unlike at a commit, an empty list is skipped.
  if (!allowed_script_origins_.empty()) {
    GetShieldsRemote(render_frame_host)->SetScriptOriginsAllowedOnce(allowed_script_origins_);
  }
  SendReduceLanguage(render_frame_host);
}

void ShieldsTabObserver::RenderFrameDeleted(content::RenderFrameHost* render_frame_host) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Entries are keyed by address, which a later frame could reuse, so none may outlive its
  // renderer frame. Erasing one closes its pipe, and a frame without an entry is simply not found.
  std::erase_if(shields_remotes_,
                [&](const auto& entry) { return entry.first == render_frame_host; });
}

void ShieldsTabObserver::RenderFrameHostChanged(content::RenderFrameHost* old_host,
                                                content::RenderFrameHost* new_host) {
  // The old host may be null when a frame gets its first one. A later deletion notice for the same
  // host finds nothing left to erase.
  if (old_host) {
    RenderFrameDeleted(old_host);
  }
  if (new_host) {
    RenderFrameCreated(new_host);
  }
}

void ShieldsTabObserver::ReadyToCommitNavigation(content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The reset must come before the loop below: after a plain navigation the frames then hear an
  // empty list, not the last page's origins. A fragment change or a sub-frame's navigation resets
  // nothing.
  if (navigation_handle->IsInMainFrame() && !navigation_handle->IsSameDocument()) {
    ResetForNewPage(navigation_handle->GetReloadType());
  }
  // Every navigation that commits, sub-frames' and same-document ones too:
  // every frame hears the whole list, also an empty one, then the flag.
  std::vector<content::RenderFrameHost*> frames;
  // The frames are gathered first because GetShieldsRemote may create renderer frames and run
  // observers, which should not happen in the middle of the walk.
  navigation_handle->GetWebContents()->ForEachRenderFrameHost(
      [&](content::RenderFrameHost* frame) { frames.push_back(frame); });
  for (content::RenderFrameHost* frame : frames) {
    GetShieldsRemote(frame)->SetScriptOriginsAllowedOnce(allowed_script_origins_);
    SendReduceLanguage(frame);
  }
}

void ShieldsTabObserver::ResetForNewPage(content::ReloadType reload_type) {
  // Take an ad already counted once and reported again after each kind of load in turn: after a
  // cache-bypassing reload the total stays 1, after a normal reload it becomes 2, and after a
  // plain navigation 3.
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

void ShieldsTabObserver::SendReduceLanguage(content::RenderFrameHost* frame) {
  // No value means no message at all, whereas false is sent so that the frame hears the reduction
  // is off.
  if (const std::optional<bool> reduce = ShouldReduceLanguage(frame)) {
    GetShieldsRemote(frame)->SetReduceLanguage(*reduce);
  }
}

// static
std::optional<bool> ShieldsTabObserver::ShouldReduceLanguage(content::RenderFrameHost* frame) {
  PrefService* prefs = user_prefs::UserPrefs::Get(frame->GetBrowserContext());
  if (!prefs) {
    return std::nullopt;
  }
  if (!base::FeatureList::IsEnabled(zelko::kZelkoReduceLanguage)) {
    return false;
  }
  const PrefService::Preference* pref = prefs->FindPreference(zelko::kReduceLanguagePref);
  // A preference that is missing or does not hold a boolean counts as off.
  return pref && pref->GetValue()->is_bool() && pref->GetValue()->GetBool();
}
