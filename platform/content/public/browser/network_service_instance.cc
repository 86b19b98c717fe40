/*
 * Publishes the service owned by the one live NetworkServiceInstance through a global pointer that
 * does not own it.
 */
#include "content/public/browser/network_service_instance.h"

#include "base/logging.h"
#include "services/network/network_service.h"

namespace content {
namespace {

network::NetworkService* g_network_service = nullptr;

}  // namespace

network::NetworkService* GetNetworkService() { return g_network_service; }

NetworkServiceInstance::NetworkServiceInstance()
    : service_(std::make_unique<network::NetworkService>()) {
  CHECK(!g_network_service) << "one network service at a time";
  g_network_service = service_.get();
}

// Runs before service_ is destroyed, so the global is already null by then.
NetworkServiceInstance::~NetworkServiceInstance() { g_network_service = nullptr; }

// The new service is built before the assignment destroys the old one; pointers fetched earlier
// dangle afterwards.
void NetworkServiceInstance::Restart() {
  service_ = std::make_unique<network::NetworkService>();
  g_network_service = service_.get();
}

}  // namespace content
