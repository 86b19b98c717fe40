// Wire layouts and accepted values of the wallet's interface module: records
// cross pipes unchanged and sit where their readers expect them.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/threading/thread.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom.h"
#include "components/talvex_wallet/common/zelko_wallet_mojom_test_records.h"
#include "components/talvex_wallet/common/zelko_wallet_types.mojom.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-asset_ratio_service-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-bitcoin_wallet_service-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-blockchain_registry-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-ethereum_provider-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-json_rpc_service-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-keyring_service-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-panel_handler_factory-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-simulation_service-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-solana_provider-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-solana_tx_manager_proxy-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-swap_service-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-tx_service-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-tx_service_observer-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-zelko_wallet_p3a-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-zelko_wallet_pin_service_observer-params.h"
#include "components/talvex_wallet/common/zelko_wallet.mojom-zelko_wallet_service-params.h"
#include "components/talvex_wallet/common/zelko_wallet_utils.mojom-z_cash_decoder-params.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/system/message_pipe.h"
#include "mojo/public/cpp/test_support/bad_message_observer.h"
#include "mojo/public/cpp/test_support/message_test_util.h"

namespace zelko_wallet::mojom {
namespace {

using mojo::Message;
using mojo::test::BuildMessageBytes;
using mojo::test::Follow;
using mojo::test::GetU32;
using mojo::test::GetU64;
using mojo::test::PutU32;
using mojo::test::PutU64;
using mojo::test::ValidationOutcome;
using namespace zelko_wallet::mojom::test;  // NOLINT(build/namespaces)

// Offset of the parameter record in a message built by BuildMessageBytes: the message starts with
// its version 2 header, and the record with its own 8-byte header follows. Standalone records, by
// contrast, begin at offset 0.
constexpr size_t kPayload = Message::kHeaderV2Size;


// Serializes `record`, sends the bytes through a message pipe, reads them on
// the other end and reads the record back; it must compare equal.
template <typename Record>
::testing::AssertionResult RoundTripsThroughPipe(const mojo::StructPtr<Record>& record) {
  using Ptr = mojo::StructPtr<Record>;
  // Serialize takes a mutable pointer, so it works on a clone and the caller's record stays
  // available for the comparison at the end.
  Ptr copy = record.Clone();
  std::vector<uint8_t> bytes = Record::Serialize(&copy);
  mojo::MessagePipe pipe;
  // The handle list is empty because these records consist of plain data. A record that carries
  // pipe endpoints cannot be tested this way.
  if (!pipe.handle0.WriteMessage(mojo::RawMessage(std::move(bytes), {})))
    return ::testing::AssertionFailure() << "write failed";
  // The read follows the write directly, without a run loop. An empty result is reported as a
  // failure of its own, distinct from a refused or altered record.
  std::optional<mojo::RawMessage> received = pipe.handle1.ReadMessage();
  if (!received)
    return ::testing::AssertionFailure() << "nothing arrived";
  Ptr back;
  // False means the bytes were refused, for instance for a null in a required field or an unknown
  // enumeration value. Keeping this apart from the inequality below tells the maintainer whether
  // layout rules or contents went wrong.
  if (!Record::Deserialize(received->bytes.data(), received->bytes.size(), &back))
    return ::testing::AssertionFailure() << "refused on receipt";
  if (!back.Equals(record))
    return ::testing::AssertionFailure() << "arrived different";
  return ::testing::AssertionSuccess();
}

// Drives a table of named cases. A maker added to the records header is not picked up by itself;
// it needs an entry here.
TEST(ZelkoWalletMojomTest, EveryRecordCrossesAPipeUnchanged) {
  // Each entry pairs a name with a function, so the record is made when its case runs and not
  // while the table is built. The CASE macro turns the maker's name into the text shown on failure
  // and calls it without arguments, which is why the makers with parameters need defaults.
  std::vector<std::pair<const char*, std::function<::testing::AssertionResult()>>> cases = {
#define CASE(Make) {#Make, [] { return RoundTripsThroughPipe(Make()); }}
      CASE(MakeNftAttribute), CASE(MakeNftMetadata), CASE(MakeNftIdentifier),
      CASE(MakeSolanaSignature), CASE(MakeSolanaSignTransactionParam), CASE(MakePinError),
      CASE(MakeTokenPinStatus), CASE(MakeTokenPinOverview), CASE(MakeAssetTimePrice),
      CASE(MakeAssetPrice), CASE(MakeCoinMarket), CASE(MakeDapp), CASE(MakeHardwareInfo),
      CASE(MakeAccountId), CASE(MakeBitcoinAccountId), CASE(MakeAccountInfo),
      CASE(MakeAllAccountsInfo), CASE(MakeHardwareWalletAccount), CASE(MakeBitcoinKeyId),
      CASE(MakeBitcoinAddress), CASE(MakeBitcoinAccountInfo), CASE(MakeZCashKeyId),
      CASE(MakeZCashAddress), CASE(MakeZCashAccountInfo), CASE(MakeWalletAddressEntry),
      CASE(MakeBlockchainToken), CASE(MakeSplToken), CASE(MakeNetworkInfo),
      CASE(MakeAllowanceInfo), CASE(MakeERC20BalanceResult), CASE(MakeSPLTokenAmount),
      CASE(MakeAnkrAssetBalance), CASE(MakeSolanaMessageHeader), CASE(MakeSolanaAccountMeta),
      CASE(MakeSolanaInstructionParam), CASE(MakeDecodedSolanaInstructionData),
      CASE(MakeSolanaInstruction), CASE(MakeSolanaMessageAddressTableLookup),
      CASE(MakeSolanaSendTransactionOptions), CASE(MakeSolanaTxData), CASE(MakeTxData),
      CASE(MakeGasEstimation1559), CASE(MakeTxData1559), CASE(MakeFilTxData),
      CASE(MakeBtcTxData), CASE(MakeZecTxData), CASE(MakeOriginInfo), CASE(MakeTransactionInfo),
      CASE(MakeAddChainRequest), CASE(MakeSwitchChainRequest),
      CASE(MakeGetEncryptionPublicKeyRequest), CASE(MakeDecryptRequest),
      CASE(MakeEthStandardSignData), CASE(MakeCowSwapOrder), CASE(MakeEthSignTypedData),
      CASE(MakeSiweMessage), CASE(MakeSolanaSignData), CASE(MakeSignMessageRequest),
      CASE(MakeSignMessageError), CASE(MakeSignTransactionRequest),
      CASE(MakeSignAllTransactionsRequest), CASE(MakeAddSuggestTokenRequest),
      CASE(MakeSwapQuoteParams), CASE(MakeSwapFees), CASE(MakeZeroExQuote),
      CASE(MakeZeroExError), CASE(MakeJupiterQuote), CASE(MakeJupiterTransactionParams),
      CASE(MakeJupiterError), CASE(MakeLiFiStep), CASE(MakeLiFiRoute), CASE(MakeLiFiQuote),
      CASE(MakeLiFiEvmTransaction), CASE(MakeLiFiError), CASE(MakeOnRampCurrency),
      CASE(MakeBlowfishPrice), CASE(MakeBlowfishWarning), CASE(MakeBlowfishEVMAsset),
      CASE(MakeBlowfishEVMContract), CASE(MakeBlowfishEVMAmount), CASE(MakeBlowfishEVMMetadata),
      CASE(MakeBlowfishEVMSimulationResults), CASE(MakeBlowfishSolanaAsset),
      CASE(MakeBlowfishSolanaDiff), CASE(MakeBlowfishSolanaSimulationResults),
      CASE(MakeAuthInfoStatus), CASE(MakeWalletInfo), CASE(MakeBitcoinBalance),
      CASE(MakeZCashBalance),
#undef CASE
      // Records reached only through unions, and every union variant.
      {"ZeroExFee", [] { return RoundTripsThroughPipe(ZeroExFee::New("a", "b", "c", "d")); }},
      {"OptionalUint8", [] { return RoundTripsThroughPipe(OptionalUint8::New(255)); }},
      {"utils records",
       [] {
         // Several records share this case. It returns at the first failure, so the ones after it
         // are not tried in that run.
         std::vector<ZCashUtxoPtr> utxos;
         utxos.push_back(ZCashUtxo::New("t1a", Bytes({1, 2}), 3, Bytes({0x76, 0xa9}), 5u, 6u));
         if (auto r = RoundTripsThroughPipe(GetAddressUtxosResponse::New(std::move(utxos))); !r)
           return r;
         if (auto r = RoundTripsThroughPipe(BlockID::New(2000000u, Bytes({0xab}))); !r)
           return r;
         // A negative code, so the round trip also covers the sign of this field.
         if (auto r = RoundTripsThroughPipe(SendResponse::New(-26, "bad-txns")); !r)
           return r;
         return RoundTripsThroughPipe(RawTransaction::New(Bytes({5, 4}), 2000001u));
       }},
      {"every TxDataUnion variant",
       [] {
         // RoundTripsThroughPipe accepts records and not bare unions, so each variant travels
         // inside a transaction. The list has to be extended when the union gains a variant.
         std::vector<TxDataUnionPtr> all;
         all.push_back(TxDataUnion::NewEthTxData(MakeTxData()));
         all.push_back(TxDataUnion::NewEthTxData1559(MakeTxData1559()));
         all.push_back(TxDataUnion::NewSolanaTxData(MakeSolanaTxData()));
         all.push_back(TxDataUnion::NewFilTxData(MakeFilTxData()));
         all.push_back(TxDataUnion::NewBtcTxData(MakeBtcTxData()));
         all.push_back(TxDataUnion::NewZecTxData(MakeZecTxData()));
         for (auto& data : all) {
           // Moving leaves the list element null, which is fine because each element is visited
           // once.
           if (auto r = RoundTripsThroughPipe(MakeTransactionInfo(std::move(data))); !r)
             return r;
         }
         return ::testing::AssertionSuccess();
       }},
      {"every SignDataUnion variant",
       [] {
         // Same approach as for the transaction data, with MakeSignMessageRequest as the record
         // that carries the union.
         std::vector<SignDataUnionPtr> all;
         all.push_back(SignDataUnion::NewEthStandardSignData(MakeEthStandardSignData()));
         all.push_back(SignDataUnion::NewEthSignTypedData(MakeEthSignTypedData()));
         all.push_back(SignDataUnion::NewEthSiweData(MakeSiweMessage()));
         all.push_back(SignDataUnion::NewSolanaSignData(MakeSolanaSignData()));
         for (auto& data : all) {
           if (auto r = RoundTripsThroughPipe(MakeSignMessageRequest(std::move(data))); !r)
             return r;
         }
         return ::testing::AssertionSuccess();
       }},
  };
  // EXPECT rather than ASSERT, so one broken record does not hide the results of the others.
  for (auto& [name, run] : cases)
    EXPECT_TRUE(run()) << name;
}

// Unions travel inside parameter records; each variant of the swap, scan,
// error and request unions comes back as it went.
TEST(ZelkoWalletMojomTest, UnionVariantsKeepTheirTagsInMessages) {
  // The quotes and, below, the errors are listed in tag order, because the loop compares the tag
  // in the bytes with the index. Inserting a variant elsewhere would make the check fail.
  std::vector<SwapQuoteUnionPtr> quotes;
  quotes.push_back(SwapQuoteUnion::NewJupiterQuote(MakeJupiterQuote()));
  quotes.push_back(SwapQuoteUnion::NewZeroExQuote(MakeZeroExQuote()));
  quotes.push_back(SwapQuoteUnion::NewLifiQuote(MakeLiFiQuote()));
  std::vector<SwapErrorUnionPtr> errors;
  errors.push_back(SwapErrorUnion::NewJupiterError(MakeJupiterError()));
  errors.push_back(SwapErrorUnion::NewZeroExError(MakeZeroExError()));
  errors.push_back(SwapErrorUnion::NewLifiError(MakeLiFiError()));
  for (size_t i = 0; i < 3; ++i) {
    auto params = internal::SwapService_GetQuote_ResponseParams::New(
        quotes[i].Clone(), MakeSwapFees(), errors[i].Clone(), "");
    // The expected copy is taken before Serialize is given the original, so the comparison does
    // not depend on what serializing leaves behind.
    auto expected = params.Clone();
    std::vector<uint8_t> bytes = internal::SwapService_GetQuote_ResponseParams::Serialize(&params);
    // A union takes 16 bytes in place: size, tag, then 8 bytes of value. The response union starts
    // right after the 8-byte header, so its tag is at 12.
    EXPECT_EQ(GetU32(bytes, 8 + 4), i);   // response tag
    // The error union starts at 32: 8 for the header, 16 for the response union and 8 for the
    // pointer to the fees. Its tag follows 4 bytes later, at 36.
    EXPECT_EQ(GetU32(bytes, 32 + 4), i);  // error tag
    internal::SwapService_GetQuote_ResponseParamsPtr back;
    ASSERT_TRUE(internal::SwapService_GetQuote_ResponseParams::Deserialize(bytes.data(),
                                                                             bytes.size(), &back));
    EXPECT_TRUE(back.Equals(expected)) << i;
  }
  // Also in tag order, since the loop over the requests compares the tag with the index.
  std::vector<SwapTransactionParamsUnionPtr> requests;
  requests.push_back(SwapTransactionParamsUnion::NewJupiterTransactionParams(
      MakeJupiterTransactionParams()));
  requests.push_back(SwapTransactionParamsUnion::NewZeroExTransactionParams(MakeSwapQuoteParams()));
  requests.push_back(SwapTransactionParamsUnion::NewLifiTransactionParams(MakeLiFiStep()));
  // Four entries for three outer variants: the last variant appears twice, once for each variant
  // of the union nested in it. Index and tag no longer agree, so the loop over this list checks
  // equality and not tags.
  std::vector<SwapTransactionUnionPtr> transactions;
  transactions.push_back(SwapTransactionUnion::NewJupiterTransaction("AQAB"));
  transactions.push_back(SwapTransactionUnion::NewZeroExTransaction(MakeZeroExQuote()));
  transactions.push_back(SwapTransactionUnion::NewLifiTransaction(
      LiFiTransactionUnion::NewEvmTransaction(MakeLiFiEvmTransaction())));
  transactions.push_back(SwapTransactionUnion::NewLifiTransaction(
      LiFiTransactionUnion::NewSolanaTransaction("AQAB")));
  for (size_t i = 0; i < requests.size(); ++i) {
    auto params = internal::SwapService_GetTransaction_Params::New(requests[i].Clone());
    auto expected = params.Clone();
    std::vector<uint8_t> bytes = internal::SwapService_GetTransaction_Params::Serialize(&params);
    EXPECT_EQ(GetU32(bytes, 8 + 4), i);
    internal::SwapService_GetTransaction_ParamsPtr back;
    ASSERT_TRUE(internal::SwapService_GetTransaction_Params::Deserialize(bytes.data(),
                                                                          bytes.size(), &back));
    EXPECT_TRUE(back.Equals(expected)) << i;
  }
  for (auto& transaction : transactions) {
    // The error is null here, which exercises an absent union beside a present one.
    auto params = internal::SwapService_GetTransaction_ResponseParams::New(
        transaction.Clone(), nullptr, "");
    auto expected = params.Clone();
    std::vector<uint8_t> bytes =
        internal::SwapService_GetTransaction_ResponseParams::Serialize(&params);
    internal::SwapService_GetTransaction_ResponseParamsPtr back;
    ASSERT_TRUE(internal::SwapService_GetTransaction_ResponseParams::Deserialize(
        bytes.data(), bytes.size(), &back));
    EXPECT_TRUE(back.Equals(expected));
  }
  // Three kinds of request in tag order. The last wraps a transaction that is given Solana data
  // explicitly, because the maker's default would be an Ethereum one.
  std::vector<SolanaTransactionRequestUnionPtr> scans;
  scans.push_back(
      SolanaTransactionRequestUnion::NewSignTransactionRequest(MakeSignTransactionRequest()));
  scans.push_back(SolanaTransactionRequestUnion::NewSignAllTransactionsRequest(
      MakeSignAllTransactionsRequest()));
  scans.push_back(SolanaTransactionRequestUnion::NewTransactionInfo(
      MakeTransactionInfo(TxDataUnion::NewSolanaTxData(MakeSolanaTxData()))));
  for (size_t i = 0; i < scans.size(); ++i) {
    auto params = internal::SimulationService_ScanSolanaTransaction_Params::New(scans[i].Clone(),
                                                                                "en");
    auto expected = params.Clone();
    std::vector<uint8_t> bytes =
        internal::SimulationService_ScanSolanaTransaction_Params::Serialize(&params);
    EXPECT_EQ(GetU32(bytes, 8), 16u);  // inline union: size, then tag
    EXPECT_EQ(GetU32(bytes, 12), i);
    internal::SimulationService_ScanSolanaTransaction_ParamsPtr back;
    ASSERT_TRUE(internal::SimulationService_ScanSolanaTransaction_Params::Deserialize(
        bytes.data(), bytes.size(), &back));
    EXPECT_TRUE(back.Equals(expected)) << i;
  }
}

// ---------------------------------------------------------------------------
// Byte layouts. Standalone records start with their 8-byte header, so a body
// offset N is at N + 8.

TEST(ZelkoWalletMojomTest, AccountIdPlacesItsEnumsFirst) {
  // The values are chosen so that the numbers tell the fields apart where possible: coin 501 and
  // index 9. The key text again joins coin, keyring, kind and address.
  AccountIdPtr id = AccountId::New(CoinType::kSol, KeyringId::kSolana, AccountKind::kImported,
                                   "addr", 9u, "501_1_1_addr");
  std::vector<uint8_t> bytes = AccountId::Serialize(&id);
  // The buffer is longer than the record itself, since the strings follow it. The check guards the
  // fixed offsets read below.
  ASSERT_EQ(bytes.size() >= 40u, true);
  // The first four bytes of a record hold its own size, header included: 8 for the header, four
  // 4-byte fields and two 8-byte pointers make 40.
  EXPECT_EQ(GetU32(bytes, 0), 40u);
  EXPECT_EQ(GetU32(bytes, 8), 501u);
  EXPECT_EQ(GetU32(bytes, 12), 1u);
  EXPECT_EQ(GetU32(bytes, 16), 1u);
  EXPECT_EQ(GetU32(bytes, 20), 9u);  // account_index fills the hole before address
  // A pointer is stored as a relative offset and zero means null. The test asks for non-zero,
  // because the exact distance depends on what is laid out behind the record.
  EXPECT_NE(GetU64(bytes, 24), 0u);  // address
  EXPECT_NE(GetU64(bytes, 32), 0u);  // unique_key
}

TEST(ZelkoWalletMojomTest, BlockchainTokenFlagsShareOneByte) {
  BlockchainTokenPtr token = BlockchainToken::New();
  // Visible is the one flag that starts as true, so the bytes below show a single bit for a token
  // whose flags were not touched.
  EXPECT_TRUE(token->visible);
  EXPECT_EQ(token->spl_token_program, SPLTokenProgram::kUnknown);
  token->coin = CoinType::kEth;
  token->decimals = 18;
  std::vector<uint8_t> bytes = BlockchainToken::Serialize(&token);
  EXPECT_EQ(GetU32(bytes, 0), 80u);
  // The flags are packed as bits into one byte at body offset 24. Visible is bit 5, hence 0x20.
  EXPECT_EQ(bytes[8 + 24], 0x20);  // visible alone
  // Decimals needs 4-byte alignment, so it sits at 28, in the same 8-byte group as the flag byte,
  // and the pointer to the symbol follows at 32.
  EXPECT_EQ(GetU32(bytes, 8 + 28), 18u);
  EXPECT_NE(GetU64(bytes, 8 + 32), 0u);  // symbol
  token = BlockchainToken::New();
  // Six flags are set by hand and visible is on by default, which makes seven: bits 0 to 6 give
  // 0x7F. An eighth flag would need bit 7 and a new expectation.
  token->is_erc20 = token->is_erc721 = token->is_erc1155 = token->is_nft = token->is_spam =
      token->is_compressed = true;
  bytes = BlockchainToken::Serialize(&token);
  EXPECT_EQ(bytes[8 + 24], 0x7F);
}

// Uses the last transaction variant so that the tag is a distinctive 5, then reads the fixed part
// and finally checks which fields may be missing.
TEST(ZelkoWalletMojomTest, TransactionInfoKeepsItsUnionAndTimesInPlace) {
  TransactionInfoPtr info = MakeTransactionInfo(TxDataUnion::NewZecTxData(MakeZecTxData()));
  std::vector<uint8_t> bytes = TransactionInfo::Serialize(&info);
  EXPECT_EQ(GetU32(bytes, 0), 136u);
  // Four pointers of 8 bytes come first, so the union starts at body offset 32, with its tag at 36
  // and its value at 40. That puts the next field, the status, at 48.
  EXPECT_EQ(GetU32(bytes, 8 + 32), 16u);  // union size
  EXPECT_EQ(GetU32(bytes, 8 + 36), 5u);   // zec_tx_data
  EXPECT_EQ(GetU32(bytes, 8 + 48), static_cast<uint32_t>(TransactionStatus::kSubmitted));
  EXPECT_EQ(GetU32(bytes, 8 + 52), static_cast<uint32_t>(TransactionType::kErc20Transfer));
  // The flag is alone in the last 8-byte group. Body offset 120 plus 8 bytes plus the 8-byte
  // header gives the record size of 136.
  EXPECT_EQ(bytes[8 + 120], 1);  // is_retriable
  // created_time: the 999 milliseconds survive as microseconds.
  size_t created = Follow(bytes, 8 + 72);
  // Follow leads to the nested time record, and 8 skips that record's header. 1700000000999
  // milliseconds times 1000 is the expected number of microseconds.
  EXPECT_EQ(GetU64(bytes, created + 8), 1700000000999000u);
  // from_address (ordinal 1) and effective_recipient (14) may be absent.
  info->from_address.reset();
  info->effective_recipient.reset();
  // Cloned after the two resets, so the expected record lacks the same fields as the one that is
  // serialized.
  TransactionInfoPtr copy = info.Clone();
  bytes = TransactionInfo::Serialize(&info);
  TransactionInfoPtr back;
  // Accepting the bytes is the point here: a null pointer in a field that must be present would
  // make Deserialize return false.
  ASSERT_TRUE(TransactionInfo::Deserialize(bytes.data(), bytes.size(), &back));
  EXPECT_TRUE(back.Equals(copy));
}

// Fields are not laid out strictly in argument order: a 4-byte field that comes later moves into
// the gap left beside an earlier one. The offsets below fix the result, since both sides of a pipe
// must agree on it.
TEST(ZelkoWalletMojomTest, RequestRecordsPackSmallFieldsIntoHoles) {
  SignMessageRequestPtr sign = MakeSignMessageRequest();
  std::vector<uint8_t> bytes = SignMessageRequest::Serialize(&sign);
  EXPECT_EQ(GetU32(bytes, 0), 56u);
  EXPECT_EQ(GetU32(bytes, 8 + 8), 3u);    // id
  // The coin is the fifth argument but lies directly after the id. The id fills half of an 8-byte
  // group and the coin takes the other half, ahead of the account pointer at 16.
  EXPECT_EQ(GetU32(bytes, 8 + 12), 60u);  // coin
  // The union begins at body offset 24 with its size, so the tag is at 28.
  EXPECT_EQ(GetU32(bytes, 8 + 28), 2u);   // sign_data tag: eth_siwe_data

  SignTransactionRequestPtr tx = MakeSignTransactionRequest();
  bytes = SignTransactionRequest::Serialize(&tx);
  EXPECT_EQ(GetU32(bytes, 0), 80u);
  // The id of -1 appears as 32 set bits when read as an unsigned number.
  EXPECT_EQ(GetU32(bytes, 8 + 8), 0xFFFFFFFFu);  // id -1
  EXPECT_EQ(GetU32(bytes, 8 + 12), 501u);
  // Two unions follow one another, at body offsets 32 and 48, each with its tag 4 bytes in. The
  // second ends at 64, where the chain id pointer begins.
  EXPECT_EQ(GetU32(bytes, 8 + 36), 2u);  // tx_data: solana_tx_data
  EXPECT_EQ(GetU32(bytes, 8 + 52), 0u);  // raw_message: bytes
  EXPECT_NE(GetU64(bytes, 8 + 64), 0u);  // chain_id

  SignAllTransactionsRequestPtr all = MakeSignAllTransactionsRequest();
  bytes = SignAllTransactionsRequest::Serialize(&all);
  // Smaller than the single request by 16 bytes: the transactions and messages are arrays here, so
  // two 8-byte pointers replace two 16-byte unions.
  EXPECT_EQ(GetU32(bytes, 0), 64u);
  EXPECT_EQ(GetU32(bytes, 8 + 12), 501u);

  SignMessageErrorPtr error = MakeSignMessageError();
  bytes = SignMessageError::Serialize(&error);
  EXPECT_EQ(GetU32(bytes, 0), 48u);
  // No other small field is available to share this group, so 4 bytes of padding follow and the
  // next pointer starts at 24.
  EXPECT_EQ(GetU32(bytes, 8 + 16), 0u);  // type kChainIdMismatch

  SiweMessagePtr siwe = MakeSiweMessage();
  bytes = SiweMessage::Serialize(&siwe);
  EXPECT_EQ(GetU32(bytes, 0), 104u);
  // The 32-bit version is followed by padding, because the chain id after it is a 64-bit number
  // and must start at a multiple of 8. It is therefore found at 40 and not at 36.
  EXPECT_EQ(GetU32(bytes, 8 + 32), 1u);
  EXPECT_EQ(GetU64(bytes, 8 + 40), 137u);
}

TEST(ZelkoWalletMojomTest, SolanaRecordsMatchTheirPlacement) {
  SolanaTxDataPtr data = MakeSolanaTxData();
  std::vector<uint8_t> bytes = SolanaTxData::Serialize(&data);
  EXPECT_EQ(GetU32(bytes, 0), 120u);
  EXPECT_EQ(GetU64(bytes, 8 + 8), 3090u);
  EXPECT_EQ(GetU64(bytes, 8 + 40), 10000000u);
  EXPECT_EQ(GetU64(bytes, 8 + 48), 25u);
  // Transaction type and message version share one 8-byte group, although the instructions stand
  // between them in the argument list of MakeSolanaTxData.
  EXPECT_EQ(GetU32(bytes, 8 + 56), 7u);  // tx_type
  EXPECT_EQ(GetU32(bytes, 8 + 60), 1u);  // version kV0
  // The header is a separate record behind a pointer. Its size is 16: 8 for its own header and
  // three single bytes padded to 8.
  size_t header = Follow(bytes, 8 + 72);
  EXPECT_EQ(GetU32(bytes, header), 16u);
  EXPECT_EQ(bytes[header + 8], 2);
  EXPECT_EQ(bytes[header + 9], 1);
  EXPECT_EQ(bytes[header + 10], 3);

  SolanaAccountMetaPtr meta = MakeSolanaAccountMeta();
  // With both flags on the byte could not show which bit belongs to which flag. Turning one off
  // leaves 0x02, so is_writable is bit 1.
  meta->is_signer = false;
  bytes = SolanaAccountMeta::Serialize(&meta);
  EXPECT_EQ(GetU32(bytes, 0), 32u);
  EXPECT_EQ(bytes[8 + 16], 0x02);  // is_writable alone

  LiFiStepPtr step = MakeLiFiStep();
  bytes = LiFiStep::Serialize(&step);
  // Eight body groups of 8 bytes: the type has a group to itself, half of it padding, and the
  // remaining seven hold pointers. Together with the header that is 72.
  EXPECT_EQ(GetU32(bytes, 0), 72u);
  EXPECT_EQ(GetU32(bytes, 8 + 8), 1u);  // type kCross
}

TEST(ZelkoWalletMojomTest, ScanAndMarketRecordsMatchTheirPlacement) {
  BlowfishEVMAssetPtr evm = MakeBlowfishEVMAsset();
  std::vector<uint8_t> bytes = BlowfishEVMAsset::Serialize(&evm);
  EXPECT_EQ(GetU32(bytes, 0), 80u);
  EXPECT_EQ(GetU32(bytes, 8 + 24), 6u);
  // The verified flag is the seventh argument of the maker but fills the space after the 4-byte
  // decimals.
  EXPECT_EQ(bytes[8 + 28], 1);  // verified
  // The price is the last pointer of the record. Finding it at 64 confirms the placement of what
  // lies before it.
  EXPECT_NE(GetU64(bytes, 8 + 64), 0u);

  BlowfishSolanaAssetPtr sol = MakeBlowfishSolanaAsset();
  bytes = BlowfishSolanaAsset::Serialize(&sol);
  EXPECT_EQ(GetU32(bytes, 0), 56u);
  EXPECT_EQ(GetU32(bytes, 8 + 24), 9u);
  // The token standard comes last in the argument list, yet it takes the 4 bytes left beside the
  // decimals.
  EXPECT_EQ(GetU32(bytes, 8 + 28), 2u);  // kFungible
  EXPECT_NE(GetU64(bytes, 8 + 40), 0u);  // price

  DappPtr dapp = MakeDapp();
  bytes = Dapp::Serialize(&dapp);
  EXPECT_EQ(GetU32(bytes, 0), 96u);
  EXPECT_EQ(GetU32(bytes, 8), 7u);
  // Both numbers are 4 bytes wide, so the count shares the first group with the id and the name
  // pointer starts at 8, ahead of where argument order would suggest.
  EXPECT_EQ(GetU32(bytes, 8 + 4), 123456u);  // transactions beside id

  BtcTxDataPtr btc = MakeBtcTxData();
  bytes = BtcTxData::Serialize(&btc);
  EXPECT_EQ(GetU64(bytes, 8 + 8), 40000u);
  EXPECT_EQ(bytes[8 + 16], 1);
  // The flag at 16 leaves 7 bytes of padding, because the next number is 64 bits wide and has to
  // start at 24.
  EXPECT_EQ(GetU64(bytes, 8 + 24), 1000u);

  // The middle flag is off so that the bits can be told apart: the first and third flags give 1
  // plus 4, which is 0x05. The third shares the byte although a string stands before it in the
  // argument list.
  AuthInfoStatusPtr status = AuthInfoStatus::New(true, false, "key", true);
  bytes = AuthInfoStatus::Serialize(&status);
  EXPECT_EQ(GetU32(bytes, 0), 24u);
  EXPECT_EQ(bytes[8], 0x05);  // bits 0 and 2
  EXPECT_NE(GetU64(bytes, 16), 0u);

  // Only the first and the eighth flag are on, which marks both ends of the byte: 0x01 plus 0x80
  // is 0x81. Eight flags fill the byte exactly.
  WalletInfoPtr wallet = WalletInfo::New(true, false, false, false, false, false, false, true);
  bytes = WalletInfo::Serialize(&wallet);
  EXPECT_EQ(GetU32(bytes, 0), 16u);
  EXPECT_EQ(bytes[8], 0x81);
}

// Placements of parameter records that a reader of the tables might not
// expect. Payload offsets count from the record start, header included.
TEST(ZelkoWalletMojomTest, ParameterRecordsMatchTheirPlacement) {
  // Parameter records are checked inside a complete message, as they travel, and therefore at
  // kPayload and beyond. Each block builds one record, wraps it with its method's ordinal and
  // flags, and reads selected offsets.
  internal::TxService_SpeedupOrCancelTransaction_Params speedup(CoinType::kEth, "0x1", "id",
                                                                true);
  std::vector<uint8_t> bytes =
      BuildMessageBytes(TxService::kSpeedupOrCancelTransaction_Ordinal, Message::kFlagExpectsResponse,
                        speedup);
  EXPECT_EQ(GetU32(bytes, kPayload), 32u);
  EXPECT_EQ(GetU32(bytes, kPayload + 8), 60u);
  EXPECT_EQ(bytes[kPayload + 12], 1);  // cancel, the fourth field, after coin

  // A response record, so the message is built with the response flag. The two values are
  // distinct, a number and a string, and both flags are on.
  internal::EthereumProvider_Request_ResponseParams reply(base::Value(7), base::Value("ok"), true,
                                                          "0xabc", true);
  bytes = BuildMessageBytes(EthereumProvider::kRequest_Ordinal, Message::kFlagIsResponse, reply);
  EXPECT_EQ(GetU32(bytes, kPayload), 56u);
  // Each base::Value takes a 16-byte union in place, so the two fill 8 to 40 and the flags follow.
  // Two set bits make 3, although a string stands between the flags in the argument list.
  EXPECT_EQ(bytes[kPayload + 40], 3);  // reject and refresh_selected_address, one bit each
  EXPECT_NE(GetU64(bytes, kPayload + 48), 0u);

  internal::ZelkoWalletService_NotifySignMessageRequestProcessed_Params processed(
      true, 5, ByteArrayStringUnion::NewStr("0xsig"), "error");
  bytes = BuildMessageBytes(ZelkoWalletService::kNotifySignMessageRequestProcessed_Ordinal, 0,
                            processed);
  EXPECT_EQ(GetU32(bytes, kPayload), 40u);
  EXPECT_EQ(bytes[kPayload + 8], 1);
  // The id is aligned to 4 and lands behind the flag at 12, with 3 bytes of padding between. The
  // signature union follows at 16, which puts its tag at 20.
  EXPECT_EQ(GetU32(bytes, kPayload + 12), 5u);
  EXPECT_EQ(GetU32(bytes, kPayload + 20), 1u);  // signature tag: str
  EXPECT_NE(GetU64(bytes, kPayload + 32), 0u);

  internal::JsonRpcService_Request_Params relay("0x1", "{}", true, base::Value(1),
                                                CoinType::kFil);
  bytes = BuildMessageBytes(JsonRpcService::kRequest_Ordinal, Message::kFlagExpectsResponse, relay);
  EXPECT_EQ(GetU32(bytes, kPayload), 48u);
  EXPECT_EQ(bytes[kPayload + 24], 1);
  // The coin is the last argument but moves in beside the flag, ahead of the 16-byte union for the
  // value. The record ends at 48 as a result.
  EXPECT_EQ(GetU32(bytes, kPayload + 28), 461u);

  internal::SolanaTxManagerProxy_MakeTokenProgramTransferCheckedTxData_Params checked(
      "0x65", "mint", "from", "to", 77u, 6);
  bytes = BuildMessageBytes(SolanaTxManagerProxy::kMakeTokenProgramTransferCheckedTxData_Ordinal,
                            Message::kFlagExpectsResponse, checked);
  EXPECT_EQ(GetU32(bytes, kPayload), 56u);
  EXPECT_EQ(GetU64(bytes, kPayload + 40), 77u);
  // A single byte at the end: the record is still padded to a multiple of 8, so 48 plus 8 gives
  // the size of 56.
  EXPECT_EQ(bytes[kPayload + 48], 6);

  // Two enumerations fill the first group and the flag starts the second. The message has flags 0
  // because the method is sent without expecting a response.
  internal::ZelkoWalletP3A_ReportJSProvider_Params report(JSProviderType::kNative,
                                                          CoinType::kSol, true);
  bytes = BuildMessageBytes(ZelkoWalletP3A::kReportJSProvider_Ordinal, 0, report);
  EXPECT_EQ(GetU32(bytes, kPayload + 8), 2u);
  EXPECT_EQ(GetU32(bytes, kPayload + 12), 501u);
  EXPECT_EQ(bytes[kPayload + 16], 1);
}

// The page factories carry the page remote at 8 and one receiver every four
// bytes from 16; the panel's record is eight bytes longer.
TEST(ZelkoWalletMojomTest, FactoriesCarryEveryEndpointInOrder) {
  internal::PanelHandlerFactory_CreatePanelHandler_Params panel;
  // The far ends of the pipes are kept in local variables until the test ends, so they stay open
  // while the message is built and validated.
  mojo::PendingReceiver<Page> page_receiver = panel.page.InitWithNewPipeAndPassReceiver();
  mojo::PendingRemote<PanelHandler> a;
  panel.panel_handler = a.InitWithNewPipeAndPassReceiver();
// Declares a remote named after the field and puts its receiver into the record. The name is
// pasted together from the field, so the remotes do not clash.
#define BIND(field, Interface)              \
  mojo::PendingRemote<Interface> r_##field; \
  panel.field = r_##field.InitWithNewPipeAndPassReceiver();
  BIND(wallet_handler, WalletHandler)
  BIND(json_rpc_service, JsonRpcService)
  BIND(bitcoin_wallet_service, BitcoinWalletService)
  BIND(zcash_wallet_service, ZCashWalletService)
  BIND(swap_service, SwapService)
  BIND(simulation_service, SimulationService)
  BIND(asset_ratio_service, AssetRatioService)
  BIND(keyring_service, KeyringService)
  BIND(blockchain_registry, BlockchainRegistry)
  BIND(tx_service, TxService)
  BIND(eth_tx_manager_proxy, EthTxManagerProxy)
  BIND(solana_tx_manager_proxy, SolanaTxManagerProxy)
  BIND(fil_tx_manager_proxy, FilTxManagerProxy)
  BIND(zelko_wallet_service, ZelkoWalletService)
  BIND(zelko_wallet_p3a, ZelkoWalletP3A)
  BIND(wallet_pin_service, WalletPinService)
  BIND(wallet_auto_pin_service, WalletAutoPinService)
  BIND(ipfs_service, IpfsService)
#undef BIND
  std::vector<mojo::ScopedMessagePipeHandle> handles;
  std::vector<uint8_t> bytes = BuildMessageBytes(0, 0, panel, &handles);
  // One page remote, one panel handler and the 18 endpoints bound above make 20 handles.
  ASSERT_EQ(handles.size(), 20u);
  // 8 bytes of header, 8 for the page remote and 19 receivers of 4 bytes make 92, which is padded
  // to 96.
  EXPECT_EQ(GetU32(bytes, kPayload), 96u);
  EXPECT_EQ(GetU32(bytes, kPayload + 8), 0u);  // page: handle 0
  // A message stores indices into its handle list and not the handles themselves. The page has
  // index 0, so the receiver in slot i must have index i + 1; a field out of order would break the
  // sequence.
  for (uint32_t i = 0; i < 19; ++i)
    EXPECT_EQ(GetU32(bytes, kPayload + 16 + 4 * i), i + 1) << i;
  // The second argument states how many handles come with the message. It has to match the indices
  // in the bytes.
  EXPECT_TRUE(mojo::test::ValidateRequest<PanelHandlerFactory>(bytes, 20).accepted);

  // A record of the page factory's size is refused by the panel's validator.
  std::vector<uint8_t> short_record = bytes;
  // The size in the record's header and the buffer are shortened together. The two agree with each
  // other, so the refusal comes from the size being wrong for this record and not from a truncated
  // buffer.
  PutU32(short_record, kPayload, 88);
  short_record.resize(kPayload + 88);
  ValidationOutcome outcome = mojo::test::ValidateRequest<PanelHandlerFactory>(short_record, 20);
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.report,
            "Validation failed for zelko_wallet.mojom.PanelHandlerFactory "
            "[VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER]");
  // A receiver without a handle names its place.
  std::vector<uint8_t> invalid = bytes;
  // 0xFFFFFFFF is the encoding of no handle. Slot 7 is reported as field 9 because fields are
  // counted from 1 and the page remote comes first: 7 plus 2 is 9.
  PutU32(invalid, kPayload + 16 + 4 * 7, 0xFFFFFFFF);  // simulation_service
  EXPECT_EQ(mojo::test::ValidateRequest<PanelHandlerFactory>(invalid, 20).report,
            "Validation failed for zelko_wallet.mojom.PanelHandlerFactory "
            "[VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE (invalid field 9)]");
}

// ---------------------------------------------------------------------------
// Accepted values: each enumeration takes exactly its listed values.

template <typename Enum>
void ExpectAcceptsExactly(const char* name, std::set<int32_t> accepted) {
  // Starts 3 below the smallest accepted value and, below, ends 3 above the largest, so the
  // neighbours outside the range are tested as well. The set must not be empty, because its first
  // and last elements are read without a check.
  int32_t low = *accepted.begin() - 3;
  int32_t high = *accepted.rbegin() + 3;
  // The loop variable is 64 bits wide, so counting past the upper bound cannot overflow.
  for (int64_t v = low; v <= high; ++v) {
    // Applies to spans above 2000 only. There, a value is skipped if it is more than 20 away from
    // both ends and neither accepted nor next to an accepted value. For ProviderError, 2000 is
    // skipped while 4000 is tested because 4001 is accepted. CoinType spans 507 and is tested in
    // full.
    if (high - low > 2000 && v > low + 20 && v < high - 20 && !accepted.count(v) &&
        !accepted.count(v - 1) && !accepted.count(v + 1))
      continue;  // long gaps: their edges are enough
    bool known = IsKnownEnumValue(static_cast<Enum>(v));
    // Compares in both directions: a listed value that is refused fails, and so does an unlisted
    // one that is accepted. The message gives the enumeration and the number.
    EXPECT_EQ(known, accepted.count(static_cast<int32_t>(v)) == 1) << name << " " << v;
  }
}

// Both ends are included, and the values are added to those in the optional set. Calls can be
// nested to join ranges: Range(1000, 1011, {0}) gives twelve consecutive codes and 0. If from is
// greater than to, the set comes back unchanged.
std::set<int32_t> Range(int32_t from, int32_t to, std::set<int32_t> more = {}) {
  for (int32_t v = from; v <= to; ++v)
    more.insert(v);
  return more;
}

// Adding or removing an enumerator in the module means editing its line here. The numbers are what
// goes over the pipe, so a changed value is a change of format and not just of a name.
TEST(ZelkoWalletMojomTest, EnumerationsAcceptExactlyTheirValues) {
  ExpectAcceptsExactly<ProviderError>(
      "ProviderError",
      Range(-32006, -32000, Range(-32603, -32600, {-32700, -1, 0, 4001, 4100, 4200, 4900, 4901, 4902})));
  // The range stops at -32001, unlike the one for ProviderError, so -32000 is tested as a value
  // that must be refused here.
  ExpectAcceptsExactly<SolanaProviderError>(
      "SolanaProviderError",
      Range(-32014, -32001, Range(-32603, -32600, {-32700, -1, 0, 4001, 4100})));
  ExpectAcceptsExactly<FilecoinProviderError>("FilecoinProviderError",
                                              Range(-32603, -32600, {-32700, -1, 0, 1}));
  // The span is wide, so most of the gap between -32603 and -1 is skipped, but the numbers right
  // beside each accepted value are tried.
  ExpectAcceptsExactly<BitcoinProviderError>("BitcoinProviderError", {-32603, -1, 0});
  ExpectAcceptsExactly<ZCashProviderError>("ZCashProviderError", {-32603, -32602, -1, 0});
  // These numbers are the ones seen elsewhere in the tests, for example 60 for Ethereum and 501
  // for Solana at the start of the account keys. The gaps between them must be refused.
  ExpectAcceptsExactly<CoinType>("CoinType", {0, 60, 133, 461, 501});
  ExpectAcceptsExactly<KeyringId>("KeyringId", Range(0, 7));
  ExpectAcceptsExactly<AccountKind>("AccountKind", Range(0, 2));
  ExpectAcceptsExactly<SPLTokenProgram>("SPLTokenProgram", Range(0, 3));
  ExpectAcceptsExactly<TransactionStatus>("TransactionStatus", Range(0, 7));
  ExpectAcceptsExactly<TransactionType>("TransactionType", Range(0, 15));
  // Starts at 1, so a field left at zero is refused instead of passing for a valid code. The same
  // holds for TokenPinStatusCode below.
  ExpectAcceptsExactly<WalletPinServiceErrorCode>("WalletPinServiceErrorCode", Range(1, 8));
  ExpectAcceptsExactly<TokenPinStatusCode>("TokenPinStatusCode", Range(1, 8));
  ExpectAcceptsExactly<SolanaMessageVersion>("SolanaMessageVersion", Range(0, 1));
  ExpectAcceptsExactly<SolanaInstructionParamType>("SolanaInstructionParamType", Range(-1, 6));
  ExpectAcceptsExactly<SignMessageErrorType>("SignMessageErrorType", Range(0, 2));
  ExpectAcceptsExactly<SwapQuoteOption>("SwapQuoteOption", Range(0, 3));
  ExpectAcceptsExactly<SwapDiscountCode>("SwapDiscountCode", Range(0, 1));
  ExpectAcceptsExactly<LiFiStepType>("LiFiStepType", Range(0, 3));
  ExpectAcceptsExactly<LiFiErrorCode>("LiFiErrorCode", Range(1000, 1011, {0}));
  ExpectAcceptsExactly<OnRampProvider>("OnRampProvider", Range(0, 4));
  // A single accepted value: the loop runs from -2 to 4 and 1 alone may pass, so 0 is refused.
  ExpectAcceptsExactly<OffRampProvider>("OffRampProvider", {1});
  ExpectAcceptsExactly<BlowfishSuggestedAction>("BlowfishSuggestedAction", Range(0, 2));
  ExpectAcceptsExactly<BlowfishWarningSeverity>("BlowfishWarningSeverity", Range(0, 1));
  ExpectAcceptsExactly<BlowfishWarningKind>("BlowfishWarningKind", Range(-1, 25));
  ExpectAcceptsExactly<BlowfishAssetPriceSource>("BlowfishAssetPriceSource", Range(-1, 2));
  ExpectAcceptsExactly<BlowfishEVMErrorKind>("BlowfishEVMErrorKind", Range(0, 3));
  ExpectAcceptsExactly<BlowfishEVMAddressKind>("BlowfishEVMAddressKind", Range(-1, 0));
  // Has to include 0 to 7, the kinds that MakeBlowfishEVMSimulationResults derives from its loop
  // counter; otherwise that record could not make its round trip.
  ExpectAcceptsExactly<BlowfishEVMRawInfoKind>("BlowfishEVMRawInfoKind", Range(-1, 8));
  ExpectAcceptsExactly<BlowfishSolanaErrorKind>("BlowfishSolanaErrorKind", Range(-1, 63));
  ExpectAcceptsExactly<BlowfishMetaplexTokenStandard>("BlowfishMetaplexTokenStandard",
                                                      Range(-1, 3));
  ExpectAcceptsExactly<BlowfishDiffSign>("BlowfishDiffSign", Range(0, 1));
  ExpectAcceptsExactly<BlowfishSuggestedColor>("BlowfishSuggestedColor", Range(0, 1));
  // Likewise covers the kinds 0 to 3 used by MakeBlowfishSolanaSimulationResults.
  ExpectAcceptsExactly<BlowfishSolanaRawInfoKind>("BlowfishSolanaRawInfoKind", Range(-1, 4));
  ExpectAcceptsExactly<PinValidationResult>("PinValidationResult", Range(0, 4));
  ExpectAcceptsExactly<PermissionLifetimeOption>("PermissionLifetimeOption", Range(0, 3));
  ExpectAcceptsExactly<AssetPriceTimeframe>("AssetPriceTimeframe", Range(0, 6));
  ExpectAcceptsExactly<ResolveMethod>("ResolveMethod", Range(0, 2));
  ExpectAcceptsExactly<ZCashAddressValidationResult>("ZCashAddressValidationResult",
                                                     Range(0, 4));
  ExpectAcceptsExactly<ExternalWalletType>("ExternalWalletType", Range(0, 1));
  ExpectAcceptsExactly<DefaultWallet>("DefaultWallet", Range(0, 4));
  // Zero is not an accepted status here, in contrast to most of the enumerations around it.
  ExpectAcceptsExactly<TransactionSimulationOptInStatus>("TransactionSimulationOptInStatus",
                                                         Range(1, 3));
  ExpectAcceptsExactly<JSProviderType>("JSProviderType", Range(0, 2));
  ExpectAcceptsExactly<OnboardingAction>("OnboardingAction", Range(0, 5));
}

}  // namespace
}  // namespace zelko_wallet::mojom
