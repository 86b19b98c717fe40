/*
 * Runs the service with its real delegate, settings map and storage partition, while mock time
 * makes the keep-alive period pass at once. The tests fill cookie jars and storage areas directly,
 * hold a lifetime reference for as long as a tab is meant to be open, drop it, and move the clock.
 * They then look at what is left in the partition, the preference list and the settings. The cases
 * cover third-party areas, reopening, shields turned off, first-party ephemeral storage and sites
 * that are to be forgotten.
 */
#include "components/ephemeral_storage/ephemeral_storage_service.h"

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/content_settings/core/browser/test/zelko_content_settings_test_util.h"
#include "components/durezevi_content_settings/core/browser/cookie_settings.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/ephemeral_storage/tld_ephemeral_lifetime.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "components/talvex_shields/browser/first_party_ephemeral_storage_token.h"
#include "components/talvex_shields/browser/zelko_shields_util.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/cookie_manager.h"
#include "content/public/browser/local_storage_control.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/session_storage_namespace.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"

namespace ephemeral_storage {
namespace {

// Reports an ordinary profile, not an off-the-record one. This matters because the service writes
// and clears its cleanup list only for such a context.
class TestBrowserContext : public content::BrowserContext {
 public:
  base::FilePath GetPath() const override { return base::FilePath(); }
  bool IsOffTheRecord() const override { return false; }
};

// A profile's service with its real delegate over a real storage partition,
// under mock time.
class EphemeralStorageServiceTest : public testing::Test {
 protected:
  // The preferences are registered before the map and the service that read them are built.
  // Third-party blocking has to be set because the delegate spares an area's DOM storage when the
  // cookie control is ALLOW, and the checks expect it to go.
  EphemeralStorageServiceTest() {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    content_settings::RegisterContentSettingsPrefsForTesting(registry.get());
    EphemeralStorageService::RegisterProfilePrefs(registry.get());
    prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
    map_ = std::make_unique<HostContentSettingsMap>(prefs_.get(), false, true, false);
    cookie_settings_ =
        std::make_unique<content_settings::CookieSettings>(map_.get(), prefs_.get(), false);
    // The product's default: third-party cookies blocked.
    zelko_shields::SetCookieControlType(map_.get(), prefs_.get(), zelko_shields::BLOCK_THIRD_PARTY,
                                        GURL());
    service_ = std::make_unique<EphemeralStorageService>(
        &context_, map_.get(), prefs_.get(),
        std::make_unique<EphemeralStorageServiceDelegate>(&context_, map_.get(),
                                                          cookie_settings_.get()));
  }
  // The service goes first because its Shutdown still writes to the map. The cookie settings were
  // only lent to the delegate, so the fixture shuts them down itself.
  ~EphemeralStorageServiceTest() override {
    service_->Shutdown();
    service_.reset();
    cookie_settings_->Shutdown();
    map_->ShutdownOnUIThread();
  }

  content::StoragePartition* partition() { return context_.GetDefaultStoragePartition(); }

