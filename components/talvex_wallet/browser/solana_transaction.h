// A Solana message with what the wallet keeps around it: the transfer shown
// to the user, the send options, the serialized message and signatures a
// page handed in, and the signed wire form last sent. Signs through the
// keyring (or with a hardware device's signature), reads signed wire
// transactions and converts to the stored and cross-process forms.
#ifndef COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TRANSACTION_H_
#define COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TRANSACTION_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/values.h"
#include "components/talvex_wallet/browser/solana_message.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"

namespace talvex_wallet {

class KeyringService;

class SolanaTransaction {
 public:
  // A signed wire transaction is at most this long.
  static constexpr size_t kMaxWireSize = 1232;

  struct SendOptions {
    SendOptions();
    SendOptions(const SendOptions&);
    SendOptions& operator=(const SendOptions&);
    ~SendOptions();

    std::optional<uint64_t> max_retries;
    std::optional<std::string> preflight_commitment;
    std::optional<bool> skip_preflight;

    // The stored form and a page's options object; always gives options.
    static SendOptions FromValue(const base::Value::Dict& value);
    base::Value::Dict ToValue() const;
    static std::optional<SendOptions> FromRecord(
        const zelko_wallet::mojom::SolanaSendTransactionOptionsPtr& record);
    zelko_wallet::mojom::SolanaSendTransactionOptionsPtr ToRecord() const;

    bool operator==(const SendOptions&) const = default;
  };

  explicit SolanaTransaction(SolanaMessage message);
  SolanaTransaction(const SolanaTransaction&) = delete;
  SolanaTransaction& operator=(const SolanaTransaction&) = delete;
  ~SolanaTransaction();

  std::unique_ptr<SolanaTransaction> Clone() const;

  // The bytes to sign and their signers: a page's serialized message byte
  // for byte when it gave one, else this message's wire form.
  std::optional<std::pair<std::vector<uint8_t>, std::vector<std::string>>>
  GetSerializedMessage() const;
  // Count, one 64-byte slot per signer and the message. `signature` (a
  // hardware device's) takes the account's slot; without it the keyring
  // signs. Other signers take the page's signatures, else zeros.
  std::optional<std::vector<uint8_t>> SignToWireBytes(
      KeyringService* keyring_service, const zelko_wallet::mojom::AccountIdPtr& account_id,
      const std::optional<std::vector<uint8_t>>& signature) const;
  std::string SignToBase64(KeyringService* keyring_service,
                           const zelko_wallet::mojom::AccountIdPtr& account_id) const;
  std::string GetMessageBase64() const;
  // Whether the page supplied a real (non-zero) signature.
  bool HasPageSignature() const;
  // Whether the first instruction advances a durable nonce (writable).
  bool UsesDurableNonce() const;

  static std::unique_ptr<SolanaTransaction> FromWireBytes(std::span<const uint8_t> bytes);
  zelko_wallet::mojom::SolanaTxDataPtr ToSolanaTxData() const;
  static std::unique_ptr<SolanaTransaction> FromSolanaTxData(
      zelko_wallet::mojom::SolanaTxDataPtr data);
  base::Value::Dict ToValue() const;
  static std::unique_ptr<SolanaTransaction> FromValue(const base::Value::Dict& value);

  SolanaMessage& message() { return message_; }
  const SolanaMessage& message() const { return message_; }
  const std::vector<uint8_t>& raw_signatures() const { return raw_signatures_; }
  void clear_raw_signatures() { raw_signatures_.clear(); }
  const std::string& wired_tx() const { return wired_tx_; }
  void set_wired_tx(const std::string& wired_tx) { wired_tx_ = wired_tx; }
  const zelko_wallet::mojom::SolanaSignTransactionParamPtr& sign_tx_param() const {
    return sign_tx_param_;
  }
  void set_sign_tx_param(zelko_wallet::mojom::SolanaSignTransactionParamPtr param) {
    sign_tx_param_ = std::move(param);
  }
  const std::optional<SendOptions>& send_options() const { return send_options_; }
  void set_send_options(std::optional<SendOptions> options) { send_options_ = std::move(options); }
  const std::string& to_wallet_address() const { return to_wallet_address_; }
  void set_to_wallet_address(const std::string& to) { to_wallet_address_ = to; }
  const std::string& spl_token_mint_address() const { return spl_token_mint_address_; }
  void set_spl_token_mint_address(const std::string& mint) { spl_token_mint_address_ = mint; }
  zelko_wallet::mojom::TransactionType tx_type() const { return tx_type_; }
  void set_tx_type(zelko_wallet::mojom::TransactionType type) { tx_type_ = type; }
  uint64_t lamports() const { return lamports_; }
  void set_lamports(uint64_t lamports) { lamports_ = lamports; }
  uint64_t amount() const { return amount_; }
  void set_amount(uint64_t amount) { amount_ = amount; }

 private:
  SolanaMessage message_;
  std::vector<uint8_t> raw_signatures_;
  std::string wired_tx_;
  zelko_wallet::mojom::SolanaSignTransactionParamPtr sign_tx_param_;
  std::string to_wallet_address_;
  std::string spl_token_mint_address_;
  zelko_wallet::mojom::TransactionType tx_type_ = zelko_wallet::mojom::TransactionType::kOther;
  uint64_t lamports_ = 0;
  uint64_t amount_ = 0;
  std::optional<SendOptions> send_options_;
};

}  // namespace talvex_wallet

#endif  // COMPONENTS_TALVEX_WALLET_BROWSER_SOLANA_TRANSACTION_H_
