// Refusals of the wallet's interface module as messages arrive, calls across
// threads, and the fuzzer's seeds.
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

// The parameters of a message start here, and they are themselves a record with an 8-byte header,
// so the first field sits at kPayload + 8. The hand-made offsets in the tests below build on that.
// They have to be worked out anew if fields are added or reordered in the interface definition.
constexpr size_t kPayload = Message::kHeaderV2Size;


// ---------------------------------------------------------------------------
// Refusals of messages as they arrive at a receiver.

std::string Report(const std::string& interface, const std::string& error) {
  // This is the wording for requests. Replies are reported with the word "response" after the
  // interface name, which is why the tests on replies spell out the whole text.
  return "Validation failed for zelko_wallet.mojom." + interface + " [" + error + "]";
}

// An approval reply carries the error of the coin's family; each family has
// its own accepted set, and the union its five tags.
TEST(ZelkoWalletMojomTest, ProviderErrorUnionChecksTheActiveVariantsSet) {
  // The reply is laid out as a bool at kPayload + 8, a 16-byte inline union at kPayload + 16 and
  // then the text's pointer. The bool is false here, but the validator looks at the union whatever
  // the bool says.
  internal::TxService_ApproveTransaction_ResponseParams reply(
      false, ProviderErrorUnion::NewProviderError(ProviderError::kInternalError), "failed");
  std::vector<uint8_t> base = BuildMessageBytes(TxService::kApproveTransaction_Ordinal,
                                                Message::kFlagIsResponse, reply);
  // An inline union is four bytes of size, four bytes of tag and eight bytes of value, so the tag
  // lies 4 bytes and the value 8 bytes into the slot.
  const size_t tag = kPayload + 16 + 4, value = kPayload + 16 + 8;
  // The same number can pass under one tag and fail under another: 1 is refused with tag 0 but
  // accepted with tag 2, and -32602 is refused with tag 3 but accepted with tag 4. A check against
  // one shared set of codes could not satisfy these rows. The value is signed because most codes
  // are negative, and it is written as its unsigned bit pattern.
  struct Case {
    uint32_t tag;
    int32_t value;
    bool accepted;
  } cases[] = {
      {0, -32603, true},  {0, 1, false},      {0, -32007, false}, {1, -32007, true},
      {1, 4200, false},   {2, 1, true},       {2, -32604, false}, {3, -32602, false},
      {3, -32603, true},  {4, -32602, true},  {4, 4001, false},   {0, 4902, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = base;
    PutU32(bytes, tag, c.tag);
    PutU32(bytes, value, static_cast<uint32_t>(c.value));
    ValidationOutcome outcome = mojo::test::ValidateResponse<TxService>(bytes);
    EXPECT_EQ(outcome.accepted, c.accepted) << c.tag << " " << c.value;
    if (!c.accepted) {
      EXPECT_EQ(outcome.report,
                "Validation failed for zelko_wallet.mojom.TxService response "
                "[VALIDATION_ERROR_UNKNOWN_ENUM_VALUE]");
    }
  }
  std::vector<uint8_t> bytes = base;
  // The table above uses tags 0 to 4, so 5 is the first one past the end. The tag is judged before
  // a value can be matched to a set, hence a different error from the rows above.
  PutU32(bytes, tag, 5);
  EXPECT_EQ(mojo::test::ValidateResponse<TxService>(bytes).report,
            "Validation failed for zelko_wallet.mojom.TxService response "
            "[VALIDATION_ERROR_UNKNOWN_UNION_TAG (unknown tag in ProviderErrorUnion)]");
  bytes = base;
  // A size of zero is how an inline union says that it is null. Fields are counted from 1 in these
  // reports, so the union, coming after the bool, is field 2.
  PutU32(bytes, kPayload + 16, 0);  // an empty union slot
  EXPECT_EQ(mojo::test::ValidateResponse<TxService>(bytes).report,
            "Validation failed for zelko_wallet.mojom.TxService response "
            "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 2)]");
}

TEST(ZelkoWalletMojomTest, AccountIdsWithUnknownCoinKeyringOrKindAreRefused) {
  // The message is built once from a valid account and then patched byte by byte. Bad enum values
  // are written into the bytes, so the typed C++ records hold proper values throughout.
  internal::KeyringService_SetSelectedAccount_Params select(MakeAccountId());
  std::vector<uint8_t> base = BuildMessageBytes(KeyringService::kSetSelectedAccount_Ordinal,
                                                Message::kFlagExpectsResponse, select);
  // The account is a separate record reached through a pointer in the parameters. After its own
  // 8-byte header come coin at 8, keyring at 12 and kind at 16, then padding, because the address
  // pointer at 24 must be aligned to 8 bytes.
  const size_t id = Follow(base, kPayload + 8);
  // The refused rows differ from the accepted first row in just one field, so the refusal can be
  // pinned on that field. Keyring 7 and kind 2 pass in the fourth row, while 8 and 3 fail, which
  // marks the upper ends of both ranges. 0xFFFFFFFF is -1 when read as a signed number.
  struct Case {
    uint32_t coin, keyring, kind;
    bool accepted;
  } cases[] = {{60, 0, 0, true},  {1, 0, 0, false}, {501, 1, 1, true}, {133, 7, 2, true},
               {60, 8, 0, false}, {60, 0, 3, false}, {0xFFFFFFFF, 0, 0, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = base;
    PutU32(bytes, id + 8, c.coin);
    PutU32(bytes, id + 12, c.keyring);
    PutU32(bytes, id + 16, c.kind);
    ValidationOutcome outcome = mojo::test::ValidateRequest<KeyringService>(bytes);
    EXPECT_EQ(outcome.accepted, c.accepted) << c.coin << " " << c.keyring << " " << c.kind;
  }
  // The empty address of an index-named account is fine; a missing one is not.
  std::vector<uint8_t> bytes = base;
  // A zero pointer means null. An empty string looks different on the wire: it is a real pointer
  // to an array with no elements. The address follows coin, keyring and kind, which makes it field
  // 4.
  PutU64(bytes, id + 24, 0);
  EXPECT_EQ(mojo::test::ValidateRequest<KeyringService>(bytes).report,
            Report("KeyringService", "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 4)"));

  // A keyring id out of range in AddAccount never reaches the service.
  internal::KeyringService_AddAccount_Params add(CoinType::kEth, KeyringId::kDefault, "Acc");
  // Here the enums lie directly in the parameters, coin at 8 and keyring at 12, so there is no
  // pointer to follow. The unpatched message is accepted first, to show that the patched keyring
  // is what causes the refusal.
  bytes = BuildMessageBytes(KeyringService::kAddAccount_Ordinal, Message::kFlagExpectsResponse, add);
  EXPECT_TRUE(mojo::test::ValidateRequest<KeyringService>(bytes).accepted);
  PutU32(bytes, kPayload + 12, 8);
  EXPECT_EQ(mojo::test::ValidateRequest<KeyringService>(bytes).report,
            Report("KeyringService", "VALIDATION_ERROR_UNKNOWN_ENUM_VALUE"));
}

TEST(ZelkoWalletMojomTest, TransactionRecordsRefuseUnknownTagsAndMissingFields) {
  internal::TxServiceObserver_OnNewUnapprovedTx_Params event(
      MakeTransactionInfo(TxDataUnion::NewZecTxData(MakeZecTxData())));
  std::vector<uint8_t> base =
      BuildMessageBytes(TxServiceObserver::kOnNewUnapprovedTx_Ordinal, 0, event);
  // The offsets below are meaningful only if the starting message is valid. Without this check a
  // refusal could come from the test record itself instead of from the patched bytes.
  ASSERT_TRUE(mojo::test::ValidateRequest<TxServiceObserver>(base).accepted);
  const size_t info = Follow(base, kPayload + 8);

  std::vector<uint8_t> bytes = base;
  // The union slot starts 32 bytes into the record's body, after the 8-byte header, so its tag is
  // at 36 and its pointer at 40. Tag 6 is one more than the last known variant.
  PutU32(bytes, info + 8 + 36, 6);
  EXPECT_EQ(mojo::test::ValidateRequest<TxServiceObserver>(bytes).report,
            Report("TxServiceObserver",
                   "VALIDATION_ERROR_UNKNOWN_UNION_TAG (unknown tag in TxDataUnion)"));
  bytes = base;
  // The 6 in this report counts the variants of the union, not the fields of the transaction
  // record. Emptying the whole slot, as is done further down, is reported as field 5 of the record
  // instead.
  PutU64(bytes, info + 8 + 40, 0);  // the zec_tx_data pointer
  EXPECT_EQ(mojo::test::ValidateRequest<TxServiceObserver>(bytes).report,
            Report("TxServiceObserver", "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 6)"));
  bytes = base;
  PutU64(bytes, info + 8 + 24, 0);  // tx_hash
  EXPECT_EQ(mojo::test::ValidateRequest<TxServiceObserver>(bytes).report,
            Report("TxServiceObserver", "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 4)"));
  bytes = base;
  // Only the size word is cleared here, while tag and pointer keep their old contents. A size of
  // zero is enough to make the slot null, and the record does not allow that.
  PutU32(bytes, info + 8 + 32, 0);  // an empty union slot for tx_data_union
  EXPECT_EQ(mojo::test::ValidateRequest<TxServiceObserver>(bytes).report,
            Report("TxServiceObserver", "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 5)"));
  // Two neighbouring four-byte values are tried at the edges of their ranges: at offset 48 the
  // value 7 passes and 8 fails, and at offset 52 the value 15 passes and 16 fails. Adding an enum
  // value to either type moves its edge, and the rows must then follow.
  for (auto [offset, value, accepted] :
       {std::tuple{48, 7u, true}, {48, 8u, false}, {52, 15u, true}, {52, 16u, false}}) {
    bytes = base;
    PutU32(bytes, info + 8 + offset, value);
    EXPECT_EQ(mojo::test::ValidateRequest<TxServiceObserver>(bytes).accepted, accepted)
        << offset << " " << value;
  }
  // The two optional strings may be absent.
  bytes = base;
  // Both pointers are cleared in the same message, at 8 and 112 in the body, so the record has to
  // stand without either of them.
  PutU64(bytes, info + 8 + 8, 0);
  PutU64(bytes, info + 8 + 112, 0);
  EXPECT_TRUE(mojo::test::ValidateRequest<TxServiceObserver>(bytes).accepted);
}

TEST(ZelkoWalletMojomTest, NestedRecordsNameTheirOwnMissingField) {
  // A null message inside the standard sign data is field 1 of that record.
  internal::ZelkoWalletService_GetPendingSignMessageRequests_ResponseParams pending;
  // The request carries a union whose variant is a record of its own. The test shows that a report
  // gives the position within the innermost record and not within the request or the reply.
  pending.requests.push_back(
      MakeSignMessageRequest(SignDataUnion::NewEthStandardSignData(MakeEthStandardSignData())));
  std::vector<uint8_t> bytes =
      BuildMessageBytes(ZelkoWalletService::kGetPendingSignMessageRequests_Ordinal,
                        Message::kFlagIsResponse, pending);
  ASSERT_TRUE(mojo::test::ValidateResponse<ZelkoWalletService>(bytes).accepted);
  // An array begins with an 8-byte header holding its size in bytes and its element count, and the
  // element pointers follow. The first request is therefore found through array + 8. Within the
  // request, 8 skips the header, 24 reaches the union slot and the last 8 reaches the slot's
  // pointer.
  size_t array = Follow(bytes, kPayload + 8);
  size_t request = Follow(bytes, array + 8);
  size_t standard = Follow(bytes, request + 8 + 24 + 8);
  // The first word of a record is its size, here 8 bytes of header plus one 8-byte pointer.
  // Finding 16 confirms that the walk ended at the intended record before a byte in it is changed.
  EXPECT_EQ(GetU32(bytes, standard), 16u);
  PutU64(bytes, standard + 8, 0);
  EXPECT_EQ(mojo::test::ValidateResponse<ZelkoWalletService>(bytes).report,
            "Validation failed for zelko_wallet.mojom.ZelkoWalletService response "
            "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 1)]");

  // A null element of a record array.
  bytes = BuildMessageBytes(ZelkoWalletService::kGetPendingSignMessageRequests_Ordinal,
                            Message::kFlagIsResponse, pending);
  // The message was rebuilt from the same reply, so its layout is the same and the offset `array`
  // found earlier still fits. Clearing the element gives an error worded for arrays, without a
  // field number.
  PutU64(bytes, array + 8, 0);
  EXPECT_EQ(mojo::test::ValidateResponse<ZelkoWalletService>(bytes).report,
            "Validation failed for zelko_wallet.mojom.ZelkoWalletService response "
            "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null in array expecting valid pointers)]");

  // A LiFi transaction union inside the swap transaction union.
  internal::SwapService_GetTransaction_ResponseParams swap(
      SwapTransactionUnion::NewLifiTransaction(LiFiTransactionUnion::NewSolanaTransaction("AQ")),
      nullptr, "");
  bytes = BuildMessageBytes(SwapService::kGetTransaction_Ordinal, Message::kFlagIsResponse, swap);
  ASSERT_TRUE(mojo::test::ValidateResponse<SwapService>(bytes).accepted);
  // A union inside a union is not stored inline. The outer slot at kPayload + 8 holds a pointer, 8
  // bytes in, to a separate 16-byte union. That inner union has no record header, so its tag is 4
  // bytes from where the pointer leads.
  size_t inner = Follow(bytes, kPayload + 8 + 8);
  PutU32(bytes, inner + 4, 2);
  EXPECT_EQ(mojo::test::ValidateResponse<SwapService>(bytes).report,
            "Validation failed for zelko_wallet.mojom.SwapService response "
            "[VALIDATION_ERROR_UNKNOWN_UNION_TAG (unknown tag in LiFiTransactionUnion)]");
  // All optional results absent with an empty text: a valid reply.
  internal::SwapService_GetQuote_ResponseParams empty(nullptr, nullptr, nullptr, "");
  EXPECT_TRUE(mojo::test::ValidateResponse<SwapService>(
                  BuildMessageBytes(SwapService::kGetQuote_Ordinal, Message::kFlagIsResponse, empty))
                  .accepted);
}

TEST(ZelkoWalletMojomTest, SignAllTransactionsRefusesEmptyUnionElements) {
  internal::ZelkoWalletService_GetPendingSignAllTransactionsRequests_ResponseParams pending;
  pending.requests.push_back(MakeSignAllTransactionsRequest());
  std::vector<uint8_t> bytes =
      BuildMessageBytes(ZelkoWalletService::kGetPendingSignAllTransactionsRequests_Ordinal,
                        Message::kFlagIsResponse, pending);
  ASSERT_TRUE(mojo::test::ValidateResponse<ZelkoWalletService>(bytes).accepted);
  // The inner call finds the array of requests and the outer call follows its first element. The
  // list of messages is then reached through the pointer 40 bytes into the request's body.
  size_t request = Follow(bytes, Follow(bytes, kPayload + 8) + 8);
  size_t messages = Follow(bytes, request + 8 + 40);
  // Unions lie directly in the array, 16 bytes each, unlike records, which are held by pointer. So
  // 8 for the array header plus 16 for the first element reaches the size word of the second.
  // Using the second element also shows that the check goes on past the first.
  PutU32(bytes, messages + 8 + 16, 0);  // the second inline union
  EXPECT_EQ(mojo::test::ValidateResponse<ZelkoWalletService>(bytes).report,
            "Validation failed for zelko_wallet.mojom.ZelkoWalletService response "
            "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null in array expecting valid unions)]");
}

TEST(ZelkoWalletMojomTest, InterfaceEnumsAndNullablesAreCheckedOnArrival) {
  // A case holds a function instead of finished bytes, since the messages belong to different
  // interfaces and some are validated as requests and others as replies.
  struct Case {
    const char* name;
    std::function<ValidationOutcome()> run;
    bool accepted;
  };
  // The helpers below share one pattern: build a message with a valid enum value, overwrite that
  // value in the bytes and validate the result. The flags must agree with the method, so
  // kFlagExpectsResponse is set where the method has a reply and 0 is passed where it has none.
  auto registry_sell = [](uint32_t provider) {
    internal::BlockchainRegistry_GetSellTokens_Params params(OffRampProvider::kRamp, "0x1");
    auto bytes = BuildMessageBytes(BlockchainRegistry::kGetSellTokens_Ordinal,
                                   Message::kFlagExpectsResponse, params);
    PutU32(bytes, kPayload + 8, provider);
    return mojo::test::ValidateRequest<BlockchainRegistry>(bytes);
  };
  auto default_wallet = [](uint32_t value) {
    internal::ZelkoWalletService_SetDefaultEthereumWallet_Params params(DefaultWallet::kNative);
    auto bytes = BuildMessageBytes(ZelkoWalletService::kSetDefaultEthereumWallet_Ordinal, 0, params);
    PutU32(bytes, kPayload + 8, value);
    return mojo::test::ValidateRequest<ZelkoWalletService>(bytes);
  };
  auto opt_in = [](uint32_t value) {
    internal::ZelkoWalletService_SetTransactionSimulationOptInStatus_Params params(
        TransactionSimulationOptInStatus::kUnset);
    auto bytes = BuildMessageBytes(
        ZelkoWalletService::kSetTransactionSimulationOptInStatus_Ordinal, 0, params);
    PutU32(bytes, kPayload + 8, value);
    return mojo::test::ValidateRequest<ZelkoWalletService>(bytes);
  };
  auto js_provider = [](uint32_t value) {
    internal::ZelkoWalletP3A_ReportJSProvider_Params params(JSProviderType::kNone,
                                                            CoinType::kEth, false);
    auto bytes = BuildMessageBytes(ZelkoWalletP3A::kReportJSProvider_Ordinal, 0, params);
    PutU32(bytes, kPayload + 8, value);
    return mojo::test::ValidateRequest<ZelkoWalletP3A>(bytes);
  };
  auto timeframe = [](uint32_t value) {
    internal::AssetRatioService_GetPrice_Params params({"eth"}, {"usd"}, AssetPriceTimeframe::kAll);
    auto bytes = BuildMessageBytes(AssetRatioService::kGetPrice_Ordinal,
                                   Message::kFlagExpectsResponse, params);
    // The two lists come first, as 8-byte pointers at 8 and 16, which puts the timeframe at 24.
    PutU32(bytes, kPayload + 24, value);
    return mojo::test::ValidateRequest<AssetRatioService>(bytes);
  };
  auto solana_reply = [](uint32_t error) {
    internal::SolanaProvider_Connect_ResponseParams params(SolanaProviderError::kSuccess, "", "pk");
    auto bytes = BuildMessageBytes(SolanaProvider::kConnect_Ordinal, Message::kFlagIsResponse, params);
    PutU32(bytes, kPayload + 8, error);
    return mojo::test::ValidateResponse<SolanaProvider>(bytes);
  };
  auto pin_status = [](uint32_t code) {
    internal::ZelkoWalletPinServiceObserver_OnTokenPinStateChanged_Params params(
        std::nullopt, MakeBlockchainToken(), MakeTokenPinStatus());
    auto bytes = BuildMessageBytes(ZelkoWalletPinServiceObserver::kOnTokenPinStateChanged_Ordinal,
                                   0, params);
    // The status is the third pointer of the event, after the optional service name at 8 and the
    // token at 16. The code is the first field of the status record, right behind that record's
    // 8-byte header.
    PutU32(bytes, Follow(bytes, kPayload + 24) + 8, code);
    return mojo::test::ValidateRequest<ZelkoWalletPinServiceObserver>(bytes);
  };
  auto lifi_code = [](uint32_t code) {
    internal::SwapService_GetQuote_ResponseParams params(
        nullptr, nullptr, SwapErrorUnion::NewLifiError(MakeLiFiError()), "");
    auto bytes = BuildMessageBytes(SwapService::kGetQuote_Ordinal, Message::kFlagIsResponse, params);
    // The two absent results still take up their room in the reply, 24 bytes together, so the
    // error union starts at 8 + 24 = 32 and its pointer is at 40. In the error record the code
    // comes after the header and one 8-byte field, at 16.
    PutU32(bytes, Follow(bytes, kPayload + 32 + 8) + 16, code);
    return mojo::test::ValidateResponse<SwapService>(bytes);
  };
  // Zero is not valid for every enum: the default wallet accepts it, while the off-ramp provider,
  // the opt-in status and the pin code refuse it. Nor are the accepted values always a run from
  // zero, as the Solana errors show with 4001 accepted and 2 refused. The last three cases check
  // fields that may be absent.
  const Case cases[] = {
      {"off-ramp 1", [&] { return registry_sell(1); }, true},
      {"off-ramp 0", [&] { return registry_sell(0); }, false},
      {"default wallet 0", [&] { return default_wallet(0); }, true},
      {"default wallet 5", [&] { return default_wallet(5); }, false},
      {"opt-in 0", [&] { return opt_in(0); }, false},
      {"opt-in 1", [&] { return opt_in(1); }, true},
      {"opt-in 4", [&] { return opt_in(4); }, false},
      {"provider type 3", [&] { return js_provider(3); }, false},
      {"timeframe 7", [&] { return timeframe(7); }, false},
      {"solana error 4001", [&] { return solana_reply(4001); }, true},
      {"solana error 2", [&] { return solana_reply(2); }, false},
      {"pin code 8", [&] { return pin_status(8); }, true},
      {"pin code 0", [&] { return pin_status(0); }, false},
      {"pin code 9", [&] { return pin_status(9); }, false},
      {"lifi code 1011", [&] { return lifi_code(1011); }, true},
      {"lifi code 999", [&] { return lifi_code(999); }, false},
      {"lifi code 1012", [&] { return lifi_code(1012); }, false},
      {"solana connect without options",
       [] {
         // The parameters are left as constructed, so the optional dictionary stays unset and is
         // sent as null.
         internal::SolanaProvider_Connect_Params params;
         return mojo::test::ValidateRequest<SolanaProvider>(BuildMessageBytes(
             SolanaProvider::kConnect_Ordinal, Message::kFlagExpectsResponse, params));
       },
       true},
      {"pin event without status",
       [] {
         // The same event is used further down with a status present. There a missing field inside
         // the status is an error, although the status as a whole may be left out as it is here.
         internal::ZelkoWalletPinServiceObserver_OnTokenPinStateChanged_Params params(
             "remote", MakeBlockchainToken(), nullptr);
         return mojo::test::ValidateRequest<ZelkoWalletPinServiceObserver>(BuildMessageBytes(
             ZelkoWalletPinServiceObserver::kOnTokenPinStateChanged_Ordinal, 0, params));
       },
       true},
      {"blockhash check without commitment",
       [] {
         internal::JsonRpcService_IsSolanaBlockhashValid_Params params("0x65", "hash",
                                                                       std::nullopt);
         return mojo::test::ValidateRequest<JsonRpcService>(BuildMessageBytes(
             JsonRpcService::kIsSolanaBlockhashValid_Ordinal, Message::kFlagExpectsResponse,
             params));
       },
       true},
  };
  for (const Case& c : cases) {
    // The checks do not stop the loop, so one run shows all failing rows, and the report is
    // printed to tell which rule was broken.
    ValidationOutcome outcome = c.run();
    EXPECT_EQ(outcome.accepted, c.accepted) << c.name << ": " << outcome.report;
  }
  // The Solana provider's request without its dictionary names field 1.
  internal::SolanaProvider_Request_Params request;
  std::vector<uint8_t> bytes = BuildMessageBytes(SolanaProvider::kRequest_Ordinal,
                                                 Message::kFlagExpectsResponse, request);
  // An untouched request carries an empty dictionary, which is a value and not null, and so it is
  // accepted. Clearing the pointer is what makes it missing. This differs from Connect above,
  // where the dictionary is optional.
  EXPECT_TRUE(mojo::test::ValidateRequest<SolanaProvider>(bytes).accepted);
  PutU64(bytes, kPayload + 8, 0);
  EXPECT_EQ(mojo::test::ValidateRequest<SolanaProvider>(bytes).report,
            Report("SolanaProvider", "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 1)"));
}

// A missing field deep inside a reply is reported by its place in its own
// record. `locate` finds that record in the message bytes.
TEST(ZelkoWalletMojomTest, MissingNestedFieldsAreNamedByTheirPlace) {
  // This steps over the 8-byte array header and 8 bytes for each earlier element. Index 1, for
  // example, reads the pointer at array + 16. It suits arrays of pointers only, not arrays with
  // unions stored inline.
  auto element = [](const std::vector<uint8_t>& bytes, size_t array, size_t index) {
    return Follow(bytes, array + 8 + 8 * index);
  };
  // `body_offset` is counted from the end of the record's 8-byte header, and `field` is the
  // position from 1 that the report should give. The two need not move in step, since small fields
  // can share eight bytes: Dapp.range has offset 80 but is field 12.
  struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> build;
    std::function<size_t(const std::vector<uint8_t>&)> locate;
    size_t body_offset;
    int field;
    std::function<ValidationOutcome(std::vector<uint8_t>)> validate;
  };
  // The argument is an empty tag object whose type names the interface. This lets the table choose
  // a validator per row, while the returned lambda has the same signature for all interfaces and
  // fits one std::function.
  auto response = [](auto interface_tag) {
    using Interface = typename decltype(interface_tag)::type;
    return [](std::vector<uint8_t> bytes) {
      return mojo::test::ValidateResponse<Interface>(std::move(bytes));
    };
  };
  auto request = [](auto interface_tag) {
    using Interface = typename decltype(interface_tag)::type;
    return [](std::vector<uint8_t> bytes) {
      return mojo::test::ValidateRequest<Interface>(std::move(bytes));
    };
  };
  // A row pairs a valid message with one pointer to clear. In the first row, for example, five
  // 8-byte fields come before the attributes, so they start at 40 and are field 6. The pointer
  // cleared must belong to a field that may not be null, or the message would still be accepted.
  const Case cases[] = {
      {"NftMetadata.attributes",
       [] {
         internal::JsonRpcService_GetNftMetadatas_ResponseParams reply;
         reply.metadatas.push_back(MakeNftMetadata());
         return BuildMessageBytes(JsonRpcService::kGetNftMetadatas_Ordinal,
                                  Message::kFlagIsResponse, reply);
       },
       [&](const auto& b) { return element(b, Follow(b, kPayload + 8), 0); }, 40, 6,
       response(std::type_identity<JsonRpcService>())},
      {"Dapp.range",
       [] {
         internal::BlockchainRegistry_GetTopDapps_ResponseParams reply;
         reply.dapps.push_back(MakeDapp());
         return BuildMessageBytes(BlockchainRegistry::kGetTopDapps_Ordinal,
                                  Message::kFlagIsResponse, reply);
       },
       [&](const auto& b) { return element(b, Follow(b, kPayload + 8), 0); }, 80, 12,
       response(std::type_identity<BlockchainRegistry>())},
      {"BitcoinBalance.balances",
       [] {
         internal::BitcoinWalletService_GetBalance_ResponseParams reply(MakeBitcoinBalance(),
                                                                        std::nullopt);
         return BuildMessageBytes(BitcoinWalletService::kGetBalance_Ordinal,
                                  Message::kFlagIsResponse, reply);
       },
       [](const auto& b) { return Follow(b, kPayload + 8); }, 24, 4,
       response(std::type_identity<BitcoinWalletService>())},
      {"TokenPinStatus.validate_time",
       [] {
         internal::ZelkoWalletPinServiceObserver_OnTokenPinStateChanged_Params event(
             "local", MakeBlockchainToken(), MakeTokenPinStatus());
         return BuildMessageBytes(ZelkoWalletPinServiceObserver::kOnTokenPinStateChanged_Ordinal,
                                  0, event);
       },
       [](const auto& b) { return Follow(b, kPayload + 24); }, 16, 3,
       request(std::type_identity<ZelkoWalletPinServiceObserver>())},
      {"SiweMessage.nonce",
       [] {
         internal::ZelkoWalletService_GetPendingSignMessageRequests_ResponseParams reply;
         reply.requests.push_back(MakeSignMessageRequest());
         return BuildMessageBytes(ZelkoWalletService::kGetPendingSignMessageRequests_Ordinal,
                                  Message::kFlagIsResponse, reply);
       },
       [&](const auto& b) {
         // The union slot is 24 bytes into the request's body and its pointer another 8 bytes on,
         // which together make the 32 used here. The earlier test on nested records takes the same
         // path to a different variant.
         size_t request = element(b, Follow(b, kPayload + 8), 0);
         return Follow(b, request + 8 + 32);
       },
       48, 7, response(std::type_identity<ZelkoWalletService>())},
      {"LiFiStep.tool_details",
       [] {
         // The union of swap parameters is the first field, so its slot starts at kPayload + 8 and
         // its pointer is at kPayload + 16. One step from there leads to the LiFi step itself.
         internal::SwapService_GetTransaction_Params params(
             SwapTransactionParamsUnion::NewLifiTransactionParams(MakeLiFiStep()));
         return BuildMessageBytes(SwapService::kGetTransaction_Ordinal,
                                  Message::kFlagExpectsResponse, params);
       },
       [](const auto& b) { return Follow(b, kPayload + 16); }, 24, 4,
       request(std::type_identity<SwapService>())},
      {"LiFiStepEstimate.gas_costs",
       [] {
         // The message is the same as in the previous row, but the walk goes one record deeper:
         // from the step, through the pointer 40 bytes into its body, to the estimate.
         internal::SwapService_GetTransaction_Params params(
             SwapTransactionParamsUnion::NewLifiTransactionParams(MakeLiFiStep()));
         return BuildMessageBytes(SwapService::kGetTransaction_Ordinal,
                                  Message::kFlagExpectsResponse, params);
       },
       [](const auto& b) { return Follow(b, Follow(b, kPayload + 16) + 8 + 40); }, 56, 8,
       request(std::type_identity<SwapService>())},
      {"BlowfishERC20TransferData.amount",
       [] {
         internal::SimulationService_ScanEVMTransaction_ResponseParams reply(
             MakeBlowfishEVMSimulationResults(), "", "");
         return BuildMessageBytes(SimulationService::kScanEVMTransaction_Ordinal,
                                  Message::kFlagIsResponse, reply);
       },
       [&](const auto& b) {
         // The walk goes from the reply to the results, then to the list of changes 24 bytes into
         // their body, to the first change and to its raw info. There the union slot is 8 bytes
         // into the body, with its pointer 8 bytes further, which gives the three eights in the
         // last step.
         size_t changes = Follow(b, Follow(b, kPayload + 8) + 8 + 24);
         size_t raw_info = Follow(b, element(b, changes, 0) + 8 + 8);
         return Follow(b, raw_info + 8 + 8 + 8);
       },
       0, 1, response(std::type_identity<SimulationService>())},
      {"BlowfishERC20ApprovalData.amount",
       [] {
         internal::SimulationService_ScanEVMTransaction_ResponseParams reply(
             MakeBlowfishEVMSimulationResults(), "", "");
         return BuildMessageBytes(SimulationService::kScanEVMTransaction_Ordinal,
                                  Message::kFlagIsResponse, reply);
       },
       [&](const auto& b) {
         // This is the path of the previous row except for index 1. The second change holds the
         // approval variant, so the row depends on the order in which the test record lists its
         // changes.
         size_t changes = Follow(b, Follow(b, kPayload + 8) + 8 + 24);
         size_t raw_info = Follow(b, element(b, changes, 1) + 8 + 8);
         return Follow(b, raw_info + 8 + 8 + 8);
       },
       16, 3, response(std::type_identity<SimulationService>())},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.build();
    // The validator takes the bytes by value, so this first pass leaves `bytes` unchanged for the
    // patch below. It also stops the test when a test record is invalid, since the refusal
    // expected later would then prove nothing.
    ASSERT_TRUE(c.validate(bytes).accepted) << c.name;
    PutU64(bytes, c.locate(bytes) + 8 + c.body_offset, 0);
    ValidationOutcome outcome = c.validate(bytes);
    EXPECT_FALSE(outcome.accepted) << c.name;
    // Only the bracketed part is compared, because the text before it differs between interfaces
    // and between requests and replies.
    EXPECT_NE(outcome.report.find("[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field " +
                                  std::to_string(c.field) + ")]"),
              std::string::npos)
        << c.name << ": " << outcome.report;
  }
}

// LiFi steps hold steps; a tree deeper than the platform's nesting limit is
// refused as a whole.
TEST(ZelkoWalletMojomTest, StepTreesDeeperThanTheLimitAreRefused) {
  // The tree is built from the inside out. The loop starts at 1 because the innermost step already
  // counts as one level: a depth of 3 wraps it twice and gives three steps in a chain.
  auto nested = [](int depth) {
    LiFiStepPtr step = MakeLiFiStep(false);
    for (int i = 1; i < depth; ++i) {
      LiFiStepPtr outer = MakeLiFiStep(false);
      // The list of included steps is optional, so it has to be created before a step can be added
      // to it.
      outer->included_steps.emplace();
      outer->included_steps->push_back(std::move(step));
      step = std::move(outer);
    }
    internal::SwapService_GetTransaction_Params params(
        SwapTransactionParamsUnion::NewLifiTransactionParams(std::move(step)));
    return BuildMessageBytes(SwapService::kGetTransaction_Ordinal, Message::kFlagExpectsResponse,
                             params);
  };
  // The two depths lie well apart on either side of the limit, so the test does not depend on its
  // exact value. The deep tree is well formed otherwise, and depth alone is the reason for the
  // refusal.
  EXPECT_TRUE(mojo::test::ValidateRequest<SwapService>(nested(40)).accepted);
  EXPECT_EQ(mojo::test::ValidateRequest<SwapService>(nested(150)).report,
            Report("SwapService", "VALIDATION_ERROR_MAX_RECURSION_DEPTH"));
}

// Light-wallet replies are bytes in a string; they arrive unchanged and are
// only counted.
TEST(ZelkoWalletMojomTest, DecoderInputThatIsNotUtf8ArrivesUnchanged) {
  // The length must be given, because the text starts with zero bytes and a plain C string would
  // end at the first of them and come out empty. The last byte, 0xff, cannot occur in UTF-8.
  const std::string body("\x00\x00\x00\x00\x02\x08\xff", 7);
  auto params = internal::ZCashDecoder_ParseBlockID_Params::New(body);
  std::vector<uint8_t> bytes = internal::ZCashDecoder_ParseBlockID_Params::Serialize(&params);
  // The tester counts only samples recorded after it is created, so it has to be in place before
  // the message is read back.
  base::HistogramTester histograms;
  internal::ZCashDecoder_ParseBlockID_ParamsPtr back;
  ASSERT_TRUE(internal::ZCashDecoder_ParseBlockID_Params::Deserialize(bytes.data(), bytes.size(),
                                                                       &back));
  EXPECT_EQ(back->data, body);
  // One sample with the value false is expected, and no other: the bad string is noted once, and
  // reading it still succeeds.
  histograms.ExpectUniqueSample("Mojo.InvalidUTF8String", false, 1);
}

TEST(ZelkoWalletMojomTest, MapsNeedKeyAndValueArraysOfOneLength) {
  internal::ZelkoWalletService_ConvertFEVMToFVMAddress_ResponseParams reply;
  reply.result = {{"0xa", "f410fa"}, {"0xb", "f410fb"}, {"0xc", "f410fc"}};
  std::vector<uint8_t> bytes = BuildMessageBytes(
      ZelkoWalletService::kConvertFEVMToFVMAddress_Ordinal, Message::kFlagIsResponse, reply);
  ASSERT_TRUE(mojo::test::ValidateResponse<ZelkoWalletService>(bytes).accepted);
  // A map is sent as a record with two pointers, the keys' array at 8 and the values' array at 16.
  size_t map = Follow(bytes, kPayload + 8);
  size_t values = Follow(bytes, map + 16);
  // The word 4 bytes into an array is its element count. The size in bytes before it still has
  // room for three values, which is more than two need, so the array itself passes and the
  // mismatch with the keys is what gets reported.
  PutU32(bytes, values + 4, 2);  // three keys, two values
  EXPECT_EQ(mojo::test::ValidateResponse<ZelkoWalletService>(bytes).report,
            "Validation failed for zelko_wallet.mojom.ZelkoWalletService response "
            "[VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP]");
}

TEST(ZelkoWalletMojomTest, MethodsAndFlagsMustMatchTheInterface) {
  internal::TxService_Reset_Params reset;
  EXPECT_TRUE(mojo::test::ValidateRequest<TxService>(
                  BuildMessageBytes(TxService::kReset_Ordinal, 0, reset))
                  .accepted);
  // Reset has no reply, so a message that asks for one contradicts the interface. The method
  // number is known and the parameters are valid, leaving the flag as the only thing wrong.
  EXPECT_EQ(mojo::test::ValidateRequest<TxService>(
                BuildMessageBytes(TxService::kReset_Ordinal, Message::kFlagExpectsResponse, reset))
                .report,
            Report("TxService", "VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS"));
  // FakeTxService below overrides eleven methods. Counted from 0 they end at 10, so 11 is the
  // first number without a method.
  EXPECT_EQ(mojo::test::ValidateRequest<TxService>(BuildMessageBytes(11, 0, reset)).report,
            Report("TxService", "VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD"));
  // Number 59 is accepted and 60 is not, which fixes the end of this interface's methods. The
  // lines after it check numbers past the end of two others. When a method is added at the end of
  // one of these interfaces, its number here must be raised.
  internal::ZelkoWalletService_ResetAndUnlinkAccount_Params last;
  EXPECT_TRUE(mojo::test::ValidateRequest<ZelkoWalletService>(BuildMessageBytes(59, 0, last)).accepted);
  EXPECT_FALSE(mojo::test::ValidateRequest<ZelkoWalletService>(BuildMessageBytes(60, 0, last)).accepted);
  EXPECT_FALSE(mojo::test::ValidateRequest<JsonRpcService>(BuildMessageBytes(52, 0, last)).accepted);
  EXPECT_FALSE(mojo::test::ValidateRequest<KeyringService>(BuildMessageBytes(42, 0, last)).accepted);
}

// ---------------------------------------------------------------------------
// Calls across threads: the transaction service and the Solana provider live
// on a browser thread; the test thread plays the page.

class FakeTxService : public TxService {
 public:
  // The transaction is stored and announced to the observers before the reply is sent. That order
  // does not carry over to the page, since events and replies travel on different pipes.
  void AddUnapprovedTransaction(TxDataUnionPtr tx_data_union, const std::string& chain_id,
                                AccountIdPtr from,
                                AddUnapprovedTransactionCallback callback) override {
    received = MakeTransactionInfo(std::move(tx_data_union));
    // The test record's own chain and account are replaced by the caller's, so the test can tell
    // that these arguments really crossed over. Observers get clones because sending an event
    // gives the record away, while `received` must remain for GetTransactionInfo.
    received->chain_id = chain_id;
    received->from_account_id = std::move(from);
    for (auto& observer : observers)
      observer->OnNewUnapprovedTx(received.Clone());
    std::move(callback).Run(true, "tx-1", "");
  }
  void ApproveTransaction(CoinType coin, const std::string& chain_id, const std::string& id,
                          ApproveTransactionCallback callback) override {
    // The answer is the same whatever the coin. A fixed Zcash error is enough to show that a union
    // in a reply keeps both its tag and its value.
    std::move(callback).Run(
        false, ProviderErrorUnion::NewZcashProviderError(ZCashProviderError::kInvalidParams),
        "bad");
  }
  void RejectTransaction(CoinType, const std::string&, const std::string&,
                         RejectTransactionCallback callback) override {
    std::move(callback).Run(false);
  }
  void GetTransactionInfo(CoinType, const std::string&, const std::string&,
                          GetTransactionInfoCallback callback) override {
    std::move(callback).Run(received.Clone());
  }
  void GetAllTransactionInfo(CoinType, const std::optional<std::string>&, AccountIdPtr,
                             GetAllTransactionInfoCallback callback) override {
    std::move(callback).Run({});
  }
  void SpeedupOrCancelTransaction(CoinType, const std::string&, const std::string&, bool,
                                  SpeedupOrCancelTransactionCallback callback) override {
    std::move(callback).Run(false, "", "");
  }
  void RetryTransaction(CoinType, const std::string&, const std::string&,
                        RetryTransactionCallback callback) override {
    std::move(callback).Run(false, "", "");
  }
  void GetTransactionMessageToSign(CoinType, const std::string&, const std::string&,
                                   GetTransactionMessageToSignCallback callback) override {
    std::move(callback).Run(MessageToSignUnion::NewMessageBytes(Bytes({0xde, 0xad})));
  }
  void AddObserver(mojo::PendingRemote<TxServiceObserver> observer) override {
    // The remote is bound on the thread that runs this call, the browser thread. It must be used
    // and destroyed there too, and the fixture's TearDown sees to that.
    observers.push_back(mojo::Remote<TxServiceObserver>(std::move(observer)));
  }
  void GetPendingTransactionsCount(GetPendingTransactionsCountCallback callback) override {
    std::move(callback).Run(1u);
  }
  void Reset() override {
    // Only the announcement is made; the stored transaction and the list of observers stay as they
    // are.
    for (auto& observer : observers)
      observer->OnTxServiceReset();
  }

  TransactionInfoPtr received;
  std::vector<mojo::Remote<TxServiceObserver>> observers;
};

class FakeSolanaProvider : public SolanaProvider {
 public:
  void Init(mojo::PendingRemote<SolanaEventsListener> listener) override {
    // `this->` is needed because the parameter hides the member of the same name. The first
    // listener is kept, and a later call to Init leaves it in place.
    if (!this->listener)
      this->listener.Bind(std::move(listener));
  }
  void Connect(std::optional<base::Value::Dict> arg, ConnectCallback callback) override {
    connected = true;
    // The remote must already be bound, so Init has to come before Connect, and likewise before
    // Disconnect. The options in `arg` are not looked at.
    listener->AccountChangedEvent("3Bxs4Bc3");
    std::move(callback).Run(SolanaProviderError::kSuccess, "", "3Bxs4Bc3");
  }
  void Disconnect() override {
    connected = false;
    listener->DisconnectEvent();
  }
  void IsConnected(IsConnectedCallback callback) override { std::move(callback).Run(connected); }
  void GetPublicKey(GetPublicKeyCallback callback) override {
    // Without a connection the key is an empty string, not a null, since the reply's type has no
    // way to leave it out.
    std::move(callback).Run(connected ? "3Bxs4Bc3" : "");
  }
  void SignTransaction(SolanaSignTransactionParamPtr param,
                       SignTransactionCallback callback) override {
    std::move(callback).Run(SolanaProviderError::kUnauthorized, "not connected", {},
                            SolanaMessageVersion::kLegacy);
  }
  void SignAllTransactions(std::vector<SolanaSignTransactionParamPtr> params,
                           SignAllTransactionsCallback callback) override {
    std::vector<std::vector<uint8_t>> txs;
    std::vector<SolanaMessageVersion> versions;
    // Results are added in the order of the parameters, so the two lists match index by index. The
    // "signed" bytes are simply the characters of the encoded message, and a parameter with
    // signatures is answered as version 0, one without as legacy. For instance, "ab" without
    // signatures gives the bytes 'a' and 'b' with a legacy version.
    for (auto& param : params) {
      txs.emplace_back(param->encoded_serialized_msg.begin(), param->encoded_serialized_msg.end());
      versions.push_back(param->signatures.empty() ? SolanaMessageVersion::kLegacy
                                                   : SolanaMessageVersion::kV0);
    }
    std::move(callback).Run(SolanaProviderError::kSuccess, "", std::move(txs), std::move(versions));
  }
  void SignAndSendTransaction(SolanaSignTransactionParamPtr, std::optional<base::Value::Dict>,
                              SignAndSendTransactionCallback callback) override {
    std::move(callback).Run(SolanaProviderError::kUserRejectedRequest, "rejected", {});
  }
  void SignMessage(const std::vector<uint8_t>&, const std::optional<std::string>&,
                   SignMessageCallback callback) override {
    std::move(callback).Run(SolanaProviderError::kInternalError, "", {});
  }
  void Request(base::Value::Dict arg, RequestCallback callback) override {
    std::move(callback).Run(SolanaProviderError::kMethodNotFound, "", {});
  }

  bool connected = false;
  mojo::Remote<SolanaEventsListener> listener;
};

// One object stands for the page on both interfaces and records what arrives. It is used on the
// test thread only, so its plain counters and lists need no lock. The tests must flush the
// receiver before they read them.
class PageListener : public TxServiceObserver, public SolanaEventsListener {
 public:
  void OnNewUnapprovedTx(TransactionInfoPtr tx_info) override {
    new_txs.push_back(std::move(tx_info));
  }
  // These two events are not used by the tests, but the interface requires an implementation for
  // them.
  void OnUnapprovedTxUpdated(TransactionInfoPtr) override {}
  void OnTransactionStatusChanged(TransactionInfoPtr) override {}
  void OnTxServiceReset() override { ++resets; }
  void AccountChangedEvent(const std::optional<std::string>& account) override {
    accounts.push_back(account);
  }
  void DisconnectEvent() override { ++disconnects; }

  std::vector<TransactionInfoPtr> new_txs;
  int resets = 0;
  std::vector<std::optional<std::string>> accounts;
  int disconnects = 0;
};

// The fakes and their receivers live on the browser thread, the remotes and the page on the test
// thread. The fixture itself owns them all, so access to the browser-side members goes through
// RunOnBrowser, which lets the test thread continue only when the task is done.
class ZelkoWalletCallsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(browser_thread_.Start());
    // Both pipes are made on the test thread, which binds the calling ends there. The receiving
    // ends are still unbound and can be moved to the other thread.
    auto tx = tx_service_.BindNewPipeAndPassReceiver();
    auto solana = solana_.BindNewPipeAndPassReceiver();
    RunOnBrowser(base::BindOnce(
        [](ZelkoWalletCallsTest* self, mojo::PendingReceiver<TxService> tx,
           mojo::PendingReceiver<SolanaProvider> solana) {
          self->tx_impl_ = std::make_unique<FakeTxService>();
          self->solana_impl_ = std::make_unique<FakeSolanaProvider>();
          // A receiver belongs to the thread on which it is bound, so it must be created inside
          // this task. It holds a plain pointer to the fake, which therefore has to exist first
          // and live longer.
          self->tx_receiver_ =
              std::make_unique<mojo::Receiver<TxService>>(self->tx_impl_.get(), std::move(tx));
          self->solana_receiver_ = std::make_unique<mojo::Receiver<SolanaProvider>>(
              self->solana_impl_.get(), std::move(solana));
        },
        this, std::move(tx), std::move(solana)));
  }
  void TearDown() override {
    RunOnBrowser(base::BindOnce(
        [](ZelkoWalletCallsTest* self) {
          // Receivers go before the fakes they point to, so no call can reach a destroyed object.
          // This runs on the browser thread because the receivers, and the remotes held by the
          // fakes, were bound there.
          self->tx_receiver_.reset();
          self->solana_receiver_.reset();
          self->tx_impl_.reset();
          self->solana_impl_.reset();
        },
        this));
    // The thread is stopped only after the cleanup, as it could no longer run that task
    // afterwards.
    browser_thread_.Stop();
  }
  void RunOnBrowser(base::OnceClosure task) {
    base::RunLoop run_loop;
    // The reply part of the post runs back on the test thread after the task has finished, and it
    // ends the loop. Because the caller waits here, a task may hold a plain pointer to the
    // fixture.
    browser_thread_.task_runner()->PostTaskAndReply(FROM_HERE, std::move(task),
                                                    run_loop.QuitClosure());
    run_loop.Run();
  }
  // A reply callback of the given parameter types that stores its arguments.
  template <typename... Args>
  static auto Capture(base::OnceClosure quit, std::tuple<std::decay_t<Args>...>* out) {
    // Arguments declared as references are stored as values, for example const std::string& as
    // std::string, because what they refer to need not outlive the callback. `out` is a plain
    // pointer, so the tuple must stay alive until the loop has ended.
    return base::BindOnce(
        [](base::OnceClosure quit, std::tuple<std::decay_t<Args>...>* out, Args... args) {
          *out = std::tuple<std::decay_t<Args>...>(std::move(args)...);
          // The loop is ended after the arguments are stored, so the test finds the tuple filled
          // when Run returns.
          std::move(quit).Run();
        },
        std::move(quit), out);
  }

  // This comes first because remotes and run loops on the test thread need its task runner.
  // Members are destroyed in reverse order, so it also outlasts them.
  base::test::TaskEnvironment task_environment_;
  base::Thread browser_thread_{"browser"};
  // These four are created, used and reset on the browser thread, although they are members of an
  // object that lives on the test thread.
  std::unique_ptr<FakeTxService> tx_impl_;
  std::unique_ptr<FakeSolanaProvider> solana_impl_;
  std::unique_ptr<mojo::Receiver<TxService>> tx_receiver_;
  std::unique_ptr<mojo::Receiver<SolanaProvider>> solana_receiver_;
  mojo::Remote<TxService> tx_service_;
  mojo::Remote<SolanaProvider> solana_;
  PageListener page_;
};

