// The product layer of the content browser client, over the core layer: the
// product's safe browsing on every navigation, every load and every
// renderer, and the one-shot start-up part that hands the client the
// browser's safe-browsing service once the threads exist.
#ifndef BROWSER_TALVEX_CONTENT_BROWSER_CLIENT_H_
#define BROWSER_TALVEX_CONTENT_BROWSER_CLIENT_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "browser/safe_browsing/safe_browsing_content_client_parts.h"
#include "browser/zelko_content_browser_client.h"
#include "redoze/browser/durezevi_browser_main_extra_parts.h"

namespace safe_browsing {
class SafeBrowsingService;
class UrlCheckerDelegateImpl;
}

// Runs its first callback once, at the platform's post-thread-creation
// step, and its second once the main loop is over, while the UI thread still
// runs (so what the first took is let go where it may be deleted); a
// callback that never ran is dropped with the part.
class TalvexSafeBrowsingPart : public DurezeviBrowserMainExtraParts {
 public:
  TalvexSafeBrowsingPart(base::OnceClosure on_threads_created, base::OnceClosure on_main_loop_done);
  ~TalvexSafeBrowsingPart() override;

  void PostCreateThreads() override;
  void PostMainMessageLoopRun() override;

 private:
  base::OnceClosure on_threads_created_;
  base::OnceClosure on_main_loop_done_;
};

class TalvexContentBrowserClient : public ZelkoContentBrowserClient {
 public:
  TalvexContentBrowserClient();
  ~TalvexContentBrowserClient() override;

  // The core layer's main parts with one more part: the safe-browsing part
  // below.
  std::unique_ptr<content::BrowserMainParts> CreateBrowserMainParts(
      bool is_integration_test) override;
  // The part that takes the browser's safe-browsing service into this
  // client when the threads exist (held weakly: a client gone first is left
  // alone).
  std::unique_ptr<TalvexSafeBrowsingPart> CreateSafeBrowsingPart();

  // After the core layer's: safe browsing's throttle on every load whose
  // address the profile's safe-browsing allow-list does not cover.
  std::vector<std::unique_ptr<content::URLLoaderThrottle>> CreateURLLoaderThrottles(
      const network::ResourceRequest& request, content::BrowserContext* browser_context,
      const base::RepeatingCallback<content::WebContents*()>& wc_getter,
      content::NavigationUIData* navigation_ui_data, int frame_tree_node_id,
      std::optional<int64_t> navigation_id) override;
  // After the core layer's list: safe browsing's warning-page throttle.
  std::vector<std::unique_ptr<content::NavigationThrottle>> CreateThrottlesForNavigation(
      content::NavigationHandle* navigation_handle) override;
  // After the core layer's: safe browsing's recorder of navigations.
  void AttachTabHelpers(content::WebContents* web_contents) override;
  // After the core layer's: safe browsing's interfaces for the renderer
  // process, once the client holds the safe-browsing service.
  void ExposeInterfacesToRenderer(content::InterfaceRegistry* registry,
                                  content::InterfaceRegistry* associated_registry,
                                  content::RenderProcessHost* render_process_host) override;

  // After the core layer's: the product's DRM interface and the warning
  // pages' commands.
  void RegisterAssociatedInterfaceBindersForRenderFrameHost(
      content::RenderFrameHost& frame, content::InterfaceRegistry& associated_registry) override;

  // The delegate of every URL check (the loads' throttles and the
  // renderers' checks): none when safe browsing is off and no check is
  // asked for while it is off, or before the client holds the service;
  // otherwise the service's one delegate, made on first use, with
  // `allowlist_domains` as the hosts it skips. UI thread.
  scoped_refptr<safe_browsing::UrlCheckerDelegateImpl> GetSafeBrowsingUrlCheckerDelegate(
      bool safe_browsing_enabled, bool should_check_on_sb_disabled,
      const std::vector<std::string>& allowlist_domains);

  // The service the safe-browsing part took; null before it ran.
  safe_browsing::SafeBrowsingService* safe_browsing_service() const {
    return safe_browsing_service_.get();
  }

 private:
  // GetSafeBrowsingUrlCheckerDelegate as the callback handed to the
  // throttles and the renderers' binders (weakly bound; UI thread).
  safe_browsing::UrlCheckerDelegateGetter SafeBrowsingUrlCheckerDelegateGetter();
  void TakeSafeBrowsingService();
  void ReleaseSafeBrowsingService();

  scoped_refptr<safe_browsing::SafeBrowsingService> safe_browsing_service_;
  base::WeakPtrFactory<TalvexContentBrowserClient> weak_factory_{this};
};

#endif  // BROWSER_TALVEX_CONTENT_BROWSER_CLIENT_H_
