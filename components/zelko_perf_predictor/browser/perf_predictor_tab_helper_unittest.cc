/*
 * Drives the tab helper with real page loads from a local test server and checks what reaches the
 * prefs. MakeTab attaches the helper and the page metrics observer to a tab, and Load fetches a
 * page with one image and one script. Blocked resources are not produced by the pages: the tests
 * report them by calling OnSubresourceBlocked. A saving is then expected in the profile after the
 * next load or after the tab is destroyed.
 */
#include "components/zelko_perf_predictor/browser/perf_predictor_tab_helper.h"

#include <cmath>
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "components/zelko_perf_predictor/browser/bandwidth_savings_predictor.h"
#include "components/zelko_perf_predictor/browser/bandwidth_savings_statistics.h"
#include "components/zelko_perf_predictor/browser/perf_predictor_page_metrics_observer.h"
#include "components/page_load_metrics/browser/metrics_web_contents_observer.h"
#include "components/page_load_metrics/browser/page_load_tracker.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/test/load_stop_waiter.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/test/base/testing_profile.h"

#include "renderer/frame/render_thread.h"
namespace zelko_perf_predictor {
namespace {

// Registers the predictor's page metrics observer on every page load.
class PredictorEmbedder : public page_load_metrics::PageLoadMetricsEmbedderBase {
 public:
  using PageLoadMetricsEmbedderBase::PageLoadMetricsEmbedderBase;
  void RegisterObservers(page_load_metrics::PageLoadTracker* tracker,
                         content::NavigationHandle* handle) override {
    tracker->AddObserver(std::make_unique<PerfPredictorPageMetricsObserver>());
  }
};

// Members are built in the order they are declared and destroyed in reverse, so the task
// environment comes first and outlives the profile and the server.
class PerfPredictorTabHelperTest : public testing::Test {
 protected:
  PerfPredictorTabHelperTest() {
    // The content layer keeps these pointers globally, so the destructor clears them while the
    // members still exist.
    content::SetContentClient(&content_client_);
    content::SetBrowserClientForTesting(&browser_client_);
    // Ignores the requested path, so the image and the script get this same HTML body. That is
    // enough here, as the tests count finished loads and do not look at their content.
    server_.RegisterRequestHandler(base::BindRepeating([](const net::test_server::HttpRequest&) {
      auto response = std::make_unique<net::test_server::BasicHttpResponse>();
      response->set_content_type("text/html");
      response->set_content("<img src=/photo.png><script src=/app.js></script>");
      return std::unique_ptr<net::test_server::HttpResponse>(std::move(response));
    }));
    EXPECT_TRUE(server_.Start());
    otr_ = profile_->GetPrimaryOTRProfile(true);
    // The private profile has its own storage partition, so the rule for the test host has to be
    // added to both.
    for (Profile* profile : {static_cast<Profile*>(profile_.get()), otr_}) {
      profile->GetDefaultStoragePartition()->AddHostResolverRule("site.test", "127.0.0.1");
    }
    PrefRegistrySimple* registry = profile_->GetTestingPrefService()->registry();
    // Declares by hand the same pref and default as RegisterProfilePrefs, whose parameter is
    // another registry type. The list pref below is where the daily statistics are read back from.
    registry->RegisterUint64Pref(kBandwidthSavedBytesPref, 0);
    registry->RegisterListPref(kDailySavingPredictionsPref);
  }
  ~PerfPredictorTabHelperTest() override {
    content::SetBrowserClientForTesting(nullptr);
    content::SetContentClient(nullptr);
  }

  // The helper has to be attached before the first load, because the observer looks for it at
  // commit. Passing false for `with_helper` gives a tab whose observer finds none.
  std::unique_ptr<content::WebContents> MakeTab(Profile* profile, bool with_helper = true) {
    auto tab = content::WebContents::Create(content::WebContents::CreateParams(profile));
    if (with_helper) {
      PerfPredictorTabHelper::CreateForWebContents(tab.get());
    }
    page_load_metrics::MetricsWebContentsObserver::CreateForWebContents(
        tab.get(), std::make_unique<PredictorEmbedder>(tab.get()));
    return tab;
  }

  // Loads `path` and waits for the page and its references.
  void Load(content::WebContents* tab, const std::string& path) {
    content::LoadStopWaiter waiter(tab);
    tab->GetController().LoadURL(server_.GetURL("site.test", path));
    waiter.Wait();
  }

  uint64_t SavedBytes(Profile* profile) {
    return profile->GetPrefs()->GetUint64(kBandwidthSavedBytesPref);
  }

