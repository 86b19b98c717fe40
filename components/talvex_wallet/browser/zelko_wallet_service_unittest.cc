/*
 * Runs a real ZelkoWalletService on an in-memory pref store, with a fake delegate below it and a
 * recording observer above it. Requests from pages are queued by calling service_ directly, while
 * the wallet side (answers, settings, questions, resets) goes through the mojo remote. Answers
 * come back through callbacks that append to vectors local to the test, and notifications end up
 * as strings in observer_.events. Because the remote and the observer are separate asynchronous
 * pipes, a test first flushes remote_ so that the service has acted, then the observer's receiver
 * so that the events have arrived.
 */
#include "components/talvex_wallet/browser/zelko_wallet_service.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/observer_list.h"
#include "base/run_loop.h"
#include "base/strings/string_util.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/testing_pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "components/talvex_wallet/browser/asset_utils.h"
#include "components/talvex_wallet/browser/blockchain_list_parser.h"
#include "components/talvex_wallet/browser/blockchain_registry.h"
#include "components/talvex_wallet/browser/network_utils.h"
#include "components/talvex_wallet/browser/wallet_prefs.h"
#include "components/talvex_wallet/browser/wallet_settings.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "gtest/gtest.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;

// Keeps its state in public members, so a test can set what the service will be told and count
// what the service asked for. The service owns the instance; the fixture holds just a raw pointer
// to it.
class FakeDelegate : public ZelkoWalletServiceDelegate {
 public:
  void AddObserver(Observer* observer) override { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) override { observers_.RemoveObserver(observer); }
  void IsExternalWalletInstalled(mojom::ExternalWalletType, BoolCallback callback) override {
    std::move(callback).Run(false);
  }
  void IsExternalWalletInitialized(mojom::ExternalWalletType, BoolCallback callback) override {
    std::move(callback).Run(false);
  }
  void GetImportInfoFromExternalWallet(mojom::ExternalWalletType,
                                       const std::string&,
                                       GetImportInfoCallback callback) override {
    std::move(callback).Run(false, ImportInfo(), ImportFailure::kPassword);
  }
  std::optional<url::Origin> GetActiveOrigin() override { return active_origin; }
  void ClearWalletUIStoragePartition() override { ++storage_clears; }
  // Remembers one account: a second grant replaces the first. Coin and origin are ignored.
  bool AddPermission(mojom::CoinType, const url::Origin&, const std::string& account) override {
    granted_account = account;
    return true;
  }
  // The return value says that the lookup worked; the answer itself goes into *has. The coin is
  // not looked at, so the same address under two coins gets the same answer here, and any
  // filtering by coin has to come from the service.
  bool HasPermission(mojom::CoinType, const url::Origin&, const std::string& account,
                     bool* has) override {
    *has = account == granted_account;
    return true;
  }
  bool ResetPermission(mojom::CoinType, const url::Origin&, const std::string&) override {
    return true;
  }
  void ResetAllPermissions() override { ++permission_resets; }

  void ChangeActiveOrigin(const url::Origin& origin) {
    // Stored before the observers run, so that one asking GetActiveOrigin() from inside its
    // notification already gets the new origin.
    active_origin = origin;
    for (Observer& observer : observers_) {
      observer.OnActiveOriginChanged(MakeOriginInfo(origin));
    }
  }

  std::optional<url::Origin> active_origin;
  std::string granted_account;
  int storage_clears = 0;
  int permission_resets = 0;
  base::ObserverList<Observer> observers_;
};

// Writes all kinds of notification into one vector, so a test can check the order between
// different kinds as well as their number.
class RecordingObserver : public mojom::ZelkoWalletServiceObserver {
 public:
  void OnActiveOriginChanged(mojom::OriginInfoPtr info) override {
    events.push_back("origin " + info->origin_spec);
  }
  void OnDefaultEthereumWalletChanged(mojom::DefaultWallet wallet) override {
    // The enum is written as its underlying number, so expected strings such as "sol wallet 4"
    // depend on the numeric values in the mojom definition.
    events.push_back("eth wallet " + std::to_string(static_cast<int>(wallet)));
  }
  void OnDefaultSolanaWalletChanged(mojom::DefaultWallet wallet) override {
    events.push_back("sol wallet " + std::to_string(static_cast<int>(wallet)));
  }
  void OnDefaultBaseCurrencyChanged(const std::string& currency) override {
    events.push_back("currency " + currency);
  }
  void OnDefaultBaseCryptocurrencyChanged(const std::string& currency) override {
    events.push_back("crypto " + currency);
  }
  void OnNetworkListChanged() override { events.push_back("networks"); }
  void OnDiscoverAssetsStarted() override { events.push_back("discovery started"); }
  void OnDiscoverAssetsCompleted(std::vector<mojom::BlockchainTokenPtr>) override {
    events.push_back("discovery done");
  }
  void OnResetWallet() override { events.push_back("reset"); }

