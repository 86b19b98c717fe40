// One navigation of one frame: asks the content browser client for its
// throttles, runs them before the request starts, at every redirect (hop by
// hop: a redirect a throttle defers is not requested until it resumes),
// when the request fails and when the response arrives, loads the document,
// and commits it, or an error page a throttle gave, or ends without a
// commit. The tab's observers hear of each step.
//
// Owned by the FrameLoader of the navigation; lives on the UI thread. The
// owner hears once, through `done`, that the navigation ended.
#ifndef CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_REQUEST_H_
#define CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_REQUEST_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "content/common/url_loader_throttle_steps.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/web_contents_observer.h"

namespace net {
class HttpResponseHeaders;
struct RedirectInfo;
}  // namespace net

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
struct ResourceRequest;
namespace mojom {
struct URLResponseHead;
}
}  // namespace network

namespace content {

class BrowserContext;
class RenderFrameHost;
class WebContents;

// The referrer a load from the document at `document_url` to `request_url`
// sends: `referrer` sanitised for the request, then cut further where the
// content browser client wants (for navigations and sub-resources alike).
Referrer ReferrerForRequest(BrowserContext* browser_context, const GURL& request_url,
                            const GURL& document_url, const Referrer& referrer);

class NavigationRequest : public NavigationHandle {
 public:
  // Documents larger than this fail to load.
  static constexpr size_t kMaxBodySize = 16 << 20;
  // Server redirects followed before the navigation fails.
  static constexpr int kMaxRedirects = 20;
  // The scheme of isolated web apps' pages, which load only where the
  // embedder enables them (ContentBrowserClient::AreIsolatedWebAppsEnabled).
  static constexpr char kIsolatedAppScheme[] = "isolated-app";
  // What became of an HTTPS upgrade, one sample per event: tried, its load
  // committed over HTTPS, or it failed (fell back to HTTP, or, when it may
  // not, ended on an error page).
  static constexpr char kHttpsUpgradeEventHistogram[] = "Security.HttpsFirstMode.NavigationEvent";
  enum class HttpsUpgradeEvent { kAttempted = 0, kSucceeded = 1, kFailed = 2, kMaxValue = kFailed };

  // The committed document's body; none when nothing (or an error page)
  // committed.
  using DoneCallback = base::OnceCallback<void(std::optional<std::string> document)>;

  NavigationRequest(WebContents* web_contents, RenderFrameHost* frame,
                    const NavigationController::LoadURLParams& params, DoneCallback done);
  NavigationRequest(const NavigationRequest&) = delete;
  NavigationRequest& operator=(const NavigationRequest&) = delete;
  ~NavigationRequest() override;

  void Start();
  base::WeakPtr<NavigationHandle> GetWeakHandle() { return handle_weak_factory_.GetWeakPtr(); }

  // The document load as the tab's observers hear of it.
  const ResourceLoadInfo& load_info() const { return load_info_; }
  // The charset the response's Content-Type (or a data: URL) gave; empty:
  // none.
  const std::string& response_charset() const { return response_charset_; }
  // When the navigation started, its first request went out (after the
  // throttles' start checks), its last redirect came and its response
  // began; null for a moment not reached.
  struct Moments {
    base::TimeTicks start;
    base::TimeTicks fetch_start;
    base::TimeTicks last_redirect;
    base::TimeTicks response_start;
  };
  const Moments& moments() const { return moments_; }

  // NavigationHandle:
  int64_t GetNavigationId() const override { return navigation_id_; }
  NavigationUIData* GetNavigationUIData() const override { return navigation_ui_data_.get(); }
  const GURL& GetURL() const override { return redirect_chain_.back(); }
  const std::vector<GURL>& GetRedirectChain() const override { return redirect_chain_; }
  WebContents* GetWebContents() const override { return web_contents_; }
  int GetFrameTreeNodeId() const override;
  RenderFrameHost* GetRenderFrameHost() const override;
  bool IsInMainFrame() const override;
  bool IsInPrimaryMainFrame() const override;
  bool IsSameDocument() const override { return false; }
  bool IsDownload() const override { return is_download_; }
  bool IsRendererInitiated() const override { return params_.is_renderer_initiated; }
  bool HasUserGesture() const override { return params_.has_user_gesture; }
  ui::PageTransition GetPageTransition() const override { return transition_; }
  const Referrer& GetReferrer() const override { return params_.referrer; }
  // The referrer the last request sent (after the policy cut it; empty for
  // none): what the document it commits reads as document.referrer.
  const GURL& sent_referrer() const { return sent_referrer_; }
  const std::optional<url::Origin>& GetInitiatorOrigin() const override {
    return params_.initiator_origin;
  }
  RestoreType GetRestoreType() const override { return params_.restore_type; }
  ReloadType GetReloadType() const override { return params_.reload_type; }
  const net::HttpRequestHeaders& GetRequestHeaders() const override { return request_headers_; }
  const net::HttpResponseHeaders* GetResponseHeaders() const override {
    return response_headers_.get();
  }
  bool IsPost() const override { return method_ == "POST"; }
  bool HasCommitted() const override { return has_committed_; }
  bool IsErrorPage() const override { return is_error_page_; }
  net::Error GetNetErrorCode() const override { return net_error_; }
  const std::optional<std::string>& GetErrorPageContent() const override {
    return error_page_content_;
  }
  const std::vector<ThrottleDecision>& GetThrottleDecisions() const override {
    return decisions_;
  }
  const GURL& GetRefusedRedirectURL() const override { return refused_redirect_url_; }