TEST_F(ZelkoWalletCallsTest, TransactionsAndTheirEventsCrossThreads) {
  mojo::Receiver<TxServiceObserver> observer(&page_);
  // AddObserver has no reply to wait for. None is needed, since messages on one pipe arrive in
  // order and the observer is therefore registered before the transaction below is added.
  tx_service_->AddObserver(observer.BindNewPipeAndPassRemote());
  {
    base::RunLoop run_loop;
    std::tuple<bool, std::string, std::string> reply;
    tx_service_->AddUnapprovedTransaction(TxDataUnion::NewBtcTxData(MakeBtcTxData()), "bitcoin_mainnet",
                                          MakeBitcoinAccountId(),
                                          Capture<bool, const std::string&, const std::string&>(run_loop.QuitClosure(), &reply));
    run_loop.Run();
    EXPECT_EQ(reply, std::make_tuple(true, std::string("tx-1"), std::string()));
  }
  // The event comes over the observer's own pipe, so the reply received above does not guarantee
  // that it has arrived. Flushing delivers what is waiting before the page's list is read.
  observer.FlushForTesting();
  ASSERT_EQ(page_.new_txs.size(), 1u);
  const TransactionInfoPtr& info = page_.new_txs[0];
  ASSERT_TRUE(info->tx_data_union->is_btc_tx_data());
  // Equals compares the contents of the records. The two pointers are different objects, one of
  // which has crossed two pipes.
  EXPECT_TRUE(info->tx_data_union->get_btc_tx_data().Equals(MakeBtcTxData()));
  EXPECT_EQ(info->chain_id, "bitcoin_mainnet");
  EXPECT_TRUE(info->from_account_id.Equals(MakeBitcoinAccountId()));

  {
    base::RunLoop run_loop;
    std::tuple<bool, ProviderErrorUnionPtr, std::string> reply;
    tx_service_->ApproveTransaction(
        CoinType::kZec, "zcash_mainnet", "tx-1",
        Capture<bool, ProviderErrorUnionPtr, const std::string&>(run_loop.QuitClosure(), &reply));
    run_loop.Run();
    const ProviderErrorUnionPtr& error = std::get<1>(reply);
    // The union is checked for null and for its tag before its value is read, because a getter may
    // be called only for the variant that is active.
    ASSERT_TRUE(error);
    ASSERT_EQ(error->which(), ProviderErrorUnion::Tag::kZcashProviderError);
    EXPECT_EQ(error->get_zcash_provider_error(), ZCashProviderError::kInvalidParams);
    EXPECT_EQ(std::get<2>(reply), "bad");
  }
  {
    base::RunLoop run_loop;
    std::tuple<MessageToSignUnionPtr> reply;
    tx_service_->GetTransactionMessageToSign(
        CoinType::kEth, "0x1", "tx-1",
        Capture<MessageToSignUnionPtr>(run_loop.QuitClosure(), &reply));
    run_loop.Run();
    ASSERT_TRUE(std::get<0>(reply));
    EXPECT_EQ(std::get<0>(reply)->get_message_bytes(), Bytes({0xde, 0xad}));
  }
  tx_service_->Reset();
  // The order of the flushes matters. The first makes sure that the service has handled Reset and
  // sent its event, and the second delivers that event to the page. With the second alone, the
  // event might not have been sent yet.
  tx_service_.FlushForTesting();
  observer.FlushForTesting();
  EXPECT_EQ(page_.resets, 1);
}

