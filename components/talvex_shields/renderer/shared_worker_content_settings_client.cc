#include "components/talvex_shields/renderer/shared_worker_content_settings_client.h"

#include <cstdint>
#include <utility>

namespace talvex_shields {

SharedWorkerContentSettingsClient::SharedWorkerContentSettingsClient(
    mojo::PendingRemote<tarnel::mojom::WorkerContentSettingsProxy> proxy)
    : pending_proxy_(std::move(proxy)) {}

SharedWorkerContentSettingsClient::~SharedWorkerContentSettingsClient() = default;

tarnel::mojom::WorkerContentSettingsProxy* SharedWorkerContentSettingsClient::Proxy() const {
  if (!proxy_.is_bound() && pending_proxy_.is_valid()) {
    proxy_.Bind(std::move(pending_proxy_));
  }
  return proxy_.is_bound() ? proxy_.get() : nullptr;
}

FarblingLevel SharedWorkerContentSettingsClient::GetZelkoFarblingLevel() const {
  tarnel::mojom::WorkerContentSettingsProxy* proxy = Proxy();
  // Where the site does not allow fingerprinting, the worker's surfaces
  // are as the strict level leaves them, whatever level it names.
  bool allowed = true;
  if (proxy && proxy->AllowFingerprinting(&allowed) && !allowed) {
    return FarblingLevel::kMaximum;
  }
  uint8_t level = 1;
  // A failed call keeps the preset answer: off.
  if (!proxy || !proxy->GetZelkoFarblingLevel(&level)) {
    return FarblingLevel::kOff;
  }
  switch (level) {
    case 0:
      return FarblingLevel::kBalanced;
    case 1:
      return FarblingLevel::kOff;
    default:
      return FarblingLevel::kMaximum;
  }
}

}  // namespace talvex_shields
