// The browser's end of a frame's Web Bluetooth requests: each request asks
// the embedder whether the frame's page may use Web Bluetooth, and answers
// with its verdict, or, when it may, that there is no adapter (this
// platform drives no Bluetooth hardware).
//
// One per pipe, owned by it; UI thread. The frame may go first: a request
// then finds Web Bluetooth unavailable.
#ifndef CONTENT_BROWSER_BLUETOOTH_WEB_BLUETOOTH_SERVICE_IMPL_H_
#define CONTENT_BROWSER_BLUETOOTH_WEB_BLUETOOTH_SERVICE_IMPL_H_

#include "base/memory/weak_ptr.h"
#include "content/common/web_bluetooth.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {

class RenderFrameHost;

class WebBluetoothServiceImpl : public mojom::WebBluetoothService {
 public:
  static void Create(base::WeakPtr<RenderFrameHost> frame,
                     mojo::PendingReceiver<mojom::WebBluetoothService> receiver);

  explicit WebBluetoothServiceImpl(base::WeakPtr<RenderFrameHost> frame);
  WebBluetoothServiceImpl(const WebBluetoothServiceImpl&) = delete;
  WebBluetoothServiceImpl& operator=(const WebBluetoothServiceImpl&) = delete;
  ~WebBluetoothServiceImpl() override;

  // mojom::WebBluetoothService:
  void RequestDevice(RequestDeviceCallback callback) override;

 private:
  base::WeakPtr<RenderFrameHost> frame_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_BLUETOOTH_WEB_BLUETOOTH_SERVICE_IMPL_H_
