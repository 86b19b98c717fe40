// The renderer's safe-browsing check of one sub-resource a frame takes into
// its document. At the start it asks the browser's safe-browsing host
// (over the frame's connection to the browser) and sends each redirect the
// load takes to the checker that call made; the request itself runs on
// meanwhile, and only its response is held while a check is open. An
// unsafe verdict ends the load; the browser shows the warning for the
// frame's tab. A renderer the browser gives no safe-browsing interface
// (safe browsing off), or whose checker goes away, is not held: a closed
// checker lets the load go on. A request an extension's document makes,
// and each of its redirects, is also reported to the browser (its
// extension telemetry), checked or not.
//
// Lives on the renderer's main thread, owned by the frame's load.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_RENDERER_RENDERER_URL_LOADER_THROTTLE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_RENDERER_RENDERER_URL_LOADER_THROTTLE_H_

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/feature_list.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom.h"
#include "content/public/common/url_loader_throttle.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

namespace talvex_safe_browsing {

// Images, style sheets and fonts go unchecked while this is on.
BASE_DECLARE_FEATURE(kTalvexSafeBrowsingSkipImageCssFont);

// Net error of a refused resource: blocked by the client when a warning was
// shown, otherwise aborted.
inline constexpr int kNetErrorBlockedByClient = -20;
inline constexpr int kNetErrorAborted = -3;

class RendererURLLoaderThrottle : public content::URLLoaderThrottle,
                                  public mojom::UrlCheckNotifier {
 public:
  // `safe_browsing` may be unbound: then nothing is checked; so may
  // `extension_web_request_reporter`: then nothing is reported.
  RendererURLLoaderThrottle(
      mojo::PendingRemote<mojom::SafeBrowsing> safe_browsing,
      std::optional<base::UnguessableToken> frame_token,
      mojo::PendingRemote<mojom::ExtensionWebRequestReporter> extension_web_request_reporter = {});
  RendererURLLoaderThrottle(const RendererURLLoaderThrottle&) = delete;
  RendererURLLoaderThrottle& operator=(const RendererURLLoaderThrottle&) = delete;
  ~RendererURLLoaderThrottle() override;

  // Whether a request of the platform's resource type `resource_type`
  // loads a frame-like document (a frame's, an embed's or an object's),
  // which gets no throttle of this kind.
  static bool IsFrameLike(int resource_type);

  // content::URLLoaderThrottle:
  void WillStartRequest(network::ResourceRequest* request, bool* defer) override;
  void WillRedirectRequest(const net::RedirectInfo& redirect_info,
                           const network::mojom::URLResponseHead& response_head,
                           bool* defer) override;
  void WillProcessResponse(const GURL& response_url,
                           network::mojom::URLResponseHead* response_head, bool* defer) override;
  const char* NameForLoggingWillProcessResponse() override;

  // mojom::UrlCheckNotifier: a slow check's verdict.
  void OnCompleteCheck(bool proceed, bool showed_interstitial) override;

  // Checks sent whose verdict has not come.
  int pending_checks_for_testing() const { return pending_checks_; }
  bool deferred_for_testing() const { return deferred_; }

 private:
  // Reports `url` for the extension found at the start, when there is one
  // and `url` is a valid http(s) URL.
  void MaybeReportExtensionRequest(const GURL& url);
  void OnCheckUrlResult(mojo::PendingReceiver<mojom::UrlCheckNotifier> slow_check_notifier,
                        bool proceed, bool showed_interstitial);
  // A final verdict, from a reply or a notifier.
  void CompleteCheck(bool proceed, bool showed_interstitial);
  // A notifier closed: unused, the browser gave up on its check, which
  // counts as safe.
  void OnNotifierGone(mojo::ReceiverId id);
  // The browser closed the checker: every open check counts as safe.
  void OnMojoDisconnect();

  mojo::Remote<mojom::SafeBrowsing> safe_browsing_;
  mojo::Remote<mojom::ExtensionWebRequestReporter> extension_web_request_reporter_;
  // The extension whose document made the request; empty when none did.
  std::string extension_id_;
  mojom::WebRequestContactInitiatorType contact_initiator_type_ =
      mojom::WebRequestContactInitiatorType::kExtension;
  mojo::Remote<mojom::SafeBrowsingUrlChecker> url_checker_;
  std::unique_ptr<mojo::ReceiverSet<mojom::UrlCheckNotifier>> notifier_receivers_;
  // Notifiers that carried their verdict.
  std::set<mojo::ReceiverId> answered_notifiers_;
  const std::optional<base::UnguessableToken> local_frame_token_;
  int pending_checks_ = 0;
  bool blocked_ = false;
  base::TimeTicks start_request_time_;
  bool is_start_request_called_ = false;
  base::TimeTicks defer_start_time_;
  bool deferred_ = false;
  bool is_response_from_cache_ = false;
  base::TimeDelta total_delay_;
  GURL request_url_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<RendererURLLoaderThrottle> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_RENDERER_RENDERER_URL_LOADER_THROTTLE_H_