  std::vector<std::string> events;
  // Notifications wait in this pipe until the message loop runs. Call FlushForTesting() on it
  // before reading events.
  mojo::Receiver<mojom::ZelkoWalletServiceObserver> receiver{this};
};

// What a page provider's callback received.
struct PageAnswer {
  // The id handed in with the request, given back unchanged. Tests use it to tell which of several
  // requests an answer belongs to.
  base::Value id;
  // Either the plain result, such as true or the decrypted text, or a dictionary with a "code"
  // entry when the request failed.
  base::Value response;
  bool reject = false;
};

class ZelkoWalletServiceTest : public testing::Test {
 protected:
  ZelkoWalletServiceTest() {
    // The prefs have to be registered before the service below is built on them, since a pref
    // store refuses access to unregistered paths.
    RegisterNetworkPrefs(prefs_.registry());
    RegisterUserAssetPrefs(prefs_.registry());
    RegisterWalletSettingsPrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefs(prefs_.registry());
    RegisterZelkoWalletServiceProfilePrefsForMigration(prefs_.registry());
    prefs_.registry()->RegisterBooleanPref("zelko.wallet.private_windows_enabled", false);
    auto delegate = std::make_unique<FakeDelegate>();
    // Taken before the move, which leaves the local unique_ptr null.
    delegate_ = delegate.get();
    // Among the pointer arguments just the delegate and the prefs are real. A test that reaches
    // one of the null collaborators has to expect the failing result, as the public key request
    // further down does.
    service_ = std::make_unique<ZelkoWalletService>(nullptr, std::move(delegate),
                                                    nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    &prefs_, nullptr, false);
    service_->Bind(remote_.BindNewPipeAndPassReceiver());
    remote_->AddObserver(observer_.receiver.BindNewPipeAndPassRemote());
    // Makes sure AddObserver has been handled before a test body starts. Without it, a change made
    // directly through prefs_ or delegate_ could come before the registration and its event would
    // be missing.
    remote_.FlushForTesting();
  }

  // Turns one answer into one line: the name, the verdict, then " signed" if there is a signature
  // and the error text if there is one. An approval with a signature for "first" reads "first
  // approved signed"; a refusal with the error "no" reads "second rejected error no". The callback
  // keeps the raw log pointer, so the vector must be alive whenever the service runs it.
  ZelkoWalletService::SignMessageRequestCallback RecordSign(std::vector<std::string>* log,
                                                            std::string name) {
    return base::BindOnce(
        [](std::vector<std::string>* log, std::string name, bool approved,
           mojom::ByteArrayStringUnionPtr signature, const std::optional<std::string>& error) {
          log->push_back(name + (approved ? " approved" : " rejected") +
                         (signature ? " signed" : "") + (error ? " error " + *error : ""));
        },
        log, std::move(name));
  }

  // Besides storing the answer, checks on each call that the account is empty and the update flag
  // is off, so the tests need not repeat that. The vector is held by raw pointer and must be alive
  // when the callback runs.
  ZelkoWalletService::RequestCallback RecordPage(std::vector<PageAnswer>* answers) {
    return base::BindOnce(
        [](std::vector<PageAnswer>* answers, base::Value id, base::Value response, bool reject,
           const std::string& account, bool update) {
          EXPECT_EQ(account, "");
          EXPECT_FALSE(update);
          answers->push_back({std::move(id), std::move(response), reject});
        },
        answers);
  }

  // An id of -1 asks the service to number the request; another value, such as 7, is kept.
  static mojom::SignMessageRequestPtr SignRequest(int32_t id) {
    return mojom::SignMessageRequest::New(
        MakeOriginInfo(url::Origin::Create(GURL("https://dapp.test"))), id,
        mojom::AccountId::New(mojom::CoinType::kEth, mojom::KeyringId::kDefault,
                              mojom::AccountKind::kDerived, "0xabc", 0, "key"),
        mojom::SignDataUnion::NewEthStandardSignData(mojom::EthStandardSignData::New("hi")),
        mojom::CoinType::kEth, "0x1");
  }

