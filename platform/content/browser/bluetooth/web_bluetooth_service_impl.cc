/*
 * Answers a frame's device request by asking the embedder's browser client about three things: the
 * frame's browser context, its own origin and the origin of the page at the top of its tab. The
 * verdict maps onto one mojom outcome, and each path through the request runs the reply callback
 * exactly once.
 */
#include "content/browser/bluetooth/web_bluetooth_service_impl.h"

#include <memory>
#include <utility>

#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/common/content_client.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"

namespace content {

// static
void WebBluetoothServiceImpl::Create(base::WeakPtr<RenderFrameHost> frame,
                                     mojo::PendingReceiver<mojom::WebBluetoothService> receiver) {
  mojo::MakeSelfOwnedReceiver(std::make_unique<WebBluetoothServiceImpl>(std::move(frame)),
                              std::move(receiver));
}

WebBluetoothServiceImpl::WebBluetoothServiceImpl(base::WeakPtr<RenderFrameHost> frame)
    : frame_(std::move(frame)) {}

WebBluetoothServiceImpl::~WebBluetoothServiceImpl() = default;

void WebBluetoothServiceImpl::RequestDevice(RequestDeviceCallback callback) {
  ContentClient* client = GetContentClient();
  RenderFrameHost* frame = frame_.get();
  // Covers a frame that went while its pipe stayed open, and a process with no embedder to ask.
  // The caller still gets an answer.
  if (!frame || !client || !client->browser()) {
    std::move(callback).Run(mojom::WebBluetoothOutcome::GLOBALLY_DISABLED);
    return;
  }
  // The page that embeds the frame: its tab's main frame.
  RenderFrameHost* main_frame = frame;
  // With frame C inside B inside A, this climbs from C to A. For a main frame the loop does not
  // run, and both origins passed below are the same.
  while (main_frame->GetParent()) {
    main_frame = main_frame->GetParent();
  }
  switch (client->browser()->AllowWebBluetooth(frame->GetBrowserContext(),
                                               frame->GetLastCommittedOrigin(),
                                               main_frame->GetLastCommittedOrigin())) {
    case ContentBrowserClient::AllowWebBluetoothResult::kAllow:
      std::move(callback).Run(mojom::WebBluetoothOutcome::NO_ADAPTER);
      return;
    case ContentBrowserClient::AllowWebBluetoothResult::kBlockPolicyDisabled:
      std::move(callback).Run(mojom::WebBluetoothOutcome::BLOCKED_BY_POLICY);
      return;
    case ContentBrowserClient::AllowWebBluetoothResult::kBlockGloballyDisabled:
      std::move(callback).Run(mojom::WebBluetoothOutcome::GLOBALLY_DISABLED);
      return;
  }
  // Reached only if the embedder returns a value outside the cases above; it then counts as
  // disabled.
  std::move(callback).Run(mojom::WebBluetoothOutcome::GLOBALLY_DISABLED);
}

}  // namespace content
