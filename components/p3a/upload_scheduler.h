// The repeating timer of one kind of statistics task of one cadence: the
// first run comes 60 s after Start; after a success the next comes after a
// randomised interval (exponential, mean the configured average) or the
// fixed average, after a failure after a back-off of 5 s doubling to 1 h.
//
// Lives on the UI thread.
#ifndef COMPONENTS_P3A_UPLOAD_SCHEDULER_H_
#define COMPONENTS_P3A_UPLOAD_SCHEDULER_H_

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "components/metrics/metrics_scheduler.h"

namespace p3a {

class UploadScheduler : public metrics::MetricsScheduler {
 public:
  UploadScheduler(base::RepeatingClosure upload_callback, bool randomize_upload_interval,
                  base::TimeDelta average_upload_interval);
  UploadScheduler(const UploadScheduler&) = delete;
  UploadScheduler& operator=(const UploadScheduler&) = delete;
  ~UploadScheduler() override;

  void UploadFinished(bool ok);

  base::TimeDelta backoff_interval() const { return backoff_interval_; }

 private:
  base::TimeDelta NextRandomInterval() const;

  const base::TimeDelta initial_backoff_interval_ = base::Seconds(5);
  base::TimeDelta backoff_interval_ = initial_backoff_interval_;
  const bool randomize_upload_interval_;
  const base::TimeDelta average_upload_interval_;
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_UPLOAD_SCHEDULER_H_