  // What a cross-site frame of `third_party` under `top_domain` keeps: a
  // cookie and a local-storage entry in the top-level site's ephemeral area.
  void StoreThirdPartyData(const std::string& top_domain, const std::string& third_party) {
    const GURL frame_url("https://" + third_party + "/");
    ASSERT_TRUE(partition()
                    ->GetCookieManager()
                    ->GetJar(content::CookieJarKey::EphemeralThirdParty(top_domain))
                    ->SetCookieFromLine(frame_url, "tp=1", {}, std::nullopt));
    ASSERT_TRUE(partition()
                    ->GetLocalStorageControl()
                    ->BindStorageArea(content::StorageKey::CreateEphemeral(
                        url::Origin::Create(frame_url), top_domain))
                    ->Put("k", "v"));
  }
  // Looks things up with the Find calls, not the GetJar and BindStorageArea calls used for
  // storing, so that checking does not create what it looks for. A jar that exists but holds no
  // cookies counts as no data.
  bool HasThirdPartyData(const std::string& top_domain, const std::string& third_party) {
    net::CookieStore* jar = partition()->GetCookieManager()->FindJar(
        content::CookieJarKey::EphemeralThirdParty(top_domain));
    const bool cookies = jar && jar->size() > 0;
    const content::StorageArea* area = partition()->GetLocalStorageControl()->FindStorageArea(
        content::StorageKey::CreateEphemeral(
            url::Origin::Create(GURL("https://" + third_party + "/")), top_domain));
    // Fails the test if only one of the two was deleted, so the cookie result can speak for both.
    EXPECT_EQ(cookies, area != nullptr) << "cookies and storage go together";
    return cookies;
  }
  // The returned reference plays the open tab: resetting the last one for a domain is what starts
  // the service's cleanup.
  scoped_refptr<TLDEphemeralLifetime> OpenTab(const std::string& domain) {
    return TLDEphemeralLifetime::GetOrCreate(&context_, service_.get(), domain,
                                             content::StoragePartitionConfig::CreateDefault());
  }

