// The wallet's per-account permissions through a profile's real permission
// manager, its prompt queue and its lifetime manager.
#include "browser/talvex_wallet/zelko_wallet_permission_context.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/permissions/permission_lifetime_manager_factory.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/permissions/permission_lifetime_manager.h"
#include "components/permissions/permission_lifetime_options.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/tab_helpers.h"

namespace zelko {
namespace {

namespace mojom = zelko_wallet::mojom;
using Status = content::PermissionStatus;

// The first two accounts hold only digits after the prefix, so they read the same in any case. The
// third mixes cases, which lets the tests see it lower-cased in a prompt and still matched when it
// is named in capitals.
constexpr char kEth1[] = "0x1111111111111111111111111111111111111111";
constexpr char kEth2[] = "0x2222222222222222222222222222222222222222";
constexpr char kEth3[] = "0xaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaA";
// A base58 account, the same in other case, and its last characters.
constexpr char kSol[] = "BrG44HdsEhzapvs8bEqzvkq4egwevS3fRE6ze2ENo6S8";
constexpr char kSolOtherCase[] = "brg44hdsehzapvs8beqzvkq4egwevs3fre6ze2eno6s8";
constexpr char kSolSuffix[] = "ze2ENo6S8";

class ZelkoWalletPermissionContextTest : public testing::Test {
 protected:
  // The keyed-service factories are built before the profile, because a service that comes into
  // being with its profile is made only by a factory that is registered by then. The tab comes
  // last, since it is created for that profile.
  ZelkoWalletPermissionContextTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    profile_ = TestingProfile::Builder().Build();
    tab_ = Open(GURL("https://dapp.test/"));
  }

  // Tab helpers are attached by hand, because contents made directly have none, and prompts()
  // finds the request manager through the contents. The commit then gives the main frame the page
  // whose origin the permission questions are about.
  std::unique_ptr<content::WebContents> Open(const GURL& url) {
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    TabHelpers::AttachTabHelpers(tab.get());
    tab->GetPrimaryMainFrame()->DidCommitNavigation(url);
    return tab;
  }
  content::RenderFrameHost* frame() { return tab_->GetPrimaryMainFrame(); }
  permissions::PermissionRequestManager* prompts() {
    return permissions::PermissionRequestManager::FromWebContents(tab_.get());
  }
  HostContentSettingsMap* map() {
    return HostContentSettingsMapFactory::GetForProfile(profile_.get());
  }
  // The account part of each request of the prompt showing, in order.
  std::vector<std::string> PromptOrigins() {
    // Each entry is a whole host: the site's host with the account joined to it and nothing
    // between. Hosts are lower-cased when a URL is parsed, so the capitals of kEth3 are gone here,
    // while kEth1 shows unchanged after dapp.test.
    std::vector<std::string> origins;
    for (permissions::PermissionRequest* request : prompts()->Requests()) {
      origins.push_back(request->requesting_origin().host());
    }
    return origins;
  }
  // What a request answered, waited for a bounded time: a request that
  // never answers fails the test instead of hanging it.
  static std::vector<Status> Answered(base::test::TestFuture<const std::vector<Status>&>& future) {
    // The loop has to run here, since an answer may depend on tasks that are still queued.
    if (!base::test::RunUntil([&] { return future.IsReady(); }, base::Seconds(5))) {
      // The recorded failure is what tells a timeout from a genuine empty answer, which the tests
      // of impossible requests expect.
      ADD_FAILURE() << "the permission request never answered";
      return {};
    }
    return future.Get();
  }
  // The word none stands for a question that got no answer at all, which keeps it apart from an
  // answer that lists no accounts. Tests that expect an empty list therefore fail if the question
  // itself could not be asked.
  std::vector<std::string> Allowed(mojom::CoinType coin, std::vector<std::string> accounts) {
    return ZelkoWalletPermissionContext::GetAllowedAccounts(coin, frame(), accounts)
        .value_or(std::vector<std::string>{"none"});
  }
  // Counts the expirations waiting for one type of permission. Records are grouped under keys
  // within the type and one key can hold several, so the sizes are added up instead of counting
  // keys. A type with no entry gives 0, as after a grant that lasts forever.
  size_t Recorded(ContentSettingsType type) {
    size_t count = 0;
    const auto& expirations = PermissionLifetimeManagerFactory::GetForBrowserContext(
                                  profile_.get())->expirations().expirations();
    if (auto it = expirations.find(type); it != expirations.end()) {
      for (const auto& [key, records] : it->second) {
        count += records.size();
      }
    }
    return count;
  }

