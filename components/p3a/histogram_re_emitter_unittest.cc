/*
 * Feeds raw samples to the platform histograms and checks which answer the emitter records for
 * each. Many cases sit on either side of a mapping's edge, such as 5 and 6 or 10000 and 10001
 * bookmarks. The emitter is made before the first sample, because its observers see just what is
 * recorded while they are registered.
 */
#include "components/p3a/histogram_re_emitter.h"

#include "base/metrics/histogram_functions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace p3a {
namespace {

TEST(HistogramReEmitterTest, EachPlatformSampleRecordsOneAnswer) {
  base::test::TaskEnvironment task_environment;
  scoped_refptr<HistogramReEmitter> emitter = HistogramReEmitter::Create();
  struct Case {
    const char* source;
    int sample;
    const char* target;
    int answer;
  } cases[] = {
      {"Bookmarks.Count.OnProfileLoad", 5, "Zelko.Core.BookmarksCountOnProfileLoad.2", 0},
      {"Bookmarks.Count.OnProfileLoad", 6, "Zelko.Core.BookmarksCountOnProfileLoad.2", 1},
      {"Bookmarks.Count.OnProfileLoad", 10000, "Zelko.Core.BookmarksCountOnProfileLoad.2", 6},
      {"Bookmarks.Count.OnProfileLoad", 10001, "Zelko.Core.BookmarksCountOnProfileLoad.2", 7},
      {"DefaultBrowser.State", 3, "Zelko.Core.IsDefault", 1},
      {"DefaultBrowser.State", 2, "Zelko.Core.IsDefault", 0},
      {"DefaultBrowser.State", 4, "Zelko.Core.IsDefault", 0},
      {"Extensions.LoadExtension", 3, "Zelko.Core.NumberOfExtensions", 2},
      {"Extensions.LoadExtension", 5, "Zelko.Core.NumberOfExtensions", 3},
      {"Extensions.LoadExtension", 0, "Zelko.Core.NumberOfExtensions", 0},
      {"Tabs.TabCount", 1, "Zelko.Core.TabCount", 0},
      {"Tabs.TabCount", 50, "Zelko.Core.TabCount", 3},
      {"Tabs.TabCountPerLoad", 50, "Zelko.Core.TabCount", 3},
      {"Tabs.TabCount", 51, "Zelko.Core.TabCount", 4},
      {"Tabs.WindowCount", 0, "Zelko.Core.WindowCount.2", 0},
      {"Tabs.WindowCount", 5, "Zelko.Core.WindowCount.2", 2},
      {"Tabs.WindowCount", 6, "Zelko.Core.WindowCount.2", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " " << c.sample);
    // A tester counts what is recorded after its construction, so a new one per case keeps earlier
    // samples of the same target out of the expected total of 1.
    base::HistogramTester histograms;
    // The emitter goes by name and raw sample, so one counts histogram type can stand in for all
    // the sources.
    base::UmaHistogramCounts100000(c.source, c.sample);
    // The observer callbacks arrive as tasks on this sequence; without running them the target
    // would still be empty at the check.
    task_environment.RunUntilIdle();
    histograms.ExpectUniqueSample(c.target, c.answer, 1);
  }
  // Other histograms record nothing.
  base::HistogramTester histograms;
  base::UmaHistogramCounts100("Tabs.Other", 3);
  task_environment.RunUntilIdle();
  histograms.ExpectTotalCount("Zelko.Core.TabCount", 0);
}

}  // namespace
}  // namespace p3a
