#include "components/talvex_wallet/browser/blockchain_registry.h"

#include <algorithm>

#include "base/strings/string_util.h"

namespace talvex_wallet {

// static
BlockchainRegistry* BlockchainRegistry::GetInstance() {
  // Never destroyed: it lives as long as the process.
  static BlockchainRegistry* instance = new BlockchainRegistry();
  return instance;
}

BlockchainRegistry::BlockchainRegistry() = default;
BlockchainRegistry::~BlockchainRegistry() = default;

bool BlockchainRegistry::IsOfacAddress(std::string_view address) const {
  return std::binary_search(ofac_addresses_.begin(), ofac_addresses_.end(),
                            base::ToLowerASCII(address));
}

void BlockchainRegistry::SetOfacAddresses(std::vector<std::string> addresses) {
  for (std::string& address : addresses) address = base::ToLowerASCII(address);
  std::sort(addresses.begin(), addresses.end());
  ofac_addresses_ = std::move(addresses);
}

}  // namespace talvex_wallet
