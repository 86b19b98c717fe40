// The account-bound wallet: the keyring service while a product account is
// signed in (through a real identity manager, whose tokens come from a
// loopback token endpoint), with the account API served by a loopback
// server.
#include <mutex>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_split.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_wallet/browser/keyring_loader.h"
#include "components/talvex_wallet/browser/keyring_service.h"
#include "components/talvex_wallet/browser/password_encryptor.h"
#include "components/talvex_wallet/account/identity_auth_manager.h"
#include "components/talvex_wallet/browser/wallet_auth_service.h"
#include "components/talvex_wallet/common/pref_names.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/test/token_endpoint_test_server.h"
#include "services/network/network_url_loader_factory.h"

namespace talvex_wallet {
namespace {

namespace mojom = zelko_wallet::mojom;
using base::test::TestFuture;

constexpr char kPassword[] = "the account wallet's password";
constexpr char kEmail[] = "alice@example.test";
constexpr char kPhrase[] =
    "legal winner thank year wave sausage worth useful legal winner thank yellow";
constexpr char kOtherPhrase[] =
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon about";

struct Seen {
  std::string method;
  std::string path;
  std::string authorization;
  std::string body;
};

class KeyringServiceAccountTest : public testing::Test {
 protected:
  void SetUp() override {
    server_.RegisterRequestHandler(base::BindRepeating(
        &KeyringServiceAccountTest::Handle, base::Unretained(this)));
    ASSERT_TRUE(server_.Start());
    ASSERT_TRUE(endpoint_.Start());
    RegisterKeyringServiceProfilePrefs(prefs_.registry());
    RegisterKeyringServiceLocalStatePrefs(local_state_.registry());
    identity_ = std::make_unique<signin::IdentityManager>(
        network::NetworkURLLoaderFactory::Create(), endpoint_.token_url());
    auth_ = std::make_unique<TalvexWalletAuthService>(
        network::NetworkURLLoaderFactory::Create(),
        std::make_unique<IdentityAuthManager>(identity_.get()), server_.base_url(),
        server_.GetURL("/v1/wallets"));
    StartService();
  }
  void TearDown() override {
    service_->Shutdown();
    service_.reset();
    auth_->Shutdown();
    auth_.reset();
  }
  // The handler reads `seen_` and `answer_`, declared after the server.
  ~KeyringServiceAccountTest() override { server_.ShutdownAndWaitUntilComplete(); }

  void StartService() {
    if (service_) {
      service_->Shutdown();
    }
    service_ = std::make_unique<KeyringService>(&prefs_, &local_state_, auth_.get());
  }
  // The account signs in with credentials whose wallet-scope grant answers
  // `token`.
  void SignIn(const std::string& email, const std::string& token = "token-1") {
    endpoint_.SetGrant("refresh-" + email, {token, 3600});
    identity_->UpdateCredentials("id-" + email, "refresh-" + email);
    identity_->SetPrimaryAccount({"id-" + email, "rozido-" + email, email});
  }
  void SignOut() { identity_->SetPrimaryAccount({}); }
  void RefuseToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    stale_token_ = token;
  }
  bool Upload() {
    std::vector<mojom::WalletAddressEntryPtr> wallets;
    wallets.push_back(mojom::WalletAddressEntry::New("0xabc", 60));
    TestFuture<bool> uploaded;
    service_->RegisterWalletAddresses(std::move(wallets), uploaded.GetCallback());
    return uploaded.Get();
  }
  std::vector<std::string> SeenAuthorizations() {
    std::vector<std::string> seen;
    for (const Seen& request : TakeSeen()) seen.push_back(request.authorization);
    return seen;
  }

  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    std::lock_guard lock(mutex_);
    auto header = request.headers.find("Authorization");
    seen_.push_back({request.method_string, request.relative_url,
                     header == request.headers.end() ? "" : header->second, request.content});
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    // A token the server no longer takes, as after it expired.
    const bool stale = !stale_token_.empty() && header != request.headers.end() &&
                       header->second == "Bearer " + stale_token_;
    response->set_code(stale ? 401 : answer_);
    return response;
  }
  std::vector<Seen> TakeSeen() {
    std::lock_guard lock(mutex_);
    return std::move(seen_);
  }

