// A profile's push-messaging channel (GCM). There is no push service here:
// the driver only keeps whether the channel may run, which is what the
// browser decides about it.
//
// Lives on the UI thread; owned by the profile's GCM profile service.
#ifndef COMPONENTS_GCM_DRIVER_GCM_DRIVER_H_
#define COMPONENTS_GCM_DRIVER_GCM_DRIVER_H_

#include "base/sequence_checker.h"

namespace gcm {

class GCMDriver {
 public:
  GCMDriver() = default;
  GCMDriver(const GCMDriver&) = delete;
  GCMDriver& operator=(const GCMDriver&) = delete;
  ~GCMDriver() = default;

  void Enable() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    enabled_ = true;
  }
  void Disable() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    enabled_ = false;
  }
  bool IsEnabled() const { return enabled_; }

 private:
  // The platform runs the channel unless told otherwise.
  bool enabled_ = true;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace gcm

#endif  // COMPONENTS_GCM_DRIVER_GCM_DRIVER_H_
