/*
 * Passes the IPFS service's wish to offer the always-start infobar on to the global infobar
 * service, naming the infobar by its identifier.
 */
#include "browser/ipfs/ipfs_service_delegate_impl.h"

#include "browser/infobars/zelko_global_infobar_service.h"
#include "browser/ipfs/ipfs_always_start_infobar_delegate.h"

namespace ipfs {

IpfsServiceDelegateImpl::IpfsServiceDelegateImpl(PrefService* prefs,
                                                 ZelkoGlobalInfobarService* global_infobar_service)
    : prefs_(prefs), global_infobar_service_(global_infobar_service) {}

IpfsServiceDelegateImpl::~IpfsServiceDelegateImpl() = default;

void IpfsServiceDelegateImpl::OfferAlwaysStartInfobar() {
  // Without a global service the call returns silently, and the caller is not told.
  if (global_infobar_service_) {
    global_infobar_service_->ShowInfobar(kIpfsAlwaysStartInfoBarIdentifier);
  }
}

}  // namespace ipfs