  base::test::TaskEnvironment task_environment_;
  // Real renderers load what the pages ask for.
  content::ScopedInProcessRenderers renderers_;
  content::ContentClient content_client_;
  content::ContentBrowserClient browser_client_;
  std::unique_ptr<TestingProfile> profile_ = TestingProfile::Builder().Build();
  Profile* otr_ = nullptr;
  net::test_server::EmbeddedTestServer server_;
};

// Follows one saving from the blocked requests to both the running total and the daily list, then
// checks that closing the tab does not add it a second time.
TEST_F(PerfPredictorTabHelperTest, APageSavingIsAddedOnceWhenTheNextPageStarts) {
  std::unique_ptr<content::WebContents> tab = MakeTab(profile_.get());
  PerfPredictorTabHelper* helper = PerfPredictorTabHelper::FromWebContents(tab.get());
  Load(tab.get(), "/first");
  // The image and the script were counted against the page; the document
  // itself arrived before its commit reset the predictor.
  EXPECT_EQ(2, helper->predictor().features().Find("resources.total.requestCount"));
  helper->OnSubresourceBlocked("http://ads.example/banner.gif");
  helper->OnSubresourceBlocked("http://ads.example/tag.js");
  // Read before the second load, since the start of that navigation resets the predictor.
  const double prediction = helper->predictor().PredictSavedBytes();
  // Below 1 the helper would record nothing, and the comparisons that follow would hold for 0
  // without proving anything.
  ASSERT_GT(prediction, 1);
  // Truncates as RecordPredictedSavings does, so the totals can be compared exactly.
  const uint64_t saving = static_cast<uint64_t>(prediction);

  // The start of this navigation records the first page, and its commit then resets the predictor
  // for the second.
  Load(tab.get(), "/second");
  EXPECT_EQ(saving, SavedBytes(profile_.get()));
  const base::Value::List& days = profile_->GetPrefs()->GetList(kDailySavingPredictionsPref);
  ASSERT_EQ(1u, days.size());
  // The list stores the value as a double, hence the cast of the truncated saving.
  EXPECT_EQ(static_cast<double>(saving), days[0].GetDict().FindDouble("value"));
  // The second page blocked nothing: closing the tab adds nothing.
  tab.reset();
  EXPECT_EQ(saving, SavedBytes(profile_.get()));
}

// No second navigation starts here, so the total can come only from WebContentsDestroyed.
TEST_F(PerfPredictorTabHelperTest, ClosingATabRecordsThePageItShowed) {
  std::unique_ptr<content::WebContents> tab = MakeTab(profile_.get());
  Load(tab.get(), "/only");
  PerfPredictorTabHelper::FromWebContents(tab.get())->OnSubresourceBlocked("http://ads.example/x");
  // The prediction has to be taken while the tab is alive, because the helper is destroyed with
  // it.
  const uint64_t saving = static_cast<uint64_t>(
      PerfPredictorTabHelper::FromWebContents(tab.get())->predictor().PredictSavedBytes());
  ASSERT_GT(saving, 0u);
  tab.reset();
  EXPECT_EQ(saving, SavedBytes(profile_.get()));
}

TEST_F(PerfPredictorTabHelperTest, WhatArrivesBeforeACommitIsDropped) {
  std::unique_ptr<content::WebContents> tab = MakeTab(profile_.get());
  PerfPredictorTabHelper* helper = PerfPredictorTabHelper::FromWebContents(tab.get());
  // No page has committed yet, so the navigation id is still -1: the start of the load below
  // records nothing, and its commit resets this request away.
  helper->OnSubresourceBlocked("http://ads.example/x");
  Load(tab.get(), "/page");
  // An absent feature, rather than one equal to 0, shows that the map was cleared and no blocked
  // request came after it.
  EXPECT_FALSE(helper->predictor().features().Find("adblockRequests"));
  // A report without a frame is not counted.
  const double loads = *helper->predictor().features().Find("resources.total.requestCount");
  // The helper returns on the null frame before it reads the load info, so a default one is
  // enough.
  helper->ResourceLoadComplete(nullptr, content::ResourceLoadInfo());
  EXPECT_EQ(loads, helper->predictor().features().Find("resources.total.requestCount"));
}

// The helper of a private tab has no statistics object but still writes a total, into the prefs of
// the private profile. The daily list of the regular profile has to stay empty.
TEST_F(PerfPredictorTabHelperTest, PrivateTabsAddToTheirOwnProfileButKeepNoStatistics) {
  otr_->GetPrefs();
  std::unique_ptr<content::WebContents> tab = MakeTab(otr_);
  Load(tab.get(), "/private");
  PerfPredictorTabHelper::FromWebContents(tab.get())->OnSubresourceBlocked("http://ads.example/x");
  // Destroying the tab is what triggers the recording, so the prefs are read afterwards.
  tab.reset();
  EXPECT_GT(SavedBytes(otr_), 0u);
  EXPECT_TRUE(profile_->GetPrefs()->GetList(kDailySavingPredictionsPref).empty());
}

// Uses three tabs for the three outcomes of the observer's commit: followed, stopped because the
// tab is private, and stopped because there is no helper.
TEST_F(PerfPredictorTabHelperTest, PageTimingsReachThePredictorOfRegularTabsOnly) {
  std::unique_ptr<content::WebContents> tab = MakeTab(profile_.get());
  Load(tab.get(), "/timed");
  // This reference points into the predictor, which belongs to the tab, so `tab` has to stay alive
  // while it is read.
  const FeatureMap& features =
      PerfPredictorTabHelper::FromWebContents(tab.get())->predictor().features();
  // Asserted rather than expected, because the comparison below dereferences the same feature.
  ASSERT_TRUE(features.Find("metrics.observedLoad"));
  EXPECT_LE(*features.Find("metrics.observedDomContentLoaded"),
            *features.Find("metrics.observedLoad"));
  // Headless tabs paint nothing.
  EXPECT_FALSE(features.Find("metrics.observedFirstVisualChange"));

  std::unique_ptr<content::WebContents> private_tab = MakeTab(otr_);
  Load(private_tab.get(), "/timed");
  // This tab does have a helper and a predictor, so the missing feature shows that the observer
  // stopped at commit and forwarded no timing.
  EXPECT_FALSE(PerfPredictorTabHelper::FromWebContents(private_tab.get())
                   ->predictor()
                   .features()
                   .Find("metrics.observedLoad"));
  // A tab without the helper loads as usual; its observer stops at commit.
  std::unique_ptr<content::WebContents> bare_tab = MakeTab(profile_.get(), false);
  Load(bare_tab.get(), "/timed");
  // FromWebContents looks the helper up without making one, so null here also shows that loading
  // the page did not attach it.
  EXPECT_FALSE(PerfPredictorTabHelper::FromWebContents(bare_tab.get()));
}

}  // namespace
}  // namespace zelko_perf_predictor