  // Mock time lets a test pass a day at once. Being declared first, the environment is destroyed
  // last, after the profile and tab whose tasks run on it.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // A member is constructed before the constructor's body runs, so this is in place when the
  // profile is built there.
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  std::unique_ptr<TestingProfile> profile_;
  // Declared after profile_, so it is destroyed before the profile it was created for.
  std::unique_ptr<content::WebContents> tab_;
};

// Follows one call for three accounts from a shared prompt through a partial acceptance to the end
// of the grants.
TEST_F(ZelkoWalletPermissionContextTest, ThreeAccountsShareOnePromptAndAreAnsweredInOrder) {
  base::test::TestFuture<const std::vector<Status>&> answered;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth, frame(),
                                                   {kEth1, kEth2, kEth3}, answered.GetCallback());
  // Runs whatever the call has queued, so that the later check for no answer yet is not passed
  // merely because work was still waiting.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(PromptOrigins(), (std::vector<std::string>{
                                 std::string("dapp.test") + kEth1, std::string("dapp.test") + kEth2,
                                 "dapp.test0xaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}));
  // Progress is tracked by request type: the open Ethereum prompt does not count as a Solana
  // request on the same frame.
  EXPECT_TRUE(ZelkoWalletPermissionContext::HasRequestsInProgress(
      frame(), permissions::RequestType::kZelkoEthereum));
  EXPECT_FALSE(ZelkoWalletPermissionContext::HasRequestsInProgress(
      frame(), permissions::RequestType::kZelkoSolana));
  EXPECT_FALSE(answered.IsReady());

