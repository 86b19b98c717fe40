// The pin service's records: pin paths, the stored states as they read
// back, validation of records, and the reset, with the local pin service's
// answers held by the test (the end-to-end paths run against the IPFS test
// node in wallet_pin_service_anvil_unittest.cc).
#include "components/talvex_wallet/browser/wallet_pin_service.h"

#include <optional>
#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/values_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/ipfs/pin/ipfs_local_pin_service.h"
#include "components/ipfs/test/ipfs_service_test_environment.h"
#include "components/ipfs/test/test_node_program.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/nft_media_type_checker.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using mojom::TokenPinStatusCode;

// Holds every request's answer until the test gives it.
class HeldLocalPinService : public ipfs::IpfsLocalPinService {
 public:
  // Each override below stores its request's callback in a slot of its own, and the test runs it
  // later. std::move(slot).Run() leaves the slot empty, so a slot that is set means a request is
  // waiting. A second request of the same kind replaces a callback that has not been run.
  HeldLocalPinService(PrefService* prefs, ipfs::IpfsService* ipfs_service)
      : IpfsLocalPinService(prefs, ipfs_service) {}
  void AddPins(const std::string& key, const std::vector<std::string>& urls,
               AddPinCallback callback) override {
    add = std::move(callback);
  }
  void RemovePins(const std::string& key, RemovePinCallback callback) override {
    remove = std::move(callback);
  }
  void ValidatePins(const std::string& key, const std::vector<std::string>& urls,
                    ValidatePinsCallback callback) override {
    validated_urls = urls;
    validate = std::move(callback);
  }
  void Reset(ResetCallback callback) override { reset = std::move(callback); }

  AddPinCallback add;
  RemovePinCallback remove;
  ValidatePinsCallback validate;
  ResetCallback reset;
  std::vector<std::string> validated_urls;
};

// Chain "0x1" and the Ethereum coin type give the "60.0x1" that most records in these tests sit
// under.
mojom::BlockchainTokenPtr Erc721(const std::string& contract, const std::string& token_id) {
  auto token = mojom::BlockchainToken::New();
  token->contract_address = contract;
  token->token_id = token_id;
  token->chain_id = "0x1";
  token->coin = mojom::CoinType::kEth;
  token->is_erc721 = true;
  token->is_nft = true;
  return token;
}

// Feeds the service hand-written records and answers. The JSON-RPC service, the IPFS service and
// the media type checker it gets are null, so the outcomes come from prefs_ and from the callbacks
// run through local_. There is no TearDown(): members are destroyed in reverse order, service_
// first, before the objects it points to.
class WalletPinServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The node is never started here.
    ipfs_ = std::make_unique<ipfs::test::IpfsServiceTestEnvironment>(program_, "Default");
    RegisterZelkoWalletServiceProfilePrefs(prefs_.registry());
    local_ = std::make_unique<HeldLocalPinService>(&prefs_, &ipfs_->service());
    service_ = std::make_unique<WalletPinService>(&prefs_, nullptr, local_.get(), nullptr, nullptr);
  }
  void SetRecords(const std::string& json) {
    prefs_.SetDict(kPinnedNftsPref, *base::JSONReader::ReadDict(json));
  }

  // Mock time lets a test skip days at once and keeps Now() still between steps, so a fresh stamp
  // can be compared for equality.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ipfs::test::TestNodeProgram program_;
  std::unique_ptr<ipfs::test::IpfsServiceTestEnvironment> ipfs_;
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<HeldLocalPinService> local_;
  std::unique_ptr<WalletPinService> service_;
};

