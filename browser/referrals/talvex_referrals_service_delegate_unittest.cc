#include "browser/referrals/talvex_referrals_service_delegate.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/talvex_auth_service_factories.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/profiles/talvex_profile_manager.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "components/prefs/pref_service.h"
#include "components/talvex_auth/talvex_auth_service.h"
#include "components/zelko_referrals/zelko_referrals_service.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "redoze/browser/signin/identity_manager.h"
#include "redoze/browser/signin/identity_manager_factory.h"
#include "redoze/browser/signin/test/token_endpoint_test_server.h"

namespace {

using zelko_referrals::ZelkoReferralsService;

// The product's referral server on the loopback interface: records the
// initialisation requests and answers each with the status the test set.
class ReferralTestServer {
 public:
  struct Seen {
    std::string path;
    std::string authorization;
    std::string api_key;
    std::string body;
  };

  ReferralTestServer() {
    server_.RegisterRequestHandler(base::BindRepeating(&ReferralTestServer::Handle,
                                                       base::Unretained(this)));
  }
  [[nodiscard]] bool Start() { return server_.Start(); }
  std::string host_port() const {
    return server_.base_url().host() + ":" + base::NumberToString(server_.base_url().IntPort());
  }
  void set_status(int status) {
    std::lock_guard<std::mutex> hold(lock_);
    status_ = status;
  }
  std::vector<Seen> seen() const {
    std::lock_guard<std::mutex> hold(lock_);
    return seen_;
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock_);
    auto header = [&](const char* name) {
      auto it = request.headers.find(name);
      return it == request.headers.end() ? std::string() : it->second;
    };
    seen_.push_back({request.relative_url, header("Authorization"), header("X-Talvex-Key"),
                     request.content});
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    response->set_code(status_);
    response->set_content_type("application/json");
    response->set_content(status_ == 200 ? R"({"download_id":"dl-4711"})" : "{}");
    return response;
  }

  mutable std::mutex lock_;
  int status_ = 200;
  std::vector<Seen> seen_;
  net::test_server::EmbeddedTestServer server_;
};

// Points the referral service at the loopback server for the test's life.
class ScopedReferralServer {
 public:
  explicit ScopedReferralServer(const std::string& host_port) {
    setenv("ZELKO_REFERRALS_SERVER", host_port.c_str(), 1);
    setenv("ZELKO_REFERRALS_LOCAL", "1", 1);
  }
  ~ScopedReferralServer() {
    unsetenv("ZELKO_REFERRALS_SERVER");
    unsetenv("ZELKO_REFERRALS_LOCAL");
  }
};

