/*
 * Chooses the delay before the next run and hands it to MetricsScheduler through TaskDone, using
 * the average interval after a success and the back-off after a failure.
 */
#include "components/p3a/upload_scheduler.h"

#include <cmath>
#include <limits>
#include <utility>

#include "base/rand_util.h"
#include "zelko_domains/uniform_random.h"

namespace p3a {
namespace {

constexpr base::TimeDelta kFirstRunDelay = base::Seconds(60);
constexpr base::TimeDelta kMaxBackoffInterval = base::Hours(1);

}  // namespace

UploadScheduler::UploadScheduler(base::RepeatingClosure upload_callback,
                                 bool randomize_upload_interval,
                                 base::TimeDelta average_upload_interval)
    : MetricsScheduler(std::move(upload_callback), kFirstRunDelay),
      randomize_upload_interval_(randomize_upload_interval),
      average_upload_interval_(average_upload_interval) {}

UploadScheduler::~UploadScheduler() = default;

base::TimeDelta UploadScheduler::NextRandomInterval() const {
  // An exponential draw of mean 1: the low bit of a random byte picks which
  // half of the distribution u in [0, 0.5) stands for.
  const double u = zelko_domains::UniformRandomDouble() * 0.5;
  uint8_t byte = 0;
  base::RandBytes(&byte, 1);
  // With u = 0.25 the set bit gives about 0.29 and the clear bit about 1.39, either side of the
  // median 0.69.
  const double draw = (byte & 1) ? -std::log(1 - u) : -std::log(u);
  const double seconds = std::floor(average_upload_interval_.InSecondsF() * draw);
  // When u is 0 the draw is infinite and ends here; the negated test also catches NaN, before a
  // cast that could not hold them.
  if (!(seconds < static_cast<double>(std::numeric_limits<int64_t>::max() / 1000000))) {
    return base::TimeDelta::Max();
  }
  return base::Seconds(static_cast<int64_t>(seconds));
}

void UploadScheduler::UploadFinished(bool ok) {
  base::TimeDelta next;
  if (ok) {
    backoff_interval_ = initial_backoff_interval_;
    next = randomize_upload_interval_ ? NextRandomInterval() : average_upload_interval_;
  } else {
    next = backoff_interval_;
  }
  TaskDone(next);
  if (!ok) {
    // The delay just used was the old value; 2560 s is followed by 3600, not 5120.
    backoff_interval_ = std::min(backoff_interval_ * 2, kMaxBackoffInterval);
  }
}

}  // namespace p3a