  const base::Value::Dict* AuthInfo(const std::string& email = kEmail) {
    const base::Value::Dict* account =
        prefs_.GetDict(prefs::kTalvexWalletKeyrings).FindDict(email);
    return account ? account->FindDict("auth_info") : nullptr;
  }
  std::string CreateAuthSecret(const std::string& password = kPassword) {
    TestFuture<const std::string&> secret;
    service_->UnlockAuthInfo(password, secret.GetCallback());
    return secret.Get();
  }
  bool SaveShares(const std::string& device, const std::string& email_share,
                  const std::string& password = kPassword) {
    TestFuture<bool> saved;
    service_->SaveAuthShares(device, email_share, password, saved.GetCallback());
    return saved.Get();
  }
  std::string DeviceShare(const std::string& password = kPassword) {
    TestFuture<const std::string&> share;
    service_->GetDeviceShare(password, share.GetCallback());
    return share.Get();
  }
  std::string EmailShare(const std::string& password = kPassword) {
    TestFuture<const std::string&> share;
    service_->GetEmailShare(password, share.GetCallback());
    return share.Get();
  }
  std::string Sync(const std::vector<std::string>& phrases,
                   const std::string& password = kPassword) {
    TestFuture<const std::string&> current;
    service_->SaveSeedPhrases(phrases, password, current.GetCallback());
    return current.Get();
  }
  bool Restore(const std::string& phrase, const std::string& password = kPassword) {
    TestFuture<bool> done;
    service_->RestoreWallet(phrase, password, false, done.GetCallback());
    return done.Get();
  }
  bool Unlock(const std::string& password = kPassword) {
    TestFuture<bool> done;
    service_->Unlock(password, done.GetCallback());
    return done.Get();
  }
  // The account set up as the wallet's pages do it: a secret, the shares,
  // the synchronised phrases and the restored keyrings of the first.
  void SetUpAccountWallet() {
    SignIn(kEmail);
    ASSERT_FALSE(CreateAuthSecret().empty());
    ASSERT_TRUE(SaveShares("device-share-text", "email-share-text"));
    ASSERT_EQ(Sync({kPhrase, kOtherPhrase}), kPhrase);
    ASSERT_TRUE(Restore(kPhrase));
  }

  base::test::TaskEnvironment task_environment_;
  ScopedKeyringPbkdf2IterationsForTesting few_rounds_{310, 100};
  net::test_server::EmbeddedTestServer server_;
  std::mutex mutex_;
  std::vector<Seen> seen_;
  int answer_ = 200;
  std::string stale_token_;
  signin::TokenEndpointTestServer endpoint_;
  TestingPrefServiceSimple prefs_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<signin::IdentityManager> identity_;
  std::unique_ptr<TalvexWalletAuthService> auth_;
  std::unique_ptr<KeyringService> service_;
};

TEST_F(KeyringServiceAccountTest, NobodySignedInLeavesTheAccountSideShut) {
  EXPECT_EQ(CreateAuthSecret(), "");
  EXPECT_EQ(DeviceShare(), "");
  EXPECT_FALSE(SaveShares("d", "e"));
  EXPECT_EQ(Sync({kPhrase}), "");
  TestFuture<bool> uploaded, sent, requested;
  std::vector<mojom::WalletAddressEntryPtr> wallets;
  wallets.push_back(mojom::WalletAddressEntry::New("0xabc", 60));
  service_->RegisterWalletAddresses(std::move(wallets), uploaded.GetCallback());
  service_->SendEmailShare("meta", "e", sent.GetCallback());
  service_->RequestEmailShare(true, "meta", requested.GetCallback());
  EXPECT_FALSE(uploaded.Get() || sent.Get() || requested.Get());
  TestFuture<bool> reset;
  service_->ResetAccountWallet("", reset.GetCallback());
  EXPECT_FALSE(reset.Get());
  EXPECT_TRUE(TakeSeen().empty());
  EXPECT_TRUE(prefs_.GetDict(prefs::kTalvexWalletKeyrings).empty());
  // The signed-out wallet keeps the core rules.
  EXPECT_FALSE(service_->IsLockedSync());
  EXPECT_FALSE(service_->IsWalletCreatedSync());
}