class ReferralsEndToEndTest : public testing::Test {
 protected:
  ReferralsEndToEndTest() {
    EXPECT_TRUE(token_endpoint_.Start());
    EXPECT_TRUE(referral_server_.Start());
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        signin::IdentityManager::kTokenUrlSwitch, token_endpoint_.token_url().spec());
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    server_env_ = std::make_unique<ScopedReferralServer>(referral_server_.host_port());
    process_ = std::make_unique<ScopedZelkoBrowserProcess>();
  }
  ~ReferralsEndToEndTest() override {
    process_.reset();
    task_environment_.RunUntilIdle();
    base::CommandLine::ForCurrentProcess()->RemoveSwitch(signin::IdentityManager::kTokenUrlSwitch);
  }

  ZelkoReferralsService* referrals() { return (*process_)->GetReferralsService(); }
  TalvexReferralsServiceDelegate* delegate() {
    return static_cast<TalvexReferralsServiceDelegate*>(referrals()->delegate());
  }
  PrefService* local_state() { return (*process_)->local_state(); }
  Profile* LoadProfile(const char* dir) {
    return (*process_)->profile_manager()->GetProfile(process_->user_data_dir().Append(dir));
  }
  talvex_auth::TalvexAuthService* AuthOf(Profile* profile) {
    return zelko::GetTalvexReferralsAuthServiceForContext(profile);
  }
  // The sign-in flow's hand-over to the profile's identity manager.
  void SignIn(Profile* profile, const std::string& id, const std::string& email) {
    signin::IdentityManager* identity = IdentityManagerFactory::GetForBrowserContext(profile);
    token_endpoint_.SetGrant("refresh-" + id, {"access-" + id, 3600});
    identity->UpdateCredentials(id, "refresh-" + id);
    identity->SetPrimaryAccount({id, "obfuscated-" + id, email});
  }
  void SignOut(Profile* profile) {
    IdentityManagerFactory::GetForBrowserContext(profile)->SetPrimaryAccount({});
  }
  bool WaitForAttempts(int attempts) {
    return base::test::RunUntil([&] { return attempts_ >= attempts; });
  }
  void CountAttempts() {
    referrals()->set_attempt_finished_callback_for_testing(
        base::BindRepeating([](int* attempts) { ++*attempts; }, &attempts_));
  }

  base::test::TaskEnvironment task_environment_;
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  signin::TokenEndpointTestServer token_endpoint_;
  ReferralTestServer referral_server_;
  std::unique_ptr<ScopedReferralServer> server_env_;
  std::unique_ptr<ScopedZelkoBrowserProcess> process_;
  int attempts_ = 0;
};

TEST_F(ReferralsEndToEndTest, TheFirstSignedInAccountIsReportedOnceWithItsTokenAndThePromoCode) {
  ASSERT_TRUE(base::WriteFile(process_->user_data_dir().Append("promoCode"), "TALVEX123\n"));
  CountAttempts();
  Profile* first = LoadProfile("Default");
  Profile* second = LoadProfile("Profile 1");
  ASSERT_TRUE(first && second);
  // Nobody signed in: the service is never started.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(referrals()->started());
  EXPECT_FALSE(delegate()->IsAuthenticated());
  EXPECT_FALSE(delegate()->IsAccountServiceReady());

  SignIn(first, "acct-1", "first@example.test");
  EXPECT_TRUE(referrals()->started());
  EXPECT_EQ(AuthOf(first), delegate()->active_service());
  EXPECT_EQ("first@example.test", delegate()->GetAccountId());
  EXPECT_TRUE(delegate()->IsAccountServiceReady());
  ASSERT_TRUE(WaitForAttempts(1));

  const std::vector<ReferralTestServer::Seen> seen = referral_server_.seen();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ("/referrals/v1/initialize", seen[0].path);
  EXPECT_EQ("Bearer access-acct-1", seen[0].authorization);
  EXPECT_EQ(referrals()->api_key(), seen[0].api_key);
  std::optional<base::Value> body = base::JSONReader::Read(seen[0].body);
  ASSERT_TRUE(body && body->is_dict());
  EXPECT_EQ("osx-kv", *body->GetDict().FindString("platform"));
  EXPECT_EQ("TALVEX123", *body->GetDict().FindString("referral_code"));
  // The token went to the referral scope only.
  ASSERT_FALSE(token_endpoint_.requests().empty());
  EXPECT_EQ("talvex_referrals", token_endpoint_.requests().back().scope);

  EXPECT_EQ("first@example.test", local_state()->GetString(zelko_referrals::kReferralAccountId));
  EXPECT_EQ("dl-4711", local_state()->GetString(zelko_referrals::kReferralDownloadId));
  EXPECT_TRUE(local_state()->GetBoolean(zelko_referrals::kReferralInitialized));
  EXPECT_EQ("access-acct-1", delegate()->GetAccountToken());
  EXPECT_TRUE(delegate()->IsAccountTokenValid());

  // A second profile's other account does not replace the first.
  SignIn(second, "acct-2", "second@example.test");
  EXPECT_EQ(AuthOf(first), delegate()->active_service());
  EXPECT_EQ("first@example.test", delegate()->GetAccountId());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, referral_server_.seen().size());
}

