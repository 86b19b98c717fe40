/*
 * Builds signed Solana wire transactions from a message and moves the same object between its
 * live, stored and cross-process forms. Signing starts in GetSerializedMessage, which prefers the
 * bytes a page handed in over the message held here; SignToWireBytes then puts one signature slot
 * per signer in front of them. FromSolanaTxData reads the displayed message out of those same page
 * bytes, so the two stay in step. Readers of whole transactions give null when a required part is
 * malformed, while the send options just drop a field they cannot use.
 */
#include "components/talvex_wallet/browser/solana_transaction.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/base64.h"
#include "base/strings/string_number_conversions.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/solana_instruction_decoder.h"
#include "components/talvex_wallet/common/base58.h"
#include "components/talvex_wallet/common/solana_utils.h"

namespace talvex_wallet {

namespace {

namespace mojom = zelko_wallet::mojom;

constexpr size_t kSignatureSize = 64;
// Page options give numbers as JavaScript numbers: integers up to 2^53 - 1.
constexpr double kMaxSafeInteger = 9007199254740991.0;

// GetSerializedMessage and FromSolanaTxData both decode through here, so the bytes that get signed
// and the bytes the shown message is read from come from one decoding.
std::optional<std::vector<uint8_t>> DecodePageMessage(
    const mojom::SolanaSignTransactionParam& param) {
  return DecodeBase58(param.encoded_serialized_msg, SolanaTransaction::kMaxWireSize);
}

// Mojo struct pointers can be moved but not copied, so a copy has to be asked for. Null means that
// no page message was given and stays null.
mojom::SolanaSignTransactionParamPtr CloneParam(const mojom::SolanaSignTransactionParamPtr& p) {
  return p ? p.Clone() : nullptr;
}

}  // namespace

SolanaTransaction::SendOptions::SendOptions() = default;
SolanaTransaction::SendOptions::SendOptions(const SendOptions&) = default;
SolanaTransaction::SendOptions& SolanaTransaction::SendOptions::operator=(const SendOptions&) =
    default;
SolanaTransaction::SendOptions::~SendOptions() = default;

// A missing, mistyped or out-of-range field leaves its option unset and does not spoil the others.
SolanaTransaction::SendOptions SolanaTransaction::SendOptions::FromValue(
    const base::Value::Dict& value) {
  SendOptions options;
  if (const base::Value* retries = value.Find("maxRetries")) {
    // ToValue writes the count as text, so this branch reads back the full 64-bit range. The
    // result is stored only on success, because the parser may write to its output even when it
    // fails.
    if (retries->is_string()) {
      uint64_t parsed = 0;
      if (base::StringToUint64(retries->GetString(), &parsed)) options.max_retries = parsed;
    } else if (retries->is_int() || retries->is_double()) {
      const double number = retries->GetDouble();
      // The range is checked before the cast because converting a negative or too large double to
      // an unsigned integer is undefined. NaN fails both comparisons. So 3.7 becomes 3, while -1
      // and 2^53 leave the option unset.
      if (number >= 0 && number <= kMaxSafeInteger) {
        options.max_retries = static_cast<uint64_t>(std::trunc(number));
      }
    }
  }
  if (const std::string* commitment = value.FindString("preflightCommitment")) {
    if (IsValidCommitmentString(*commitment)) options.preflight_commitment = *commitment;
  }
  // FindBool gives no value for a missing or non-boolean entry, so "not said" stays distinct from
  // false.
  options.skip_preflight = value.FindBool("skipPreflight");
  return options;
}

base::Value::Dict SolanaTransaction::SendOptions::ToValue() const {
  base::Value::Dict value;
  // Written as text because a base::Value integer has 32 bits and a double loses exactness above
  // 2^53.
  if (max_retries) value.Set("maxRetries", base::NumberToString(*max_retries));
  if (preflight_commitment) value.Set("preflightCommitment", *preflight_commitment);
  if (skip_preflight) value.Set("skipPreflight", *skip_preflight);
  return value;
}

// A null record gives no options at all, while a record with nothing set gives options whose
// fields are all unset. Callers can tell the two apart.
std::optional<SolanaTransaction::SendOptions> SolanaTransaction::SendOptions::FromRecord(
    const mojom::SolanaSendTransactionOptionsPtr& record) {
  if (!record) return std::nullopt;
  SendOptions options;
  if (record->max_retries) options.max_retries = record->max_retries->max_retries;
  if (record->preflight_commitment && IsValidCommitmentString(*record->preflight_commitment)) {
    options.preflight_commitment = record->preflight_commitment;
  }
  if (record->skip_preflight) options.skip_preflight = record->skip_preflight->skip_preflight;
  return options;
}

// The number and the flag travel inside small wrapper structs: a null wrapper means unset, which 0
// or false could not express.
mojom::SolanaSendTransactionOptionsPtr SolanaTransaction::SendOptions::ToRecord() const {
  auto record = mojom::SolanaSendTransactionOptions::New();
  if (max_retries) record->max_retries = mojom::OptionalMaxRetries::New(*max_retries);
  record->preflight_commitment = preflight_commitment;
  if (skip_preflight) record->skip_preflight = mojom::OptionalSkipPreflight::New(*skip_preflight);
  return record;
}

SolanaTransaction::SolanaTransaction(SolanaMessage message) : message_(std::move(message)) {}
SolanaTransaction::~SolanaTransaction() = default;

// The copy constructor is deleted, so this is how a transaction is duplicated. It copies member by
// member: a field added to the class must be added here too, or clones silently carry its default.
std::unique_ptr<SolanaTransaction> SolanaTransaction::Clone() const {
  auto copy = std::make_unique<SolanaTransaction>(message_);
  copy->raw_signatures_ = raw_signatures_;
  copy->wired_tx_ = wired_tx_;
  copy->sign_tx_param_ = CloneParam(sign_tx_param_);
  copy->to_wallet_address_ = to_wallet_address_;
  copy->spl_token_mint_address_ = spl_token_mint_address_;
  copy->tx_type_ = tx_type_;
  copy->lamports_ = lamports_;
  copy->amount_ = amount_;
  copy->send_options_ = send_options_;
  return copy;
}

// Bytes and signers are taken from the same source, because SignToWireBytes lays out its slots in
// the order of this signer list. Gives nothing when the bytes do not decode, the signers do not
// read or the message does not serialize.
std::optional<std::pair<std::vector<uint8_t>, std::vector<std::string>>>
SolanaTransaction::GetSerializedMessage() const {
  std::vector<uint8_t> bytes;
  std::vector<std::string> signers;
  if (sign_tx_param_) {
    std::optional<std::vector<uint8_t>> page_bytes = DecodePageMessage(*sign_tx_param_);
    if (!page_bytes) return std::nullopt;
    std::optional<std::vector<std::string>> page_signers = SolanaMessage::ReadSigners(*page_bytes);
    if (!page_signers) return std::nullopt;
    bytes = std::move(*page_bytes);
    signers = std::move(*page_signers);
  } else {
    std::optional<std::vector<uint8_t>> own = message_.Serialize(&signers);
    if (!own) return std::nullopt;
    bytes = std::move(*own);
  }
  // A transaction without signers would have no slot to sign into, so it counts as a failure.
  if (signers.empty()) return std::nullopt;
  return std::make_pair(std::move(bytes), std::move(signers));
}

// Slots follow the signer order of the message, since a signature is matched to its key by
// position. An account that is not among the signers gets no slot and is not asked to sign; the
// other slots are still filled and the bytes returned.
std::optional<std::vector<uint8_t>> SolanaTransaction::SignToWireBytes(
    KeyringService* keyring_service, const mojom::AccountIdPtr& account_id,
    const std::optional<std::vector<uint8_t>>& signature) const {
  // One source of a signature is enough. The keyring is dereferenced only when no signature was
  // passed, so it may be null for a hardware device.
  if (!keyring_service && !signature) return std::nullopt;
  if (signature && signature->size() != kSignatureSize) return std::nullopt;
  if (!account_id) return std::nullopt;
  auto serialized = GetSerializedMessage();
  if (!serialized) return std::nullopt;
  const auto& [message_bytes, signers] = *serialized;
  // Keeps the narrowing cast below lossless. In compact-u16 a count up to 127 takes one byte and a
  // larger one takes two.
  if (signers.size() > 255) return std::nullopt;
  std::vector<uint8_t> out;
  EncodeCompactU16(static_cast<uint16_t>(signers.size()), &out);
  for (const std::string& signer : signers) {
    // Base58 keys are case-sensitive: only the account's exact key is its.
    if (signer == account_id->address) {
      std::vector<uint8_t> own = signature ? *signature
                                           : keyring_service->SignMessageBySolanaKeyring(
                                                 *account_id, message_bytes);
      // A locked keyring or a key it does not hold signs nothing.
      if (own.size() != kSignatureSize) return std::nullopt;
      out.insert(out.end(), own.begin(), own.end());
      continue;
    }
    // The first entry with this signer's key and a full 64-byte signature wins. An entry of
    // another length is passed over, so a later one for the same key can still fill the slot.
    const std::vector<uint8_t>* page_signature = nullptr;
    if (sign_tx_param_) {
      for (const auto& entry : sign_tx_param_->signatures) {
        if (entry->public_key == signer && entry->signature &&
            entry->signature->size() == kSignatureSize) {
          page_signature = &*entry->signature;
          break;
        }
      }
    }
    if (page_signature) {
      out.insert(out.end(), page_signature->begin(), page_signature->end());
    } else {
      // The slot is zero-filled rather than left out, because leaving it out would shift the later
      // signatures onto the wrong keys.
      out.insert(out.end(), kSignatureSize, 0);
    }
  }
  out.insert(out.end(), message_bytes.begin(), message_bytes.end());
  // The limit covers count, signatures and message together. With one signer 1 + 64 bytes are
  // taken, which leaves at most 1167 for the message.
  if (out.size() > kMaxWireSize) return std::nullopt;
  return out;
}

// An empty string means that signing failed. No device signature is passed on, so a null keyring
// ends here too.
std::string SolanaTransaction::SignToBase64(KeyringService* keyring_service,
                                            const mojom::AccountIdPtr& account_id) const {
  std::optional<std::vector<uint8_t>> bytes =
      SignToWireBytes(keyring_service, account_id, std::nullopt);
  return bytes ? base::Base64Encode(*bytes) : std::string();
}

std::string SolanaTransaction::GetMessageBase64() const {
  auto serialized = GetSerializedMessage();
  return serialized ? base::Base64Encode(serialized->first) : std::string();
}

// A full-length slot of zeros is the mark of a missing signature and does not count. Any other
// non-empty length counts whatever its bytes are: ten zero bytes give true, 64 zero bytes give
// false.
bool SolanaTransaction::HasPageSignature() const {
  if (!sign_tx_param_) return false;
  for (const auto& entry : sign_tx_param_->signatures) {
    if (!entry->signature || entry->signature->empty()) continue;
    if (entry->signature->size() != kSignatureSize ||
        std::any_of(entry->signature->begin(), entry->signature->end(),
                    [](uint8_t byte) { return byte != 0; })) {
      return true;
    }
  }
  return false;
}

// Only the first instruction matters, as Solana honours a durable nonce only there. Its first
// account is the nonce account, which must be writable to be advanced.
bool SolanaTransaction::UsesDurableNonce() const {
  if (message_.instructions().empty()) return false;
  const SolanaInstruction& first = message_.instructions().front();
  if (first.accounts().empty()) return false;
  return GetSystemInstructionType(first.data(), first.program_id()) ==
             SolanaSystemInstruction::kAdvanceNonceAccount &&
         first.accounts().front().is_writable;
}

// Splits the input into the signer count, that many 64-byte signatures and the message, which
// takes all the remaining bytes. The signatures are kept as one run of bytes in raw_signatures_.
std::unique_ptr<SolanaTransaction> SolanaTransaction::FromWireBytes(
    std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > kMaxWireSize) return nullptr;
  std::optional<std::pair<uint16_t, size_t>> count = DecodeCompactU16At(bytes, 0);
  if (!count) return nullptr;
  const size_t signatures_size = size_t{count->first} * kSignatureSize;
  // Compares against what is left after the count instead of adding sizes up. A count of 2 in 101
  // bytes needs 128 but has 100 left, so it is refused before anything is sliced.
  if (bytes.size() - count->second < signatures_size) return nullptr;
  std::optional<SolanaMessage> message =
      SolanaMessage::Deserialize(bytes.subspan(count->second + signatures_size));
  if (!message) return nullptr;
  auto tx = std::make_unique<SolanaTransaction>(std::move(*message));
  tx->raw_signatures_.assign(bytes.begin() + count->second,
                             bytes.begin() + count->second + signatures_size);
  return tx;
}