TEST_F(ZelkoWalletCallsTest, SolanaProviderAnswersSyncCallsAndSendsEvents) {
  mojo::Receiver<SolanaEventsListener> listener(&page_);
  solana_->Init(listener.BindNewPipeAndPassRemote());
  // Both variables start with values other than those expected, so a call that succeeds without
  // writing its result would be noticed.
  bool connected = true;
  std::string key = "unset";
  // This form of the call blocks the test thread until the browser thread answers. Init went over
  // the same pipe before it and has therefore been handled by then.
  ASSERT_TRUE(solana_->IsConnected(&connected));
  EXPECT_FALSE(connected);
  ASSERT_TRUE(solana_->GetPublicKey(&key));
  EXPECT_EQ(key, "");
  {
    base::RunLoop run_loop;
    std::tuple<SolanaProviderError, std::string, std::string> reply;
    solana_->Connect(std::nullopt,
                     Capture<SolanaProviderError, const std::string&, const std::string&>(
                         run_loop.QuitClosure(), &reply));
    run_loop.Run();
    EXPECT_EQ(std::get<0>(reply), SolanaProviderError::kSuccess);
    EXPECT_EQ(std::get<2>(reply), "3Bxs4Bc3");
  }
  ASSERT_TRUE(solana_->IsConnected(&connected));
  EXPECT_TRUE(connected);
  ASSERT_TRUE(solana_->GetPublicKey(&key));
  EXPECT_EQ(key, "3Bxs4Bc3");
  {
    base::RunLoop run_loop;
    std::tuple<SolanaProviderError, std::string, std::vector<std::vector<uint8_t>>,
               std::vector<SolanaMessageVersion>>
        reply;
    std::vector<SolanaSignTransactionParamPtr> params;
    // The first parameter comes with signatures and the second has an empty list, which takes both
    // branches of the fake. The versions expected below are in the same order, version 0 and then
    // legacy.
    params.push_back(MakeSolanaSignTransactionParam());
    params.push_back(SolanaSignTransactionParam::New("ab", std::vector<SolanaSignaturePtr>{}));
    solana_->SignAllTransactions(
        std::move(params),
        Capture<SolanaProviderError, const std::string&, const std::vector<std::vector<uint8_t>>&,
                const std::vector<SolanaMessageVersion>&>(run_loop.QuitClosure(), &reply));
    run_loop.Run();
    ASSERT_EQ(std::get<2>(reply).size(), 2u);
    EXPECT_EQ(std::get<2>(reply)[1], Bytes({'a', 'b'}));
    EXPECT_EQ(std::get<3>(reply), (std::vector<SolanaMessageVersion>{
                                      SolanaMessageVersion::kV0, SolanaMessageVersion::kLegacy}));
  }
  solana_->Disconnect();
  // Disconnect has no reply, so the same two steps are needed as for Reset: first flush the calls
  // to the provider, then the events to the page. This also delivers the account event sent by
  // Connect.
  solana_.FlushForTesting();
  listener.FlushForTesting();
  EXPECT_EQ(page_.accounts, (std::vector<std::optional<std::string>>{"3Bxs4Bc3"}));
  EXPECT_EQ(page_.disconnects, 1);
}


