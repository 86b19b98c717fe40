// Automatic pinning under mock time, against the real wallet hub (its user
// asset list and events) and a pin service whose node work the test
// answers: the pending states and records are the real pin service's.
#include "components/talvex_wallet/browser/wallet_auto_pin_service.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/json/values_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/nft_media_type_checker.h"
#include "components/talvex_wallet/browser/wallet_pin_service.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "components/talvex_wallet/browser/zelko_wallet_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using mojom::TokenPinStatusCode;

constexpr char kContract[] = "0x06012c8cf97BEaD5deAe237070F9587f8E7A266d";

mojom::BlockchainTokenPtr Nft(const std::string& token_id) {
  auto token = mojom::BlockchainToken::New();
  token->contract_address = kContract;
  token->name = "Kitties";
  token->symbol = "CK";
  token->token_id = token_id;
  token->chain_id = "0x1";
  token->coin = mojom::CoinType::kEth;
  token->is_erc721 = true;
  token->is_nft = true;
  token->visible = true;
  return token;
}

std::string PathOf(const std::string& token_id) {
  return *WalletPinService::PinPathOf(std::nullopt, *Nft(token_id));
}

// The real pin service's records and states; the node's work (pinning,
// unpinning, validating) is answered by the test, at once by default.
class NodeHeldPinService : public WalletPinService {
 public:
  explicit NodeHeldPinService(PrefService* prefs)
      : WalletPinService(prefs, nullptr, nullptr, nullptr, nullptr), prefs_(prefs) {}

  void AddPin(mojom::BlockchainTokenPtr token,
              const std::optional<std::string>& service,
              AddPinCallback callback) override {
    calls.push_back("pin " + token->token_id);
    pending_pins.push_back({token->token_id, std::move(callback)});
    if (answer_at_once) AnswerPin(pin_result, pin_error);
  }
  void RemovePin(mojom::BlockchainTokenPtr token,
                 const std::optional<std::string>& service,
                 RemovePinCallback callback) override {
    calls.push_back("unpin " + token->token_id);
    ScopedDictPrefUpdate(prefs_, kPinnedNftsPref)->RemoveByDottedPath(PathOf(token->token_id));
    std::move(callback).Run(true, nullptr);
  }
  void Validate(mojom::BlockchainTokenPtr token,
                const std::optional<std::string>& service,
                ValidateCallback callback) override {
    calls.push_back("validate " + token->token_id);
    std::move(callback).Run(validation);
  }
  // As the real service does: the answers of work in flight are dropped,
  // the records go, and those who asked to be told are.
  void ResetPins(base::OnceCallback<void(bool)> callback) override {
    calls.push_back("reset");
    pending_pins.clear();
    prefs_->ClearPref(kPinnedNftsPref);
    NotifyPinsReset();
    std::move(callback).Run(true);
  }
  void ScheduleLocalGc() override { calls.push_back("gc"); }

  // Answers the oldest pin: a success stores "pinned" as the node would.
  void AnswerPin(bool result, std::optional<mojom::WalletPinServiceErrorCode> error) {
    auto [token_id, callback] = std::move(pending_pins.front());
    pending_pins.pop_front();
    if (result) {
      ScopedDictPrefUpdate update(prefs_, kPinnedNftsPref);
      update->SetByDottedPath(PathOf(token_id) + ".status", "pinned");
      update->SetByDottedPath(PathOf(token_id) + ".validate_timestamp",
                              base::TimeToValue(base::Time::Now()));
    }
    std::move(callback).Run(result, error ? mojom::PinError::New(*error, "m") : nullptr);
  }

  std::vector<std::string> calls;
  std::deque<std::pair<std::string, AddPinCallback>> pending_pins;
  bool answer_at_once = true;
  bool pin_result = true;
  std::optional<mojom::WalletPinServiceErrorCode> pin_error;
  mojom::PinValidationResult validation = mojom::PinValidationResult::kValid;

 private:
  raw_ptr<PrefService> prefs_;
};

class EnabledRecorder : public mojom::WalletAutoPinServiceObserver {
 public:
  void OnAutoPinEnabledChanged(bool enabled) override { changes.push_back(enabled); }
  std::vector<bool> changes;
  mojo::Receiver<mojom::WalletAutoPinServiceObserver> receiver{this};
};