// wired_tx_ and raw_signatures_ are not carried over, so a transaction rebuilt from this record
// has both empty.
mojom::SolanaTxDataPtr SolanaTransaction::ToSolanaTxData() const {
  mojom::SolanaTxDataPtr data = message_.ToSolanaTxData();
  data->to_wallet_address = to_wallet_address_;
  data->spl_token_mint_address = spl_token_mint_address_;
  data->lamports = lamports_;
  data->amount = amount_;
  data->tx_type = tx_type_;
  if (send_options_) data->send_options = send_options_->ToRecord();
  data->sign_tx_param = CloneParam(sign_tx_param_);
  return data;
}

// Consumes the record. Its own message fields must be well formed even when a page message then
// replaces what was built from them.
std::unique_ptr<SolanaTransaction> SolanaTransaction::FromSolanaTxData(
    mojom::SolanaTxDataPtr data) {
  if (!data || !data->message_header) return nullptr;
  std::vector<SolanaInstruction> instructions;
  SolanaInstruction::ListFromRecords(data->instructions, &instructions);
  std::vector<SolanaKey> keys;
  for (const std::string& text : data->static_account_keys) {
    std::optional<SolanaKey> key = DecodeBase58PublicKey(text);
    if (!key) return nullptr;
    keys.push_back(*key);
  }
  std::optional<std::vector<SolanaMessageAddressTableLookup>> lookups =
      SolanaMessageAddressTableLookup::ListFromRecords(data->address_table_lookups);
  if (!lookups) return nullptr;
  SolanaMessage message(data->version, data->recent_blockhash, data->last_valid_block_height,
                        data->fee_payer, SolanaMessageHeader::FromRecord(*data->message_header),
                        std::move(keys), std::move(instructions), std::move(*lookups));
  // A page's own serialized message is what gets signed, so what the user
  // is shown must come from those same bytes, not from the record beside
  // them.
  if (data->sign_tx_param) {
    std::optional<std::vector<uint8_t>> page_bytes = DecodePageMessage(*data->sign_tx_param);
    if (!page_bytes) return nullptr;
    std::optional<SolanaMessage> signed_message = SolanaMessage::Deserialize(*page_bytes);
    if (!signed_message) return nullptr;
    // The block height is not part of a serialized message, so it has to be carried over from the
    // record.
    signed_message->set_last_valid_block_height(data->last_valid_block_height);
    message = std::move(*signed_message);
  }
  auto tx = std::make_unique<SolanaTransaction>(std::move(message));
  tx->to_wallet_address_ = data->to_wallet_address;
  tx->spl_token_mint_address_ = data->spl_token_mint_address;
  tx->lamports_ = data->lamports;
  tx->amount_ = data->amount;
  tx->tx_type_ = data->tx_type;
  tx->send_options_ = SendOptions::FromRecord(data->send_options);
  tx->sign_tx_param_ = std::move(data->sign_tx_param);
  return tx;
}