// A path has six parts joined by dots: nft, the service or "local", the coin number, the chain id,
// the contract and the token id, with "*" for an empty id. A part that holds a dot itself would
// shift those after it, so it gives no path at all.
TEST_F(WalletPinServiceTest, PinPathsNeverSpillIntoNeighboursOrCollide) {
  struct Case {
    std::optional<std::string> service;
    std::string contract;
    std::string token_id;
    std::optional<std::string> path;
  } cases[] = {
      {std::nullopt, "0xAbC", "0x2a", "nft.local.60.0x1.0xAbC.0x2a"},
      {std::nullopt, "0xAbC", "", "nft.local.60.0x1.0xAbC.*"},
      {"pinata", "0xAbC", "0x2a", "nft.pinata.60.0x1.0xAbC.0x2a"},
      {"", "0xAbC", "0x2a", std::nullopt},
      {"..", "0xAbC", "0x2a", std::nullopt},
      {"a.b", "0xAbC", "0x2a", std::nullopt},
      {std::nullopt, "...", "0x2a", std::nullopt},
      {std::nullopt, "", "0x2a", std::nullopt},
      // A dot anywhere would make a seven-part path (and another token's
      // record); "*" would be the empty token id's record.
      {std::nullopt, "0xAbC.0x2a", "", std::nullopt},
      {std::nullopt, "0xAbC", "1.5", std::nullopt},
      {std::nullopt, "0xAbC", "*", std::nullopt},
      {std::nullopt, " 0xAbC", "0x2a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contract + "/" + c.token_id);
    mojom::BlockchainTokenPtr token = Erc721(c.contract, c.token_id);
    EXPECT_EQ(WalletPinService::PinPathOf(c.service, *token), c.path);
    if (!c.path) {
      // Without a path the status is null. A valid token that merely has no record gets
      // kStatusNotPinned instead, as token 0xff in the next test shows.
      EXPECT_FALSE(service_->GetPinStatus(c.service, token));
      continue;
    }
    // Every path turns back into its token.
    mojom::BlockchainTokenPtr back = WalletPinService::TokenFromPinPath(*c.path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->contract_address, c.contract);
    EXPECT_EQ(back->token_id, c.token_id);
    EXPECT_EQ(back->coin, mojom::CoinType::kEth);
    EXPECT_EQ(back->chain_id, "0x1");
    // The path does not hold the token standard, so the way back yields is_nft but not is_erc721,
    // and the token differs from the one it came from.
    EXPECT_TRUE(back->is_nft);
    EXPECT_FALSE(back->is_erc721);
  }
  // One part too many, then a coin that is not a number.
  EXPECT_FALSE(WalletPinService::TokenFromPinPath("nft.local.60.0x1.0xAbC.0x2a.x"));
  EXPECT_FALSE(WalletPinService::TokenFromPinPath("nft.local.sixty.0x1.0xAbC.0x2a"));
}

TEST_F(WalletPinServiceTest, StoredRecordsReadBackAsTheirStates) {
  // The stored words are part of the format and are matched letter by letter: "pinning_pendig" is
  // the pending state, while "pinning_pending" is unknown and reads as not pinned. Another
  // spelling in the service would no longer recognise records stored before.
  SetRecords(R"({"nft": {"local": {"60": {"0x1": {"0xc": {
      "0x1": {"status": "pinning_pendig"},
      "0x2": {"status": "pinning_pending"},
      "0x3": {"status": "pinning_failed",
              "error": {"error_code": "ERR_SOMETHING", "error_message": "m"}},
      "0x4": {"status": "pinning_failed", "error": {"error_code": "ERR_NON_IPFS_TOKEN_URL"}},
      "0x5": {"status": "pinned", "validate_timestamp": "13300000000000000"},
      "0x6": {"status": "pinned", "validate_timestamp": "yesterday"},
      "0x7": {"status": 2},
      "0x8": {"status": "unpinning_pendig"}}}},
      "501": {"0x65": {"mint": {"*": {"status": "pinned"}}}}},
      "pinata": {"60": {"0x1": {"0xc": {"0x9": {"status": "pinned"}}}}}}})");
  // An odd field does not spoil the rest of its record: 0x3 has an unknown error code and reads as
  // kErrPinningFailed, 0x4 has a code without a message and gives no error, and 0x6 has an
  // unreadable stamp but stays pinned, without a time.
  struct Case {
    const char* token_id;
    TokenPinStatusCode code;
    std::optional<mojom::WalletPinServiceErrorCode> error;
    bool has_time;
  } cases[] = {
      {"0x1", TokenPinStatusCode::kStatusPinningPending, std::nullopt, false},
      {"0x2", TokenPinStatusCode::kStatusNotPinned, std::nullopt, false},
      {"0x3", TokenPinStatusCode::kStatusPinningFailed,
       mojom::WalletPinServiceErrorCode::kErrPinningFailed, false},
      {"0x4", TokenPinStatusCode::kStatusPinningFailed, std::nullopt, false},
      {"0x5", TokenPinStatusCode::kStatusPinned, std::nullopt, true},
      {"0x6", TokenPinStatusCode::kStatusPinned, std::nullopt, false},
      {"0x7", TokenPinStatusCode::kStatusNotPinned, std::nullopt, false},
      {"0x8", TokenPinStatusCode::kStatusUnpinningPending, std::nullopt, false},
      {"0xff", TokenPinStatusCode::kStatusNotPinned, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token_id);
    mojom::TokenPinStatusPtr status = service_->GetPinStatus(std::nullopt, Erc721("0xc", c.token_id));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, c.code);
    EXPECT_EQ(status->error ? std::optional(status->error->error_code) : std::nullopt, c.error);
    EXPECT_EQ(!status->validate_time.is_null(), c.has_time);
  }
  // The stamp is stored as text that holds microseconds since the Windows epoch.
  EXPECT_EQ(*service_->GetLastValidationTime(std::nullopt, Erc721("0xc", "0x5")),
            base::Time::FromDeltaSinceWindowsEpoch(base::Microseconds(13300000000000000)));
  EXPECT_FALSE(service_->GetLastValidationTime(std::nullopt, Erc721("0xc", "0x6")));
  // Only the local records count, and only the pinned ones.
  EXPECT_EQ(service_->ListPinPaths(std::nullopt).size(), 9u);
  // The three are 0x5, 0x6 and the Solana mint; the nine paths above are the eight 0xc tokens and
  // that mint. Record 0x9 belongs to the other service.
  EXPECT_EQ(service_->CountPinnedTokens(), 3u);
  EXPECT_EQ(service_->ListPinPaths("pinata"),
            (std::set<std::string>{"nft.pinata.60.0x1.0xc.0x9"}));

  // A written state replaces the error and stamps a pinned record.
  mojom::BlockchainTokenPtr failed = Erc721("0xc", "0x3");
  // Token 0x3 is chosen because its record has an error that must disappear. The state is written
  // in the spelling that 0x1 reads back as pending.
  service_->MarkPendingPin(failed, std::nullopt);
  const base::Value::Dict* record =
      prefs_.GetDict(kPinnedNftsPref).FindDictByDottedPath("nft.local.60.0x1.0xc.0x3");
  EXPECT_EQ(*record->FindString("status"), "pinning_pendig");
  EXPECT_FALSE(record->Find("error"));
}