class WalletAutoPinServiceTest : public testing::Test {
 protected:
  WalletAutoPinServiceTest() {
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    RegisterWalletSettingsPrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefsForMigration(prefs_.registry());
    prefs_.registry()->RegisterBooleanPref("zelko.wallet.private_windows_enabled", false);
    hub_ = std::make_unique<ZelkoWalletService>(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, &prefs_, nullptr,
                                                false);
    pins_ = std::make_unique<NodeHeldPinService>(&prefs_);
  }
  void StartService() {
    service_ = std::make_unique<WalletAutoPinService>(&prefs_, hub_.get(), pins_.get());
    service_->Bind(remote_.BindNewPipeAndPassReceiver());
    remote_->AddObserver(recorder_.receiver.BindNewPipeAndPassRemote());
    task_environment_.RunUntilIdle();
  }
  void AddAsset(mojom::BlockchainTokenPtr token) {
    base::test::TestFuture<bool> added;
    hub_->AddUserAsset(std::move(token), added.GetCallback());
    ASSERT_TRUE(added.Get());
    task_environment_.RunUntilIdle();
  }
  void RemoveAsset(mojom::BlockchainTokenPtr token) {
    base::test::TestFuture<bool> removed;
    hub_->RemoveUserAsset(std::move(token), removed.GetCallback());
    ASSERT_TRUE(removed.Get());
    task_environment_.RunUntilIdle();
  }
  void SetEnabled(bool enabled) {
    remote_->SetAutoPinEnabled(enabled);
    task_environment_.RunUntilIdle();
  }
  TokenPinStatusCode Status(const std::string& token_id) {
    return pins_->GetPinStatus(std::nullopt, Nft(token_id))->code;
  }
  void StoreRecord(const std::string& token_id, const std::string& status,
                   std::optional<base::TimeDelta> validated_ago,
                   std::optional<std::string> error_code = std::nullopt) {
    ScopedDictPrefUpdate update(&prefs_, kPinnedNftsPref);
    update->SetByDottedPath(PathOf(token_id) + ".status", status);
    if (validated_ago) {
      update->SetByDottedPath(PathOf(token_id) + ".validate_timestamp",
                              base::TimeToValue(base::Time::Now() - *validated_ago));
    }
    if (error_code) {
      update->SetByDottedPath(PathOf(token_id) + ".error.error_code", *error_code);
      update->SetByDottedPath(PathOf(token_id) + ".error.error_message", "m");
    }
  }
  std::vector<std::string> TakeCalls() { return std::exchange(pins_->calls, {}); }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingPrefServiceSimple prefs_;
  std::unique_ptr<ZelkoWalletService> hub_;
  std::unique_ptr<NodeHeldPinService> pins_;
  std::unique_ptr<WalletAutoPinService> service_;
  mojo::Remote<mojom::WalletAutoPinService> remote_;
  EnabledRecorder recorder_;
};

TEST_F(WalletAutoPinServiceTest, NothingHappensUntilTheUserSwitchesItOn) {
  StartService();
  AddAsset(Nft("0x1"));
  auto erc1155 = Nft("0x2");
  erc1155->is_erc721 = false;
  erc1155->is_erc1155 = true;
  AddAsset(std::move(erc1155));
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(Status("0x1"), TokenPinStatusCode::kStatusNotPinned);

  pins_->answer_at_once = false;
  SetEnabled(true);
  base::test::TestFuture<bool> enabled;
  remote_->IsAutoPinEnabled(enabled.GetCallback());
  EXPECT_TRUE(enabled.Get());
  EXPECT_EQ(recorder_.changes, std::vector<bool>{true});
  // Only the ERC-721 token; it waits as pending while its pin runs.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"gc", "pin 0x1"}));
  EXPECT_EQ(Status("0x1"), TokenPinStatusCode::kStatusPinningPending);
  pins_->AnswerPin(true, std::nullopt);
  EXPECT_EQ(Status("0x1"), TokenPinStatusCode::kStatusPinned);

  // A new asset is pinned at once; a removed one is unpinned.
  pins_->answer_at_once = true;
  AddAsset(Nft("0x3"));
  EXPECT_EQ(Status("0x3"), TokenPinStatusCode::kStatusPinned);
  RemoveAsset(Nft("0x1"));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"pin 0x3", "unpin 0x1"}));
  EXPECT_FALSE(prefs_.GetDict(kPinnedNftsPref).FindDictByDottedPath(PathOf("0x1")));
}

TEST_F(WalletAutoPinServiceTest, TheStartReconcilesTheAssetListWithTheRecords) {
  AddAsset(Nft("0x2"));
  AddAsset(Nft("0x3"));
  AddAsset(Nft("0x4"));
  AddAsset(Nft("0x5"));
  AddAsset(Nft("0x6"));
  AddAsset(Nft("0x7"));
  StoreRecord("0x2", "pinned", base::Hours(23));
  StoreRecord("0x3", "pinned", base::Hours(25));
  StoreRecord("0x4", "pinning_failed", std::nullopt, "ERR_NON_IPFS_TOKEN_URL");
  StoreRecord("0x5", "pinning_failed", std::nullopt, "ERR_PINNING_FAILED");
  StoreRecord("0x6", "pinned", -base::Hours(1));  // validated in the future
  StoreRecord("0x7", "unpinning_failed", std::nullopt);
  StoreRecord("0x9", "pinned", base::Hours(1));  // no longer an asset
  prefs_.SetBoolean(kAutoPinEnabledPref, true);
  StartService();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"gc", "validate 0x3", "pin 0x5",
                                                   "validate 0x6", "pin 0x7", "unpin 0x9"}));
  EXPECT_EQ(Status("0x4"), TokenPinStatusCode::kStatusPinningFailed);
  EXPECT_FALSE(prefs_.GetDict(kPinnedNftsPref).FindDictByDottedPath(PathOf("0x9")));

  // A validation that finds the content gone pins it again.
  pins_->validation = mojom::PinValidationResult::kInvalid;
  task_environment_.FastForwardBy(base::Hours(2));
  SetEnabled(false);
  SetEnabled(true);
  // 0x6's validation time has passed by now, an hour ago.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"gc", "validate 0x2", "pin 0x2", "validate 0x3",
                                                   "pin 0x3"}));
}

