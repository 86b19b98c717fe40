// The browser's end of tarnel.mojom.WorkerContentSettingsProxy for one
// worker: its script URL and its renderer process, answered by the content
// browser client's worker hooks (GetWorkerFarblingLevel,
// IsWorkerFingerprintingAllowed) in the process's browser context. Once the
// process host has gone, the worker is answered as a site without
// protection settings would be by the platform: level 1 (off), allowed.
//
// Self-owned by its receiver; UI thread.
#ifndef CONTENT_BROWSER_WORKER_HOST_WORKER_CONTENT_SETTINGS_PROXY_IMPL_H_
#define CONTENT_BROWSER_WORKER_HOST_WORKER_CONTENT_SETTINGS_PROXY_IMPL_H_

#include "base/sequence_checker.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "renderer/public/mojom/worker_content_settings_proxy.mojom.h"
#include "url/gurl.h"

namespace content {

class WorkerContentSettingsProxyImpl : public tarnel::mojom::WorkerContentSettingsProxy {
 public:
  // Binds `receiver` to a new proxy for the worker of `script_url` in
  // renderer process `process_id`.
  static void Create(GURL script_url, int process_id,
                     mojo::PendingReceiver<tarnel::mojom::WorkerContentSettingsProxy> receiver);

  WorkerContentSettingsProxyImpl(GURL script_url, int process_id);
  WorkerContentSettingsProxyImpl(const WorkerContentSettingsProxyImpl&) = delete;
  WorkerContentSettingsProxyImpl& operator=(const WorkerContentSettingsProxyImpl&) = delete;
  ~WorkerContentSettingsProxyImpl() override;

  // tarnel::mojom::WorkerContentSettingsProxy:
  void AllowFingerprinting(AllowFingerprintingCallback callback) override;
  void GetZelkoFarblingLevel(GetZelkoFarblingLevelCallback callback) override;

 private:
  const GURL script_url_;
  const int process_id_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace content

#endif  // CONTENT_BROWSER_WORKER_HOST_WORKER_CONTENT_SETTINGS_PROXY_IMPL_H_