  // Requests built here differ in nothing but the address. The fixed name "Token" lets a test see
  // whether the service replaced the page's description with a stored one.
  static mojom::AddSuggestTokenRequestPtr TokenRequest(const std::string& address) {
    auto token = mojom::BlockchainToken::New();
    token->contract_address = address;
    token->chain_id = "0x1";
    token->coin = mojom::CoinType::kEth;
    token->name = "Token";
    token->symbol = "TKN";
    token->decimals = 18;
    token->is_erc20 = true;
    token->visible = true;
    return mojom::AddSuggestTokenRequest::New(
        MakeOriginInfo(url::Origin::Create(GURL("https://dapp.test"))), std::move(token));
  }

  // Asks over remote_ and runs the loop until the reply arrives. Messages on one pipe keep their
  // order, so calls sent through remote_ earlier have been handled by the time the list is made.
  std::vector<int32_t> PendingSignIds() {
    base::test::TestFuture<std::vector<mojom::SignMessageRequestPtr>> pending;
    remote_->GetPendingSignMessageRequests(pending.GetCallback());
    std::vector<int32_t> ids;
    for (const auto& request : pending.Get()) {
      ids.push_back(request->id);
    }
    return ids;
  }

  // Gives 0 for a response that is not a dictionary or has no code, so a plain result such as true
  // cannot pass for one of the expected error codes.
  static int ErrorCode(const PageAnswer& answer) {
    return answer.response.is_dict() ? answer.response.GetDict().FindInt("code").value_or(0) : 0;
  }

  // Declared first, so it is built before and destroyed after the mojo endpoints below, which need
  // its task runner.
  base::test::TaskEnvironment task_environment_;
  // Declared ahead of service_, which works on its address, so that the store outlives the
  // service.
  TestingPrefServiceSimple prefs_;
  raw_ptr<FakeDelegate> delegate_;
  std::unique_ptr<ZelkoWalletService> service_;
  mojo::Remote<mojom::ZelkoWalletService> remote_;
  RecordingObserver observer_;
};

// Ids come from the counter unless the request brings one; only the head
// can be answered, and the counter survives a reset.
TEST_F(ZelkoWalletServiceTest, SignRequestsAreAnsweredHeadFirstByTheirIds) {
  std::vector<std::string> log;
  service_->AddSignMessageRequest(SignRequest(-1), RecordSign(&log, "first"));
  service_->AddSignMessageRequest(SignRequest(-1), RecordSign(&log, "second"));
  service_->AddSignMessageRequest(SignRequest(7), RecordSign(&log, "own id"));
  EXPECT_EQ(PendingSignIds(), (std::vector<int32_t>{0, 1, 7}));

  // Request 1 is queued but 0 is at the head, so this approval is dropped: no callback runs and
  // all three stay pending.
  remote_->NotifySignMessageRequestProcessed(true, 1, nullptr, std::nullopt);
  remote_.FlushForTesting();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(PendingSignIds().size(), 3u);

  // Answering 0 makes 1 the head, so the next call, for the id that was ignored above, now takes
  // effect. The two must be sent in this order.
  remote_->NotifySignMessageRequestProcessed(
      true, 0, mojom::ByteArrayStringUnion::NewStr("0x1234"), std::nullopt);
  remote_->NotifySignMessageRequestProcessed(false, 1, nullptr, std::string("no"));
  remote_.FlushForTesting();
  EXPECT_EQ(log, (std::vector<std::string>{"first approved signed", "second rejected error no"}));

  remote_->Reset();
  remote_.FlushForTesting();
  // A reset rejects with neither signature nor error text, so the line ends after the verdict.
  EXPECT_EQ(log.back(), "own id rejected");
  service_->AddSignMessageRequest(SignRequest(-1), RecordSign(&log, "after reset"));
  // The counter handed out 0 and 1 before the reset and goes on with 2. It neither starts again at
  // 0 nor continues from the 7 that a request brought along.
  EXPECT_EQ(PendingSignIds(), (std::vector<int32_t>{2}));
}

