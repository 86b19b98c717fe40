// Feeds arbitrary bytes to the Solana readers a page's input reaches: the
// message reader, the signed-transaction reader and the signer reader.
// Nothing may crash; a message read writes its stored value back to the
// same message, and when it serializes, those bytes read again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/logging.h"
#include "components/talvex_wallet/browser/solana_message.h"
#include "components/talvex_wallet/browser/solana_transaction.h"

namespace {

void CheckMessage(const talvex_wallet::SolanaMessage& message) {
  std::optional<talvex_wallet::SolanaMessage> stored =
      talvex_wallet::SolanaMessage::FromValue(message.ToValue());
  CHECK(stored && *stored == message) << "a message read did not store and read back";
  (void)message.ToSolanaTxData();
  std::vector<std::string> signers;
  if (std::optional<std::vector<uint8_t>> bytes = message.Serialize(&signers)) {
    CHECK(talvex_wallet::SolanaMessage::Deserialize(*bytes)) << "written bytes did not read";
    CHECK(talvex_wallet::SolanaMessage::ReadSigners(*bytes) == signers);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  logging::SetMinLogLevel(logging::LOGGING_FATAL);
  const std::span<const uint8_t> bytes(data, size);
  if (std::optional<talvex_wallet::SolanaMessage> message =
          talvex_wallet::SolanaMessage::Deserialize(bytes)) {
    CheckMessage(*message);
    CHECK(talvex_wallet::SolanaMessage::ReadSigners(bytes));
  }
  (void)talvex_wallet::SolanaMessage::ReadSigners(bytes);
  if (std::unique_ptr<talvex_wallet::SolanaTransaction> tx =
          talvex_wallet::SolanaTransaction::FromWireBytes(bytes)) {
    CheckMessage(tx->message());
    std::unique_ptr<talvex_wallet::SolanaTransaction> stored =
        talvex_wallet::SolanaTransaction::FromValue(tx->ToValue());
    CHECK(stored && stored->message() == tx->message());
    (void)tx->GetMessageBase64();
  }
  return 0;
}
