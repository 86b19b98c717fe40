// The process-wide lists the wallet data files bring. Only the list of
// sanctioned addresses lives here so far; it is empty until a list is set.
// Lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_BLOCKCHAIN_REGISTRY_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_BLOCKCHAIN_REGISTRY_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvex_wallet {

class BlockchainRegistry {
 public:
  static BlockchainRegistry* GetInstance();

  BlockchainRegistry(const BlockchainRegistry&) = delete;
  BlockchainRegistry& operator=(const BlockchainRegistry&) = delete;

  // Whether `address`, lower-cased, is on the sanctioned list.
  bool IsOfacAddress(std::string_view address) const;
  // Replaces the list (any letter case; kept sorted and lower-cased).
  void SetOfacAddresses(std::vector<std::string> addresses);

 private:
  BlockchainRegistry();
  ~BlockchainRegistry();

  std::vector<std::string> ofac_addresses_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_BLOCKCHAIN_REGISTRY_H_