// A record that is not pinned, or has no URLs, is settled from the preferences. Otherwise the
// node's answer decides: nullopt gives kCheckFailed, true kValid and false kInvalid. With kInvalid
// a new pin is started as well, seen here as the in-progress status.
TEST_F(WalletPinServiceTest, ValidationAsksTheNodeOnlyForPinnedRecordsWithUrls) {
  SetRecords(R"({"nft": {"local": {"60": {"0x1": {"0xc": {
      "0x1": {"status": "pinned", "validate_timestamp": "13300000000000000",
              "urls": ["ipfs://meta", 7, "ipfs://image"]},
      "0x2": {"status": "pinned"},
      "0x3": {"status": "pinning_failed", "urls": ["ipfs://meta"]}}}}}}})");
  using R = mojom::PinValidationResult;
  // Not pinned: not applicable.
  base::test::TestFuture<R> failed;
  service_->Validate(Erc721("0xc", "0x3"), std::nullopt, failed.GetCallback());
  EXPECT_EQ(failed.Get(), R::kNotPinned);
  // Pinned without URLs: pin again, the node is not asked.
  base::test::TestFuture<R> no_urls;
  service_->Validate(Erc721("0xc", "0x2"), std::nullopt, no_urls.GetCallback());
  EXPECT_EQ(no_urls.Get(), R::kInvalid);
  EXPECT_FALSE(local_->validate);
  EXPECT_EQ(service_->GetPinStatus(std::nullopt, Erc721("0xc", "0x2"))->code,
            TokenPinStatusCode::kStatusPinningInProgress);

  // A node that cannot tell leaves the record as it was.
  base::test::TestFuture<R> unknown;
  service_->Validate(Erc721("0xc", "0x1"), std::nullopt, unknown.GetCallback());
  // Nothing runs the task queue between the call and this check, so Validate() has to reach
  // ValidatePins() before it returns. The check is fatal because running an empty callback would
  // crash.
  ASSERT_TRUE(local_->validate);
  // The 7 in the stored list is not a string and is left out; the others keep their order.
  EXPECT_EQ(local_->validated_urls, (std::vector<std::string>{"ipfs://meta", "ipfs://image"}));
  std::move(local_->validate).Run(std::nullopt);
  EXPECT_EQ(unknown.Get(), R::kCheckFailed);
  EXPECT_EQ(*service_->GetLastValidationTime(std::nullopt, Erc721("0xc", "0x1")),
            base::Time::FromDeltaSinceWindowsEpoch(base::Microseconds(13300000000000000)));
  // Content still there: a fresh stamp.
  task_environment_.FastForwardBy(base::Days(3));
  base::test::TestFuture<R> valid;
  service_->Validate(Erc721("0xc", "0x1"), std::nullopt, valid.GetCallback());
  std::move(local_->validate).Run(true);
  EXPECT_EQ(valid.Get(), R::kValid);
  EXPECT_EQ(*service_->GetLastValidationTime(std::nullopt, Erc721("0xc", "0x1")), base::Time::Now());
  // Content gone: pin again.
  base::test::TestFuture<R> gone;
  service_->Validate(Erc721("0xc", "0x1"), std::nullopt, gone.GetCallback());
  std::move(local_->validate).Run(false);
  EXPECT_EQ(gone.Get(), R::kInvalid);
  EXPECT_EQ(service_->GetPinStatus(std::nullopt, Erc721("0xc", "0x1"))->code,
            TokenPinStatusCode::kStatusPinningInProgress);
}

