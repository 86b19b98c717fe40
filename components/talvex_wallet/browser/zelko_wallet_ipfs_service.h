// The IPFS gateways of the wallet pages: reads and sets the profile's
// general and NFT gateways, and turns ipfs:// and ipns:// addresses into
// gateway URLs (path form) and back. One per profile; lives on the UI
// thread, where every answer is given before the call returns.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_IPFS_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_IPFS_SERVICE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

class PrefService;

namespace talvex_wallet {

class ZelkoWalletIpfsService : public KeyedService, public zelko_wallet::mojom::IpfsService {
 public:
  explicit ZelkoWalletIpfsService(PrefService* prefs);
  ZelkoWalletIpfsService(const ZelkoWalletIpfsService&) = delete;
  ZelkoWalletIpfsService& operator=(const ZelkoWalletIpfsService&) = delete;
  ~ZelkoWalletIpfsService() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::IpfsService> receiver);

  // zelko_wallet::mojom::IpfsService:
  void GetNFTGateway(GetNFTGatewayCallback callback) override;
  void GetGateway(GetGatewayCallback callback) override;
  void SetGateway(const std::string& gateway_url, SetGatewayCallback callback) override;
  void SetNFTGateway(const std::string& gateway_url, SetNFTGatewayCallback callback) override;
  void TranslateToGatewayURL(const std::string& url,
                             TranslateToGatewayURLCallback callback) override;
  void TranslateToNFTGatewayURL(const std::string& url,
                                TranslateToNFTGatewayURLCallback callback) override;
  void ExtractIpfsUrlFromGatewayUrl(const std::string& url,
                                    ExtractIpfsUrlFromGatewayUrlCallback callback) override;
  void ContentHashToIpfsUrl(const std::vector<uint8_t>& content_hash,
                            ContentHashToIpfsUrlCallback callback) override;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<PrefService> prefs_;
  mojo::ReceiverSet<zelko_wallet::mojom::IpfsService> receivers_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_ZELKO_WALLET_IPFS_SERVICE_H_
