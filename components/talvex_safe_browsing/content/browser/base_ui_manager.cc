/*
 * Turns an unsafe verdict into an answer for the waiting check and, where one is due, a warning.
 * StartDisplayingBlockingPage() notes the pending navigation and passes on to
 * DisplayBlockingPage(), which lets the load go on, queues the threat for the failing main-frame
 * navigation, or refuses the load and tries to put a warning over the committed page.
 * PopMostSevereResource() later takes a navigation's threats from the queue, and
 * OnBlockingPageDone() carries the decision back. The per-tab AllowlistSet links these steps: a
 * site is pending while it is warned about and allowlisted once the user proceeds.
 */
#include "components/talvex_safe_browsing/content/browser/base_ui_manager.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/logging.h"
#include "components/security_interstitials/content/security_interstitial_tab_helper.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_user_data.h"

namespace talvex_safe_browsing {
namespace {

// Verdicts that arrive after their page loaded: shown over it.
bool IsPostLoadThreat(SBThreatType type) {
  // The range test relies on the password reuse values standing together in the enum; a value
  // inserted between them would count as post-load too.
  return type == SB_THREAT_TYPE_URL_CLIENT_SIDE_PHISHING ||
         type == SB_THREAT_TYPE_URL_CLIENT_SIDE_MALWARE ||
         (type >= SB_THREAT_TYPE_PASSWORD_REUSE_1 && type <= SB_THREAT_TYPE_PASSWORD_REUSE_4);
}

// Per tab: the sites on which the user proceeded, and those whose warning
// is on screen or queued, by allowlist key.
class AllowlistSet : public content::WebContentsUserData<AllowlistSet> {
 public:
  ~AllowlistSet() override = default;

  // Owned by the tab as user data, so a decision to proceed holds for that tab only and ends with
  // it.
  std::map<GURL, SBThreatType> allowlisted;
  // The latest threat type and the number of warnings outstanding for the site. The entry goes
  // when the count runs out or the user proceeds.
  std::map<GURL, std::pair<SBThreatType, int32_t>> pending;

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<AllowlistSet>;
  explicit AllowlistSet(content::WebContents* web_contents)
      : content::WebContentsUserData<AllowlistSet>(*web_contents) {}
};

WEB_CONTENTS_USER_DATA_KEY_IMPL(AllowlistSet);

// A sub-resource is keyed by the page that loads it, not by its own URL, because the user decides
// about the page. Without a navigation entry the key is empty, and nothing is recorded or matched
// under an empty key.
GURL AllowlistKeyForResource(const UnsafeResource& resource) {
  if (!resource.is_subresource) {
    return AllowlistKeyForUrl(resource.url);
  }
  content::NavigationEntry* entry = NavigationEntryForResource(resource);
  return entry ? AllowlistKeyForUrl(entry->GetURL()) : GURL();
}

}  // namespace

content::WebContents* GetWebContentsForResource(const UnsafeResource& resource) {
  // The browser's own checks name the frame-tree node; a renderer's name
  // the frame by its token, valid only in that renderer's process.
  if (content::WebContents* web_contents =
          content::WebContents::FromFrameTreeNodeId(resource.frame_tree_node_id)) {
    return web_contents;
  }
  if (!resource.render_frame_token) {
    return nullptr;
  }
  content::RenderFrameHost* frame = content::RenderFrameHost::FromFrameToken(
      resource.render_process_id, *resource.render_frame_token);
  return frame ? frame->GetWebContents() : nullptr;
}

content::NavigationEntry* NavigationEntryForResource(const UnsafeResource& resource) {
  content::WebContents* web_contents = GetWebContentsForResource(resource);
  if (!web_contents) {
    return nullptr;
  }
  // The pending entry can be null even when the tab is there, so callers allow for a null result.
  return IsMainPageLoadPending(resource)
             ? web_contents->GetController().GetPendingEntry()
             : web_contents->GetController().GetLastCommittedEntry();
}

bool IsMainPageLoadPending(const UnsafeResource& resource) {
  // The second range, from blocked ad redirects to suspicious sites, also counts as not pending,
  // and like the first it depends on the order of the enum.
  return !resource.is_subresource && !IsPostLoadThreat(resource.threat_type) &&
         !(resource.threat_type >= SB_THREAT_TYPE_BLOCKED_AD_REDIRECT &&
           resource.threat_type <= SB_THREAT_TYPE_SUSPICIOUS_SITE);
}

// A path and query such as /a/b?q=1#top shrink to /, so one decision covers the whole site. Scheme
// and port stay, so the http and https forms of a host are separate keys.
GURL AllowlistKeyForUrl(const GURL& url) {
  if (!url.is_valid() || !url.has_host()) {
    return GURL();
  }
  GURL::Replacements replacements;
  replacements.SetPathStr("/");
  replacements.ClearQuery();
  replacements.ClearRef();
  return url.ReplaceComponents(replacements);
}

std::string ThreatTypeReportName(SBThreatType threat_type) {
  switch (threat_type) {
    case SB_THREAT_TYPE_URL_PHISHING:
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_PHISHING:
      return "SOCIAL_ENGINEERING";
    case SB_THREAT_TYPE_URL_MALWARE:
    case SB_THREAT_TYPE_URL_CLIENT_SIDE_MALWARE:
    case SB_THREAT_TYPE_URL_SCAM_WEB3:
      return "MALWARE";
    case SB_THREAT_TYPE_URL_UNWANTED:
      return "UNWANTED_SOFTWARE";
    // Has a case of its own so that it gets a defined name and does not fall into the logged
    // default.
    case SB_THREAT_TYPE_BILLING:
      return "THREAT_TYPE_UNSPECIFIED";
    case SB_THREAT_TYPE_MANAGED_POLICY_WARN:
      return "MANAGED_POLICY_WARN";
    case SB_THREAT_TYPE_MANAGED_POLICY_BLOCK:
      return "MANAGED_POLICY_BLOCK";
    // Types without a name, password reuse among them, give an empty string, which callers must be
    // ready for.
    default:
      LOG(ERROR) << "No report name for threat type " << static_cast<int>(threat_type);
      return std::string();
  }
}

BaseUIManager::BaseUIManager() = default;
BaseUIManager::~BaseUIManager() = default;

void BaseUIManager::StartDisplayingBlockingPage(const UnsafeResource& resource) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The tab may have closed since the check began. Whoever waits for the verdict still needs an
  // answer, so the load is refused.
  if (!GetWebContentsForResource(resource)) {
    resource.DispatchCallback(false, false);
    return;
  }
  content::NavigationEntry* entry = NavigationEntryForResource(resource);
  // These cases have no pending navigation to describe, so the resource goes on unchanged.
  if (resource.is_subresource || IsPostLoadThreat(resource.threat_type) || !entry) {
    DisplayBlockingPage(resource);
    return;
  }
  // Taken now: a stopped main-frame navigation takes its pending entry away.
  UnsafeResource with_navigation = resource;
  with_navigation.navigation_url = entry->GetURL();
  with_navigation.referrer_url = entry->GetReferrer().url;
  DisplayBlockingPage(with_navigation);
}

