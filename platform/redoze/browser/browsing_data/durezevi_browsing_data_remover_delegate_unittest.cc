/*
 * Drives site-settings removal from end to end: the tests write rules into a testing profile's
 * map, run the profile's own remover and read back the effective settings. A removed rule shows as
 * the default coming through again. The cases cover all time against other data types, a time
 * range, filters that delete or preserve sites, and a private profile. The fixture's manual clock
 * stamps the regular map's rules, so the time range does not depend on real time.
 */
#include "redoze/browser/browsing_data/durezevi_browsing_data_remover_delegate.h"

#include <memory>

#include "base/run_loop.h"
#include "base/test/simple_test_clock.h"
#include "base/test/task_environment.h"
#include "redoze/browser/content_settings/host_content_settings_map_factory.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "components/durezevi_content_settings/core/browser/host_content_settings_map.h"
#include "components/durezevi_content_settings/core/common/content_settings_pattern.h"
#include "content/public/browser/browsing_data_filter_builder.h"
#include "content/public/browser/browsing_data_remover.h"
#include "content/public/test/browsing_data_remover_completion_observer.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

using Remover = content::BrowsingDataRemover;

class DurezeviBrowsingDataRemoverDelegateTest : public testing::Test {
 protected:
  // The clock is set before any rule is written, so that rules carry a known, non-null change
  // time.
  void SetUp() override {
    profile_ = TestingProfile::Builder().Build();
    map_ = HostContentSettingsMapFactory::GetForProfile(profile_.get());
    ASSERT_TRUE(map_);
    clock_.SetNow(base::Time::FromSecondsSinceUnixEpoch(1'000'000));
    map_->SetClockForTesting(&clock_);
  }

  // Runs one removal and waits for it, returning the mask of failed data types, where 0 means
  // success. The observer is made before the removal starts because completion comes from a later
  // task. Tests leave `filter` null for a removal not restricted by site.
  uint64_t Remove(Profile* profile, base::Time begin, base::Time end, uint64_t mask,
                  std::unique_ptr<content::BrowsingDataFilterBuilder> filter = nullptr) {
    Remover* remover = profile->GetBrowsingDataRemover();
    content::BrowsingDataRemoverCompletionObserver observer(remover);
    remover->RemoveWithFilterAndReply(begin, end, mask, Remover::ORIGIN_TYPE_UNPROTECTED_WEB,
                                      std::move(filter), &observer);
    return observer.BlockUntilCompletion();
  }

  ContentSetting Javascript(HostContentSettingsMap* map, const GURL& url) {
    return map->GetContentSetting(url, url, ContentSettingsType::JAVASCRIPT);
  }

  // The order matters: members are destroyed in reverse, so the profile and its map go before the
  // clock the map points to, and the task environment outlasts them all.
  base::test::TaskEnvironment task_environment_;
  base::SimpleTestClock clock_;
  std::unique_ptr<TestingProfile> profile_;
  HostContentSettingsMap* map_ = nullptr;
};

TEST_F(DurezeviBrowsingDataRemoverDelegateTest, SiteSettingsGoOverAllTimeDefaultsStay) {
  const GURL site("https://a.example/");
  const GURL other("https://b.example/");
  // An allowing default makes the later check telling: the second site's blocking rule must be
  // gone for pop-ups to read as allowed there.
  map_->SetDefaultContentSetting(ContentSettingsType::POPUPS, CONTENT_SETTING_ALLOW);
  map_->SetContentSettingDefaultScope(site, site, ContentSettingsType::JAVASCRIPT,
                                      CONTENT_SETTING_BLOCK);
  map_->SetContentSettingDefaultScope(other, other, ContentSettingsType::POPUPS,
                                      CONTENT_SETTING_BLOCK);
  // Other data types leave the site settings alone.
  EXPECT_EQ(0u, Remove(profile_.get(), base::Time(), base::Time::Max(),
                       Remover::DATA_TYPE_CACHE |
                           durezevi_browsing_data::DATA_TYPE_PASSWORDS));
  // The mask lacked the content-settings bit, so the rule is untouched, and the password bit still
  // reported success.
  EXPECT_EQ(CONTENT_SETTING_BLOCK, Javascript(map_, site));

  EXPECT_EQ(0u, Remove(profile_.get(), base::Time(), base::Time::Max(),
                       durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS));
  EXPECT_EQ(CONTENT_SETTING_ALLOW, Javascript(map_, site));
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            map_->GetContentSetting(other, other, ContentSettingsType::POPUPS));
  // The user's default for all sites is not a site setting.
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            map_->GetDefaultContentSetting(ContentSettingsType::POPUPS));
}

TEST_F(DurezeviBrowsingDataRemoverDelegateTest, ATimeRangeRemovesOnlyWhatChangedWithinIt) {
  const GURL old_site("https://old.example/");
  const GURL new_site("https://new.example/");
  map_->SetContentSettingDefaultScope(old_site, old_site, ContentSettingsType::JAVASCRIPT,
                                      CONTENT_SETTING_BLOCK);
  clock_.Advance(base::Hours(2));
  // The old rule is stamped 1,000,000 s, the clock then reads 1,007,200 s and the cut is 1,003,600
  // s. The old rule lies before the cut and stays; the new one, stamped 1,007,200 s, goes.
  const base::Time cut = clock_.Now() - base::Hours(1);
  map_->SetContentSettingDefaultScope(new_site, new_site, ContentSettingsType::JAVASCRIPT,
                                      CONTENT_SETTING_BLOCK);
  EXPECT_EQ(0u, Remove(profile_.get(), cut, base::Time::Max(),
                       durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS));
  EXPECT_EQ(CONTENT_SETTING_BLOCK, Javascript(map_, old_site));
  EXPECT_EQ(CONTENT_SETTING_ALLOW, Javascript(map_, new_site));
}