// A page cannot grow a store without bound: past the limit a request is
// answered at once and the queued ones stay as they were.
TEST_F(ZelkoWalletServiceTest, EveryStoreIsBounded) {
  std::vector<std::string> log;
  for (size_t i = 0; i < kMaxPendingDappRequests; ++i) {
    service_->AddSignMessageRequest(SignRequest(-1), RecordSign(&log, "queued"));
  }
  // The log is read right after this call without a flush: the refusal is delivered before
  // AddSignMessageRequest returns.
  service_->AddSignMessageRequest(SignRequest(-1), RecordSign(&log, "one too many"));
  ASSERT_EQ(log.size(), 1u);
  // rfind with position 0 tests for a prefix. It requires that some error follows without fixing
  // its wording.
  EXPECT_EQ(log[0].rfind("one too many rejected error ", 0), 0u);
  EXPECT_EQ(PendingSignIds().size(), kMaxPendingDappRequests);

  std::vector<PageAnswer> answers;
  for (size_t i = 0; i <= kMaxPendingDappRequests; ++i) {
    service_->AddSuggestTokenRequest(TokenRequest("0x" + std::to_string(1000 + i)),
                                     RecordPage(&answers), base::Value(static_cast<int>(i)));
    service_->AddDecryptRequest(
        mojom::AccountId(), url::Origin::Create(GURL("https://d" + std::to_string(i) + ".test")),
        "plain", RecordPage(&answers), base::Value(static_cast<int>(i)));
  }
  ASSERT_EQ(answers.size(), 2u);
  for (const PageAnswer& answer : answers) {
    EXPECT_TRUE(answer.reject);
    EXPECT_EQ(ErrorCode(answer), -32005);
    // The refused request is the last one, whose id equals the limit. A store that dropped its
    // oldest entry instead would answer with id 0.
    EXPECT_EQ(answer.id, base::Value(static_cast<int>(kMaxPendingDappRequests)));
  }

  // Errors only inform: the oldest goes when the queue is full.
  for (size_t i = 0; i <= kMaxPendingDappRequests; ++i) {
    service_->AddSignMessageError(mojom::SignMessageError::New(
        std::to_string(i), MakeOriginInfo(url::Origin()), mojom::SignMessageErrorType::kAccountMismatch,
        "text", std::nullopt));
  }
  base::test::TestFuture<std::vector<mojom::SignMessageErrorPtr>> errors;
  remote_->GetPendingSignMessageErrors(errors.GetCallback());
  ASSERT_EQ(errors.Get().size(), kMaxPendingDappRequests);
  // The ids ran from "0" up to the limit, one more than fits, so "0" was dropped and "1" is now
  // the oldest.
  EXPECT_EQ(errors.Get().front()->id, "1");
}

// The queue is keyed by the address exactly as the page wrote it. A second request under a pending
// key is refused under its own id, while the first one stays queued.
TEST_F(ZelkoWalletServiceTest, WatchAssetRequestsByContractAddress) {
  std::vector<PageAnswer> answers;
  service_->AddSuggestTokenRequest(TokenRequest("0xAbC"), RecordPage(&answers), base::Value(1));
  service_->AddSuggestTokenRequest(TokenRequest("0xAbC"), RecordPage(&answers), base::Value(2));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(ErrorCode(answers[0]), -32602);
  EXPECT_EQ(answers[0].id, base::Value(2));
  // Another letter case is another request.
  service_->AddSuggestTokenRequest(TokenRequest("0xabc"), RecordPage(&answers), base::Value(3));
  base::test::TestFuture<std::vector<mojom::AddSuggestTokenRequestPtr>> pending;
  remote_->GetPendingAddSuggestTokenRequests(pending.GetCallback());
  EXPECT_EQ(pending.Get().size(), 2u);

  // A rejection answers false; an address never queued is skipped.
  remote_->NotifyAddSuggestTokenRequestsProcessed(false, {"0xabc", "0xnever"});
  remote_.FlushForTesting();
  ASSERT_EQ(answers.size(), 2u);
  // Request 3 was answered and request 1 was not: the address in the notification is matched with
  // its letter case, so "0xabc" does not reach "0xAbC".
  EXPECT_EQ(answers[1].id, base::Value(3));
  EXPECT_EQ(answers[1].response, base::Value(false));
  // A refusal by the user is an ordinary result of false, not an error. Contrast the network
  // switch below, which answers with an error code.
  EXPECT_FALSE(answers[1].reject);

  // Switching the selected network rejects what is still pending.
  SetCurrentChainId(&prefs_, mojom::CoinType::kEth, std::nullopt, "0x89");
  // No flush is needed: the service hears of the pref write and answers while SetCurrentChainId is
  // still running.
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].id, base::Value(1));
  EXPECT_EQ(ErrorCode(answers[2]), 4001);
}

