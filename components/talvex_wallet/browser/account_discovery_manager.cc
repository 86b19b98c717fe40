/*
 * Runs one independent chain of lookups per coin, each step started by the reply to the one
 * before. For Ethereum, Filecoin and Solana a heap-allocated context travels through the
 * callbacks, carrying the next index and the unused indexes still allowed; dropping it ends the
 * chain. Bitcoin keeps no context, because each result names its keyring and index. The keyring is
 * the only state the chains change, and it is read afresh whenever accounts may have to be added.
 * Callbacks hold weak pointers, so destroying the manager stops all chains.
 */
#include "components/talvex_wallet/browser/account_discovery_manager.h"

#include <optional>
#include <utility>

#include "base/logging.h"
#include "base/metrics/field_trial_params.h"
#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/bitcoin/bitcoin_wallet_service.h"
#include "components/talvex_wallet/browser/json_rpc_service.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/common/features.h"

namespace talvex_wallet {

namespace mojom = zelko_wallet::mojom;

AccountDiscoveryManager::AccountDiscoveryManager(JsonRpcService* json_rpc_service,
                                                 KeyringService* keyring_service,
                                                 BitcoinWalletService* bitcoin_wallet_service)
    : json_rpc_service_(json_rpc_service),
      keyring_service_(keyring_service),
      bitcoin_wallet_service_(bitcoin_wallet_service) {}

AccountDiscoveryManager::~AccountDiscoveryManager() = default;

// The count also serves as the next free index, which relies on derived accounts filling the
// indexes from 0 without gaps. Accounts of another kind are left out because they take no index in
// that row.
uint32_t AccountDiscoveryManager::CountDerivedAccounts(mojom::KeyringId keyring_id) const {
  uint32_t count = 0;
  for (const auto& account : keyring_service_->GetAllAccountInfos()) {
    if (account->account_id->keyring_id == keyring_id &&
        account->account_id->kind == mojom::AccountKind::kDerived) {
      ++count;
    }
  }
  return count;
}

void AccountDiscoveryManager::StartDiscovery() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Without either service nothing starts, Bitcoin included.
  if (!json_rpc_service_ || !keyring_service_) {
    return;
  }
  struct Chain {
    mojom::CoinType coin;
    mojom::KeyringId keyring_id;
    const char* chain_id;
  };
  for (const Chain& chain : {Chain{mojom::CoinType::kEth, mojom::KeyringId::kDefault, "0x1"},
                             Chain{mojom::CoinType::kFil, mojom::KeyringId::kFilecoin, "f"},
                             Chain{mojom::CoinType::kSol, mojom::KeyringId::kSolana, "0x65"}}) {
    // Probing starts at the first index not yet in the keyring: with one derived account, index 0
    // is skipped and index 1 is asked first.
    ProbeAccount(std::make_unique<DiscoveryContext>(
        DiscoveryContext{chain.coin, chain.keyring_id, chain.chain_id,
                         CountDerivedAccounts(chain.keyring_id), kAccountDiscoveryAttempts}));
  }
  if (bitcoin_wallet_service_ &&
      base::FeatureList::IsEnabled(features::kZelkoWalletBitcoinFeature)) {
    // Bitcoin starts at index 0 even when accounts exist, since the result also updates the next
    // unused addresses of accounts already held.
    DiscoverBitcoinAccount(mojom::KeyringId::kBitcoin84, 0);
    if (base::GetFieldTrialParamByFeatureAsBool(features::kZelkoWalletBitcoinFeature,
                                                "testnet_discovery", false)) {
      DiscoverBitcoinAccount(mojom::KeyringId::kBitcoin84Testnet, 0);
    }
  }
}

void AccountDiscoveryManager::ProbeAccount(std::unique_ptr<DiscoveryContext> context) {
  // Both ends of a chain meet here. Starting at index 1 with nothing used, indexes 1 to 20 are
  // probed and the call for 21 finds no attempts left.
  if (context->attempts_left < 1 || context->account_index >= kAccountDiscoveryMaxIndex) {
    return;
  }
  std::optional<std::string> address =
      keyring_service_->GetDiscoveryAddress(context->keyring_id, context->account_index);
  if (!address) {
    LOG(ERROR) << "Account discovery: no address for keyring "
               << static_cast<int>(context->keyring_id);
    return;
  }
  // Copied because the context is moved into the callback within the same call that needs the
  // chain id.
  const std::string chain_id = context->chain_id;
  switch (context->coin) {
    case mojom::CoinType::kEth:
      json_rpc_service_->GetEthTransactionCount(
          chain_id, *address,
          base::BindOnce(
              [](base::WeakPtr<AccountDiscoveryManager> self,
                 std::unique_ptr<DiscoveryContext> context, Uint256 count,
                 mojom::ProviderError error, const std::string&) {
                // An address that only received funds never sent anything.
                if (self && error == mojom::ProviderError::kSuccess) {
                  // On an error the context dies with the callback, so the chain ends without a
                  // retry and the other chains go on.
                  self->OnAccountProbed(std::move(context), count != 0);
                }
              },
              weak_ptr_factory_.GetWeakPtr(), std::move(context)));
      return;
    case mojom::CoinType::kSol:
      json_rpc_service_->GetSolanaBalance(
          *address, chain_id,
          base::BindOnce(
              [](base::WeakPtr<AccountDiscoveryManager> self,
                 std::unique_ptr<DiscoveryContext> context, uint64_t lamports,
                 mojom::SolanaProviderError error, const std::string&) {
                if (self && error == mojom::SolanaProviderError::kSuccess) {
                  // Use is judged by the present balance here, not by past transactions.
                  self->OnAccountProbed(std::move(context), lamports != 0);
                }
              },
              weak_ptr_factory_.GetWeakPtr(), std::move(context)));
      return;
    case mojom::CoinType::kFil:
      json_rpc_service_->GetBalance(
          *address, mojom::CoinType::kFil, chain_id,
          base::BindOnce(
              [](base::WeakPtr<AccountDiscoveryManager> self,
                 std::unique_ptr<DiscoveryContext> context, const std::string& balance,
                 mojom::ProviderError error, const std::string&) {
                // Only the single digit 0 is an unused address.
                if (self && error == mojom::ProviderError::kSuccess) {
                  self->OnAccountProbed(std::move(context), balance != "0");
                }
              },
              weak_ptr_factory_.GetWeakPtr(), std::move(context)));
      return;
    default:
      LOG(ERROR) << "Account discovery: no probe for coin " << static_cast<int>(context->coin);
      return;
  }
}