TEST_F(ReferralsEndToEndTest, SignOutDeletionAndTheStoredAccountDecideTheActiveService) {
  CountAttempts();
  // An earlier run reported the referral for the second profile's account.
  local_state()->SetString(zelko_referrals::kReferralAccountId, "second@example.test");
  Profile* first = LoadProfile("Default");
  Profile* second = LoadProfile("Profile 1");
  ASSERT_TRUE(first && second);

  SignIn(first, "acct-1", "first@example.test");
  EXPECT_EQ(AuthOf(first), delegate()->active_service());
  // The account holding the stored referral takes over.
  SignIn(second, "acct-2", "second@example.test");
  EXPECT_EQ(AuthOf(second), delegate()->active_service());
  EXPECT_EQ("second@example.test", delegate()->GetAccountId());

  // Signing out clears it; signing in again makes it active again.
  SignOut(second);
  EXPECT_EQ(nullptr, delegate()->active_service());
  EXPECT_EQ("", delegate()->GetAccountId());
  EXPECT_FALSE(delegate()->IsAuthenticated());
  EXPECT_EQ("", delegate()->GetAccountToken());
  SignIn(second, "acct-2", "second@example.test");
  EXPECT_EQ(AuthOf(second), delegate()->active_service());
  EXPECT_TRUE(referrals()->started());

  // Deleting the active profile clears the active service.
  ASSERT_TRUE((*process_)->profile_manager()->MarkProfileForDeletion(second->GetPath()));
  EXPECT_EQ(nullptr, delegate()->active_service());
  EXPECT_FALSE(AuthOf(second)->HasObserver(delegate()));
  EXPECT_TRUE(AuthOf(first)->HasObserver(delegate()));
}

TEST_F(ReferralsEndToEndTest, AFailedInitialisationIsCountedAndStoresNoAccount) {
  referral_server_.set_status(500);
  CountAttempts();
  Profile* profile = LoadProfile("Default");
  ASSERT_TRUE(profile);
  SignIn(profile, "acct-1", "first@example.test");
  ASSERT_TRUE(WaitForAttempts(1));
  EXPECT_EQ(1u, referral_server_.seen().size());
  EXPECT_EQ(1, local_state()->GetInteger(zelko_referrals::kReferralAttemptCount));
  EXPECT_FALSE(local_state()->GetBoolean(zelko_referrals::kReferralInitialized));
  EXPECT_EQ("", local_state()->GetString(zelko_referrals::kReferralAccountId));
  // No promotion code was left by the installer: checked, none stored.
  EXPECT_TRUE(local_state()->GetBoolean(zelko_referrals::kReferralCheckedForPromoCodeFile));
  EXPECT_EQ("", local_state()->GetString(zelko_referrals::kReferralPromoCode));
}

TEST_F(ReferralsEndToEndTest, AProfileThatGoesFirstLeavesNothingBehindInTheDelegate) {
  CountAttempts();
  // A profile of another manager, watched and made active, then destroyed
  // while the delegate lives on.
  auto other = std::make_unique<TalvexProfileManager>(process_->user_data_dir());
  Profile* gone = other->GetProfile(process_->user_data_dir().Append("Profile 7"));
  ASSERT_TRUE(gone);
  delegate()->WatchProfile(gone);
  SignIn(gone, "acct-7", "seven@example.test");
  EXPECT_EQ(AuthOf(gone), delegate()->active_service());
  ASSERT_TRUE(WaitForAttempts(1));
  other.reset();
  EXPECT_EQ(nullptr, delegate()->active_service());
  EXPECT_EQ("", delegate()->GetAccountId());
  // Unwatching everything touches only live profiles.
  Profile* live = LoadProfile("Default");
  ASSERT_TRUE(live);
  delegate()->UnwatchAllProfiles();
  EXPECT_FALSE(AuthOf(live)->HasObserver(delegate()));
}

}  // namespace