  // The panel connects the second and third accounts (the third named in
  // other case) for 24 hours.
  ASSERT_TRUE(ZelkoWalletPermissionContext::AcceptOrCancel(
      {kEth2, "0xAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}, 1, tab_.get()));
  // Answers follow the order of the request, not of the acceptance. kEth1 was left out and comes
  // back as kAsk, not kDenied, so the site may ask for it again.
  EXPECT_EQ(Answered(answered), (std::vector<Status>{Status::kAsk, Status::kGranted,
                                                 Status::kGranted}));
  // One outcome stands for the whole prompt, and it is a grant even though one of the three
  // accounts was left out.
  EXPECT_EQ(prompts()->last_outcome(), permissions::PermissionRequestManager::Outcome::kGranted);
  // The result keeps the order and spelling of the accounts passed in: asking for kEth3, kEth1,
  // kEth2 gives kEth3, kEth2, with kEth3 in its mixed case although its prompt host was
  // lower-case.
  EXPECT_EQ(Allowed(mojom::CoinType::kEth, {kEth3, kEth1, kEth2}),
            (std::vector<std::string>{kEth3, kEth2}));
  // Each accepted account's grant expires on its own.
  EXPECT_EQ(Recorded(ContentSettingsType::ZELKO_ETHEREUM), 2u);
  // The mock clock runs the tasks that fall due on the way, so both grants are gone afterwards.
  // kEth1 never had one.
  task_environment_.FastForwardBy(base::Hours(24));
  EXPECT_TRUE(Allowed(mojom::CoinType::kEth, {kEth1, kEth2, kEth3}).empty());
}

// Accepts through the prompt itself instead of through AcceptOrCancel, so each request must be
// given its lifetime by the test.
TEST_F(ZelkoWalletPermissionContextTest, AcceptingThePromptGrantsEveryAccountOnce) {
  base::test::TestFuture<const std::vector<Status>&> answered;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth, frame(),
                                                   {kEth1, kEth2, kEth3}, answered.GetCallback());
  ASSERT_EQ(prompts()->Requests().size(), 3u);
  // The lifetime has to be set before Accept(), which settles the requests. Each of the three then
  // leaves one expiration record, hence the count of 3 below.
  for (permissions::PermissionRequest* request : prompts()->Requests()) {
    request->SetLifetime(base::Days(7));
  }
  prompts()->Accept();
  EXPECT_EQ(Answered(answered),
            (std::vector<Status>{Status::kGranted, Status::kGranted, Status::kGranted}));
  EXPECT_EQ(Recorded(ContentSettingsType::ZELKO_ETHEREUM), 3u);
  // Asked again, granted accounts answer without a prompt.
  base::test::TestFuture<const std::vector<Status>&> again;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth, frame(), {kEth1, kEth2},
                                                   again.GetCallback());
  EXPECT_EQ(Answered(again), (std::vector<Status>{Status::kGranted, Status::kGranted}));
  EXPECT_FALSE(prompts()->IsRequestInProgress());
}

TEST_F(ZelkoWalletPermissionContextTest, ASolanaAccountIsMatchedExactly) {
  // The prompt asks for one account; the panel answers with accounts that
  // differ from it only in case, or that end it: neither is that account.
  for (const char* other : {kSolOtherCase, kSolSuffix}) {
    // Names the account in any failure, since both rounds run the same checks.
    SCOPED_TRACE(other);
    base::test::TestFuture<const std::vector<Status>&> answered;
    ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kSol, frame(), {kSol},
                                                     answered.GetCallback());
    ASSERT_EQ(prompts()->Requests().size(), 1u);
    // The call succeeds although no account matched: it reports that the prompt was settled, not
    // that something was granted. The request ends as dismissed with kAsk, which is why the next
    // round can ask for the same account and get a prompt again.
    ASSERT_TRUE(ZelkoWalletPermissionContext::AcceptOrCancel({other}, 0, tab_.get()));
    EXPECT_EQ(Answered(answered), std::vector<Status>{Status::kAsk});
    EXPECT_EQ(prompts()->last_outcome(),
              permissions::PermissionRequestManager::Outcome::kDismissed);
  }
  // A grant for one account is not a grant for its other-case twin.
  base::test::TestFuture<const std::vector<Status>&> answered;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kSol, frame(), {kSol},
                                                   answered.GetCallback());
  ASSERT_TRUE(ZelkoWalletPermissionContext::AcceptOrCancel({kSol}, 3, tab_.get()));
  EXPECT_EQ(Answered(answered), std::vector<Status>{Status::kGranted});
  // Three near-identical accounts go in and only the exact one comes out, so the stored grant is
  // as strict about case as the prompt was.
  EXPECT_EQ(Allowed(mojom::CoinType::kSol, {kSolOtherCase, kSol, kSolSuffix}),
            std::vector<std::string>{kSol});
  bool has = false;
  // The return value says whether the question could be answered, and the answer itself arrives in
  // has. Both need checking, because has starts out false.
  ASSERT_TRUE(ZelkoWalletPermissionContext::HasPermission(
      mojom::CoinType::kSol, profile_.get(), url::Origin::Create(GURL("https://dapp.test/")),
      kSolOtherCase, &has));
  EXPECT_FALSE(has);
  // Forever: nothing to undo.
  EXPECT_EQ(Recorded(ContentSettingsType::ZELKO_SOLANA), 0u);
}

// Two calls from the same frame do not merge when their types differ; the second waits until the
// first is settled.
TEST_F(ZelkoWalletPermissionContextTest, EthereumAndSolanaRequestsOfOneSiteAreSeparatePrompts) {
  base::test::TestFuture<const std::vector<Status>&> eth;
  base::test::TestFuture<const std::vector<Status>&> sol;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth, frame(), {kEth1},
                                                   eth.GetCallback());
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kSol, frame(), {kSol},
                                                   sol.GetCallback());
  // Two requests were made, but only the Ethereum one is showing. The Solana one is queued behind
  // it.
  ASSERT_EQ(prompts()->Requests().size(), 1u);
  prompts()->Deny();
  EXPECT_EQ(Answered(eth), std::vector<Status>{Status::kDenied});
  // Denying the first prompt brings up the second and leaves its answer open: the denial reaches
  // only the Ethereum request.
  ASSERT_EQ(prompts()->Requests().size(), 1u);
  EXPECT_EQ(prompts()->Requests().front()->request_type(), permissions::RequestType::kZelkoSolana);
  prompts()->Accept();
  EXPECT_EQ(Answered(sol), std::vector<Status>{Status::kGranted});
}

