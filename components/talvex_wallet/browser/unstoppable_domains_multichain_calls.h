// The bookkeeping of Unstoppable Domains lookups, whose records live on two
// chains at once: per key (a name, or a name and a token) the answer of
// each chain and the callbacks that wait for the lookup. When both chains
// have answered, every callback gets Polygon's record when it has a result
// or an error, else Ethereum mainnet's; the entry is then removed.
//
// Lives on the JSON-RPC service's sequence.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_UNSTOPPABLE_DOMAINS_MULTICHAIN_CALLS_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_UNSTOPPABLE_DOMAINS_MULTICHAIN_CALLS_H_

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"

namespace talvex_wallet {

// Polygon first, then Ethereum mainnet: the order requests are sent in.
inline constexpr const char* kUnstoppableDomainsChains[] = {"0x89", "0x1"};

template <typename Key, typename Result>
class UnstoppableDomainsMultichainCalls {
 public:
  using ProviderError = zelko_wallet::mojom::ProviderError;
  using Callback = base::OnceCallback<void(const Result& result, ProviderError error,
                                           const std::string& message)>;

  bool HasCall(const Key& key) const { return entries_.contains(key); }
  void AddCallback(const Key& key, Callback callback) {
    entries_[key].callbacks.push_back(std::move(callback));
  }
  void SetResult(const Key& key, const std::string& chain, Result result) {
    Update(key, chain, [&](Record& record) { record.result = std::move(result); });
  }
  void SetNoResult(const Key& key, const std::string& chain) {
    Update(key, chain, [](Record&) {});
  }
  void SetError(const Key& key, const std::string& chain, ProviderError code,
                std::string message) {
    Update(key, chain, [&](Record& record) {
      record.error = code;
      record.message = std::move(message);
    });
  }

 private:
  struct Record {
    std::optional<Result> result;
    std::optional<ProviderError> error;
    std::optional<std::string> message;
  };
  struct Entry {
    std::map<std::string, Record> chains;
    std::vector<Callback> callbacks;
  };

  template <typename Change>
  void Update(const Key& key, const std::string& chain, Change change) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    change(it->second.chains[chain]);
    // Resolve once both chains have answered.
    auto polygon = it->second.chains.find(kUnstoppableDomainsChains[0]);
    auto mainnet = it->second.chains.find(kUnstoppableDomainsChains[1]);
    if (polygon == it->second.chains.end() || mainnet == it->second.chains.end()) return;
    const Record& chosen =
        polygon->second.result || polygon->second.error ? polygon->second : mainnet->second;
    const Result result = chosen.result.value_or(Result());
    const ProviderError error = chosen.error.value_or(ProviderError::kSuccess);
    const std::string message = chosen.message.value_or(std::string());
    std::vector<Callback> callbacks = std::move(it->second.callbacks);
    entries_.erase(it);
    for (Callback& callback : callbacks) std::move(callback).Run(result, error, message);
  }

  std::map<Key, Entry> entries_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_UNSTOPPABLE_DOMAINS_MULTICHAIN_CALLS_H_
