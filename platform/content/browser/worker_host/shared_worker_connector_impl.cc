/*
 * Checks that a frame may use the shared worker it names, then hands the settings pipe to a
 * WorkerContentSettingsProxyImpl. Each Connect finds the frame anew and judges it by the origin
 * committed at that moment.
 */
#include "content/browser/worker_host/shared_worker_connector_impl.h"

#include <memory>
#include <utility>

#include "base/logging.h"
#include "content/browser/worker_host/worker_content_settings_proxy_impl.h"
#include "content/public/browser/render_frame_host.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

// static
void SharedWorkerConnectorImpl::Create(
    RenderFrameHost* frame, mojo::PendingReceiver<tarnel::mojom::SharedWorkerConnector> receiver) {
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<SharedWorkerConnectorImpl>(frame->GetProcessId(), frame->GetFrameToken()),
      std::move(receiver));
}

SharedWorkerConnectorImpl::SharedWorkerConnectorImpl(int process_id,
                                                     base::UnguessableToken frame_token)
    : process_id_(process_id), frame_token_(std::move(frame_token)) {}

SharedWorkerConnectorImpl::~SharedWorkerConnectorImpl() = default;

void SharedWorkerConnectorImpl::Connect(
    const std::string& url, const std::string& name,
    mojo::PendingReceiver<tarnel::mojom::WorkerContentSettingsProxy> settings) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RenderFrameHost* frame = RenderFrameHost::FromFrameToken(process_id_, frame_token_);
  // The null test on `frame` must stay first, since the later terms dereference it. The scheme is
  // part of the origin, so an https document naming an http script on its own host is refused.
  const GURL script_url(url);
  // The worker's settings are its own origin's: the document may start
  // only a worker of its origin.
  if (!frame || !script_url.is_valid() || !script_url.SchemeIsHTTPOrHTTPS() ||
      frame->GetLastCommittedOrigin().opaque() ||
      !frame->GetLastCommittedOrigin().IsSameOriginWith(url::Origin::Create(script_url))) {
    VLOG(1) << "SharedWorkerConnector: no worker \"" << name << "\" of " << url
            << " for this frame";
    // Returning destroys `settings`, which closes its pipe: the renderer sees a disconnect, not a
    // reply.
    return;
  }
  // The proxy lives by its own pipe, so it can outlast this connector and the frame.
  WorkerContentSettingsProxyImpl::Create(script_url, process_id_, std::move(settings));
}

}  // namespace content