// A request that cannot be made still runs its callback, with an empty list, so a caller waiting
// for it is not left hanging. A lifetime index outside the list, by contrast, leaves the prompt
// open.
TEST_F(ZelkoWalletPermissionContextTest, RequestsThatCannotBeMadeAnswerWithNothing) {
  struct Case {
    const char* what;
    mojom::CoinType coin;
    std::vector<std::string> accounts;
  } cases[] = {
      {"no accounts", mojom::CoinType::kEth, {}},
      {"an account of the other chain", mojom::CoinType::kEth, {kSol}},
      {"a chain without account permissions", mojom::CoinType::kBtc, {kEth1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    base::test::TestFuture<const std::vector<Status>&> answered;
    ZelkoWalletPermissionContext::RequestPermissions(c.coin, frame(), c.accounts,
                                                     answered.GetCallback());
    EXPECT_TRUE(Answered(answered).empty());
  }
  // Without a frame there is no page to ask for, yet the callback runs all the same.
  base::test::TestFuture<const std::vector<Status>&> no_frame;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth, nullptr, {kEth1},
                                                   no_frame.GetCallback());
  EXPECT_TRUE(Answered(no_frame).empty());
  // None of the four calls above may have put up a prompt, and the next step needs a clear queue
  // to start from.
  EXPECT_FALSE(prompts()->IsRequestInProgress());
  // A lifetime the list does not have answers nothing.
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth, frame(), {kEth1},
                                                   base::DoNothing());
  // The refused index must leave the request pending, so that a later call with a good index can
  // still settle it.
  EXPECT_FALSE(ZelkoWalletPermissionContext::AcceptOrCancel({kEth1}, 99, tab_.get()));
  EXPECT_TRUE(prompts()->IsRequestInProgress());
  // The first index past the list, and the last one in it.
  const size_t options = permissions::CreatePermissionLifetimeOptions().size();
  // With an empty list, options - 1 would wrap round to the largest size_t, so the test stops here
  // first.
  ASSERT_GT(options, 0u);
  EXPECT_FALSE(ZelkoWalletPermissionContext::AcceptOrCancel({kEth1}, options, tab_.get()));
  EXPECT_TRUE(prompts()->IsRequestInProgress());
  // Valid indexes run from 0 to options - 1. The same prompt that refused the index options is
  // settled by this one.
  EXPECT_TRUE(ZelkoWalletPermissionContext::AcceptOrCancel({kEth1}, options - 1, tab_.get()));
  EXPECT_FALSE(prompts()->IsRequestInProgress());
}

// A wallet-account question asks about the account's own origin; the
// profile's next question about the page is asked for the page's origin
// again, both after a prompt and after a stored answer was read.
TEST_F(ZelkoWalletPermissionContextTest, AWalletAccountQuestionLeavesThePagesOriginForTheNext) {
  // The page's origin is given an allow for location, so a status asked for another origin by
  // mistake would show up as something other than kGranted.
  map()->SetContentSettingDefaultScope(GURL("https://dapp.test/"), GURL(),
                                       ContentSettingsType::GEOLOCATION, CONTENT_SETTING_ALLOW);
  content::PermissionController* controller = profile_->GetPermissionController();
  ASSERT_EQ(controller->GetPermissionStatusForCurrentDocument(
                content::PermissionType::kGeolocation, frame()),
            Status::kGranted);
  // The prompt is left open on purpose, so the next status question comes while the account
  // request is still pending.
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth, frame(), {kEth1},
                                                   base::DoNothing());
  ASSERT_TRUE(prompts()->IsRequestInProgress());
  EXPECT_EQ(controller->GetPermissionStatusForCurrentDocument(
                content::PermissionType::kGeolocation, frame()),
            Status::kGranted);
  // Reads stored answers for the account's origin, the second way the origin could be left
  // changed. The empty list shows that the question was answered, with nothing granted.
  EXPECT_EQ(Allowed(mojom::CoinType::kEth, {kEth1}), std::vector<std::string>{});
  EXPECT_EQ(controller->GetPermissionStatusForCurrentDocument(
                content::PermissionType::kGeolocation, frame()),
            Status::kGranted);
  content::PermissionRequestDescription location;
  location.permissions = {content::PermissionType::kGeolocation};
  base::test::TestFuture<const std::vector<Status>&> located;
  // The stored allow answers this request even though the wallet prompt is still open, and only if
  // it is asked for the page's origin.
  controller->RequestPermissionsFromCurrentDocument(frame(), location, located.GetCallback());
  EXPECT_EQ(Answered(located), std::vector<Status>{Status::kGranted});
}