TEST_F(DurezeviBrowsingDataRemoverDelegateTest, AFilteredRemovalTakesOnlyTheFiltersSites) {
  const GURL listed("https://www.listed.example/");
  const GURL other("https://other.example/");
  for (const GURL& url : {listed, other}) {
    map_->SetContentSettingDefaultScope(url, url, ContentSettingsType::JAVASCRIPT,
                                        CONTENT_SETTING_BLOCK);
  }
  // This rule covers the domain and its subdomains, while the script rule above names the www
  // host. The filter lists the registrable domain and must catch both.
  map_->SetContentSettingCustomScope(ContentSettingsPattern::FromString("[*.]listed.example"),
                                     ContentSettingsPattern::Wildcard(),
                                     ContentSettingsType::POPUPS, CONTENT_SETTING_ALLOW);
  // A rule for every site is not one site's.
  map_->SetContentSettingCustomScope(ContentSettingsPattern::Wildcard(),
                                     ContentSettingsPattern::FromString("[*.]listed.example"),
                                     ContentSettingsType::COOKIES, CONTENT_SETTING_BLOCK);
  auto filter = content::BrowsingDataFilterBuilder::Create(
      content::BrowsingDataFilterBuilder::Mode::kDelete);
  filter->AddRegisterableDomain("listed.example");
  EXPECT_EQ(0u, Remove(profile_.get(), base::Time(), base::Time::Max(),
                       durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS, std::move(filter)));
  // Scripts are allowed by default, so this reading means the blocking rule has gone.
  EXPECT_EQ(CONTENT_SETTING_ALLOW, Javascript(map_, listed));
  EXPECT_EQ(map_->GetDefaultContentSetting(ContentSettingsType::POPUPS),
            map_->GetContentSetting(listed, listed, ContentSettingsType::POPUPS));
  // Its host is outside the listed domain, so the same removal leaves this rule in place.
  EXPECT_EQ(CONTENT_SETTING_BLOCK, Javascript(map_, other));
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            map_->GetContentSetting(other, listed, ContentSettingsType::COOKIES));

  // Preserving a site takes every other site's rules, but not a rule for
  // every site, which holds for the preserved one too.
  const GURL third("https://third.example/");
  // The listed site's rules are already gone, so a fresh rule gives the preserving filter
  // something to remove.
  map_->SetContentSettingDefaultScope(third, third, ContentSettingsType::JAVASCRIPT,
                                      CONTENT_SETTING_BLOCK);
  filter = content::BrowsingDataFilterBuilder::Create(
      content::BrowsingDataFilterBuilder::Mode::kPreserve);
  // In preserve mode the added domain is the exception: third.example matches the filter and
  // other.example does not.
  filter->AddRegisterableDomain("other.example");
  EXPECT_EQ(0u, Remove(profile_.get(), base::Time(), base::Time::Max(),
                       durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS, std::move(filter)));
  EXPECT_EQ(CONTENT_SETTING_BLOCK, Javascript(map_, other));
  EXPECT_EQ(CONTENT_SETTING_ALLOW, Javascript(map_, third));
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            map_->GetContentSetting(other, listed, ContentSettingsType::COOKIES));
}

TEST_F(DurezeviBrowsingDataRemoverDelegateTest, OffTheRecordRemovalKeepsTheRegularRules) {
  const GURL site("https://a.example/");
  const GURL private_site("https://private.example/");
  map_->SetContentSettingDefaultScope(site, site, ContentSettingsType::JAVASCRIPT,
                                      CONTENT_SETTING_BLOCK);
  // Made after the regular rule is written, so the private map can inherit that rule and the
  // removal has to tell the two apart.
  Profile* incognito = profile_->GetPrimaryOTRProfile(true);
  HostContentSettingsMap* otr_map = HostContentSettingsMapFactory::GetForProfile(incognito);
  ASSERT_TRUE(otr_map);
  otr_map->SetContentSettingDefaultScope(private_site, private_site,
                                         ContentSettingsType::JAVASCRIPT,
                                         CONTENT_SETTING_BLOCK);
  // An all-time removal compares no change times, so it does not matter that the fixture's clock
  // was set on the regular map alone.
  EXPECT_EQ(0u, Remove(incognito, base::Time(), base::Time::Max(),
                       durezevi_browsing_data::DATA_TYPE_CONTENT_SETTINGS));
  // The private rule is marked as incognito, as is the profile being cleared, so it is removed.
  EXPECT_EQ(CONTENT_SETTING_ALLOW, Javascript(otr_map, private_site));
  // Read from the regular map, where a removal that ignored the incognito mark could have deleted
  // the rule.
  EXPECT_EQ(CONTENT_SETTING_BLOCK, Javascript(map_, site));
}

}  // namespace