TEST_F(KeyringServiceAccountTest, SecretsAndSharesAreSealedUnderThePassword) {
  SignIn(kEmail);
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_EQ(CreateAuthSecret(""), "");
  EXPECT_FALSE(AuthInfo());

  const std::string secret = CreateAuthSecret();
  EXPECT_EQ(base::SplitString(secret, " ", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)
                .size(),
            12u);
  ASSERT_TRUE(AuthInfo());
  const std::string sealed_secret = *AuthInfo()->FindString("encrypted_auth_mnemonic");
  // Another password neither gets a secret nor replaces the stored one.
  EXPECT_EQ(CreateAuthSecret("another password"), "");
  EXPECT_EQ(*AuthInfo()->FindString("encrypted_auth_mnemonic"), sealed_secret);
  // The same password may make a new one.
  const std::string second = CreateAuthSecret();
  EXPECT_FALSE(second.empty());
  EXPECT_NE(second, secret);

  ASSERT_TRUE(SaveShares("device-share-text", "email-share-text"));
  EXPECT_FALSE(SaveShares("device-share-text", "email-share-text", "wrong"));
  EXPECT_EQ(CreateAuthSecret(), "device-share-text");
  EXPECT_EQ(DeviceShare(), "device-share-text");
  EXPECT_EQ(EmailShare(), "email-share-text");
  EXPECT_EQ(DeviceShare("wrong"), "");
  // An unchanged device share is left as stored; a new e-mail share is not.
  const std::string sealed_device = *AuthInfo()->FindString("encrypted_device_share");
  const std::string sealed_email = *AuthInfo()->FindString("encrypted_email_share");
  ASSERT_TRUE(SaveShares("device-share-text", "new-email-share"));
  EXPECT_EQ(*AuthInfo()->FindString("encrypted_device_share"), sealed_device);
  EXPECT_NE(*AuthInfo()->FindString("encrypted_email_share"), sealed_email);

  // Locked: the right password opens nothing without the account key.
  service_->Lock();
  EXPECT_FALSE(service_->HoldsAccountKeyForTesting());
  EXPECT_EQ(DeviceShare(), "");

  // Nothing of the shares or the password is stored in the clear.
  std::string written;
  ASSERT_TRUE(base::JSONWriter::Write(prefs_.GetDict(prefs::kTalvexWalletKeyrings), &written));
  for (const std::string& plain : {std::string("device-share-text"), std::string("new-email"),
                                   std::string(kPassword), secret, second}) {
    EXPECT_EQ(written.find(plain), std::string::npos) << plain;
    EXPECT_EQ(written.find(base::Base64Encode(plain)), std::string::npos) << plain;
  }
}

TEST_F(KeyringServiceAccountTest, TheAccountsWalletLivesUnderItsSeedPhrase) {
  SetUpAccountWallet();
  const base::Value::List* phrases = AuthInfo()->FindList("encrypted_seed_phrases");
  ASSERT_TRUE(phrases);
  ASSERT_EQ(phrases->size(), 2u);
  EXPECT_EQ(AuthInfo()->FindInt("current_seed_phrase_id"), 0);
  EXPECT_EQ(service_->current_seed_phrase_id(), (*phrases)[0].GetString());
  EXPECT_TRUE(service_->IsWalletCreatedSync());
  EXPECT_FALSE(service_->IsLockedSync());
  const auto accounts = service_->GetAllAccountInfos().size();
  ASSERT_GT(accounts, 0u);
  // The keyrings lie under the account and its current phrase; the legacy
  // layout holds only the mirrored single values.
  const base::Value::Dict* scoped = prefs_.GetDict(prefs::kTalvexWalletKeyrings)
                                        .FindDict(kEmail)
                                        ->FindDict(service_->current_seed_phrase_id());
  ASSERT_TRUE(scoped && scoped->FindDict("default"));
  EXPECT_TRUE(scoped->FindDict("default")->FindList("account_metas"));
  const base::Value::Dict* mirror = prefs_.GetDict(prefs::kZelkoWalletKeyrings).FindDict("default");
  ASSERT_TRUE(mirror);
  EXPECT_EQ(*mirror->FindString("encrypted_mnemonic"),
            *scoped->FindDict("default")->FindString("encrypted_mnemonic"));
  EXPECT_FALSE(mirror->Find("account_metas"));
  std::string written;
  ASSERT_TRUE(base::JSONWriter::Write(prefs_.GetDict(prefs::kTalvexWalletKeyrings), &written));
  for (const char* phrase : {kPhrase, kOtherPhrase}) {
    EXPECT_EQ(written.find(phrase), std::string::npos);
    EXPECT_EQ(written.find(base::Base64Encode(phrase)), std::string::npos);
  }

  // A restart selects the phrase by the stored index and opens the same
  // keyrings; a wrong password opens nothing and keeps no key.
  StartService();
  SignIn(kEmail);
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_FALSE(Unlock("wrong password"));
  EXPECT_FALSE(service_->HoldsAccountKeyForTesting());
  EXPECT_TRUE(Unlock());
  EXPECT_EQ(service_->current_seed_phrase_id(), (*phrases)[0].GetString());
  EXPECT_EQ(service_->GetAllAccountInfos().size(), accounts);
  EXPECT_FALSE(service_->IsLockedSync());
  // The first Solana account became the Solana dapp selection.
  EXPECT_FALSE(prefs_.GetString(prefs::kZelkoWalletSelectedSolDappAccount).empty());
  service_->Lock();
  EXPECT_TRUE(service_->IsLockedSync());
}