TEST_F(ZelkoWalletPermissionContextTest, APageWithoutEncryptionMayAskForAccountsButNotLocation) {
  // Replaces the fixture's tab, so frame() and prompts() now speak for the plain http page.
  tab_ = Open(GURL("http://dapp.test/"));
  base::test::TestFuture<const std::vector<Status>&> accounts;
  ZelkoWalletPermissionContext::RequestPermissions(mojom::CoinType::kEth, frame(), {kEth1},
                                                   accounts.GetCallback());
  EXPECT_EQ(prompts()->Requests().size(), 1u);
  prompts()->Accept();
  EXPECT_EQ(Answered(accounts), std::vector<Status>{Status::kGranted});

  content::PermissionRequestDescription location;
  location.permissions = {content::PermissionType::kGeolocation};
  base::test::TestFuture<const std::vector<Status>&> located;
  profile_->GetPermissionController()->RequestPermissionsFromCurrentDocument(
      frame(), location, located.GetCallback());
  EXPECT_EQ(Answered(located), std::vector<Status>{Status::kDenied});
}

// A block on the site outweighs a grant to one of its accounts, and a reset of the wallet's
// permissions clears the block without touching location.
TEST_F(ZelkoWalletPermissionContextTest, ABlockedSiteHasNoAccountAndResetsLeaveOtherTypesAlone) {
  const url::Origin site = url::Origin::Create(GURL("https://dapp.test/"));
  // Grants the account directly, without a prompt, so there is something for the block to
  // override.
  ASSERT_TRUE(ZelkoWalletPermissionContext::AddPermission(mojom::CoinType::kEth,
                                                            profile_.get(), site, kEth1));
  map()->SetContentSettingDefaultScope(site.GetURL(), site.GetURL(),
                                       ContentSettingsType::ZELKO_ETHEREUM, CONTENT_SETTING_BLOCK);
  map()->SetContentSettingDefaultScope(site.GetURL(), site.GetURL(),
                                       ContentSettingsType::GEOLOCATION, CONTENT_SETTING_ALLOW);
  EXPECT_TRUE(ZelkoWalletPermissionContext::IsPermissionDenied(mojom::CoinType::kEth,
                                                               profile_.get(), site));
  // Starts as true so that the check below fails if the call leaves it unwritten.
  bool has = true;
  EXPECT_TRUE(ZelkoWalletPermissionContext::HasPermission(mojom::CoinType::kEth, profile_.get(),
                                                          site, kEth1, &has));
  EXPECT_FALSE(has);
  ZelkoWalletPermissionContext::ResetAllPermissions(profile_.get());
  EXPECT_FALSE(ZelkoWalletPermissionContext::IsPermissionDenied(mojom::CoinType::kEth,
                                                                profile_.get(), site));
  // The location setting was written for the same site before the reset, so its survival shows
  // that the reset goes by type and not by site.
  EXPECT_EQ(map()->GetContentSetting(site.GetURL(), site.GetURL(),
                                     ContentSettingsType::GEOLOCATION),
            CONTENT_SETTING_ALLOW);
}

}  // namespace
}  // namespace zelko