void BaseUIManager::CheckLookupMechanismExperimentEligibility(
    const UnsafeResource& resource, base::OnceCallback<void(bool)> callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool eligible = false;
  if (content::WebContents* web_contents = GetWebContentsForResource(resource)) {
    // Pending sites count as well, because a second warning for a site already being warned about
    // would not be a new one. For a main-page load the entry is ignored and the resource's own URL
    // is the key.
    eligible = !IsAllowlistedOrPending(
        resource.url, resource.is_subresource, NavigationEntryForResource(resource), web_contents,
        /*allowlist_only=*/false, nullptr);
  }
  // Posted in every case, also with no tab (as false), so the callback runs on the caller's
  // sequence and never inside this call.
  callback_task_runner->PostTask(FROM_HERE, base::BindOnce(std::move(callback), eligible));
}

void BaseUIManager::DisplayBlockingPage(const UnsafeResource& resource) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Warnings for these kinds are for documents, frames, embeds and objects.
  if (resource.is_subresource && !resource.is_subframe &&
      resource.request_destination != kDestinationEmbed &&
      resource.request_destination != kDestinationObject &&
      (resource.threat_type == SB_THREAT_TYPE_URL_UNWANTED ||
       resource.threat_type == SB_THREAT_TYPE_URL_SCAM_WEB3 ||
       (resource.threat_type == SB_THREAT_TYPE_URL_MALWARE &&
        resource.threat_metadata.threat_pattern_type == ThreatPatternType::MALWARE_LANDING))) {
    // The first argument lets the load proceed. An image with an unwanted-software verdict loads
    // without a warning, for example, while a frame or an embed with the same verdict goes on to
    // the checks below.
    resource.DispatchCallback(true, false);
    return;
  }
  content::WebContents* web_contents = GetWebContentsForResource(resource);
  if (!web_contents) {
    // With no tab this only answers the check with a refusal; the allowlist steps do nothing.
    // Going through the virtual method lets an override hear of it too.
    OnBlockingPageDone({resource}, false, nullptr, AllowlistKeyForResource(resource), false);
    return;
  }
  if (IsAllowlisted(resource)) {
    // The user has already proceeded on this site in this tab, so the load goes on and no new
    // warning is counted.
    resource.DispatchCallback(true, false);
    return;
  }
  if (resource.threat_type != SB_THREAT_TYPE_SAFE && resource.threat_type != SB_THREAT_TYPE_BILLING &&
      resource.threat_type != SB_THREAT_TYPE_MANAGED_POLICY_WARN &&
      resource.threat_type != SB_THREAT_TYPE_MANAGED_POLICY_BLOCK) {
    // Comes after the allowlist check, so loads on a site where the user proceeded are not
    // reported again.
    SendHitReport(resource);
  }
  // Recorded before the check is answered, so further verdicts for the site already find it
  // pending.
  AddToAllowlist(AllowlistKeyForResource(resource), web_contents, /*pending=*/true,
                 resource.threat_type);
  // A main-page load keeps the resource's own URL, which PopMostSevereResource() later matches
  // against the redirect chain. The other kinds take the URL of the committed page, since the
  // warning stands over that page.
  GURL unsafe_url = resource.url;
  if (content::NavigationEntry* entry = NavigationEntryForResource(resource);
      entry && (resource.is_subresource || IsPostLoadThreat(resource.threat_type))) {
    unsafe_url = entry->GetURL();
  }
  if (IsMainPageLoadPending(resource) && !resource.is_delayed_warning) {
    // The navigation fails; its throttle shows the warning instead.
    AddPendingMainFrameResource(unsafe_url, resource);
    // Only after queuing: the answer makes the navigation fail, and its warning is then looked up
    // in the queue.
    resource.DispatchCallback(false, true);
    return;
  }
  // Refused; the warning goes over the committed page, unless the tab
  // already has one waiting or on screen.
  resource.DispatchCallback(false, false);
  auto* interstitials =
      security_interstitials::SecurityInterstitialTabHelper::FromWebContents(web_contents);
  if (interstitials && interstitials->HoldsWarningPage()) {
    return;
  }
  std::unique_ptr<security_interstitials::SecurityInterstitialPage> page =
      CreatePostCommitBlockingPage(web_contents, unsafe_url, resource);
  // This class makes no page, so without an override the load is refused and no warning appears.
  if (!page) {
    return;
  }
  // Read while the page is still owned here; ownership moves to the tab helper further down.
  const std::string html = page->GetHTMLContents();
  base::WeakPtr<content::NavigationHandle> navigation =
      web_contents->GetController().LoadPostCommitErrorPage(web_contents->GetPrimaryMainFrame(),
                                                            unsafe_url, html);
  // The weak pointer is null when no navigation was started, and then there is nothing to attach
  // the page to.
  if (navigation) {
    security_interstitials::SecurityInterstitialTabHelper::AssociateBlockingPage(
        navigation.get(), std::move(page));
  }
  // Otherwise the page goes: the check is already answered.
}