// Which layout each kind of keyring write reaches while the account is
// signed in: single values (the sealed phrase, its salt, the backup flag)
// both, the account records and hardware accounts the account's alone; a
// signed-in read never falls back to the legacy layout.
TEST_F(KeyringServiceAccountTest, EachKeyringWriteReachesTheLayoutsItsKindCallsFor) {
  SetUpAccountWallet();
  service_->NotifyWalletBackupComplete();
  ASSERT_TRUE(service_->AddAccountSync(mojom::KeyringId::kDefault, "Second"));
  std::vector<mojom::HardwareWalletAccountPtr> hardware;
  hardware.push_back(mojom::HardwareWalletAccount::New(
      "0x1111111111111111111111111111111111111111", "m/44'/60'/0'/0/0", "Ledger 1", "Ledger",
      "device-1", mojom::CoinType::kEth, mojom::KeyringId::kDefault));
  TestFuture<std::optional<std::vector<mojom::AccountInfoPtr>>> added;
  service_->AddHardwareAccounts(std::move(hardware), added.GetCallback());
  ASSERT_TRUE(added.Get());

  const base::Value::Dict* scoped = prefs_.GetDict(prefs::kTalvexWalletKeyrings)
                                        .FindDict(kEmail)
                                        ->FindDict(service_->current_seed_phrase_id())
                                        ->FindDict("default");
  const base::Value::Dict* legacy = prefs_.GetDict(prefs::kZelkoWalletKeyrings).FindDict("default");
  ASSERT_TRUE(scoped && legacy);
  const struct {
    const char* key;
    bool in_account_layout;
    bool in_legacy_layout;
  } kWrites[] = {
      {"encrypted_mnemonic", true, true},
      {"password_encryptor_salt", true, true},
      {"legacy_zelko_wallet", true, true},
      {"backup_complete", true, true},
      {"account_metas", true, false},
      {"hardware", true, false},
  };
  for (const auto& write : kWrites) {
    EXPECT_EQ(scoped->Find(write.key) != nullptr, write.in_account_layout) << write.key;
    EXPECT_EQ(legacy->Find(write.key) != nullptr, write.in_legacy_layout) << write.key;
  }
  ASSERT_EQ(scoped->FindList("account_metas")->size(), 2u);
  TestFuture<bool> backed_up;
  service_->IsWalletBackedUp(backed_up.GetCallback());
  EXPECT_TRUE(backed_up.Get());

  // Records only the legacy layout holds are not the account's.
  {
    ScopedDictPrefUpdate update(&prefs_, prefs::kZelkoWalletKeyrings);
    base::Value::List stray;
    stray.Append(base::Value::Dict()
                     .Set("account_index", "7")
                     .Set("account_name", "Only in the legacy layout")
                     .Set("account_address", "0x2222222222222222222222222222222222222222"));
    update->FindDict("default")->Set("account_metas", std::move(stray));
    update->FindDict("solana")->SetByDottedPath(
        "hardware.device-2.account_metas.SoLegacyOnly.account_name", "Only in the legacy layout");
  }
  service_->AddAccountSync(mojom::KeyringId::kDefault, "Third");
  for (const auto& account : service_->GetAllAccountInfos()) {
    EXPECT_NE(account->name, "Only in the legacy layout");
  }
}