void AccountDiscoveryManager::OnAccountProbed(std::unique_ptr<DiscoveryContext> context,
                                              bool used) {
  if (used) {
    // Every index up to the used one exists afterwards.
    const uint32_t count = CountDerivedAccounts(context->keyring_id);
    // Counted again because the keyring may have grown since the probe was sent. With one account
    // and index 5 used, 6 - 1 = 5 accounts are added, indexes 1 to 5; an index that exists by now
    // adds none.
    if (context->account_index + 1 > count) {
      keyring_service_->AddAccountsWithDefaultName(context->coin, context->keyring_id,
                                                   context->account_index + 1 - count);
    }
    // A used index restores the full allowance, so only the index bound ends a chain whose every
    // address is used.
    context->attempts_left = kAccountDiscoveryAttempts;
  } else {
    --context->attempts_left;
  }
  ++context->account_index;
  ProbeAccount(std::move(context));
}

void AccountDiscoveryManager::DiscoverBitcoinAccount(mojom::KeyringId keyring_id,
                                                     uint32_t index) {
  bitcoin_wallet_service_->DiscoverWalletAccount(
      keyring_id, index,
      base::BindOnce(&AccountDiscoveryManager::OnBitcoinAccountDiscovered,
                     weak_ptr_factory_.GetWeakPtr()));
}

void AccountDiscoveryManager::OnBitcoinAccountDiscovered(
    ValueOrErrorText<DiscoveredBitcoinAccount> result) {
  if (!result.has_value()) {
    return;
  }
  const DiscoveredBitcoinAccount& found = *result;
  // Neither a receive nor a change address was used, so the account counts as unused and the chain
  // ends.
  if (found.next_unused_receive_index == 0 && found.next_unused_change_index == 0) {
    return;
  }
  // Checked before the keyring is touched, since the keyring id from the result decides where an
  // account is added.
  if (found.keyring_id != mojom::KeyringId::kBitcoin84 &&
      found.keyring_id != mojom::KeyringId::kBitcoin84Testnet) {
    LOG(ERROR) << "Account discovery: a Bitcoin account of another keyring";
    return;
  }
  mojom::AccountIdPtr account;
  // One pass finds both the account at the found index, if the keyring has it, and the highest
  // index of that keyring.
  std::optional<uint32_t> highest_index;
  for (const auto& info : keyring_service_->GetAllAccountInfos()) {
    const mojom::AccountId& id = *info->account_id;
    if (id.coin != mojom::CoinType::kBtc || id.keyring_id != found.keyring_id) {
      continue;
    }
    if (id.account_index == found.account_index) {
      account = id.Clone();
    }
    if (!highest_index || id.account_index > *highest_index) {
      highest_index = id.account_index;
    }
  }
  if (!account) {
    // Discovery never fills gaps between Bitcoin accounts.
    const uint32_t next_index = highest_index ? *highest_index + 1 : found.account_index;
    // With a highest index of 1, a found index 2 is added but 3 ends the chain. In an empty
    // keyring the found index is accepted as it is.
    if (next_index != found.account_index) {
      return;
    }
    const std::string name =
        std::string(found.keyring_id == mojom::KeyringId::kBitcoin84Testnet
                        ? "Bitcoin Testnet Account "
                        : "Bitcoin Account ") +
        base::NumberToString(found.account_index + 1);
    // The call takes no index, so the check above is what ties the new account to the found one.
    mojom::AccountInfoPtr added = keyring_service_->AddAccountSync(found.keyring_id, name);
    if (!added) {
      return;
    }
    account = added->account_id.Clone();
  }
  // Runs for accounts just added and for those already present, so known accounts also move past
  // their used addresses.
  keyring_service_->UpdateNextUnusedAddressForBitcoinAccount(
      *account, found.next_unused_receive_index, found.next_unused_change_index);
  DiscoverBitcoinAccount(found.keyring_id, found.account_index + 1);
}

}  // namespace talvex_wallet