// The page's description of a token gives way to what the registry knows,
// and the market id is filled in.
TEST_F(ZelkoWalletServiceTest, WatchAssetRequestsShowTheRegistrysToken) {
  ParsedLists lists;
  auto known = TokenRequest("0xKnown")->token.Clone();
  known->name = "Known Token";
  known->symbol = "KNW";
  // Token lists are filed by coin and chain, so the key has to match the coin and chain id that
  // TokenRequest() puts into its token.
  lists.token_lists[GetTokenListKey(mojom::CoinType::kEth, "0x1")].push_back(known.Clone());
  // The market id is filed under the lower-case address, while the page below asks for "0xOther".
  // The id is found only if the lookup lowers the case first.
  lists.coingecko_ids[{"0x1", "0xother"}] = "other-coin";
  BlockchainRegistry::GetInstance()->UpdateParsedLists(std::move(lists));

  std::vector<PageAnswer> answers;
  service_->AddSuggestTokenRequest(TokenRequest("0xKnown"), RecordPage(&answers), base::Value(1));
  service_->AddSuggestTokenRequest(TokenRequest("0xOther"), RecordPage(&answers), base::Value(2));
  base::test::TestFuture<std::vector<mojom::AddSuggestTokenRequestPtr>> pending;
  remote_->GetPendingAddSuggestTokenRequests(pending.GetCallback());
  ASSERT_EQ(pending.Get().size(), 2u);
  EXPECT_EQ(pending.Get()[0]->token->name, "Known Token");
  // This address has a market id but no entry in the token list, so the page's own name stays and
  // just coingecko_id is added.
  EXPECT_EQ(pending.Get()[1]->token->name, "Token");
  EXPECT_EQ(pending.Get()[1]->token->coingecko_id, "other-coin");
  // The registry is a singleton shared by the tests in this process, so the lists are emptied
  // again to keep them from changing later tests.
  BlockchainRegistry::GetInstance()->UpdateParsedLists(ParsedLists());
}

TEST_F(ZelkoWalletServiceTest, ApprovingAWatchAssetRequestStoresTheToken) {
  std::vector<PageAnswer> answers;
  const std::string usdc = "0xa0b86991c6218b36c1d19d4a2e9eb0ce3606eb48";
  service_->AddSuggestTokenRequest(TokenRequest(usdc), RecordPage(&answers), base::Value("a"));
  remote_->NotifyAddSuggestTokenRequestsProcessed(true, {usdc});
  remote_.FlushForTesting();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].response, base::Value(true));
  bool stored = false;
  for (const auto& token : GetAllUserAssets(&prefs_)) {
    // Compared without regard to case, because the store may keep an address in a different letter
    // case from the one suggested, as the next test requires.
    stored |= base::EqualsCaseInsensitiveASCII(token->contract_address, usdc);
  }
  EXPECT_TRUE(stored);
}

