#include "components/talvex_wallet/browser/nft_media_type_checker.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/time/time.h"
#include "components/ipfs/ipfs_utils.h"
#include "net/http/http_response_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/gurl.h"

namespace talvex_wallet {
namespace {

constexpr net::NetworkTrafficAnnotationTag kMediaTypeTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("nft_media_type_checker", R"(
      semantics {
        sender: "NFT Pin Service"
        description: "Reads the response headers of an NFT's image on the user's NFT gateway to learn whether it is an image before the image is pinned."
        trigger: "The user (or automatic pinning) pins an NFT on the local IPFS node."
        data: "The image's content address."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "NFT pinning can be switched off in the wallet's settings."
      })");

constexpr base::TimeDelta kTimeout = base::Seconds(60);
constexpr int kMaxRetries = 5;

}  // namespace

NftMediaTypeChecker::NftMediaTypeChecker(
    PrefService* prefs,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : prefs_(prefs), url_loader_factory_(std::move(url_loader_factory)) {}

NftMediaTypeChecker::~NftMediaTypeChecker() = default;

void NftMediaTypeChecker::CheckContentTypeSupported(const std::string& ipfs_url,
                                                    ResultCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The image's address on the user's NFT gateway.
  GURL gateway_url;
  if (!ipfs::TranslateIPFSURI(GURL(ipfs_url), &gateway_url, ipfs::GetDefaultNFTIPFSGateway(prefs_),
                              /*use_subdomain=*/false)) {
    std::move(callback).Run(false);
    return;
  }
  // Its headers, without cookies.
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = gateway_url;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  auto loader = network::SimpleURLLoader::Create(std::move(request), kMediaTypeTrafficAnnotation);
  loader->SetTimeoutDuration(kTimeout);
  loader->SetRetryOptions(kMaxRetries, network::SimpleURLLoader::RETRY_ON_5XX |
                                           network::SimpleURLLoader::RETRY_ON_NETWORK_CHANGE);
  loaders_.push_front(std::move(loader));
  auto it = loaders_.begin();
  (*it)->DownloadHeadersOnly(url_loader_factory_.get(),
                             base::BindOnce(&NftMediaTypeChecker::OnHeaders,
                                            weak_factory_.GetWeakPtr(), it, std::move(callback)));
}

void NftMediaTypeChecker::OnHeaders(LoaderList::iterator loader,
                                    ResultCallback callback,
                                    scoped_refptr<net::HttpResponseHeaders> headers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Done with the load; no headers means it failed.
  loaders_.erase(loader);
  if (!headers) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  std::string mime_type;
  if (!headers->GetMimeType(&mime_type)) mime_type.clear();
  std::move(callback).Run(mime_type.starts_with("image/"));
}

}  // namespace talvex_wallet
