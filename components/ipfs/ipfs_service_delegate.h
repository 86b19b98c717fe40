// What the IPFS service asks of the browser around it: after a successful
// pin or import, to offer starting the local node with the browser (the
// always-start infobar).
//
// Lives on the UI thread; owned by the IPFS service.
#ifndef COMPONENTS_IPFS_IPFS_SERVICE_DELEGATE_H_
#define COMPONENTS_IPFS_IPFS_SERVICE_DELEGATE_H_

namespace ipfs {

class IpfsServiceDelegate {
 public:
  virtual ~IpfsServiceDelegate() = default;
  virtual void OfferAlwaysStartInfobar() = 0;
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IPFS_SERVICE_DELEGATE_H_