  // Declared first, so it is built before the service, whose constructor may start a timer, and
  // destroyed after the other members.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestBrowserContext context_;
  std::unique_ptr<TestingPrefServiceSimple> prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
  std::unique_ptr<content_settings::CookieSettings> cookie_settings_;
  std::unique_ptr<EphemeralStorageService> service_;
};

TEST_F(EphemeralStorageServiceTest, ThirdPartyDataGoes30SecondsAfterTheLastTabAndNoSoonerOrWider) {
  // The steps of 29 and 1 seconds below depend on this value.
  ASSERT_EQ(base::Seconds(30), service_->keep_alive_period());
  scoped_refptr<TLDEphemeralLifetime> first = OpenTab("a.test");
  scoped_refptr<TLDEphemeralLifetime> second = OpenTab("a.test");
  EXPECT_EQ(first, second);  // Two tabs of one site share it.
  scoped_refptr<TLDEphemeralLifetime> other_site = OpenTab("b.test");
  StoreThirdPartyData("a.test", "tracker.test");
  StoreThirdPartyData("b.test", "tracker.test");
  // The tracker's own (first-party) cookie is never the area's.
  ASSERT_TRUE(partition()->GetCookieManager()->GetJar(content::CookieJarKey::Default())
                  ->SetCookieFromLine(GURL("https://tracker.test/"), "own=1", {}, std::nullopt));

  // One tab closes: nothing happens; the last one: 30 s of keep-alive.
  first.reset();
  // Far longer than the keep-alive period, which shows that no timer runs while the second
  // reference is held.
  task_environment_.FastForwardBy(base::Minutes(5));
  EXPECT_TRUE(HasThirdPartyData("a.test", "tracker.test"));
  second.reset();
  // One second short of the period, the data must still be there; the next second completes the 30
  // and it must be gone.
  task_environment_.FastForwardBy(base::Seconds(29));
  EXPECT_TRUE(HasThirdPartyData("a.test", "tracker.test"));
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(HasThirdPartyData("a.test", "tracker.test"));
  // The same tracker's data under b.test stays, because that tab is still open and areas are
  // separate per top-level site.
  EXPECT_TRUE(HasThirdPartyData("b.test", "tracker.test"));
  // The one cookie left is "own=1", which the tracker set as a first party.
  EXPECT_EQ(1u, partition()->GetCookieManager()->GetJar(content::CookieJarKey::Default())->size());
}

TEST_F(EphemeralStorageServiceTest, AReopenWithinTheKeepAlivePeriodKeepsTheArea) {
  scoped_refptr<TLDEphemeralLifetime> tab = OpenTab("a.test");
  StoreThirdPartyData("a.test", "tracker.test");
  tab.reset();
  task_environment_.FastForwardBy(base::Seconds(20));
  tab = OpenTab("a.test");
  // The pending cleanup is called off as soon as the tab opens, not when its time comes.
  EXPECT_FALSE(service_->HasPendingCleanupForTesting("a.test"));
  // The first timer had 10 seconds left; two minutes show that it no longer fires.
  task_environment_.FastForwardBy(base::Minutes(2));
  EXPECT_TRUE(HasThirdPartyData("a.test", "tracker.test"));
  // Leaving again starts a fresh period.
  tab.reset();
  // It takes the full 30 seconds, not the 10 that were left over from the first time.
  task_environment_.FastForwardBy(base::Seconds(30));
  EXPECT_FALSE(HasThirdPartyData("a.test", "tracker.test"));
}

TEST_F(EphemeralStorageServiceTest, ShieldsDownOnAHostOfTheSiteKeepsItsArea) {
  scoped_refptr<TLDEphemeralLifetime> tab = OpenTab("a.test");
  tab->SetShieldsStateOnHost("www.a.test", false);
  tab->SetShieldsStateOnHost("a.test", true);
  StoreThirdPartyData("a.test", "tracker.test");
  tab.reset();
  // Twice the keep-alive period, so a cleanup would have happened by now.
  task_environment_.FastForwardBy(base::Minutes(1));
  EXPECT_TRUE(HasThirdPartyData("a.test", "tracker.test"));
}

TEST_F(EphemeralStorageServiceTest, FirstPartyEphemeralStorageOnlyForUntouchedSitesAndUndone) {
  const GURL site("https://shop.a.test/");
  // A site with a cookie cannot have it.
  ASSERT_TRUE(partition()->GetCookieManager()->GetJar(content::CookieJarKey::Default())
                  ->SetCookieFromLine(GURL("https://used.test/"), "c=1", {}, std::nullopt));
  base::test::TestFuture<bool> used;
  service_->CanEnable1PESForUrl(GURL("https://used.test/"), used.GetCallback());
  // Get waits for the answer, since the cookie check runs in a posted task.
  EXPECT_FALSE(used.Get());

  // An untouched one can, through a token, and gets a per-domain token.
  {
    // The inner block limits how long the token is held. Leaving it releases the last reference,
    // which must switch the storage off again.
    scoped_refptr<zelko_shields::FirstPartyEphemeralStorageToken> token =
        zelko_shields::FirstPartyEphemeralStorageToken::GetOrCreate(service_.get(), site);
    base::test::TestFuture<void> ready;
    token->AddOnReadyCallback(ready.GetCallback());
    // The answer arrives later, so enabled() is read only after the ready callback has run.
    ASSERT_TRUE(ready.Wait());
    EXPECT_EQ(std::optional<bool>(true), token->enabled());
    EXPECT_TRUE(service_->Is1PESEnabledForUrl(site));
    std::optional<base::UnguessableToken> a = service_->Get1PESToken(url::Origin::Create(site));
    ASSERT_TRUE(a);
    // A second request must return the same token, not make a new one.
    EXPECT_EQ(a, service_->Get1PESToken(url::Origin::Create(site)));
    // b.test has no session-only rule of its own, so it gets no token.
    EXPECT_FALSE(service_->Get1PESToken(url::Origin::Create(GURL("https://b.test/"))));
  }
  // The last holder let go: the site's cookies are its own again.
  EXPECT_FALSE(service_->Is1PESEnabledForUrl(site));
}

// Follows the removal of a site's own data through cookies, local storage and the session storage
// of open tabs. A second site is filled in the same way to show where the removal stops.
TEST_F(EphemeralStorageServiceTest, AForgettableSiteLosesItsOwnStorageAfterItsLastTab) {
  zelko_shields::SetForgetFirstPartyStorageEnabled(map_.get(), true, GURL("https://a.test/"));
  ASSERT_TRUE(partition()->GetCookieManager()->GetJar(content::CookieJarKey::Default())
                  ->SetCookieFromLine(GURL("https://www.a.test/"), "mine=1; Domain=a.test", {},
                                      std::nullopt));
  ASSERT_TRUE(partition()->GetCookieManager()->GetJar(content::CookieJarKey::Default())
                  ->SetCookieFromLine(GURL("https://b.test/"), "b=1", {}, std::nullopt));
  // Host-only cookies and local storage of the site's other hosts go too.
  ASSERT_TRUE(partition()->GetCookieManager()->GetJar(content::CookieJarKey::Default())
                  ->SetCookieFromLine(GURL("https://shop.a.test/"), "host=1", {}, std::nullopt));
  // The first three belong to a.test, one of them over http. The last one begins with "a.test" but
  // belongs to b.test, so it would catch a match on part of the name.
  const char* const stores[] = {"https://a.test/", "https://www.a.test/", "http://shop.a.test/",
                                "https://b.test/", "https://a.test.b.test/"};
  for (const char* url : stores) {
    ASSERT_TRUE(partition()
                    ->GetLocalStorageControl()
                    ->BindStorageArea(content::StorageKey::CreateFirstParty(url::Origin::Create(GURL(url))))
                    ->Put("k", "v"));
  }
  // Two open tabs hold session storage of the site (one went on to
  // another site, one embeds it) and of another site.
  auto first = content::WebContents::Create(content::WebContents::CreateParams(&context_));
  auto second = content::WebContents::Create(content::WebContents::CreateParams(&context_));
  for (const char* url : stores) {
    // Session storage belongs to a tab, so each tab needs its own copy of the five entries.
    for (content::WebContents* web_contents : {first.get(), second.get()}) {
      ASSERT_TRUE(web_contents->GetSessionStorageNamespace()
                      ->BindStorageArea(url::Origin::Create(GURL(url)))
                      ->Put("k", "v"));
    }
  }
  // A tab that has gone took its own with it.
  content::WebContents::Create(content::WebContents::CreateParams(&context_))
      ->GetSessionStorageNamespace()
      ->BindStorageArea(url::Origin::Create(GURL("https://a.test/")));
  // Opening and closing at once is enough: the last reference going away starts the keep-alive
  // period.
  scoped_refptr<TLDEphemeralLifetime> tab = OpenTab("a.test");
  tab.reset();
  // Remembered until it is done, so that a quit in between does it later.
  EXPECT_EQ(1u, prefs_->GetList(kFirstPartyStorageOriginsToCleanupPref).size());
  task_environment_.FastForwardBy(base::Seconds(30));
  // Of the three cookies, "mine=1" and "host=1" are gone and "b=1" is left.
  EXPECT_EQ(1u, partition()->GetCookieManager()->GetJar(content::CookieJarKey::Default())->size());
  for (const char* url : stores) {
    // True for b.test and a.test.b.test, the two stores that must survive.
    const bool other_site = GURL(url).host().ends_with("b.test");
    EXPECT_EQ(other_site, !!partition()->GetLocalStorageControl()->FindStorageArea(
                              content::StorageKey::CreateFirstParty(url::Origin::Create(GURL(url)))))
        << url;
  }
  // Every tab's session storage of the site went; the other site's stays.
  for (content::WebContents* web_contents : {first.get(), second.get()}) {
    // Five areas less the three of a.test. The count comes before the loop because BindStorageArea
    // there may create an area again.
    EXPECT_EQ(2u, web_contents->GetSessionStorageNamespace()->area_count());
    for (const char* url : stores) {
      const bool other_site = GURL(url).host().ends_with("b.test");
      // Reads the entry itself, since a newly bound area exists but has no value for "k".
      EXPECT_EQ(other_site, !!web_contents->GetSessionStorageNamespace()
                                ->BindStorageArea(url::Origin::Create(GURL(url)))
                                ->Get("k"))
          << url;
    }
  }
  // The finished removal is struck off, so the next start does not repeat it.
  EXPECT_TRUE(prefs_->GetList(kFirstPartyStorageOriginsToCleanupPref).empty());
}

}  // namespace
}  // namespace ephemeral_storage
