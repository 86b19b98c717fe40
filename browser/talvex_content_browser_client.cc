#include "browser/talvex_content_browser_client.h"

#include <utility>

#include "base/functional/bind.h"
#include "browser/page_graph/page_graph_blocked_rules.h"
#include "browser/safe_browsing/safe_browsing_content_client_parts.h"
#include "browser/safe_browsing/talvex_safe_browsing_service.h"
#include "browser/safe_browsing/url_checker_delegate_impl.h"
#include "browser/startup_step.h"
#include "browser/widevine/talvex_drm_tab_helper.h"
#include "browser/zelko_browser_process.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_prefs.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/common/url_loader_throttle.h"
#include "redoze/browser/durezevi_browser_main.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/safe_browsing/safe_browsing_service.h"
#include "services/network/public/cpp/resource_request.h"

TalvexSafeBrowsingPart::TalvexSafeBrowsingPart(base::OnceClosure on_threads_created,
                                               base::OnceClosure on_main_loop_done)
    : on_threads_created_(std::move(on_threads_created)),
      on_main_loop_done_(std::move(on_main_loop_done)) {}

TalvexSafeBrowsingPart::~TalvexSafeBrowsingPart() = default;

void TalvexSafeBrowsingPart::PostCreateThreads() {
  if (on_threads_created_) {
    std::move(on_threads_created_).Run();
  }
}

void TalvexSafeBrowsingPart::PostMainMessageLoopRun() {
  if (on_main_loop_done_) {
    std::move(on_main_loop_done_).Run();
  }
}

TalvexContentBrowserClient::TalvexContentBrowserClient() = default;

TalvexContentBrowserClient::~TalvexContentBrowserClient() {
  weak_factory_.InvalidateWeakPtrs();
}

std::unique_ptr<content::BrowserMainParts> TalvexContentBrowserClient::CreateBrowserMainParts(
    bool is_integration_test) {
  std::unique_ptr<content::BrowserMainParts> main_parts =
      ZelkoContentBrowserClient::CreateBrowserMainParts(is_integration_test);
  static_cast<DurezeviBrowserMainParts*>(main_parts.get())->AddParts(CreateSafeBrowsingPart());
  return main_parts;
}

std::unique_ptr<TalvexSafeBrowsingPart> TalvexContentBrowserClient::CreateSafeBrowsingPart() {
  return std::make_unique<TalvexSafeBrowsingPart>(
      base::BindOnce(&TalvexContentBrowserClient::TakeSafeBrowsingService,
                     weak_factory_.GetWeakPtr()),
      base::BindOnce(&TalvexContentBrowserClient::ReleaseSafeBrowsingService,
                     weak_factory_.GetWeakPtr()));
}

void TalvexContentBrowserClient::TakeSafeBrowsingService() {
  // The first call makes the service; the previous reference, if any, goes
  // on this (the UI) thread.
  safe_browsing_service_ =
      g_zelko_browser_process ? g_zelko_browser_process->GetSafeBrowsingService() : nullptr;
  ZELKO_STARTUP_STEP(safe_browsing_service_ ? "safe-browsing service taken"
                                            : "no safe-browsing service");
}

scoped_refptr<safe_browsing::UrlCheckerDelegateImpl>
TalvexContentBrowserClient::GetSafeBrowsingUrlCheckerDelegate(
    bool safe_browsing_enabled, bool should_check_on_sb_disabled,
    const std::vector<std::string>& allowlist_domains) {
  // 1.
  if (!safe_browsing_enabled && !should_check_on_sb_disabled) {
    return nullptr;
  }
  // 2. The service keeps the one delegate, so that its shutdown takes the
  // delegate's hold on the lists with it.
  auto* service = safe_browsing_service_
                      ? dynamic_cast<safe_browsing::TalvexSafeBrowsingService*>(
                            safe_browsing_service_.get())
                      : nullptr;
  scoped_refptr<safe_browsing::UrlCheckerDelegateImpl> delegate =
      service ? service->GetUrlCheckerDelegate() : nullptr;
  // 3.
  if (delegate) {
    delegate->ReplaceAllowlistDomains(allowlist_domains);
  }
  // 4.
  return delegate;
}

