// WalletPinService: keeps the content of the user's NFTs on the profile's
// local IPFS node. Pinning a token reads its metadata document (through the
// JSON-RPC service's NFT metadata fetcher), requires the document and its
// image to live on IPFS, checks through the user's NFT gateway that the
// image is an image, and has the IPFS local pin service pin both. Every
// token's state lives in the profile preference "zelko.wallet.user_pin_data"
// at its pin path ("nft.<service|local>.<coin>.<chain>.<contract>.<token id
// or *>"), so the wallet pages see it across restarts; observers hear of
// every change and of the local node starting and stopping. A named
// (remote) service gets records of its own but no remote pinning.
//
// A pin path component never holds a dot, white space at its ends or
// nothing, and the token id is never "*" itself, so two tokens never share
// a record and every path turns back into its token.
//
// A keyed service of regular profiles; lives on the UI sequence. Every
// completion is bound to a weak pointer: ResetPins and destruction drop the
// answers of operations in flight.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_PIN_SERVICE_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_PIN_SERVICE_H_

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/ipfs/ipfs_service_observer.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote_set.h"

class PrefService;

namespace ipfs {
class IpfsLocalPinService;
class IpfsService;
}  // namespace ipfs

namespace talvex_wallet {

class JsonRpcService;
class NftMediaTypeChecker;

inline constexpr char kPinnedNftsPref[] = "zelko.wallet.user_pin_data";
inline constexpr char kAutoPinEnabledPref[] = "zelko.wallet.auto_pin_enabled";

class WalletPinService : public KeyedService,
                         public zelko_wallet::mojom::WalletPinService,
                         public ipfs::IpfsServiceObserver {
 public:
  // Each pointer but the checker is not owned and must outlive the
  // service; the pin and IPFS services may be null (no local node: pins
  // fail, nothing is announced).
  WalletPinService(PrefService* prefs,
                   JsonRpcService* json_rpc_service,
                   ipfs::IpfsLocalPinService* local_pin_service,
                   ipfs::IpfsService* ipfs_service,
                   std::unique_ptr<NftMediaTypeChecker> media_type_checker);
  WalletPinService(const WalletPinService&) = delete;
  WalletPinService& operator=(const WalletPinService&) = delete;
  ~WalletPinService() override;

  void Bind(mojo::PendingReceiver<zelko_wallet::mojom::WalletPinService> receiver);

  // zelko_wallet::mojom::WalletPinService (also called directly, with
  // plain callbacks, by automatic pinning):
  void AddObserver(
      mojo::PendingRemote<zelko_wallet::mojom::ZelkoWalletPinServiceObserver> observer) override;
  void AddPin(zelko_wallet::mojom::BlockchainTokenPtr token,
              const std::optional<std::string>& service,
              AddPinCallback callback) override;
  void RemovePin(zelko_wallet::mojom::BlockchainTokenPtr token,
                 const std::optional<std::string>& service,
                 RemovePinCallback callback) override;
  void GetTokenStatus(zelko_wallet::mojom::BlockchainTokenPtr token,
                      GetTokenStatusCallback callback) override;
  void Validate(zelko_wallet::mojom::BlockchainTokenPtr token,
                const std::optional<std::string>& service,
                ValidateCallback callback) override;
  void IsLocalNodeRunning(IsLocalNodeRunningCallback callback) override;
  void IsTokenSupported(zelko_wallet::mojom::BlockchainTokenPtr token,
                        IsTokenSupportedCallback callback) override;

  // For the same process (automatic pinning, settings).
  virtual void MarkPendingPin(const zelko_wallet::mojom::BlockchainTokenPtr& token,
                              const std::optional<std::string>& service);
  virtual void MarkPendingUnpin(const zelko_wallet::mojom::BlockchainTokenPtr& token,
                                const std::optional<std::string>& service);
  // None when the pair has no pin path.
  virtual zelko_wallet::mojom::TokenPinStatusPtr GetPinStatus(
      const std::optional<std::string>& service,
      const zelko_wallet::mojom::BlockchainTokenPtr& token) const;
  std::optional<base::Time> GetLastValidationTime(
      const std::optional<std::string>& service,
      const zelko_wallet::mojom::BlockchainTokenPtr& token) const;
  // The paths of the records stored under `service`, in byte order.
  virtual std::set<std::string> ListPinPaths(const std::optional<std::string>& service) const;
  size_t CountPinnedTokens() const;
  // Drops every pin (the local pin service's and every record); answers
  // of operations in flight are never sent.
  virtual void ResetPins(base::OnceCallback<void(bool)> callback);
  virtual void ScheduleLocalGc();
  // Runs `callback` each time ResetPins has ended (whatever its outcome):
  // work whose answers the reset dropped is not coming back.
  [[nodiscard]] base::CallbackListSubscription AddPinsResetCallback(
      base::RepeatingClosure callback);

  static bool IsTokenPinnable(const zelko_wallet::mojom::BlockchainToken& token);
  static std::optional<std::string> PinPathOf(const std::optional<std::string>& service,
                                              const zelko_wallet::mojom::BlockchainToken& token);
  static zelko_wallet::mojom::BlockchainTokenPtr TokenFromPinPath(const std::string& path);
  static std::string PinStatusToString(zelko_wallet::mojom::TokenPinStatusCode code);
  // The ipfs:// URL a text denotes (itself, or a gateway URL's source);
  // none for anything else.
  static std::optional<std::string> IpfsUrlOf(const std::string& text);

  // ipfs::IpfsServiceObserver:
  void OnIpfsLaunched(bool launched, int64_t pid) override;
  void OnIpfsShutdown() override;

 protected:
  void NotifyPinsReset();

 private:
  void SetPinStatus(const std::optional<std::string>& service,
                    const zelko_wallet::mojom::BlockchainToken& token,
                    zelko_wallet::mojom::TokenPinStatusCode code,
                    zelko_wallet::mojom::PinErrorPtr error);
  void NotifyStatus(const std::optional<std::string>& service,
                    const zelko_wallet::mojom::BlockchainToken& token);
  void FailPin(const std::optional<std::string>& service,
               const zelko_wallet::mojom::BlockchainToken& token,
               AddPinCallback callback,
               zelko_wallet::mojom::WalletPinServiceErrorCode code,
               const std::string& message);
  void OnMetadataFetched(std::optional<std::string> service,
                         zelko_wallet::mojom::BlockchainTokenPtr token,
                         AddPinCallback callback,
                         const std::string& token_url,
                         const std::string& metadata,
                         int error);
  void OnMediaTypeChecked(std::optional<std::string> service,
                          zelko_wallet::mojom::BlockchainTokenPtr token,
                          std::vector<std::string> urls,
                          AddPinCallback callback,
                          std::optional<bool> is_image);
  void OnUrlsPinned(std::optional<std::string> service,
                    zelko_wallet::mojom::BlockchainTokenPtr token,
                    AddPinCallback callback,
                    bool pinned);
  void OnUnpinned(std::optional<std::string> service,
                  zelko_wallet::mojom::BlockchainTokenPtr token,
                  RemovePinCallback callback,
                  bool unpinned);
  void OnValidated(std::optional<std::string> service,
                   zelko_wallet::mojom::BlockchainTokenPtr token,
                   ValidateCallback callback,
                   std::optional<bool> valid);
  void OnPinsReset(base::OnceCallback<void(bool)> callback, bool reset);

  mojo::ReceiverSet<zelko_wallet::mojom::WalletPinService> receivers_;
  mojo::RemoteSet<zelko_wallet::mojom::ZelkoWalletPinServiceObserver> observers_;
  base::RepeatingClosureList pins_reset_callbacks_;
  raw_ptr<PrefService> prefs_ = nullptr;
  raw_ptr<JsonRpcService> json_rpc_service_ = nullptr;
  raw_ptr<ipfs::IpfsLocalPinService> local_pin_service_ = nullptr;
  raw_ptr<ipfs::IpfsService> ipfs_service_ = nullptr;
  std::unique_ptr<NftMediaTypeChecker> media_type_checker_;
  base::ScopedObservation<ipfs::IpfsService, ipfs::IpfsServiceObserver> ipfs_observation_{this};

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<WalletPinService> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_WALLET_PIN_SERVICE_H_
