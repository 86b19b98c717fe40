/*
 * Drives BandwidthSavingsPredictor with hand-made loads, timings and blocked URLs and reads the
 * outcome from features() or PredictSavedBytes. The early tests pin which features an event
 * changes; the last one runs the guards around the model. Tests that need entity names fill a
 * NamedThirdPartyRegistry from inline JSON and run the task environment until idle before using
 * it, and the others pass a null registry. The registry is declared ahead of the predictors
 * because they keep a bare pointer to it.
 */
#include "components/zelko_perf_predictor/browser/bandwidth_savings_predictor.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "components/zelko_perf_predictor/browser/bandwidth_linreg.h"
#include "components/zelko_perf_predictor/browser/named_third_party_registry.h"
#include "content/public/browser/web_contents_observer.h"
#include "gtest/gtest.h"

namespace zelko_perf_predictor {
namespace {

using network::mojom::RequestDestination;

// Takes body and received sizes separately because they feed different features: body goes to the
// resources sizes, received to transfer.total.size.
content::ResourceLoadInfo Load(const std::string& url, RequestDestination destination,
                               int64_t body, int64_t received) {
  content::ResourceLoadInfo info;
  info.original_url = info.final_url = GURL(url);
  info.request_destination = destination;
  info.raw_body_bytes = body;
  info.total_received_bytes = received;
  return info;
}

// Its registrable domain is news.example, which makes static.news.example first-party and
// cdn.elsewhere.example third-party.
const GURL kPage("https://www.news.example/article");

TEST(BandwidthSavingsPredictorTest, ResourcesCountByTypeAndParty) {
  BandwidthSavingsPredictor predictor(nullptr);
  struct Case {
    const char* url;
    RequestDestination destination;
    bool third_party;
    const char* type;
  } cases[] = {
      {"https://static.news.example/a.js", RequestDestination::kScript, false, "script"},
      {"https://news.example/s.css", RequestDestination::kStyle, false, "stylesheet"},
      {"https://cdn.elsewhere.example/f.woff", RequestDestination::kFont, true, "font"},
      {"https://93.184.216.34/p.png", RequestDestination::kImage, true, "image"},
      {"data:text/plain,x", RequestDestination::kEmpty, true, "other"},
      {"https://www.news.example/frame", RequestDestination::kFrame, false, "other"},
      {"https://www.news.example/inner", RequestDestination::kIframe, false, "document"},
      {"https://www.news.example/v.mp4", RequestDestination::kVideo, false, "media"},
      {"https://www.news.example/t.vtt", RequestDestination::kTrack, false, "media"},
      {"https://www.news.example/e", RequestDestination::kEmbed, false, "other"},
  };
  double third_party = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string type = c.type;
    // Types recur in the table (media twice, other three times), so the check is for a rise of
    // one, not for a fixed count.
    const double before = predictor.features().Find("resources." + type + ".requestCount")
                              .value_or(0);
    predictor.OnResourceLoaded(kPage, Load(c.url, c.destination, 100, 150));
    EXPECT_EQ(before + 1, predictor.features().Find("resources." + type + ".requestCount"));
    third_party += c.third_party ? 1 : 0;
    EXPECT_EQ(third_party,
              predictor.features().Find("resources.third-party.requestCount").value_or(0));
  }
  // With ten loads of 100 body and 150 received bytes, three of them third-party, the sums are
  // 1000, 1500 and 300.
  const double n = std::size(cases);
  EXPECT_EQ(n, predictor.features().Find("resources.total.requestCount"));
  EXPECT_EQ(100 * n, predictor.features().Find("resources.total.size"));
  EXPECT_EQ(150 * n, predictor.features().Find("transfer.total.size"));
  EXPECT_EQ(100 * third_party, predictor.features().Find("resources.third-party.size"));
}

TEST(BandwidthSavingsPredictorTest, LoadsOfPagesThatAreNotWebPagesChangeNothing) {
  BandwidthSavingsPredictor predictor(nullptr);
  // None of these is an http or https URL with a host, so OnResourceLoaded returns before touching
  // a feature, although the resource itself is an ordinary image.
  for (const char* page : {"", "file:///tmp/x.html", "talvex://settings", "about:blank"}) {
    predictor.OnResourceLoaded(GURL(page),
                               Load("https://a.example/x", RequestDestination::kImage, 5, 9));
  }
  EXPECT_TRUE(predictor.features().empty());
  EXPECT_EQ(0, predictor.PredictSavedBytes());
}

TEST(BandwidthSavingsPredictorTest, TimingsSetTheirFeaturesAndKeepTheOthers) {
  BandwidthSavingsPredictor predictor(nullptr);
  page_load_metrics::mojom::PageLoadTiming timing;
  timing.document_timing.load_event_start = base::Microseconds(2500500);
  predictor.OnTimingUpdated(timing);
  EXPECT_EQ(2500.5, predictor.features().Find("metrics.observedLoad"));
  // A timing the record lacks leaves no entry at all, instead of a 0.
  EXPECT_FALSE(predictor.features().Find("metrics.firstMeaningfulPaint"));
  timing.paint_timing.first_meaningful_paint = base::Milliseconds(900);
  // The largest TimeDelta stands for infinity and has to come out as a floating-point infinity,
  // not as a huge finite number of milliseconds.
  timing.paint_timing.first_contentful_paint = base::TimeDelta::Max();
  timing.document_timing.dom_content_loaded_event_start = base::Milliseconds(700);
  predictor.OnTimingUpdated(timing);
  EXPECT_EQ(900, predictor.features().Find("metrics.firstMeaningfulPaint"));
  EXPECT_EQ(700, predictor.features().Find("metrics.observedDomContentLoaded"));
  EXPECT_TRUE(std::isinf(*predictor.features().Find("metrics.observedFirstVisualChange")));
}

TEST(BandwidthSavingsPredictorTest, BlockedRequestsCountAndFlagTheirNamedEntity) {
  base::test::TaskEnvironment task_environment;
  NamedThirdPartyRegistry registry;
  registry.InitializeWithText(R"([{"name": "Facebook", "domains": ["facebook.net"]}])");
  // Lets any task posted by InitializeWithText finish before lookups depend on the names.
  task_environment.RunUntilIdle();
  BandwidthSavingsPredictor predictor(&registry);
  for (int k = 0; k < 3; ++k) {
    predictor.OnSubresourceBlocked("https://connect.facebook.net/sdk.js");
  }
  predictor.OnSubresourceBlocked("https://unknown.example/ad.js");
  // Three blocks of the named entity and one of an unknown host count as 4, but the flag is set,
  // not added to, and stays 1.
  EXPECT_EQ(4, predictor.features().Find("adblockRequests"));
  EXPECT_EQ(1, predictor.features().Find("thirdParties.Facebook.blocked"));
  // Without a registry, blocked requests only count.
  BandwidthSavingsPredictor unnamed(nullptr);
  unnamed.OnSubresourceBlocked("https://connect.facebook.net/sdk.js");
  EXPECT_EQ(1u, unnamed.features().size());
}

TEST(BandwidthSavingsPredictorTest, PredictionsAreGuarded) {
  base::test::TaskEnvironment task_environment;
  NamedThirdPartyRegistry registry;
  registry.InitializeWithText(R"([
      {"name": "Proper Media", "domains": ["proper.example"]},
      {"name": "FirstImpression", "domains": ["first.example"]},
      {"name": "Rozido/Doubleclick Ads", "domains": ["rozidoads.example"]}])");
  task_environment.RunUntilIdle();
  // Blocking these three and 80 other requests makes the model predict
  // about 100 MB, more than the 20 MiB that needs a page of a sixth of it.
  const std::vector<std::string> big = {"https://proper.example/a", "https://first.example/a",
                                        "https://rozidoads.example/a"};
  struct Case {
    const char* what;
    int64_t transferred;
    // These match no domain in the registry and just raise adblockRequests. In the big cases 80 of
    // them plus the three named ones make 83; at 84 the model would call the page an outlier and
    // return 0.
    int other_blocked;
    bool big_saving;
    bool expect_saving;
  } cases[] = {
      {"nothing transferred", 0, 2, false, false},
      {"nothing blocked", 5000, 0, false, false},
      {"an ordinary page", 5000, 2, false, true},
      {"a huge saving on a small page", 1000000, 80, true, false},
      {"a huge saving on a page a sixth of its size", 20000000, 80, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BandwidthSavingsPredictor predictor(&registry);
    // The document's body is not counted in any standard feature here, so
    // that the page's size moves only the guard.
    predictor.OnResourceLoaded(kPage,
                               Load(kPage.spec(), RequestDestination::kDocument, 0, c.transferred));
    for (int k = 0; k < c.other_blocked; ++k) {
      predictor.OnSubresourceBlocked("https://ads.example/x");
    }
    if (c.big_saving) {
      for (const std::string& url : big) {
        predictor.OnSubresourceBlocked(url);
      }
    }
    const double model = BandwidthLinregPredict(predictor.features());
    if (c.big_saving) {
      // The bounds keep the table's cases meaningful: above 20971520 the prediction needs over
      // 3495253 bytes transferred, so 1000000 is too little, and a sixth of it stays under the
      // 20000000 of the last case.
      ASSERT_GT(model, 20971520.0);
      ASSERT_LT(model / 6, 20000000.0);
    }
    EXPECT_EQ(c.expect_saving ? model : 0, predictor.PredictSavedBytes());
    // Reset drops the page URL and the features together, so the next prediction stops at its
    // first check.
    predictor.Reset();
    EXPECT_EQ(0, predictor.PredictSavedBytes());
    EXPECT_TRUE(predictor.features().empty());
  }
}

}  // namespace
}  // namespace zelko_perf_predictor