// The fuzzer's seeds are messages the validators accept.
std::vector<uint8_t> Seed(const char* name) {
  std::string bytes;
  // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
  // function that returns one. If the file cannot be read, the failure is recorded with the seed's
  // name and the caller goes on with whatever bytes there are.
  EXPECT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .Append("components/talvex_wallet/common/zelko_wallet_mojom_fuzzer_corpus")
          .Append(name),
      &bytes))
      << name;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(ZelkoWalletFuzzSeedTest, SeedsAreWellFormed) {
  // A seed is a stored message, so it is tied to the layout and method numbers in force when it
  // was written. A change to either can make it invalid, and this test then shows which seed has
  // to be replaced. Requests and replies need different validators, so a seed must be paired with
  // the right one.
  EXPECT_TRUE(mojo::test::ValidateRequest<TxService>(Seed("add_unapproved_solana_tx")).accepted);
  EXPECT_TRUE(mojo::test::ValidateRequest<SolanaProvider>(Seed("solana_sign_all")).accepted);
  EXPECT_TRUE(mojo::test::ValidateRequest<EthereumProvider>(Seed("ethereum_request")).accepted);
  EXPECT_TRUE(mojo::test::ValidateResponse<SimulationService>(Seed("scan_evm_reply")).accepted);
  EXPECT_TRUE(mojo::test::ValidateResponse<SwapService>(Seed("lifi_quote_reply")).accepted);
  EXPECT_TRUE(mojo::test::ValidateResponse<KeyringService>(Seed("all_accounts_reply")).accepted);
  EXPECT_TRUE(
      mojo::test::ValidateResponse<ZelkoWalletService>(Seed("pending_sign_all_reply")).accepted);
}

}  // namespace
}  // namespace zelko_wallet::mojom
