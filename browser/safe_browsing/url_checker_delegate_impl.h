// The browser's URL checker delegate: one for all checkers, shared across
// threads. It gives the checkers the threats to look for and the local
// database, skips requests to the policy's allowlisted domains, and posts
// everything that needs the UI (warning pages, prefetch clean-up) to the UI
// manager on the UI thread.
#ifndef BROWSER_SAFE_BROWSING_URL_CHECKER_DELEGATE_IMPL_H_
#define BROWSER_SAFE_BROWSING_URL_CHECKER_DELEGATE_IMPL_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/synchronization/lock.h"
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"
#include "components/talvex_safe_browsing/core/browser/url_checker_delegate.h"

namespace safe_browsing {

class UrlCheckerDelegateImpl : public talvex_safe_browsing::UrlCheckerDelegate {
 public:
  UrlCheckerDelegateImpl(
      scoped_refptr<talvex_safe_browsing::SafeBrowsingDatabaseManager> database_manager,
      scoped_refptr<talvex_safe_browsing::UIManager> ui_manager);

  // talvex_safe_browsing::UrlCheckerDelegate:
  void MaybeDestroyNoStatePrefetchContents(
      talvex_safe_browsing::WebContentsGetter web_contents_getter) override;
  void StartDisplayingBlockingPageHelper(const talvex_safe_browsing::UnsafeResource& resource,
                                         const std::string& method,
                                         const net::HttpRequestHeaders& headers,
                                         bool is_main_frame, bool has_user_gesture) override;
  void CheckLookupMechanismExperimentEligibility(
      const talvex_safe_browsing::UnsafeResource& resource,
      base::OnceCallback<void(bool)> callback,
      scoped_refptr<base::SequencedTaskRunner> callback_task_runner) override;
  void StartObservingInteractionsForDelayedBlockingPageHelper(
      const talvex_safe_browsing::UnsafeResource& resource, bool is_main_frame) override;
  bool IsPolicyAllowlisted(const GURL& url) override;
  void ReplaceAllowlistDomains(std::vector<std::string> domains) override;
  bool SkipsRequestByPolicy(const GURL& original_url, int frame_tree_node_id,
                            int render_process_id,
                            const std::optional<base::UnguessableToken>& frame_token,
                            bool originated_from_service_worker) override;
  void NotifySuspiciousSiteDetected(
      talvex_safe_browsing::WebContentsGetter web_contents_getter) override;
  const std::vector<talvex_safe_browsing::SBThreatType>& WantedThreatTypes() override;
  scoped_refptr<talvex_safe_browsing::SafeBrowsingDatabaseManager> LocalDatabase() override;

  talvex_safe_browsing::UIManager* ui_manager() const { return ui_manager_.get(); }

 private:
  ~UrlCheckerDelegateImpl() override;

  // UI thread.
  void ProcessUnsafeResourceWebContent(const talvex_safe_browsing::UnsafeResource& resource);
  void StartObservingInteractions(const talvex_safe_browsing::UnsafeResource& resource,
                                  bool is_main_frame);

  const scoped_refptr<talvex_safe_browsing::SafeBrowsingDatabaseManager> database_manager_;
  const scoped_refptr<talvex_safe_browsing::UIManager> ui_manager_;
  // Replaced on the UI thread while checkers read it on theirs.
  base::Lock allowlist_lock_;
  std::vector<std::string> allowlist_domains_;
  const std::vector<talvex_safe_browsing::SBThreatType> wanted_threat_types_;
  base::WeakPtrFactory<UrlCheckerDelegateImpl> weak_factory_{this};
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_URL_CHECKER_DELEGATE_IMPL_H_
