// NftMediaTypeChecker: whether an NFT's image (an ipfs:// URL) really is an
// image, asked of the user's NFT gateway by its response headers only; the
// image itself is never downloaded. Loads send and store no cookies, time
// out after 60 seconds and retry server errors and network changes at most
// five times.
//
// Owned by the profile's WalletPinService. Lives on the UI sequence;
// destroying it cancels the loads in flight and drops their callbacks.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_NFT_MEDIA_TYPE_CHECKER_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_NFT_MEDIA_TYPE_CHECKER_H_

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"

class PrefService;

namespace net {
class HttpResponseHeaders;
}

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace talvex_wallet {

class NftMediaTypeChecker {
 public:
  // True: an image; false: not an image, or not reachable through the
  // gateway; none: the headers could not be loaded.
  using ResultCallback = base::OnceCallback<void(std::optional<bool>)>;

  // `prefs` (read for the NFT gateway) must outlive the checker.
  NftMediaTypeChecker(PrefService* prefs,
                      scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);
  NftMediaTypeChecker(const NftMediaTypeChecker&) = delete;
  NftMediaTypeChecker& operator=(const NftMediaTypeChecker&) = delete;
  virtual ~NftMediaTypeChecker();

  virtual void CheckContentTypeSupported(const std::string& ipfs_url, ResultCallback callback);

 private:
  using LoaderList = std::list<std::unique_ptr<network::SimpleURLLoader>>;

  void OnHeaders(LoaderList::iterator loader,
                 ResultCallback callback,
                 scoped_refptr<net::HttpResponseHeaders> headers);

  const raw_ptr<PrefService> prefs_;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  LoaderList loaders_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<NftMediaTypeChecker> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_NFT_MEDIA_TYPE_CHECKER_H_
