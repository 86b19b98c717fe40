// Offers the profile's always-start infobar for its IPFS service, through
// the profile's global infobar service (none: nothing is offered).
//
// Lives on the UI thread; owned by the IPFS service.
#ifndef BROWSER_IPFS_IPFS_SERVICE_DELEGATE_IMPL_H_
#define BROWSER_IPFS_IPFS_SERVICE_DELEGATE_IMPL_H_

#include "components/ipfs/ipfs_service_delegate.h"

class PrefService;
class ZelkoGlobalInfobarService;

namespace ipfs {

class IpfsServiceDelegateImpl : public IpfsServiceDelegate {
 public:
  IpfsServiceDelegateImpl(PrefService* prefs, ZelkoGlobalInfobarService* global_infobar_service);
  ~IpfsServiceDelegateImpl() override;

  void OfferAlwaysStartInfobar() override;

 private:
  PrefService* const prefs_;
  ZelkoGlobalInfobarService* const global_infobar_service_;
};

}  // namespace ipfs

#endif  // BROWSER_IPFS_IPFS_SERVICE_DELEGATE_IMPL_H_