std::unique_ptr<security_interstitials::SecurityInterstitialPage>
BaseUIManager::CreatePostCommitBlockingPage(content::WebContents* web_contents,
                                            const GURL& blocked_url,
                                            const UnsafeResource& resource) {
  LOG(ERROR) << "BaseUIManager makes no warning pages";
  return nullptr;
}

void BaseUIManager::OnBlockingPageDone(const std::vector<UnsafeResource>& resources, bool proceed,
                                       content::WebContents* web_contents,
                                       const GURL& main_frame_url, bool showed_interstitial) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Reducing a key a second time gives the same key, so callers may pass a full page URL or one
  // that is already reduced.
  const GURL key = AllowlistKeyForUrl(main_frame_url);
  for (const UnsafeResource& resource : resources) {
    // Each resource has its own waiting check, so every one is answered, even if all of them
    // belong to the same page.
    resource.DispatchCallback(proceed, showed_interstitial);
    if (proceed) {
      AddToAllowlist(key, web_contents, /*pending=*/false, resource.threat_type);
    } else if (web_contents && !key.is_empty()) {
      if (auto* set = AllowlistSet::FromWebContents(web_contents)) {
        if (auto it = set->pending.find(key); it != set->pending.end()) {
          // Each resource takes back one warning. With a count of 2 and two resources, the first
          // lowers it to 1 and the second removes the entry.
          if (it->second.second <= 1) {
            set->pending.erase(it);
          } else {
            --it->second.second;
          }
        }
      }
    }
  }
}