// A token the user keeps already (hidden) is shown as stored, in its stored
// letter case, but answered only under the address the page gave; the
// approval shows it again rather than adding a second copy.
TEST_F(ZelkoWalletServiceTest, AWatchedTokenTheUserKeepsIsShownAsStoredAndMadeVisible) {
  const std::string suggested = "0xa0b86991c6218b36c1d19d4a2e9eb0ce3606eb48";
  mojom::BlockchainTokenPtr kept = TokenRequest(suggested)->token.Clone();
  kept->name = "Stored Name";
  mojom::BlockchainTokenPtr stored = AddUserAsset(&prefs_, std::move(kept));
  ASSERT_TRUE(stored);
  // Hidden beforehand, so that being visible at the end can be credited to the approval.
  ASSERT_TRUE(talvex_wallet::SetUserAssetVisible(&prefs_, *stored, false));
  // The rest of the test depends on the two spellings being different. If they were equal, the
  // first notification below would already answer the request.
  ASSERT_NE(stored->contract_address, suggested);
  // Counted before the request, so that a second copy of the token would show up as a larger
  // number afterwards.
  const size_t assets = GetAllUserAssets(&prefs_).size();

  std::vector<PageAnswer> answers;
  service_->AddSuggestTokenRequest(TokenRequest(suggested), RecordPage(&answers), base::Value(1));
  base::test::TestFuture<std::vector<mojom::AddSuggestTokenRequestPtr>> pending;
  remote_->GetPendingAddSuggestTokenRequests(pending.GetCallback());
  ASSERT_EQ(pending.Get().size(), 1u);
  EXPECT_EQ(pending.Get()[0]->token->contract_address, stored->contract_address);
  EXPECT_EQ(pending.Get()[0]->token->name, "Stored Name");

  // The pending request shows the stored spelling but is still filed under the page's spelling.
  // Answering with the address on display therefore finds nothing, and the page hears nothing
  // until the next notification uses the suggested one.
  remote_->NotifyAddSuggestTokenRequestsProcessed(true, {stored->contract_address});
  remote_.FlushForTesting();
  EXPECT_TRUE(answers.empty());
  remote_->NotifyAddSuggestTokenRequestsProcessed(true, {suggested});
  remote_.FlushForTesting();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].response, base::Value(true));
  EXPECT_FALSE(answers[0].reject);
  std::vector<mojom::BlockchainTokenPtr> after = GetAllUserAssets(&prefs_);
  EXPECT_EQ(after.size(), assets);
  bool visible = false;
  for (const auto& token : after) {
    if (token->contract_address == stored->contract_address) visible = token->visible;
  }
  EXPECT_TRUE(visible);
}

// Origin a has one decrypt request pending, so its second is refused at once under id 2 and the
// first stays. Origin b is not affected, which leaves requests 1 and 3 in the queue.
TEST_F(ZelkoWalletServiceTest, EncryptionKeyAndDecryptRequestsOnePerOrigin) {
  std::vector<PageAnswer> answers;
  const url::Origin a = url::Origin::Create(GURL("https://a.test"));
  const url::Origin b = url::Origin::Create(GURL("https://b.test"));
  service_->AddDecryptRequest(mojom::AccountId(), a, "secret", RecordPage(&answers),
                              base::Value(1));
  service_->AddDecryptRequest(mojom::AccountId(), a, "other", RecordPage(&answers),
                              base::Value(2));
  service_->AddDecryptRequest(mojom::AccountId(), b, "for b", RecordPage(&answers),
                              base::Value(3));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(ErrorCode(answers[0]), 4001);
  EXPECT_EQ(answers[0].id, base::Value(2));

  base::test::TestFuture<std::vector<mojom::DecryptRequestPtr>> pending;
  remote_->GetPendingDecryptRequests(pending.GetCallback());
  ASSERT_EQ(pending.Get().size(), 2u);
  for (const auto& request : pending.Get()) {
    // These requests are known by a 64-character string rather than a counter, so a test has to
    // read the id from the pending list before it can answer.
    EXPECT_EQ(request->request_id.size(), 64u);
    // Approves the request from a and refuses the one from b.
    remote_->NotifyDecryptRequestProcessed(request->request_id,
                                           request->origin_info->origin_spec == "https://a.test");
  }
  // An id that is not pending is ignored, so the number of answers stays at three.
  remote_->NotifyDecryptRequestProcessed("not pending", true);
  remote_.FlushForTesting();
  ASSERT_EQ(answers.size(), 3u);
  // The order of the pending list is not relied on, so answers are told apart by their page id and
  // not by their position. The first answer is skipped because it is the refused duplicate checked
  // above.
  for (size_t i = 1; i < 3; ++i) {
    if (answers[i].id == base::Value(1)) {
      // Approval hands the page the text that was given when the request was queued.
      EXPECT_EQ(answers[i].response, base::Value("secret"));
      EXPECT_FALSE(answers[i].reject);
    } else {
      EXPECT_EQ(ErrorCode(answers[i]), 4001);
    }
  }

  // Without a keyring an approved key request has no key to give.
  service_->AddGetEncryptionPublicKeyRequest(mojom::AccountId(), a, RecordPage(&answers),
                                             base::Value(4));
  base::test::TestFuture<std::vector<mojom::GetEncryptionPublicKeyRequestPtr>> keys;
  remote_->GetPendingGetEncryptionPublicKeyRequests(keys.GetCallback());
  ASSERT_EQ(keys.Get().size(), 1u);
  remote_->NotifyGetEncryptionPublicKeyRequestProcessed(keys.Get()[0]->request_id, true);
  remote_.FlushForTesting();
  // The code differs from the 4001 of a refusal, so a page can tell a failed approval from a user
  // who said no.
  EXPECT_EQ(ErrorCode(answers.back()), -32603);
}