// A password check still deriving its key when the service goes opens and
// stores nothing, and nothing reads the gone service.
TEST_F(KeyringServiceAccountTest, AServiceGoneDuringAPasswordCheckOpensAndStoresNothing) {
  SignIn(kEmail);
  ASSERT_FALSE(CreateAuthSecret().empty());
  service_->GetLocalSeedPhrases(kPassword,
                                base::BindOnce([](const std::vector<std::string>& phrases) {
                                  EXPECT_TRUE(phrases.empty());
                                }));
  service_->SaveSeedPhrases({kPhrase}, kPassword,
                            base::BindOnce([](const std::string& current) {
                              EXPECT_TRUE(current.empty());
                            }));
  service_->Shutdown();
  service_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(AuthInfo()->Find("encrypted_seed_phrases"));
  StartService();
}

// Phrases kept on this device are sealed under the account key (here by a
// key derived the same way outside the service): the last one becomes the
// current phrase of a sync, and one that does not open is skipped.
TEST_F(KeyringServiceAccountTest, LocalSeedPhrasesOpenInOrderAndTheLastOneIsCurrent) {
  SignIn(kEmail);
  ASSERT_FALSE(CreateAuthSecret().empty());
  auto salt = base::Base64Decode(*AuthInfo()->FindString("password_encryptor_salt"));
  ASSERT_TRUE(salt);
  auto key = PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
      kPassword, *salt, KeyringPbkdf2Iterations(), 256);
  auto other_key = PasswordEncryptor::DeriveKeyFromPasswordUsingPbkdf2(
      "someone else's", *salt, KeyringPbkdf2Iterations(), 256);
  ASSERT_TRUE(key && other_key);
  auto seal = [](const PasswordEncryptor& with, std::string_view text) {
    return *SealWithFreshNonce(
        with, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  };
  base::Value::List local;
  local.Append(seal(*key, kOtherPhrase));
  local.Append(seal(*other_key, "not ours"));
  local.Append(seal(*key, kPhrase));
  {
    base::Value::Dict accounts = prefs_.GetDict(prefs::kTalvexWalletKeyrings).Clone();
    accounts.FindDict(kEmail)->FindDict("auth_info")->Set("encrypted_local_seed_phrases",
                                                         std::move(local));
    prefs_.SetDict(prefs::kTalvexWalletKeyrings, std::move(accounts));
  }
  TestFuture<const std::vector<std::string>&> phrases;
  service_->GetLocalSeedPhrases(kPassword, phrases.GetCallback());
  EXPECT_EQ(phrases.Get(), (std::vector<std::string>{kOtherPhrase, kPhrase}));
  TestFuture<const std::vector<std::string>&> refused;
  service_->GetLocalSeedPhrases("wrong", refused.GetCallback());
  EXPECT_TRUE(refused.Get().empty());

  EXPECT_EQ(Sync({kOtherPhrase}), kPhrase);
  EXPECT_TRUE(AuthInfo()->FindBool("is_synced").value_or(false));
  EXPECT_FALSE(service_->current_seed_phrase_id().empty());
}

TEST_F(KeyringServiceAccountTest, AnotherAccountResetsTheWalletButKeepsTheFirstEntry) {
  SetUpAccountWallet();
  SignIn("bob@example.test");
  EXPECT_FALSE(service_->HoldsAccountKeyForTesting());
  EXPECT_EQ(service_->current_seed_phrase_id(), "");
  EXPECT_TRUE(prefs_.GetDict(prefs::kZelkoWalletKeyrings).empty());
  EXPECT_TRUE(prefs_.GetDict(prefs::kTalvexWalletKeyrings).FindDict(kEmail));
  EXPECT_FALSE(service_->IsWalletCreatedSync());
  // A sign-out report changes nothing.
  SignOut();
  EXPECT_FALSE(service_->IsLockedSync());  // nobody signed in: core rules
  SignIn("bob@example.test");
  EXPECT_TRUE(prefs_.GetDict(prefs::kTalvexWalletKeyrings).FindDict(kEmail));
}

