/*
 * Runs the language hook against a fixture of in-memory preferences, a fake shields reader and
 * fixed session tokens. A test changes the fixture's fields, then calls the helper, which builds a
 * new request record around them, runs the hook and returns the resulting header. Because the
 * tokens are fixed, the expected suffix can be computed by seeding a second generator in the test.
 * The last test covers a different hook, the one for the privacy control signal, and does without
 * the fixture.
 */
#include "browser/net/zelko_reduce_language_network_delegate_helper.h"

#include <memory>
#include <set>
#include <string>

#include "base/test/scoped_feature_list.h"
#include "browser/net/global_privacy_control_network_delegate_helper.h"
#include "browser/net/zelko_network_features.h"
#include "components/talvex_shields/browser/farbling_generator.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/http/http_request_headers.h"

namespace zelko {
namespace {

// Gives the same answer for each URL, so tests steer the hook through the two fields. Their
// defaults, shields up and control type 3, are the state in which the header is reduced to the
// first language.
class FakeShields : public ShieldsSiteSettingsReader {
 public:
  bool GetShieldsEnabled(const GURL&) const override { return shields_up; }
  bool AreAdsAllowed(const GURL&) const override { return false; }
  bool IsCosmeticFilteringBlocking(const GURL&) const override { return false; }
  bool AreReferrersAllowed(const GURL&) const override { return false; }
  int GetFingerprintingControlType(const GURL&) const override { return fingerprinting; }

  bool shields_up = true;
  int fingerprinting = 3;
};

class ZelkoReduceLanguageTest : public testing::Test {
 public:
  ZelkoReduceLanguageTest() {
    // A preference has to be registered before it can be read or set; the values given here are
    // the defaults that the tests start from.
    prefs_.registry()->RegisterBooleanPref(kReduceLanguagePref, true);
    prefs_.registry()->RegisterStringPref(kAcceptLanguagesPref, "de-DE,en-US,en");
    sources_.prefs = &prefs_;
    // The sources hold plain pointers into the fixture, so later changes to prefs_ and shields_
    // reach the hook without setting these again.
    sources_.shields_settings = &shields_;
    sources_.session_tokens = SessionTokenPair{0x1234, 0x5678};
  }

  // The header the hook leaves for a request from a page of `site`.
  std::optional<std::string> Run(const char* site, net::HttpRequestHeaders headers = {},
                                 std::set<std::string>* set_headers = nullptr) {
    // The headers came in by value, so the hook edits a copy and the caller's object stays as it
    // was.
    auto ctx = std::make_shared<ZelkoRequestInfo>();
    ctx->request_url = GURL("https://cdn.other.test/x.js");
    // An empty string makes an empty GURL, and initiator_url is not set either, which is how the
    // "no site" case comes about.
    ctx->tab_origin = GURL(site);
    ctx->sources = &sources_;
    EXPECT_EQ(OnBeforeStartTransaction_ReduceLanguage(&headers, HookContinuation(), ctx),
              net::OK);
    if (set_headers) {
      *set_headers = ctx->set_headers;
    }
    return headers.GetHeader(kAcceptLanguageHeader);
  }