// Puts one request into each of the four stores and one error beside them, then checks that a
// single Reset() answers the four and leaves the error.
TEST_F(ZelkoWalletServiceTest, ResetAnswersEveryRequestAndKeepsTheErrors) {
  std::vector<std::string> log;
  std::vector<PageAnswer> answers;
  service_->AddSignMessageRequest(SignRequest(-1), RecordSign(&log, "message"));
  service_->AddSuggestTokenRequest(TokenRequest("0x1"), RecordPage(&answers), base::Value(1));
  service_->AddDecryptRequest(mojom::AccountId(), url::Origin::Create(GURL("https://a.test")),
                              "m", RecordPage(&answers), base::Value(2));
  service_->AddGetEncryptionPublicKeyRequest(
      mojom::AccountId(), url::Origin::Create(GURL("https://a.test")), RecordPage(&answers),
      base::Value(3));
  service_->AddSignMessageError(mojom::SignMessageError::New(
      "E", MakeOriginInfo(url::Origin()), mojom::SignMessageErrorType::kChainIdMismatch, "t",
      std::nullopt));
  // Gives the pref a user-set value, so that HasPrefPath() returning false afterwards shows that
  // the reset removed it.
  prefs_.SetString("zelko.wallet.default_base_currency", "EUR");

  remote_->Reset();
  remote_.FlushForTesting();
  // Must follow the flush of remote_: the reset event is not sent until the service has handled
  // Reset().
  observer_.receiver.FlushForTesting();

  EXPECT_EQ(log, (std::vector<std::string>{"message rejected"}));
  ASSERT_EQ(answers.size(), 3u);
  for (const PageAnswer& answer : answers) {
    EXPECT_EQ(ErrorCode(answer), 4001);
  }
  // Pending errors are not part of this count: it is zero although one error is still listed
  // below.
  EXPECT_EQ(service_->pending_request_count_for_testing(), 0u);
  base::test::TestFuture<std::vector<mojom::SignMessageErrorPtr>> errors;
  remote_->GetPendingSignMessageErrors(errors.GetCallback());
  EXPECT_EQ(errors.Get().size(), 1u);
  EXPECT_FALSE(prefs_.HasPrefPath("zelko.wallet.default_base_currency"));
  EXPECT_EQ(delegate_->storage_clears, 1);
  EXPECT_EQ(delegate_->permission_resets, 1);
  ASSERT_FALSE(observer_.events.empty());
  // Just the last event is compared, since clearing the settings may send events of its own;
  // "reset" has to come after them.
  EXPECT_EQ(observer_.events.back(), "reset");
}

// Setters write only changes, so each stored change is one event.
TEST_F(ZelkoWalletServiceTest, SettingsSendOneEventPerStoredChange) {
  // These two calls differ in letter case alone and together make one event, with "usd" as the
  // value that stays.
  remote_->SetDefaultBaseCurrency("USD");
  remote_->SetDefaultBaseCurrency("usd");
  // Sends no event, which means this value was in force already. The Solana call after it is a
  // real change and does send one.
  remote_->SetDefaultEthereumWallet(mojom::DefaultWallet::kNativePreferExtension);
  remote_->SetDefaultSolanaWallet(mojom::DefaultWallet::kNative);
  remote_.FlushForTesting();
  observer_.receiver.FlushForTesting();
  EXPECT_EQ(observer_.events, (std::vector<std::string>{"currency usd", "sol wallet 4"}));

  base::test::TestFuture<const std::string&> currency;
  remote_->GetDefaultBaseCurrency(currency.GetCallback());
  EXPECT_EQ(currency.Get(), "usd");
}