TEST_F(WalletAutoPinServiceTest, FailedPinsAreRetriedAfterGrowingDelaysWhileOn) {
  prefs_.SetBoolean(kAutoPinEnabledPref, true);
  StartService();
  TakeCalls();
  pins_->pin_result = false;
  pins_->pin_error = mojom::WalletPinServiceErrorCode::kErrPinningFailed;
  AddAsset(Nft("0x1"));
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"pin 0x1"});
  // 2, 4, 6 minutes after each failure.
  for (int minutes : {2, 4, 6}) {
    task_environment_.FastForwardBy(base::Minutes(minutes) - base::Seconds(1));
    EXPECT_TRUE(TakeCalls().empty()) << minutes;
    task_environment_.FastForwardBy(base::Seconds(1));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"pin 0x1"}) << minutes;
  }
  // Off while a retry waits: it never fires.
  SetEnabled(false);
  EXPECT_EQ(recorder_.changes, std::vector<bool>{false});
  task_environment_.FastForwardBy(base::Hours(1));
  EXPECT_TRUE(TakeCalls().empty());
  // On again: a fresh listing, and a content that is not on IPFS is left.
  pins_->pin_error = mojom::WalletPinServiceErrorCode::kErrNonIpfsTokenUrl;
  SetEnabled(true);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"gc", "pin 0x1"}));
  task_environment_.FastForwardBy(base::Hours(1));
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(WalletAutoPinServiceTest, AnNftRemovedBeforeItsPinStartsIsUnpinnedInstead) {
  prefs_.SetBoolean(kAutoPinEnabledPref, true);
  StartService();
  TakeCalls();
  pins_->answer_at_once = false;
  AddAsset(Nft("0x1"));  // runs, held
  AddAsset(Nft("0x2"));  // queued
  EXPECT_EQ(Status("0x2"), TokenPinStatusCode::kStatusPinningPending);
  RemoveAsset(Nft("0x2"));
  EXPECT_EQ(Status("0x2"), TokenPinStatusCode::kStatusUnpinningPending);
  // A second removal queues no second unpin.
  service_->OnTokenRemoved(Nft("0x2"));
  task_environment_.RunUntilIdle();
  pins_->AnswerPin(true, std::nullopt);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"pin 0x1", "unpin 0x2"}));
  EXPECT_FALSE(prefs_.GetDict(kPinnedNftsPref).FindDictByDottedPath(PathOf("0x2")));
}

// Clearing every pin while a pin is running drops that pin's answer; the
// automatic pinning must not wait for it for ever: it starts over from the
// asset list, and NFTs added afterwards are pinned.
TEST_F(WalletAutoPinServiceTest, ClearingAllPinsWhileAJobRunsDoesNotStopAutoPinning) {
  prefs_.SetBoolean(kAutoPinEnabledPref, true);
  pins_->answer_at_once = false;
  StartService();
  AddAsset(Nft("0x1"));
  ASSERT_EQ(pins_->pending_pins.size(), 1u);
  TakeCalls();

  base::test::TestFuture<bool> reset;
  pins_->ResetPins(reset.GetCallback());
  ASSERT_TRUE(reset.Get());
  task_environment_.RunUntilIdle();
  // Started over: the held NFT is pinned again.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"reset", "gc", "pin 0x1"}));
  pins_->AnswerPin(true, std::nullopt);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(Status("0x1"), TokenPinStatusCode::kStatusPinned);

  AddAsset(Nft("0x2"));
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"pin 0x2"});
  EXPECT_TRUE(prefs_.GetBoolean(kAutoPinEnabledPref));
}

TEST_F(WalletAutoPinServiceTest, AWalletResetSwitchesItOffAndDropsEveryPin) {
  prefs_.SetBoolean(kAutoPinEnabledPref, true);
  StartService();
  AddAsset(Nft("0x1"));
  TakeCalls();
  hub_->Reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(prefs_.GetBoolean(kAutoPinEnabledPref));
  ASSERT_FALSE(recorder_.changes.empty());
  EXPECT_FALSE(recorder_.changes.back());
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"reset"});
}

}  // namespace
}  // namespace talvex_wallet