// The 64-bit amounts are written as text, which FromValue insists on. raw_signatures_ is not
// stored.
base::Value::Dict SolanaTransaction::ToValue() const {
  base::Value::Dict value;
  value.Set("message", message_.ToValue());
  value.Set("to_wallet_address", to_wallet_address_);
  value.Set("spl_token_mint_address", spl_token_mint_address_);
  value.Set("tx_type", static_cast<int>(tx_type_));
  value.Set("lamports", base::NumberToString(lamports_));
  value.Set("amount", base::NumberToString(amount_));
  value.Set("wired_tx", wired_tx_);
  if (send_options_) value.Set("send_options", send_options_->ToValue());
  if (sign_tx_param_) {
    base::Value::Dict param;
    param.Set("encoded_serialized_msg", sign_tx_param_->encoded_serialized_msg);
    base::Value::List signatures;
    for (const auto& entry : sign_tx_param_->signatures) {
      base::Value::Dict item;
      item.Set("public_key", entry->public_key);
      if (entry->signature) item.Set("signature", base::Base64Encode(*entry->signature));
      signatures.Append(std::move(item));
    }
    param.Set("signatures", std::move(signatures));
    value.Set("sign_tx_param", std::move(param));
  }
  return value;
}

// The message, both addresses, the type and both amounts are required. The sent wire form, the
// send options and the page's param may be absent, but a param object that is present must be
// complete or the whole record is refused.
std::unique_ptr<SolanaTransaction> SolanaTransaction::FromValue(const base::Value::Dict& value) {
  const base::Value::Dict* message_value = value.FindDict("message");
  if (!message_value) return nullptr;
  std::optional<SolanaMessage> message = SolanaMessage::FromValue(*message_value);
  const std::string* to = value.FindString("to_wallet_address");
  const std::string* mint = value.FindString("spl_token_mint_address");
  std::optional<int> tx_type = value.FindInt("tx_type");
  std::optional<uint64_t> lamports = ReadStringEncodedUint64(value, "lamports");
  std::optional<uint64_t> amount = ReadStringEncodedUint64(value, "amount");
  if (!message || !to || !mint || !tx_type || !lamports || !amount) return nullptr;
  // The stored type is a plain integer, so it is checked against the known values before it is
  // kept as an enum.
  if (!mojom::IsKnownEnumValue(static_cast<mojom::TransactionType>(*tx_type))) return nullptr;
  auto tx = std::make_unique<SolanaTransaction>(std::move(*message));
  tx->to_wallet_address_ = *to;
  tx->spl_token_mint_address_ = *mint;
  tx->tx_type_ = static_cast<mojom::TransactionType>(*tx_type);
  tx->lamports_ = *lamports;
  tx->amount_ = *amount;
  if (const std::string* wired = value.FindString("wired_tx")) tx->wired_tx_ = *wired;
  if (const base::Value::Dict* options = value.FindDict("send_options")) {
    tx->send_options_ = SendOptions::FromValue(*options);
  }
  if (const base::Value::Dict* param_value = value.FindDict("sign_tx_param")) {
    const std::string* encoded = param_value->FindString("encoded_serialized_msg");
    const base::Value::List* signatures = param_value->FindList("signatures");
    if (!encoded || encoded->empty() || !signatures) return nullptr;
    auto param = mojom::SolanaSignTransactionParam::New();
    param->encoded_serialized_msg = *encoded;
    for (const base::Value& item : *signatures) {
      if (!item.is_dict()) return nullptr;
      const std::string* public_key = item.GetDict().FindString("public_key");
      if (!public_key) return nullptr;
      std::optional<std::vector<uint8_t>> signature;
      if (const std::string* text = item.GetDict().FindString("signature")) {
        // Text that is not Base64 leaves the signature unset but keeps the entry with its key, the
        // same state as an entry stored without one.
        signature = base::Base64Decode(*text);
      }
      param->signatures.push_back(mojom::SolanaSignature::New(std::move(signature), *public_key));
    }
    tx->sign_tx_param_ = std::move(param);
  }
  return tx;
}

}  // namespace talvex_wallet
