// The content-settings client of a shared worker: it has no frame, so it
// asks the browser, synchronously, over the worker's
// tarnel.mojom.WorkerContentSettingsProxy (bound on first use, on the
// worker's thread). A worker whose site does not allow fingerprinting is
// kMaximum; else the level's answer 0 is kBalanced, 1 kOff, anything else
// kMaximum; a call that fails leaves kOff. It holds no shield rules.
//
// Made on the creating frame's thread; used only on the worker's thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_RENDERER_SHARED_WORKER_CONTENT_SETTINGS_CLIENT_H_
#define COMPONENTS_TALVEX_SHIELDS_RENDERER_SHARED_WORKER_CONTENT_SETTINGS_CLIENT_H_

#include "components/talvex_shields/renderer/shield_settings_agent.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/public/mojom/worker_content_settings_proxy.mojom.h"

namespace talvex_shields {

class SharedWorkerContentSettingsClient : public WorkerContentSettingsClient {
 public:
  explicit SharedWorkerContentSettingsClient(
      mojo::PendingRemote<tarnel::mojom::WorkerContentSettingsProxy> proxy);
  SharedWorkerContentSettingsClient(const SharedWorkerContentSettingsClient&) = delete;
  SharedWorkerContentSettingsClient& operator=(const SharedWorkerContentSettingsClient&) = delete;
  ~SharedWorkerContentSettingsClient() override;

  FarblingLevel GetZelkoFarblingLevel() const override;
  bool HasShieldRules() const override { return false; }

 private:
  tarnel::mojom::WorkerContentSettingsProxy* Proxy() const;

  // Bound on the first question (on the worker's thread).
  mutable mojo::PendingRemote<tarnel::mojom::WorkerContentSettingsProxy> pending_proxy_;
  mutable mojo::Remote<tarnel::mojom::WorkerContentSettingsProxy> proxy_;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_RENDERER_SHARED_WORKER_CONTENT_SETTINGS_CLIENT_H_