TEST_F(WalletPinServiceTest, AResetDropsTheAnswersOfOperationsInFlight) {
  SetRecords(R"({"nft": {"local": {"60": {"0x1": {"0xc": {
      "0x1": {"status": "pinned", "urls": ["ipfs://meta"]}}}}}}})");
  // A plain flag and not a TestFuture: the callback is expected not to run, and waiting for it
  // would hang.
  bool unpin_answered = false;
  service_->RemovePin(Erc721("0xc", "0x1"), std::nullopt,
                      base::BindOnce([](bool* answered, bool, mojom::PinErrorPtr) { *answered = true; },
                                     &unpin_answered));
  ASSERT_TRUE(local_->remove);
  base::test::TestFuture<bool> reset;
  service_->ResetPins(reset.GetCallback());
  // The unpin's answer arrives after the reset has begun and has to be dropped, even though the
  // reset itself is still unanswered.
  std::move(local_->remove).Run(true);
  EXPECT_FALSE(unpin_answered);
  // A failed reset keeps the records.
  std::move(local_->reset).Run(false);
  EXPECT_FALSE(reset.Get());
  // The store had a single record, so this also shows that the late unpin answer removed nothing.
  EXPECT_FALSE(prefs_.GetDict(kPinnedNftsPref).empty());
  base::test::TestFuture<bool> reset_again;
  // A failed reset does not block the next one: the request reaches the local pin service again
  // and fills the slot.
  service_->ResetPins(reset_again.GetCallback());
  std::move(local_->reset).Run(true);
  EXPECT_TRUE(reset_again.Get());
  EXPECT_TRUE(prefs_.GetDict(kPinnedNftsPref).empty());
}

}  // namespace
}  // namespace talvex_wallet