TEST_F(KeyringServiceAccountTest, AccountRequestsCarryTheTokenAndOnlyHeldShares) {
  SetUpAccountWallet();
  std::vector<mojom::WalletAddressEntryPtr> wallets;
  wallets.push_back(mojom::WalletAddressEntry::New("0xabc", 60));
  wallets.push_back(mojom::WalletAddressEntry::New("bc1q", 0));
  TestFuture<bool> uploaded;
  service_->RegisterWalletAddresses(std::move(wallets), uploaded.GetCallback());
  EXPECT_TRUE(uploaded.Get());
  std::vector<Seen> seen = TakeSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "PUT");
  EXPECT_EQ(seen[0].path, "/v1/wallets");
  EXPECT_EQ(seen[0].authorization, "Bearer token-1");
  EXPECT_EQ(base::JSONReader::Read(seen[0].body),
            base::JSONReader::Read(
                R"({"wallets":[{"coin":60,"address":"0xabc"},{"coin":0,"address":"bc1q"}]})"));

  TestFuture<bool> foreign, held;
  service_->SendEmailShare("meta-1", "not-the-held-share", foreign.GetCallback());
  EXPECT_FALSE(foreign.Get());
  service_->SendEmailShare("meta-1", "email-share-text", held.GetCallback());
  EXPECT_TRUE(held.Get());
  seen = TakeSeen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/api/account/emailshare/send");
  EXPECT_EQ(base::JSONReader::Read(seen[0].body),
            base::JSONReader::Read(R"({"metaId":"meta-1","share":"email-share-text"})"));

  // The stored share stays until the server has taken it over.
  answer_ = 500;
  TestFuture<bool> refused;
  service_->RequestEmailShare(true, "meta 2", refused.GetCallback());
  EXPECT_FALSE(refused.Get());
  EXPECT_EQ(EmailShare(), "email-share-text");
  answer_ = 200;
  TestFuture<bool> taken, status;
  service_->RequestEmailShare(true, "meta 2", taken.GetCallback());
  EXPECT_TRUE(taken.Get());
  EXPECT_EQ(EmailShare(), "");
  service_->RequestEmailShare(false, "meta 2", status.GetCallback());
  EXPECT_TRUE(status.Get());
  seen = TakeSeen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].path, "/api/account/emailshare/status?metaid=meta%202");

  TestFuture<const std::string&> token;
  service_->GetAccountAccessToken(token.GetCallback());
  EXPECT_EQ(token.Get(), "token-1");
  TestFuture<mojom::AuthInfoStatusPtr> state;
  service_->GetAuthInfoStatus(state.GetCallback());
  EXPECT_TRUE(state.Get()->is_signed_in);
  EXPECT_TRUE(state.Get()->is_session_valid);
  EXPECT_EQ(state.Get()->user_key, kEmail);
  EXPECT_TRUE(state.Get()->is_synced);
}

// The access token comes from the identity provider with the account's
// credentials; a 401 from the account server gets one new token and one
// more try; refused credentials make the session invalid until the
// account signs in again.
TEST_F(KeyringServiceAccountTest, ARefusedTokenIsRenewedOnceAndRefusedCredentialsEndTheSession) {
  SetUpAccountWallet();
  ASSERT_TRUE(Upload());
  EXPECT_EQ(SeenAuthorizations(), std::vector<std::string>{"Bearer token-1"});
  ASSERT_EQ(endpoint_.requests().size(), 1u);
  EXPECT_EQ(endpoint_.requests()[0].scope, kWalletAccountScope);
  EXPECT_EQ(endpoint_.requests()[0].refresh_token, "refresh-" + std::string(kEmail));
  // Held while valid: no second token request.
  ASSERT_TRUE(Upload());
  TakeSeen();
  EXPECT_EQ(endpoint_.requests().size(), 1u);

  // The server stops taking it: a new token, the request again.
  RefuseToken("token-1");
  endpoint_.SetGrant("refresh-" + std::string(kEmail), {"token-2", 3600});
  ASSERT_TRUE(Upload());
  EXPECT_EQ(SeenAuthorizations(), (std::vector<std::string>{"Bearer token-1", "Bearer token-2"}));
  EXPECT_EQ(endpoint_.requests().size(), 2u);

  // Refused again with the new token: one retry only, then a failure.
  RefuseToken("token-2");
  EXPECT_FALSE(Upload());
  EXPECT_EQ(SeenAuthorizations(), (std::vector<std::string>{"Bearer token-2", "Bearer token-2"}));

  // The provider refuses the credentials: the request fails, the next one
  // is not even sent, and the session is reported invalid.
  endpoint_.SetGrant("refresh-" + std::string(kEmail), {"", 3600, "", 400, "invalid_grant"});
  EXPECT_FALSE(Upload());
  EXPECT_EQ(SeenAuthorizations(), std::vector<std::string>{"Bearer token-2"});
  EXPECT_FALSE(Upload());
  EXPECT_TRUE(SeenAuthorizations().empty());
  TestFuture<mojom::AuthInfoStatusPtr> state;
  service_->GetAuthInfoStatus(state.GetCallback());
  EXPECT_TRUE(state.Get()->is_signed_in);
  EXPECT_FALSE(state.Get()->is_session_valid);
  TestFuture<const std::string&> none;
  service_->GetAccountAccessToken(none.GetCallback());
  EXPECT_EQ(none.Get(), "");

  // Signing in again mends it at once.
  SignIn(kEmail, "token-4");
  ASSERT_TRUE(Upload());
  EXPECT_EQ(SeenAuthorizations(), std::vector<std::string>{"Bearer token-4"});
  TestFuture<mojom::AuthInfoStatusPtr> mended;
  service_->GetAuthInfoStatus(mended.GetCallback());
  EXPECT_TRUE(mended.Get()->is_session_valid);

  // A request of an account that signed out meanwhile is not sent.
  TestFuture<bool> late;
  std::vector<mojom::WalletAddressEntryPtr> wallets;
  wallets.push_back(mojom::WalletAddressEntry::New("0xabc", 60));
  service_->RegisterWalletAddresses(std::move(wallets), late.GetCallback());
  SignOut();
  EXPECT_FALSE(late.Get());
  EXPECT_TRUE(SeenAuthorizations().empty());
  // No token ever went into an address.
  for (const auto& request : endpoint_.requests()) EXPECT_EQ(request.query, "");
}

