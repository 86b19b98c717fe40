// How long an ephemeral storage domain is shown in a browser context's
// tabs: one shared object per (context, domain) while any tab holds it.
// Its creation tells the context's ephemeral-storage service that a tab
// shows the domain; its destruction (the last holder let go) that none
// does, with whether shields were off, or cookies allowed, on any host of
// the domain a tab showed.
//
// Reference-counted, UI thread; the registry is a process-wide map used on
// that thread only.
#ifndef COMPONENTS_EPHEMERAL_STORAGE_TLD_EPHEMERAL_LIFETIME_H_
#define COMPONENTS_EPHEMERAL_STORAGE_TLD_EPHEMERAL_LIFETIME_H_

#include <map>
#include <string>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/storage_partition_config.h"

namespace content {
class BrowserContext;
}

namespace ephemeral_storage {

class EphemeralStorageService;

class TLDEphemeralLifetime : public base::RefCounted<TLDEphemeralLifetime> {
 public:
  // The live lifetime of (context, domain), or a new one (which tells
  // `service`, when there is one). A second configuration for a live pair
  // shares the first one's lifetime.
  static scoped_refptr<TLDEphemeralLifetime> GetOrCreate(
      content::BrowserContext* context, EphemeralStorageService* service,
      const std::string& ephemeral_domain, const content::StoragePartitionConfig& config);

  TLDEphemeralLifetime(const TLDEphemeralLifetime&) = delete;
  TLDEphemeralLifetime& operator=(const TLDEphemeralLifetime&) = delete;

  // `enabled`: shields up and cookies not allowed for the host.
  void SetShieldsStateOnHost(const std::string& host, bool enabled);
  const std::string& ephemeral_domain() const { return ephemeral_domain_; }

 private:
  friend class base::RefCounted<TLDEphemeralLifetime>;
  using Key = std::pair<content::BrowserContext*, std::string>;

  TLDEphemeralLifetime(content::BrowserContext* context, std::string ephemeral_domain,
                       content::StoragePartitionConfig config,
                       base::WeakPtr<EphemeralStorageService> service);
  ~TLDEphemeralLifetime();

  static std::map<Key, TLDEphemeralLifetime*>& Registry();

  content::BrowserContext* const context_;
  const std::string ephemeral_domain_;
  const content::StoragePartitionConfig config_;
  base::WeakPtr<EphemeralStorageService> service_;
  std::map<std::string, bool> shields_state_on_hosts_;
};

}  // namespace ephemeral_storage

#endif  // COMPONENTS_EPHEMERAL_STORAGE_TLD_EPHEMERAL_LIFETIME_H_
