// The renderer's safe-browsing check of one sub-resource a frame takes
// into its document: it asks the browser's safe-browsing host (over the
// frame's connection to the browser) and holds the resource until the
// verdict. An unsafe verdict refuses it; the browser shows the warning for
// the frame's tab. A renderer the browser gives no safe-browsing interface
// (safe browsing off) is not held.
//
// Lives on the renderer's main thread, owned by the frame's check of the
// resource.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_RENDERER_RENDERER_URL_LOADER_THROTTLE_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_RENDERER_RENDERER_URL_LOADER_THROTTLE_H_

#include <optional>
#include <string_view>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/unguessable_token.h"
#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom.h"
#include "content/public/common/url_loader_throttle.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace talvex_safe_browsing {

// Net error of a refused resource: blocked by the client when a warning was
// shown, otherwise aborted.
inline constexpr int kNetErrorBlockedByClient = -20;
inline constexpr int kNetErrorAborted = -3;

class RendererURLLoaderThrottle : public content::URLLoaderThrottle,
                                  public mojom::UrlCheckNotifier {
 public:
  // `safe_browsing` may be unbound: then nothing is checked.
  RendererURLLoaderThrottle(mojo::PendingRemote<mojom::SafeBrowsing> safe_browsing,
                            std::optional<base::UnguessableToken> frame_token);
  RendererURLLoaderThrottle(const RendererURLLoaderThrottle&) = delete;
  RendererURLLoaderThrottle& operator=(const RendererURLLoaderThrottle&) = delete;
  ~RendererURLLoaderThrottle() override;

  // content::URLLoaderThrottle:
  void WillStartRequest(network::ResourceRequest* request, bool* defer) override;

  // mojom::UrlCheckNotifier: a slow check's verdict.
  void OnCompleteCheck(bool proceed, bool showed_interstitial) override;

 private:
  void OnCheckAnswered(mojo::PendingReceiver<mojom::UrlCheckNotifier> slow_check_notifier,
                       bool proceed, bool showed_interstitial);
  void Decide(bool proceed, bool showed_interstitial);
  // The browser closed a pipe before answering: it checks nothing for this
  // renderer, and its own throttles have seen the load already.
  void OnBrowserGone();

  mojo::Remote<mojom::SafeBrowsing> safe_browsing_;
  mojo::Remote<mojom::SafeBrowsingUrlChecker> url_checker_;
  mojo::Receiver<mojom::UrlCheckNotifier> notifier_receiver_{this};
  const std::optional<base::UnguessableToken> frame_token_;
  bool deferred_ = false;
  bool decided_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<RendererURLLoaderThrottle> weak_factory_{this};
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_RENDERER_RENDERER_URL_LOADER_THROTTLE_H_