// The hub resets the wallet when the account signs out: the account's key
// goes with the keyrings' keys, so the same account signing in again finds
// its wallet locked (not open without its keys).
TEST_F(KeyringServiceAccountTest, AResetWhileSignedOutLocksTheAccountSide) {
  SetUpAccountWallet();
  ASSERT_FALSE(service_->IsLockedSync());
  SignOut();
  service_->Reset();
  SignIn(kEmail);
  EXPECT_FALSE(service_->HoldsAccountKeyForTesting());
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_TRUE(service_->IsWalletCreatedSync());
  EXPECT_TRUE(Unlock());
  EXPECT_FALSE(service_->IsLockedSync());
  EXPECT_FALSE(service_->GetAllAccountInfos().empty());
}

TEST_F(KeyringServiceAccountTest, ResetsTouchOnlyTheSignedInAccount) {
  SetUpAccountWallet();
  // A wallet reset takes the account's keyrings with it; its recovery data
  // stays for the account.
  const std::string phrase_id = service_->current_seed_phrase_id();
  service_->Reset();
  EXPECT_FALSE(
      prefs_.GetDict(prefs::kTalvexWalletKeyrings).FindDict(kEmail)->FindDict(phrase_id));
  EXPECT_TRUE(AuthInfo());
  EXPECT_TRUE(prefs_.GetDict(prefs::kZelkoWalletKeyrings).empty());
  ASSERT_TRUE(Restore(kPhrase));

  TestFuture<bool> other;
  service_->ResetAccountWallet("mallory@example.test", other.GetCallback());
  EXPECT_FALSE(other.Get());
  EXPECT_TRUE(service_->IsWalletCreatedSync());
  EXPECT_FALSE(service_->IsLockedSync());

  // Unlinking drops the account's key and entry but not the keyrings.
  service_->UnlinkAccount();
  EXPECT_TRUE(service_->IsLockedSync());
  EXPECT_FALSE(prefs_.GetDict(prefs::kTalvexWalletKeyrings).FindDict(kEmail));

  SetUpAccountWallet();
  TestFuture<bool> own;
  service_->ResetAccountWallet(kEmail, own.GetCallback());
  EXPECT_TRUE(own.Get());
  EXPECT_FALSE(prefs_.GetDict(prefs::kTalvexWalletKeyrings).FindDict(kEmail));
  EXPECT_TRUE(prefs_.GetDict(prefs::kZelkoWalletKeyrings).empty());
  EXPECT_TRUE(service_->GetAllAccountInfos().empty());
}

}  // namespace
}  // namespace talvex_wallet
