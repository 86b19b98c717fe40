// Turns one staged answer of a preparation store (its layer text) into a
// finished threshold-aggregation message: begins a measurement, has the
// randomness server evaluate its blinded points, finishes the measurement
// with the answer and hands the message (base64) or a failure to the owner.
// Owns the randomness server's metadata and points clients.
//
// An answer without proofs is refused: randomness is only used once the
// server proved it.
//
// Lives on the UI thread; owned by the message manager.
#ifndef COMPONENTS_P3A_CONSTELLATION_HELPER_H_
#define COMPONENTS_P3A_CONSTELLATION_HELPER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "components/p3a/metric_cadence.h"
#include "components/p3a/star_randomness_meta.h"
#include "components/p3a/star_randomness_points.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace p3a {

struct P3AConfig;

inline constexpr uint32_t kConstellationThreshold = 50;

class ConstellationHelper {
 public:
  // (name, cadence, epoch, message or none).
  using NewMessageCallback = base::RepeatingCallback<void(
      const std::string&, MetricCadence, uint8_t, std::optional<std::string>)>;

  // `local_state` and `config` must outlive the helper.
  ConstellationHelper(PrefService& local_state,
                      scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                      NewMessageCallback message_callback,
                      StarRandomnessMeta::RandomnessServerInfoCallback info_callback,
                      const P3AConfig* config);
  ConstellationHelper(const ConstellationHelper&) = delete;
  ConstellationHelper& operator=(const ConstellationHelper&) = delete;
  ~ConstellationHelper();

  // True when a randomness request went out; the message follows through
  // the callback. False (nothing sent) without server info for the cadence
  // or when the measurement cannot begin.
  bool PrepareMessage(const std::string& histogram_name, MetricCadence cadence,
                      std::string_view serialized_log);

  StarRandomnessMeta* star_randomness_meta() { return &rand_meta_manager_; }

 private:
  void OnRandomnessAnswer(std::string histogram_name, MetricCadence cadence, uint8_t epoch,
                          threshold_aggregation::MeasurementState state,
                          std::optional<ByteStrings> points, std::optional<ByteStrings> proofs);

  StarRandomnessMeta rand_meta_manager_;
  StarRandomnessPoints rand_points_manager_;
  NewMessageCallback message_callback_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace p3a

#endif  // COMPONENTS_P3A_CONSTELLATION_HELPER_H_
