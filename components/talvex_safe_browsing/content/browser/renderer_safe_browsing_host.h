// The browser's end of one renderer's safe-browsing interface: the
// renderer's own throttles ask it to check a sub-resource's first URL; it
// answers with the first verdict and hands back a checker for the load's
// redirects. Checks here consult the local threat lists only (no real-time
// lookups), and an unsafe verdict goes to the tab of the frame the renderer
// named, found from the frame's token in that renderer's process.
//
// Made by BindForRenderer; owns itself through its connections and goes
// when the last one closes, or at the browser's shutdown, whichever comes
// first. Lives on the safe-browsing thread.
#ifndef COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_RENDERER_SAFE_BROWSING_HOST_H_
#define COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_RENDERER_SAFE_BROWSING_HOST_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "components/talvex_safe_browsing/core/browser/url_checker_delegate.h"
#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace talvex_safe_browsing {

class RendererSafeBrowsingHost : public mojom::SafeBrowsing {
 public:
  // Run on the safe-browsing thread; null: the renderer gets no checks.
  using DelegateGetter = base::OnceCallback<scoped_refptr<UrlCheckerDelegate>()>;

  // Binds `receiver` for renderer process `render_process_id` on the
  // safe-browsing thread. Without a delegate the receiver is dropped, which
  // closes the renderer's pipe.
  static void BindForRenderer(int render_process_id, DelegateGetter delegate_getter,
                              mojo::PendingReceiver<mojom::SafeBrowsing> receiver);

  RendererSafeBrowsingHost(const RendererSafeBrowsingHost&) = delete;
  RendererSafeBrowsingHost& operator=(const RendererSafeBrowsingHost&) = delete;
  ~RendererSafeBrowsingHost() override;

  // Ends every live host and every checker of a load in flight, on the
  // safe-browsing thread. At shutdown the
  // renderers' ends may close after that thread ran its last task: a host
  // left waiting for them would keep the threat lists alive past the end.
  static void CloseAllForShutdown();

  // How many hosts live (for tests of their lifetime).
  static int LiveCountForTesting();

  // mojom::SafeBrowsing:
  void CreateCheckerAndCheck(tarnel::mojom::LocalFrameTokenPtr frame_token,
                             mojo::PendingReceiver<mojom::SafeBrowsingUrlChecker> receiver,
                             const GURL& url, const std::string& method,
                             const net::HttpRequestHeaders& headers, int32_t load_flags,
                             network::mojom::RequestDestination request_destination,
                             bool has_user_gesture, bool originated_from_service_worker,
                             CreateCheckerAndCheckCallback callback) override;
  void Clone(mojo::PendingReceiver<mojom::SafeBrowsing> receiver) override;

 private:
  RendererSafeBrowsingHost(scoped_refptr<UrlCheckerDelegate> delegate, int render_process_id);
  void OnConnectionClosed();

  const scoped_refptr<UrlCheckerDelegate> delegate_;
  const int render_process_id_;
  const scoped_refptr<base::SequencedTaskRunner> ui_task_runner_;
  mojo::ReceiverSet<mojom::SafeBrowsing> receivers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace talvex_safe_browsing

#endif  // COMPONENTS_TALVEX_SAFE_BROWSING_CONTENT_BROWSER_RENDERER_SAFE_BROWSING_HOST_H_
