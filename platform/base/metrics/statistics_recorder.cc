/*
 * Holds the registry that maps names to histograms and passes new samples to observers. Registries
 * form a stack linked by previous_: lookups, registration and notification use the one on top, and
 * destroying it brings back the one below. A single lock guards the stack and the maps. Observer
 * callbacks are run or posted after that lock is released, from state shared with the observer, so
 * a queued call can outlive the observer itself.
 */
#include "base/metrics/statistics_recorder.h"

#include <algorithm>
#include <atomic>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"

namespace base {
namespace {

// Recursive because Current() runs with the lock held and, on first use, calls
// CreateTemporaryForTesting(), which takes it again.
std::recursive_mutex& RecorderLock() {
  static std::recursive_mutex lock;
  return lock;
}

// The current registry. The process's first one is never destroyed, so
// histograms stay valid until exit.
StatisticsRecorder*& CurrentSlot() {
  static StatisticsRecorder* current = nullptr;
  return current;
}

}  // namespace

// Shared by the observer, the registry entry and posted calls, so it stays valid for whichever of
// them lasts longest. The flag tells late calls that the observer is gone.
struct StatisticsRecorder::ScopedHistogramSampleObserver::State {
  OnSampleCallback callback;
  scoped_refptr<SequencedTaskRunner> task_runner;
  std::atomic<bool> alive{true};
};

uint64_t HashMetricName(std::string_view name) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : name) {
    // The cast keeps bytes of 0x80 and above from being sign-extended into the upper bits. The
    // order, XOR before multiply, is part of the hash: swapping it changes the values observers
    // see.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

StatisticsRecorder::StatisticsRecorder() = default;

StatisticsRecorder::~StatisticsRecorder() {
  std::lock_guard<std::recursive_mutex> hold(RecorderLock());
  // Only the top registry is popped. Temporary ones must go in reverse order of creation, since a
  // newer one holds a raw pointer to the one below.
  if (CurrentSlot() == this) CurrentSlot() = previous_;
}

StatisticsRecorder::ScopedHistogramSampleObserver::
    ScopedHistogramSampleObserver(const std::string& histogram_name,
                                  OnSampleCallback callback)
    : histogram_name_(histogram_name), state_(std::make_shared<State>()) {
  state_->callback = std::move(callback);
  // Decided once, at construction. Without a current sequence the runner stays null, and
  // NotifySample() then calls back directly.
  if (SequencedTaskRunner::HasCurrentDefault()) {
    state_->task_runner = SequencedTaskRunner::GetCurrentDefault();
  }
  std::lock_guard<std::recursive_mutex> hold(RecorderLock());
  Current().observers_.emplace(histogram_name_, state_);
}

StatisticsRecorder::ScopedHistogramSampleObserver::
    ~ScopedHistogramSampleObserver() {
  // Cleared before waiting for the lock, so calls already queued are dropped even while the entry
  // is still in the map.
  state_->alive = false;
  std::lock_guard<std::recursive_mutex> hold(RecorderLock());
  // The observer may have been made in another registry (tests swap them).
  for (StatisticsRecorder* recorder = CurrentSlot(); recorder;
       recorder = recorder->previous_) {
    auto range = recorder->observers_.equal_range(histogram_name_);
    for (auto it = range.first; it != range.second; ++it) {
      // Several observers may share a name, so the state pointer identifies this one's entry.
      if (it->second == state_) {
        recorder->observers_.erase(it);
        return;
      }
    }
  }
}

StatisticsRecorder& StatisticsRecorder::Current() {
  StatisticsRecorder*& current = CurrentSlot();
  // First use only. CreateTemporaryForTesting() already sets the slot; release() gives up
  // ownership so that the registry stays alive.
  if (!current) {
    // Deliberately leaked: histograms outlive every other object.
    current = StatisticsRecorder::CreateTemporaryForTesting().release();
  }
  return *current;
}

HistogramBase* StatisticsRecorder::FindHistogram(std::string_view name) {
  std::lock_guard<std::recursive_mutex> hold(RecorderLock());
  StatisticsRecorder& recorder = Current();
  auto it = recorder.histograms_.find(name);
  return it == recorder.histograms_.end() ? nullptr : it->second.get();
}

std::vector<HistogramBase*> StatisticsRecorder::GetHistograms() {
  std::lock_guard<std::recursive_mutex> hold(RecorderLock());
  std::vector<HistogramBase*> result;
  for (auto& [name, histogram] : Current().histograms_) {
    result.push_back(histogram.get());
  }
  return result;
}

size_t StatisticsRecorder::GetHistogramCount() {
  std::lock_guard<std::recursive_mutex> hold(RecorderLock());
  return Current().histograms_.size();
}

HistogramBase* StatisticsRecorder::RegisterOrDeleteDuplicate(
    std::unique_ptr<HistogramBase> histogram) {
  CHECK(histogram);
  std::lock_guard<std::recursive_mutex> hold(RecorderLock());
  auto& histograms = Current().histograms_;
  auto it = histograms.find(histogram->histogram_name());
  // The histogram passed in is destroyed on return, so callers must go on with the returned
  // pointer.
  if (it != histograms.end()) return it->second.get();
  // Copied first because the histogram itself is moved away in the next statement.
  std::string name = histogram->histogram_name();
  return histograms.emplace(std::move(name), std::move(histogram))
      .first->second.get();
}

std::unique_ptr<StatisticsRecorder>
StatisticsRecorder::CreateTemporaryForTesting() {
  std::lock_guard<std::recursive_mutex> hold(RecorderLock());
  std::unique_ptr<StatisticsRecorder> recorder(new StatisticsRecorder());
  // Must be saved before the slot is overwritten, or the older registry could not come back.
  recorder->previous_ = CurrentSlot();
  CurrentSlot() = recorder.get();
  return recorder;
}

void StatisticsRecorder::NotifySample(const std::string& histogram_name,
                                      HistogramBase::Sample sample) {
  // Copied under the lock and used after it is released, so a callback can record samples or
  // remove observers without the registry lock being held.
  std::vector<std::shared_ptr<ScopedHistogramSampleObserver::State>> targets;
  {
    std::lock_guard<std::recursive_mutex> hold(RecorderLock());
    auto range = Current().observers_.equal_range(histogram_name);
    for (auto it = range.first; it != range.second; ++it) {
      targets.push_back(it->second);
    }
  }
  // Skips the hashing when nobody watches this name, which matters as this runs for each added
  // sample.
  if (targets.empty()) return;
  const uint64_t hash = HashMetricName(histogram_name);
  for (const auto& state : targets) {
    if (!state->task_runner) {
      if (state->alive) state->callback.Run(histogram_name, hash, sample);
      continue;
    }
    // Posted even when the sample is recorded on the observer's own sequence, so the callback does
    // not run inside the recording call.
    state->task_runner->PostTask(
        FROM_HERE,
        BindOnce(
            [](std::shared_ptr<ScopedHistogramSampleObserver::State> state,
               std::string name, uint64_t hash, HistogramBase::Sample sample) {
              // The observer may be gone by the time this runs.
              if (state->alive) state->callback.Run(name, hash, sample);
            },
            state, histogram_name, hash, sample));
  }
}

}  // namespace base
