/*
 * Shares one reference-counted object among the holders of a (context, domain) pair and reports
 * its start and end to the service. GetOrCreate looks in Registry() before it makes an object; the
 * destructor sums up the recorded hosts, reports the result and takes the entry out. The registry
 * holds raw pointers and so keeps nothing alive: its entries stay valid because the destructor
 * erases them.
 */
#include "components/ephemeral_storage/tld_ephemeral_lifetime.h"

#include <utility>

#include "components/ephemeral_storage/ephemeral_storage_service.h"

namespace ephemeral_storage {

// static
std::map<TLDEphemeralLifetime::Key, TLDEphemeralLifetime*>& TLDEphemeralLifetime::Registry() {
  // Allocated once and never freed, so no destructor runs for it at process exit.
  static auto* registry = new std::map<Key, TLDEphemeralLifetime*>();
  return *registry;
}

// static
scoped_refptr<TLDEphemeralLifetime> TLDEphemeralLifetime::GetOrCreate(
    content::BrowserContext* context, EphemeralStorageService* service,
    const std::string& ephemeral_domain, const content::StoragePartitionConfig& config) {
  // 1.
  auto it = Registry().find(Key(context, ephemeral_domain));
  if (it != Registry().end()) {
    return scoped_refptr<TLDEphemeralLifetime>(it->second);
  }
  // 2.-3.
  scoped_refptr<TLDEphemeralLifetime> lifetime(new TLDEphemeralLifetime(
      context, ephemeral_domain, config,
      service ? service->GetWeakPtr() : base::WeakPtr<EphemeralStorageService>()));
  Registry()[Key(context, ephemeral_domain)] = lifetime.get();
  if (service) {
    service->TLDEphemeralLifetimeCreated(ephemeral_domain, config);
  }
  return lifetime;
}

// The service is held weakly: a lifetime that outlives it skips the report but still leaves the
// registry.
TLDEphemeralLifetime::TLDEphemeralLifetime(content::BrowserContext* context,
                                           std::string ephemeral_domain,
                                           content::StoragePartitionConfig config,
                                           base::WeakPtr<EphemeralStorageService> service)
    : context_(context),
      ephemeral_domain_(std::move(ephemeral_domain)),
      config_(std::move(config)),
      service_(std::move(service)) {}

TLDEphemeralLifetime::~TLDEphemeralLifetime() {
  // 1.
  if (service_) {
    // One host with shields off is enough: {a.test: true, b.test: false} reports true, and an
    // empty map reports false.
    bool shields_disabled = false;
    for (const auto& [host, enabled] : shields_state_on_hosts_) {
      shields_disabled |= !enabled;
    }
    service_->TLDEphemeralLifetimeDestroyed(ephemeral_domain_, config_, shields_disabled);
  }
  // 2.
  Registry().erase(Key(context_, ephemeral_domain_));
}

void TLDEphemeralLifetime::SetShieldsStateOnHost(const std::string& host, bool enabled) {
  // The latest state of a host wins: true and then false for the same host leaves false.
  shields_state_on_hosts_[host] = enabled;
}

}  // namespace ephemeral_storage