bool BaseUIManager::IsAllowlisted(const UnsafeResource& resource) {
  content::WebContents* web_contents = GetWebContentsForResource(resource);
  if (!web_contents) {
    return false;
  }
  // Only a sub-resource needs the entry, to find its page. Pending sites are left out here,
  // because a warning still on screen is no permission to load.
  return IsAllowlistedOrPending(resource.url, resource.is_subresource,
                                resource.is_subresource ? NavigationEntryForResource(resource)
                                                        : nullptr,
                                web_contents, /*allowlist_only=*/true, nullptr);
}

bool BaseUIManager::IsAllowlistedOrPending(const GURL& url, bool is_subresource,
                                           const content::NavigationEntry* entry,
                                           content::WebContents* web_contents,
                                           bool allowlist_only, SBThreatType* threat_type) {
  GURL key;
  if (is_subresource) {
    if (!entry) {
      return false;
    }
    key = AllowlistKeyForUrl(entry->GetURL());
  } else {
    key = AllowlistKeyForUrl(url);
  }
  // The set is created on the first recorded warning or decision, so a null set means that nothing
  // has been noted for this tab.
  AllowlistSet* set = AllowlistSet::FromWebContents(web_contents);
  if (key.is_empty() || !set) {
    return false;
  }
  // Looked up before the pending sites, so the type the user proceeded on is the one reported when
  // a site is in both maps.
  if (auto it = set->allowlisted.find(key); it != set->allowlisted.end()) {
    if (threat_type) *threat_type = it->second;
    return true;
  }
  if (allowlist_only) {
    return false;
  }
  if (auto it = set->pending.find(key); it != set->pending.end()) {
    if (threat_type) *threat_type = it->second.first;
    return true;
  }
  return false;
}

void BaseUIManager::AddToAllowlist(const GURL& key, content::WebContents* web_contents,
                                   bool pending, SBThreatType threat_type) {
  if (!web_contents) {
    return;
  }
  // Creating the set does nothing if the tab already has one, so earlier records are kept.
  AllowlistSet::CreateForWebContents(web_contents);
  AllowlistSet* set = AllowlistSet::FromWebContents(web_contents);
  if (key.is_empty()) {
    return;
  }
  if (pending) {
    // A new site starts with a count of 1. If a phishing warning is followed by a malware one, the
    // entry holds malware and 2: the latest type, with both warnings counted.
    auto [it, inserted] = set->pending.try_emplace(key, threat_type, 1);
    if (!inserted) {
      it->second.first = threat_type;
      ++it->second.second;
    }
    return;
  }
  // The first type the user proceeded on stays. A new entry also drops the site's pending record,
  // whatever its count.
  if (set->allowlisted.try_emplace(key, threat_type).second) {
    set->pending.erase(key);
  }
}

void BaseUIManager::AddPendingMainFrameResource(const GURL& url, const UnsafeResource& resource) {
  // The same URL may be queued more than once; entries keep their order of arrival.
  pending_main_frame_resources_.emplace_back(url, resource);
}

// Lower numbers are more severe. When kLeastSevere is returned, `resource` has not been written,
// so callers must check the result before they use it.
uint32_t BaseUIManager::PopMostSevereResource(content::NavigationHandle* navigation,
                                              UnsafeResource* resource) {
  uint32_t best = kLeastSevere;
  if (!navigation) {
    return best;
  }
  for (const GURL& url : navigation->GetRedirectChain()) {
    // Finds the oldest entry queued for this URL; the match is on the full URL, not on the
    // allowlist key.
    auto it = std::find_if(pending_main_frame_resources_.begin(),
                           pending_main_frame_resources_.end(),
                           [&url](const auto& pair) { return pair.first == url; });
    if (it == pending_main_frame_resources_.end()) {
      continue;
    }
    // Moved out before the erase, which invalidates the iterator. The entry leaves the queue even
    // if it turns out not to be the most severe.
    UnsafeResource popped = std::move(it->second);
    pending_main_frame_resources_.erase(it);
    const uint32_t severity = ThreatSeverity(popped.threat_type);
    // A later URL of the chain wins a tie.
    if (severity <= best && severity != kLeastSevere) {
      best = severity;
      *resource = std::move(popped);
    }
  }
  return best;
}

void BaseUIManager::SendThreatReport(content::BrowserContext* browser_context,
                                     std::unique_ptr<ClientSafeBrowsingReportRequest> report) {}

// DisplayBlockingPage() calls this before it answers the check, so an override runs while the load
// is still held.
void BaseUIManager::SendHitReport(const UnsafeResource& resource) {}

std::string BaseUIManager::app_locale() const {
  return "en-US";
}

GURL BaseUIManager::default_safe_page() const {
  return GURL("about:blank");
}

}  // namespace talvex_safe_browsing