safe_browsing::UrlCheckerDelegateGetter
TalvexContentBrowserClient::SafeBrowsingUrlCheckerDelegateGetter() {
  // The client lives until the process ends; a getter asked after that
  // finds no client and so no delegate.
  return base::BindRepeating(
      [](base::WeakPtr<TalvexContentBrowserClient> client, bool enabled, bool check_when_disabled,
         const std::vector<std::string>& allowlist)
          -> scoped_refptr<safe_browsing::UrlCheckerDelegateImpl> {
        return client ? client->GetSafeBrowsingUrlCheckerDelegate(enabled, check_when_disabled,
                                                                  allowlist)
                      : nullptr;
      },
      weak_factory_.GetWeakPtr());
}

void TalvexContentBrowserClient::ReleaseSafeBrowsingService() {
  // The client outlives the threads; the service must not: its last
  // reference goes on the UI thread.
  safe_browsing_service_ = nullptr;
}

std::vector<std::unique_ptr<content::URLLoaderThrottle>>
TalvexContentBrowserClient::CreateURLLoaderThrottles(
    const network::ResourceRequest& request, content::BrowserContext* browser_context,
    const base::RepeatingCallback<content::WebContents*()>& wc_getter,
    content::NavigationUIData* navigation_ui_data, int frame_tree_node_id,
    std::optional<int64_t> navigation_id) {
  std::vector<std::unique_ptr<content::URLLoaderThrottle>> throttles =
      ZelkoContentBrowserClient::CreateURLLoaderThrottles(request, browser_context, wc_getter,
                                                          navigation_ui_data, frame_tree_node_id,
                                                          navigation_id);
  // An address the profile's allow-list covers is never checked.
  Profile* profile = Profile::FromBrowserContext(browser_context);
  if (profile && talvex_safe_browsing::IsUrlAllowlistedByPolicy(request.url, *profile->GetPrefs())) {
    return throttles;
  }
  for (auto& throttle : safe_browsing::CreateSafeBrowsingURLLoaderThrottles(
           browser_context, wc_getter, frame_tree_node_id, SafeBrowsingUrlCheckerDelegateGetter())) {
    throttles.push_back(std::move(throttle));
  }
  return throttles;
}

void TalvexContentBrowserClient::ExposeInterfacesToRenderer(
    content::InterfaceRegistry* registry, content::InterfaceRegistry* associated_registry,
    content::RenderProcessHost* render_process_host) {
  ZelkoContentBrowserClient::ExposeInterfacesToRenderer(registry, associated_registry,
                                                        render_process_host);
  // Until the service is taken no renderer gets safe browsing's interfaces.
  if (safe_browsing_service_) {
    safe_browsing::RegisterSafeBrowsingInterfaceBinders(render_process_host->GetID(), registry,
                                                        SafeBrowsingUrlCheckerDelegateGetter());
  }
}

void TalvexContentBrowserClient::RegisterAssociatedInterfaceBindersForRenderFrameHost(
    content::RenderFrameHost& frame, content::InterfaceRegistry& associated_registry) {
  ZelkoContentBrowserClient::RegisterAssociatedInterfaceBindersForRenderFrameHost(
      frame, associated_registry);
  associated_registry.AddInterface<talvex_drm::mojom::TalvexDRM>(
      base::BindRepeating(
          [](content::RenderFrameHost* frame,
             mojo::PendingReceiver<talvex_drm::mojom::TalvexDRM> receiver) {
            TalvexDrmTabHelper::BindTalvexDRM(std::move(receiver), frame);
          },
          base::Unretained(&frame)));
  safe_browsing::RegisterSafeBrowsingAssociatedInterfaceBinders(frame, associated_registry);
}

void TalvexContentBrowserClient::AttachTabHelpers(content::WebContents* web_contents) {
  ZelkoContentBrowserClient::AttachTabHelpers(web_contents);
  safe_browsing::AttachSafeBrowsingTabHelpers(web_contents);
  // Which filter blocked each load, for the tab's page graphs.
  PageGraphBlockedRules::CreateForWebContents(web_contents);
}

std::vector<std::unique_ptr<content::NavigationThrottle>>
TalvexContentBrowserClient::CreateThrottlesForNavigation(content::NavigationHandle* handle) {
  std::vector<std::unique_ptr<content::NavigationThrottle>> throttles =
      ZelkoContentBrowserClient::CreateThrottlesForNavigation(handle);
  if (auto throttle = safe_browsing::MaybeCreateSafeBrowsingNavigationThrottle(handle)) {
    throttles.push_back(std::move(throttle));
  }
  return throttles;
}
