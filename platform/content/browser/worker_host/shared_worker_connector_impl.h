// The browser's end of tarnel.mojom.SharedWorkerConnector for one frame:
// a document that starts or joins a shared worker gets the worker's
// content-settings proxy, bound to the worker's script URL, which must be
// an http(s) URL of the document's own origin (the renderer refuses every
// other; one that arrives anyway is dropped unanswered).
//
// Self-owned by its receiver; UI thread.
#ifndef CONTENT_BROWSER_WORKER_HOST_SHARED_WORKER_CONNECTOR_IMPL_H_
#define CONTENT_BROWSER_WORKER_HOST_SHARED_WORKER_CONNECTOR_IMPL_H_

#include <string>

#include "base/sequence_checker.h"
#include "base/unguessable_token.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "renderer/public/mojom/worker_content_settings_proxy.mojom.h"

namespace content {

class RenderFrameHost;

class SharedWorkerConnectorImpl : public tarnel::mojom::SharedWorkerConnector {
 public:
  static void Create(RenderFrameHost* frame,
                     mojo::PendingReceiver<tarnel::mojom::SharedWorkerConnector> receiver);

  SharedWorkerConnectorImpl(int process_id, base::UnguessableToken frame_token);
  SharedWorkerConnectorImpl(const SharedWorkerConnectorImpl&) = delete;
  SharedWorkerConnectorImpl& operator=(const SharedWorkerConnectorImpl&) = delete;
  ~SharedWorkerConnectorImpl() override;

  // tarnel::mojom::SharedWorkerConnector:
  void Connect(const std::string& url, const std::string& name,
               mojo::PendingReceiver<tarnel::mojom::WorkerContentSettingsProxy> settings) override;

 private:
  const int process_id_;
  // The frame is looked up at each call: it may have gone, or committed
  // another document.
  const base::UnguessableToken frame_token_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_BROWSER_WORKER_HOST_SHARED_WORKER_CONNECTOR_IMPL_H_
