/*
 * Turns raw samples of a few platform histograms into coarse answers and records those in other
 * histograms. Create registers an observer for each source, and they all call OnSourceSample,
 * which picks the mapping by histogram name. The mapping functions give zero-based answers, and
 * the bucket count passed to RecordAnswer has to be larger than the highest of them.
 */
#include "components/p3a/histogram_re_emitter.h"

#include <array>

#include "base/debug/dump_without_crashing.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram.h"
#include "base/metrics/histogram_functions.h"

namespace p3a {
namespace {

constexpr char kBookmarks[] = "Bookmarks.Count.OnProfileLoad";
constexpr char kDefaultBrowser[] = "DefaultBrowser.State";
constexpr char kExtensions[] = "Extensions.LoadExtension";
constexpr char kTabCount[] = "Tabs.TabCount";
constexpr char kTabCountPerLoad[] = "Tabs.TabCountPerLoad";
constexpr char kWindowCount[] = "Tabs.WindowCount";

// A linear answer histogram of `answers` buckets (minimum 1).
void RecordAnswer(const char* name, int answer, int answers) {
  // With 4 answers the maximum is 3, and the buckets are 0, 1, 2 and "3 and up", so each answer
  // has its own.
  base::LinearHistogram::FactoryGet(name, 1, answers - 1, answers,
                                    base::HistogramBase::kUmaTargetedHistogramFlag)
      ->Add(answer);
}

// Counts the thresholds strictly below the sample: 5 gives 0, 6 gives 1, and 10001 exceeds all
// seven and gives 7.
int BookmarkAnswer(int sample) {
  constexpr std::array<int, 7> kThresholds = {5, 20, 100, 500, 1000, 5000, 10000};
  int answer = 0;
  for (int threshold : kThresholds) answer += threshold < sample;
  return answer;
}

// 2 to 4 extensions give 2, and 5 or more give 3.
int ExtensionAnswer(int sample) {
  if (sample <= 0) return 0;
  if (sample == 1) return 1;
  return sample <= 4 ? 2 : 3;
}

// The range test comes first, so a negative sample gets 4, like one above 50, and not 0. Samples
// of 0-1, 2-5, 6-10 and 11-50 give 0, 1, 2 and 3.
int TabAnswer(int sample) {
  if (sample < 0 || sample > 50) return 4;
  if (sample <= 1) return 0;
  if (sample <= 5) return 1;
  return sample <= 10 ? 2 : 3;
}

// 2 to 5 windows give 2, and 6 or more give 3.
int WindowAnswer(int sample) {
  if (sample <= 0) return 0;
  if (sample == 1) return 1;
  return sample <= 5 ? 2 : 3;
}

}  // namespace

// static
scoped_refptr<HistogramReEmitter> HistogramReEmitter::Create() {
  scoped_refptr<HistogramReEmitter> emitter(new HistogramReEmitter());
  for (const char* source :
       {kBookmarks, kDefaultBrowser, kExtensions, kTabCount, kTabCountPerLoad, kWindowCount}) {
    // The bound callback holds a reference to the emitter, which therefore stays alive while its
    // observers exist, even if the caller lets go of the returned pointer.
    emitter->observers_.push_back(
        std::make_unique<base::StatisticsRecorder::ScopedHistogramSampleObserver>(
            source, base::BindRepeating(&HistogramReEmitter::OnSourceSample, emitter)));
  }
  return emitter;
}

HistogramReEmitter::HistogramReEmitter() = default;

HistogramReEmitter::~HistogramReEmitter() {
  while (!observers_.empty()) {
    observers_.pop_back();
  }
}

void HistogramReEmitter::OnSourceSample(std::string_view histogram_name, uint64_t name_hash,
                                        base::HistogramBase::Sample sample) {
  if (histogram_name == kBookmarks) {
    RecordAnswer("Zelko.Core.BookmarksCountOnProfileLoad.2", BookmarkAnswer(sample), 9);
  } else if (histogram_name == kDefaultBrowser) {
    if (sample < 0 || sample > 3) {
      LOG(ERROR) << "HistogramReEmitter: unexpected default-browser state " << sample;
      base::debug::DumpWithoutCrashing();
    }
    // A state outside 0 to 3 has been logged and dumped above, but is still recorded, as false.
    base::UmaHistogramBoolean("Zelko.Core.IsDefault", sample == 1 || sample == 3);
  } else if (histogram_name == kExtensions) {
    RecordAnswer("Zelko.Core.NumberOfExtensions", ExtensionAnswer(sample), 4);
  } else if (histogram_name == kTabCount || histogram_name == kTabCountPerLoad) {
    RecordAnswer("Zelko.Core.TabCount", TabAnswer(sample), 5);
  } else if (histogram_name == kWindowCount) {
    RecordAnswer("Zelko.Core.WindowCount.2", WindowAnswer(sample), 4);
  }
}

}  // namespace p3a
