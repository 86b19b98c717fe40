// A navigation handle whose answers tests set, for exercising throttles and
// observers without a navigation: a main-frame navigation of `web_contents`
// to `url` at its request start unless told otherwise. Resume and cancel
// calls from throttles are counted.
#ifndef CONTENT_PUBLIC_TEST_MOCK_NAVIGATION_HANDLE_H_
#define CONTENT_PUBLIC_TEST_MOCK_NAVIGATION_HANDLE_H_

#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "content/public/browser/navigation_handle.h"
#include "net/http/http_response_headers.h"

namespace content {

// Answers the navigation getters from plain fields that a test fills through the setters, so code
// under test can be shown a chosen state. The fields are independent: set_is_error_page(true)
// leaves GetNetErrorCode() at net::OK until set_net_error_code() is called too. The URL and the
// redirect chain share one vector and so cannot disagree. Throttle calls only raise counters and
// leave the other fields as they were.
class MockNavigationHandle : public NavigationHandle {
 public:
  // The chain starts with one entry because GetURL() reads its last element. `web_contents` is
  // only stored and handed back, never used here.
  MockNavigationHandle(const GURL& url, WebContents* web_contents)
      : web_contents_(web_contents), chain_{url} {}

  // Replaces the whole chain instead of adding a hop: after a start at A, set_url(B) leaves {B},
  // not {A, B}.
  void set_url(const GURL& url) { chain_ = {url}; }
  void set_is_in_main_frame(bool value) { main_frame_ = value; }
  void set_page_transition(ui::PageTransition transition) { transition_ = transition; }
  void set_response_headers(scoped_refptr<net::HttpResponseHeaders> headers) {
    headers_ = std::move(headers);
  }
  void set_is_same_document(bool value) { same_document_ = value; }
  void set_is_renderer_initiated(bool value) { renderer_initiated_ = value; }
  void set_has_committed(bool value) { committed_ = value; }
  void set_is_error_page(bool value) { error_page_ = value; }
  void set_restore_type(RestoreType type) { restore_type_ = type; }
  void set_reload_type(ReloadType type) { reload_type_ = type; }
  void set_net_error_code(net::Error error) { net_error_ = error; }
  int resume_calls() const { return resume_calls_; }
  int cancel_calls() const { return cancel_calls_; }

  // NavigationHandle:
  int64_t GetNavigationId() const override { return 1; }
  // back() needs a non-empty chain; the constructor and set_url() each leave exactly one entry.
  const GURL& GetURL() const override { return chain_.back(); }
  const std::vector<GURL>& GetRedirectChain() const override { return chain_; }
  WebContents* GetWebContents() const override { return web_contents_; }
  // The navigation id and this one are fixed, so code that keys its state by either cannot tell
  // two mocks apart.
  int GetFrameTreeNodeId() const override { return 1; }
  // Null even after set_has_committed(true); code under test that reaches for the frame host has
  // to cope with that.
  RenderFrameHost* GetRenderFrameHost() const override { return nullptr; }
  bool IsInMainFrame() const override { return main_frame_; }
  // Follows the same flag as IsInMainFrame(), so a main frame that is not primary cannot be
  // expressed.
  bool IsInPrimaryMainFrame() const override { return main_frame_; }
  bool IsSameDocument() const override { return same_document_; }
  bool IsRendererInitiated() const override { return renderer_initiated_; }
  bool HasUserGesture() const override { return true; }
  ui::PageTransition GetPageTransition() const override { return transition_; }
  const Referrer& GetReferrer() const override { return referrer_; }
  const std::optional<url::Origin>& GetInitiatorOrigin() const override { return initiator_; }
  RestoreType GetRestoreType() const override { return restore_type_; }
  ReloadType GetReloadType() const override { return reload_type_; }
  const net::HttpRequestHeaders& GetRequestHeaders() const override { return request_headers_; }
  // Null until a test sets headers. The raw pointer stays good only while `headers_` keeps its
  // reference, so a later set_response_headers() may end it.
  const net::HttpResponseHeaders* GetResponseHeaders() const override { return headers_.get(); }
  bool HasCommitted() const override { return committed_; }
  bool IsErrorPage() const override { return error_page_; }
  net::Error GetNetErrorCode() const override { return net_error_; }
  const std::optional<std::string>& GetErrorPageContent() const override { return no_page_; }
  const std::vector<ThrottleDecision>& GetThrottleDecisions() const override {
    return decisions_;
  }

 private:
  void ResumeFromThrottle(NavigationThrottle*) override { ++resume_calls_; }
  // The throttle's result is dropped: a cancel shows in cancel_calls() but not in
  // GetNetErrorCode().
  void CancelDeferredFromThrottle(NavigationThrottle*,
                                  NavigationThrottle::ThrottleCheckResult) override {
    ++cancel_calls_;
  }

  WebContents* web_contents_;
  std::vector<GURL> chain_;
  bool main_frame_ = true;
  bool same_document_ = false;
  bool renderer_initiated_ = false;
  bool committed_ = false;
  bool error_page_ = false;
  RestoreType restore_type_ = RestoreType::kNotRestored;
  ReloadType reload_type_ = ReloadType::NONE;
  net::Error net_error_ = net::OK;
  ui::PageTransition transition_ = ui::PAGE_TRANSITION_TYPED;
  Referrer referrer_;
  std::optional<url::Origin> initiator_;
  net::HttpRequestHeaders request_headers_;
  scoped_refptr<net::HttpResponseHeaders> headers_;
  // Has no setter and stays empty; it exists because the getter returns a reference and needs an
  // object to refer to.
  std::optional<std::string> no_page_;
  std::vector<ThrottleDecision> decisions_;
  int resume_calls_ = 0;
  int cancel_calls_ = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_MOCK_NAVIGATION_HANDLE_H_