  // Public because the setup lambdas of LeftAlone reach these through a pointer to the fixture
  // class, which protected access would not allow.
  TestingPrefServiceSimple prefs_;
  FakeShields shields_;
  RequestContextSources sources_;
};

TEST_F(ZelkoReduceLanguageTest, StrictSendsTheFixedValue) {
  shields_.fingerprinting = 1;
  std::set<std::string> set_headers;
  EXPECT_EQ(Run("https://site.test/", {}, &set_headers), "en-US,en;q=0.9");
  EXPECT_EQ(set_headers, std::set<std::string>{"Accept-Language"});
}

TEST_F(ZelkoReduceLanguageTest, StandardSendsTheFirstLanguageWithAStableSuffixPerSite) {
  const std::optional<std::string> first = Run("https://site.test/");
  ASSERT_TRUE(first);
  const std::set<std::string> suffixes = {";q=0.5", ";q=0.6", ";q=0.7", ";q=0.8", ";q=0.9"};
  // "de-DE,de" has 8 characters. The assertion ends the test here, as substr(8) throws on a
  // shorter string.
  ASSERT_GT(first->size(), 8u);
  EXPECT_EQ(first->substr(0, 8), "de-DE,de");
  EXPECT_TRUE(suffixes.count(first->substr(8))) << *first;
  // The suffix is the site generator's first output, regular token first.
  for (bool off_the_record : {false, true}) {
    sources_.off_the_record = off_the_record;
    zelko_shields::FarblingPRNG generator;
    ASSERT_TRUE(zelko_shields::SeedFarblingGeneratorForUrl(0x1234, 0x5678, GURL("https://site.test/"),
                                                           off_the_record, &generator));
    // A std::set iterates in sorted order, which for these strings is also the order of the hook's
    // array, so the same index picks the same suffix.
    const std::string expected =
        std::vector<std::string>(suffixes.begin(), suffixes.end())[generator() % 5];
    // The repeat is answered from the cache that the first pass filled, so the computed and the
    // stored answer must agree.
    for (int repeat = 0; repeat < 2; ++repeat) {
      EXPECT_EQ(Run("https://site.test/"), "de-DE,de" + expected) << off_the_record;
    }
  }
  // `first` was taken before the loop changed this flag, and the flag is part of the seed.
  sources_.off_the_record = false;
  // The same site (any page of it) gets the same suffix.
  EXPECT_EQ(Run("https://www.site.test/"), first);
  EXPECT_EQ(Run("https://site.test/"), first);

  // Across several sites the suffix is not a constant.
  std::set<std::string> seen;
  // Twenty sites share five suffixes. The tokens are fixed, so the result does not vary between
  // runs.
  for (int i = 0; i < 20; ++i) {
    seen.insert(*Run(("https://site" + std::to_string(i) + ".test/").c_str()));
  }
  EXPECT_GT(seen.size(), 1u);

  // A site without a registrable domain gets no suffix.
  EXPECT_EQ(Run("http://192.168.1.4/"), "de-DE,de");
}

TEST_F(ZelkoReduceLanguageTest, FirstLanguageWithBase) {
  EXPECT_EQ(FirstLanguageWithBase("de-DE,en-US"), "de-DE,de");
  EXPECT_EQ(FirstLanguageWithBase("fr"), "fr");
  // The base ends at the first hyphen, so the script subtag is dropped along with the region.
  EXPECT_EQ(FirstLanguageWithBase("zh-Hant-TW,en"), "zh-Hant-TW,zh");
  EXPECT_EQ(FirstLanguageWithBase(""), "");
}

TEST_F(ZelkoReduceLanguageTest, LeftAlone) {
  struct {
    const char* what;
    // A plain function pointer is enough, since the lambdas capture nothing and get the fixture as
    // an argument.
    void (*setup)(ZelkoReduceLanguageTest*);
    const char* site;
  } cases[] = {
      {"fingerprinting allowed", [](ZelkoReduceLanguageTest* t) { t->shields_.fingerprinting = 0; },
       "https://site.test/"},
      {"shields down", [](ZelkoReduceLanguageTest* t) { t->shields_.shields_up = false; },
       "https://site.test/"},
      {"preference off",
       [](ZelkoReduceLanguageTest* t) { t->prefs_.SetBoolean(kReduceLanguagePref, false); },
       "https://site.test/"},
      {"no settings", [](ZelkoReduceLanguageTest* t) { t->sources_.shields_settings = nullptr; },
       "https://site.test/"},
      {"exception host", [](ZelkoReduceLanguageTest*) {}, "https://www.talvex.travel/"},
      {"no site", [](ZelkoReduceLanguageTest*) {}, ""},
  };
  for (const auto& c : cases) {
    // Undoes the previous case. The assignment keeps the address of shields_, but the "no
    // settings" case cleared the pointer, so that is set again too.
    shields_ = FakeShields();
    prefs_.SetBoolean(kReduceLanguagePref, true);
    sources_.shields_settings = &shields_;
    c.setup(this);
    std::set<std::string> set_headers;
    // std::nullopt means that the header is absent, which differs from a header with an empty
    // value.
    EXPECT_EQ(Run(c.site, {}, &set_headers), std::nullopt) << c.what;
    EXPECT_TRUE(set_headers.empty()) << c.what;
  }

  // A value the page set stays.
  net::HttpRequestHeaders own;
  own.SetHeader("Accept-Language", "pt-BR");
  std::set<std::string> set_headers;
  shields_ = FakeShields();
  sources_.shields_settings = &shields_;
  EXPECT_EQ(Run("https://site.test/", own, &set_headers), "pt-BR");
  EXPECT_TRUE(set_headers.empty());

  // And the feature gate is read by the hook itself too.
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kZelkoReduceLanguage);
  // Shields, preference and site would all allow a reduced header here, so the disabled feature is
  // what stops it.
  EXPECT_EQ(Run("https://site.test/"), std::nullopt);
}

TEST(ZelkoGlobalPrivacyControlTest, EveryRequestCarriesTheSignal) {
  auto ctx = std::make_shared<ZelkoRequestInfo>();
  ctx->request_url = GURL("https://site.test/");
  net::HttpRequestHeaders headers;
  // Starting from the opposite value shows that the hook overwrites the header instead of adding
  // it only when absent.
  headers.SetHeader("Sec-GPC", "0");
  EXPECT_EQ(OnBeforeStartTransaction_GlobalPrivacyControl(&headers, HookContinuation(), ctx),
            net::OK);
  EXPECT_EQ(headers.GetHeader("Sec-GPC"), "1");
  EXPECT_TRUE(ctx->set_headers.empty());
}

}  // namespace
}  // namespace zelko