 private:
  enum class Step { kStart, kRedirect, kFail, kResponse };

  // The document that asked for this navigation.
  GURL DocumentURLOfNavigation() const;

  // NavigationHandle:
  void ResumeFromThrottle(NavigationThrottle* throttle) override;
  void CancelDeferredFromThrottle(NavigationThrottle* throttle,
                                  NavigationThrottle::ThrottleCheckResult result) override;

  // The throttles, one step.
  void RunThrottles(Step step);
  void MaybeUpgradeToHttps();
  // True when a failed upgraded load went back to plain HTTP.
  bool MaybeFallBackToHttp();
  // The navigation was upgraded and has not gone back to HTTP.
  bool IsHttpsUpgraded() const;
  // An upgraded hop that had no response in time: a failed load (which
  // falls back when it may).
  void OnHttpsUpgradeTimedOut();
  // What the failure of the current load leads to: the fallback to HTTP,
  // or the throttles' failure step.
  void OnLoadFailed();
  static void RecordHttpsUpgradeEvent(HttpsUpgradeEvent event);
  void ProcessNextThrottle();
  void Record(NavigationThrottle* throttle, const NavigationThrottle::ThrottleCheckResult& r);
  void OnThrottleChecksDone(NavigationThrottle::ThrottleCheckResult result);

  void StartRequest();
  void SendRequest(std::unique_ptr<network::ResourceRequest> request);
  // A URL-loader throttle ended the navigation's load.
  void OnURLLoaderThrottleCancel(int net_error);
  void OnURLLoaderThrottleCancelled(int net_error);
  void OnProxyRedirectPassed(const net::RedirectInfo& redirect_info,
                             scoped_refptr<const net::HttpResponseHeaders> headers);
  void OnResponseChecked(const GURL& final_url, network::mojom::URLResponseHead head);
  // An empty frame's, a srcdoc's or a data: URL's document, as a response.
  void AnswerFromTheURL();
  // The committed document's origin.
  url::Origin OriginToCommit() const;
  void OnRedirect(const GURL& url_before, const net::RedirectInfo& redirect_info,
                  const network::mojom::URLResponseHead& head);
  void NoteRedirect(const net::RedirectInfo& redirect_info,
                    scoped_refptr<const net::HttpResponseHeaders> headers);
  void OnResponseStarted(const GURL& final_url, const network::mojom::URLResponseHead& head);
  void OnBody(std::optional<std::string> body);
  void ProcessBody();
  // The answer goes to the download manager; the frame keeps its document.
  void OnDownloadResponse();
  void StartDownload();

  void Commit();
  void CommitErrorPage(net::Error net_error, std::optional<std::string> content);
  void CommitPostCommitErrorPage();
  void EndWithoutCommit(net::Error net_error);
  void ReportLoad();
  void Finish(std::optional<std::string> document);

  WebContents* const web_contents_;
  RenderFrameHost* const frame_;
  NavigationController::LoadURLParams params_;
  DoneCallback done_;
  const int64_t navigation_id_;
  std::unique_ptr<NavigationUIData> navigation_ui_data_;
  ui::PageTransition transition_;
  std::vector<GURL> redirect_chain_;
  net::HttpRequestHeaders request_headers_;
  scoped_refptr<const net::HttpResponseHeaders> response_headers_;
  std::string response_charset_;
  // The current hop's method, and the form body a POST carries.
  std::string method_ = "GET";

  std::vector<std::unique_ptr<NavigationThrottle>> throttles_;
  Step step_ = Step::kStart;
  size_t next_throttle_ = 0;
  NavigationThrottle* deferring_throttle_ = nullptr;
  bool in_throttle_call_ = false;
  // A Resume() that came while its throttle's hook was still running.
  bool resume_while_in_call_ = false;
  std::vector<ThrottleDecision> decisions_;

  scoped_refptr<network::SharedURLLoaderFactory> factory_;
  // The embedder's URL-loader throttles of the whole navigation (made at
  // its first request), and the factory of the current hop they wrap.
  std::unique_ptr<URLLoaderThrottleSteps> url_loader_throttles_;
  scoped_refptr<network::SharedURLLoaderFactory> hop_factory_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  // The last hop's request as sent, for a download to send again.
  std::unique_ptr<network::ResourceRequest> last_request_;
  bool is_download_ = false;
  std::string download_disposition_;
  // Runs while an upgraded hop waits for its response.
  base::OneShotTimer https_upgrade_timer_;
  Moments moments_;
  bool request_started_ = false;
  int redirect_count_ = 0;
  // The plain-HTTP address this navigation was upgraded from, and whether a
  // failed upgrade may go back to it.
  GURL upgraded_from_;
  bool upgrade_may_fall_back_ = false;
  bool response_checked_ = false;
  std::optional<std::optional<std::string>> body_;
  ResourceLoadInfo load_info_;

  bool has_committed_ = false;
  bool is_error_page_ = false;
  bool finished_ = false;
  net::Error net_error_ = net::OK;
  std::optional<std::string> error_page_content_;
  GURL refused_redirect_url_;
  GURL sent_referrer_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<NavigationRequest> weak_factory_{this};
  base::WeakPtrFactory<NavigationHandle> handle_weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_REQUEST_H_