// Discovery runs at most once a minute unless told otherwise, and tells
// the observers when it starts and ends; switching NFT discovery on starts
// one at once.
TEST_F(ZelkoWalletServiceTest, DiscoveryRunsAreRateLimited) {
  remote_->DiscoverAssetsOnAllSupportedChains(false);
  // Falls within a minute of the run before it and is not forced, so it is skipped and one
  // started/done pair is expected.
  remote_->DiscoverAssetsOnAllSupportedChains(false);
  remote_.FlushForTesting();
  observer_.receiver.FlushForTesting();
  EXPECT_EQ(observer_.events,
            (std::vector<std::string>{"discovery started", "discovery done"}));
  // The time of the last run is kept in the prefs, which lets the test move it back further down.
  EXPECT_FALSE(prefs_.GetTime(kLastDiscoveredAssetsAt).is_null());
  // Turning the setting on starts a run even though the last one was moments ago, taking the
  // events from 2 to 4. The second call changes nothing and starts nothing.
  remote_->SetNftDiscoveryEnabled(true);
  remote_->SetNftDiscoveryEnabled(true);
  remote_.FlushForTesting();
  observer_.receiver.FlushForTesting();
  EXPECT_EQ(observer_.events.size(), 4u);
  // Moves the last run two minutes back, past the one-minute limit, instead of waiting in real
  // time. The next unforced call then runs and brings the events to 6.
  prefs_.SetTime(kLastDiscoveredAssetsAt, base::Time::Now() - base::Minutes(2));
  remote_->DiscoverAssetsOnAllSupportedChains(false);
  remote_.FlushForTesting();
  observer_.receiver.FlushForTesting();
  EXPECT_EQ(observer_.events.size(), 6u);
}

TEST_F(ZelkoWalletServiceTest, ActiveOriginQuestions) {
  base::test::TestFuture<mojom::OriginInfoPtr> none;
  remote_->GetActiveOrigin(none.GetCallback());
  // With no active origin the service still answers, using an opaque origin, which is written as
  // "null".
  EXPECT_EQ(none.Get()->origin_spec, "null");

  base::test::TestFuture<bool, std::vector<mojom::AccountIdPtr>> no_origin;
  remote_->HasPermission({}, no_origin.GetCallback());
  EXPECT_FALSE(no_origin.Get<0>());

  delegate_->granted_account = "0xgranted";
  delegate_->ChangeActiveOrigin(url::Origin::Create(GURL("https://dapp.test")));
  auto account = [](mojom::CoinType coin, const char* address) {
    return mojom::AccountId::New(coin, mojom::KeyringId::kDefault, mojom::AccountKind::kDerived,
                                 address, 0, address);
  };
  std::vector<mojom::AccountIdPtr> accounts;
  // Three near misses and matches in one list: a wrong address, the granted address under another
  // coin, and the granted address under the right coin. The fake delegate would accept the second,
  // so it is the service that drops it.
  accounts.push_back(account(mojom::CoinType::kEth, "0xother"));
  accounts.push_back(account(mojom::CoinType::kBtc, "0xgranted"));
  accounts.push_back(account(mojom::CoinType::kEth, "0xgranted"));
  base::test::TestFuture<bool, std::vector<mojom::AccountIdPtr>> granted;
  remote_->HasPermission(std::move(accounts), granted.GetCallback());
  // True although two of the three accounts are left out: the flag does not mean that all were
  // granted. The accounts that hold a permission are in the list.
  EXPECT_TRUE(granted.Get<0>());
  ASSERT_EQ(granted.Get<1>().size(), 1u);
  EXPECT_EQ(granted.Get<1>()[0]->coin, mojom::CoinType::kEth);

  base::test::TestFuture<mojom::OriginInfoPtr> origin;
  remote_->GetActiveOrigin(origin.GetCallback());
  EXPECT_EQ(origin.Get()->origin_spec, "https://dapp.test");
  observer_.receiver.FlushForTesting();
  // One change of origin in the delegate reaches the observer as exactly one event, passed on by
  // the service.
  EXPECT_EQ(observer_.events, (std::vector<std::string>{"origin https://dapp.test"}));

  base::test::TestFuture<const std::vector<std::string>&> sites;
  remote_->GetWebSitesWithPermission(mojom::CoinType::kEth, sites.GetCallback());
  // The fake's granted_account has no part in this answer, so the list is empty although
  // HasPermission has just reported a grant.
  EXPECT_TRUE(sites.Get().empty());
}

}  // namespace
}  // namespace talvex_wallet
