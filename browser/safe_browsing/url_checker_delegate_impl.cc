/*
 * Answers URL checkers from state held here and moves their warning work to the UI thread. An
 * unsafe resource is carried there by a posted task, which looks up its tab and then either
 * answers through the resource's own callback or hands it to the UI manager. Delayed warnings take
 * the same kind of hop, but normally end in an observer that waits for the user to interact with
 * the page. The allowlist is replaced and read under one lock, while the managers and the threat
 * list are const and need none.
 */
#include "browser/safe_browsing/url_checker_delegate_impl.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "browser/safe_browsing/delayed_warning_interaction_observer.h"
#include "components/talvex_safe_browsing/content/browser/triggers/suspicious_site_trigger.h"
#include "components/talvex_safe_browsing/content/browser/warning_page_strings.h"
#include "components/talvex_safe_browsing/content/browser/warning_page_ui.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"

namespace safe_browsing {

using talvex_safe_browsing::SBThreatType;
using talvex_safe_browsing::UnsafeResource;

// The threat list is filled once here and never changed, which is why WantedThreatTypes can hand
// out a reference to it without a lock. A type missing from this list is not among those the
// checkers are told to look for.
UrlCheckerDelegateImpl::UrlCheckerDelegateImpl(
    scoped_refptr<talvex_safe_browsing::SafeBrowsingDatabaseManager> database_manager,
    scoped_refptr<talvex_safe_browsing::UIManager> ui_manager)
    : database_manager_(std::move(database_manager)),
      ui_manager_(std::move(ui_manager)),
      wanted_threat_types_({talvex_safe_browsing::SB_THREAT_TYPE_URL_PHISHING,
                            talvex_safe_browsing::SB_THREAT_TYPE_URL_MALWARE,
                            talvex_safe_browsing::SB_THREAT_TYPE_URL_UNWANTED,
                            talvex_safe_browsing::SB_THREAT_TYPE_SUSPICIOUS_SITE,
                            talvex_safe_browsing::SB_THREAT_TYPE_BILLING,
                            talvex_safe_browsing::SB_THREAT_TYPE_URL_SCAM_WEB3}) {}

UrlCheckerDelegateImpl::~UrlCheckerDelegateImpl() = default;

void UrlCheckerDelegateImpl::MaybeDestroyNoStatePrefetchContents(
    talvex_safe_browsing::WebContentsGetter web_contents_getter) {
  // This platform keeps no prefetched pages: nothing to destroy.
}

// Only the resource travels on to the UI thread; the method, headers, frame flag and gesture flag
// play no part in the decision. The task holds its own copy, so the caller's reference need not
// outlive this call.
void UrlCheckerDelegateImpl::StartDisplayingBlockingPageHelper(
    const UnsafeResource& resource, const std::string& method,
    const net::HttpRequestHeaders& headers, bool is_main_frame, bool has_user_gesture) {
  content::GetUIThreadTaskRunner()->PostTask(
      FROM_HERE, base::BindOnce(&UrlCheckerDelegateImpl::ProcessUnsafeResourceWebContent,
                                weak_factory_.GetWeakPtr(), resource));
}

void UrlCheckerDelegateImpl::ProcessUnsafeResourceWebContent(const UnsafeResource& resource) {
  content::WebContents* web_contents = talvex_safe_browsing::GetWebContentsForResource(resource);
  if (!web_contents) {
    return;  // The tab went: nobody is left to answer.
  }
  // The tab already shows the warning for this host: no second one.
  const content::NavigationEntry* entry = web_contents->GetController().GetLastCommittedEntry();
  if (entry &&
      web_contents->GetTitle() == base::UTF8ToUTF16(talvex_safe_browsing::WarningPageText(
                                              talvex_safe_browsing::IDS_SAFEBROWSING_TAB_TITLE))) {
    const GURL& shown = entry->GetVirtualURL().is_empty() ? entry->GetURL() : entry->GetVirtualURL();
    if (shown.host() == resource.url.host()) {
      resource.DispatchCallback(true, false);
      return;
    }
  }
  // The task holds a reference to the UI manager rather than to this delegate, so the warning
  // still goes ahead if the delegate is released before it runs. Being posted, it starts after
  // this method has returned, not inside it.
  content::GetUIThreadTaskRunner()->PostTask(
      FROM_HERE, base::BindOnce(&talvex_safe_browsing::UIManager::StartDisplayingBlockingPage,
                                ui_manager_, resource));
}

// The callback and the task runner it belongs to are moved into the task together, so the UI
// manager has both when it runs on the UI thread. Nothing is answered before this method returns.
void UrlCheckerDelegateImpl::CheckLookupMechanismExperimentEligibility(
    const UnsafeResource& resource, base::OnceCallback<void(bool)> callback,
    scoped_refptr<base::SequencedTaskRunner> callback_task_runner) {
  content::GetUIThreadTaskRunner()->PostTask(
      FROM_HERE,
      base::BindOnce(&talvex_safe_browsing::UIManager::CheckLookupMechanismExperimentEligibility,
                     ui_manager_, resource, std::move(callback), std::move(callback_task_runner)));
}

void UrlCheckerDelegateImpl::StartObservingInteractionsForDelayedBlockingPageHelper(
    const UnsafeResource& resource, bool is_main_frame) {
  content::GetUIThreadTaskRunner()->PostTask(
      FROM_HERE, base::BindOnce(&UrlCheckerDelegateImpl::StartObservingInteractions,
                                weak_factory_.GetWeakPtr(), resource, is_main_frame));
}

// The order of the cases matters. The tab comes first, since an observer cannot be made without
// one; then the UI manager's allowlist, so that a site the user has already accepted gets no
// observer; only what is left waits for an interaction. The UI manager is called directly here
// because this already runs on the UI thread.
void UrlCheckerDelegateImpl::StartObservingInteractions(const UnsafeResource& resource,
                                                        bool is_main_frame) {
  content::WebContents* web_contents = talvex_safe_browsing::GetWebContentsForResource(resource);
  if (!web_contents) {
    // No page to watch: the warning (and its answer) at once.
    ui_manager_->StartDisplayingBlockingPage(resource);
    return;
  }
  if (ui_manager_->IsAllowlisted(resource)) {
    // The user already proceeded on this site in this tab: nothing to hold
    // back, and no key press of theirs is taken for it.
    resource.DispatchCallback(true, false);
    return;
  }
  DelayedWarningInteractionObserver::CreateForTab(web_contents, resource, is_main_frame,
                                                  ui_manager_);
}

bool UrlCheckerDelegateImpl::IsPolicyAllowlisted(const GURL& url) {
  return false;
}

// The new list replaces the old one whole, so a domain left out of it stops being skipped. A check
// running at the same time sees either the old list or the new one, never a mix.
void UrlCheckerDelegateImpl::ReplaceAllowlistDomains(std::vector<std::string> domains) {
  base::AutoLock hold(allowlist_lock_);
  allowlist_domains_ = std::move(domains);
}

bool UrlCheckerDelegateImpl::SkipsRequestByPolicy(
    const GURL& original_url, int frame_tree_node_id, int render_process_id,
    const std::optional<base::UnguessableToken>& frame_token, bool originated_from_service_worker) {
  base::AutoLock hold(allowlist_lock_);
  for (const std::string& domain : allowlist_domains_) {
    if (original_url.DomainIs(domain)) {
      return true;
    }
  }
  return false;
}

void UrlCheckerDelegateImpl::NotifySuspiciousSiteDetected(
    talvex_safe_browsing::WebContentsGetter web_contents_getter) {
  // The tab's trigger, if it carries one, hears of it on the UI thread.
  content::GetUIThreadTaskRunner()->PostTask(
      FROM_HERE,
      base::BindOnce(&talvex_safe_browsing::SuspiciousSiteTrigger::OnSuspiciousSiteDetected,
                     std::move(web_contents_getter)));
}

// The reference points into this object, so a caller must keep the delegate alive while using it.
const std::vector<SBThreatType>& UrlCheckerDelegateImpl::WantedThreatTypes() {
  return wanted_threat_types_;
}

scoped_refptr<talvex_safe_browsing::SafeBrowsingDatabaseManager>
UrlCheckerDelegateImpl::LocalDatabase() {
  return database_manager_;
}

}  // namespace safe_browsing
