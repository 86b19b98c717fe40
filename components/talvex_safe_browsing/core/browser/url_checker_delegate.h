// What a URL checker asks of the browser: which threats to look for, the
// local database, the enterprise allowlist, and everything that needs the
// browser's UI (warning pages, prefetch clean-up, the suspicious-site
// notice). Shared by every checker of the browser, across threads; an
// implementation posts its UI work to the UI thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_URL_CHECKER_DELEGATE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_URL_CHECKER_DELEGATE_H_

#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/task/sequenced_task_runner.h"
#include "base/unguessable_token.h"
#include "components/talvex_safe_browsing/core/browser/db/database_manager.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"
#include "net/http/http_request_headers.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace talvex_safe_browsing {

using WebContentsGetter = base::RepeatingCallback<content::WebContents*()>;

class UrlCheckerDelegate : public base::RefCountedThreadSafe<UrlCheckerDelegate> {
 public:
  // Drops a prefetched page of the tab that turned out unsafe.
  virtual void MaybeDestroyNoStatePrefetchContents(WebContentsGetter web_contents_getter) = 0;
  // Hands an unsafe verdict to the UI; the decision comes back through the
  // resource's callback (or never, when its tab has gone).
  virtual void StartDisplayingBlockingPageHelper(const UnsafeResource& resource,
                                                 const std::string& method,
                                                 const net::HttpRequestHeaders& headers,
                                                 bool is_main_frame, bool has_user_gesture) = 0;
  // Holds the warning of a delayed-warning verdict until the user interacts
  // with the page.
  virtual void StartObservingInteractionsForDelayedBlockingPageHelper(
      const UnsafeResource& resource, bool is_main_frame) = 0;
  // For the lookup-mechanism experiment: whether a warning for `resource`
  // would really be shown, answered on `callback_task_runner`.
  virtual void CheckLookupMechanismExperimentEligibility(
      const UnsafeResource& resource, base::OnceCallback<void(bool)> callback,
      scoped_refptr<base::SequencedTaskRunner> callback_task_runner) = 0;
  virtual bool IsPolicyAllowlisted(const GURL& url) = 0;
  virtual void ReplaceAllowlistDomains(std::vector<std::string> domains) = 0;
  // True: the request's domain is exempted from checks altogether.
  virtual bool SkipsRequestByPolicy(const GURL& original_url, int frame_tree_node_id,
                                    int render_process_id,
                                    const std::optional<base::UnguessableToken>& frame_token,
                                    bool originated_from_service_worker) = 0;
  virtual void NotifySuspiciousSiteDetected(WebContentsGetter web_contents_getter) = 0;
  virtual const std::vector<SBThreatType>& WantedThreatTypes() = 0;
  virtual scoped_refptr<SafeBrowsingDatabaseManager> LocalDatabase() = 0;

 protected:
  friend class base::RefCountedThreadSafe<UrlCheckerDelegate>;
  virtual ~UrlCheckerDelegate() = default;
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CORE_BROWSER_URL_CHECKER_DELEGATE_H_
