// The randomness exchange of one threshold-aggregation measurement: posts
// the measurement's blinded points for the current epoch to the randomness
// server of its cadence, checks that the reply comes from the approved
// server, decodes the evaluated points and their proofs and hands them back
// with the measurement state. At most one request per cadence is in flight;
// a newer one cancels the older, whose answer never arrives.
//
// Lives on the UI thread, inside the Constellation helper.
#ifndef COMPONENTS_P3A_STAR_RANDOMNESS_POINTS_H_
#define COMPONENTS_P3A_STAR_RANDOMNESS_POINTS_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/p3a/metric_cadence.h"
#include "components/p3a/threshold_aggregation/threshold_aggregation_client.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace p3a {

class StarRandomnessMeta;
struct P3AConfig;

using ByteStrings = std::vector<std::vector<uint8_t>>;

class StarRandomnessPoints {
 public:
  // (name, cadence, epoch, state, points, proofs); points and proofs are
  // both none on every failure.
  using RandomnessDataCallback = base::RepeatingCallback<void(
      std::string, MetricCadence, uint8_t, threshold_aggregation::MeasurementState,
      std::optional<ByteStrings>, std::optional<ByteStrings>)>;

  // `config` must outlive the object.
  StarRandomnessPoints(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                       RandomnessDataCallback data_callback, const P3AConfig* config);
  StarRandomnessPoints(const StarRandomnessPoints&) = delete;
  StarRandomnessPoints& operator=(const StarRandomnessPoints&) = delete;
  ~StarRandomnessPoints();

  // `meta` must outlive the request.
  void SendRandomnessRequest(std::string histogram_name, MetricCadence cadence, uint8_t epoch,
                             StarRandomnessMeta* meta,
                             threshold_aggregation::MeasurementState state,
                             const ByteStrings& points);

 private:
  void OnRandomnessResponse(std::string histogram_name, MetricCadence cadence, uint8_t epoch,
                            StarRandomnessMeta* meta,
                            threshold_aggregation::MeasurementState state,
                            std::optional<std::string> body);

  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  std::map<MetricCadence, std::unique_ptr<network::SimpleURLLoader>> loaders_;
  RandomnessDataCallback data_callback_;
  const P3AConfig* const config_;
  SEQUENCE_CHECKER(sequence_checker_);
};

// Each element of `list` as the bytes of its standard base64; none when one
// is not a string or not base64 (logged).
std::optional<ByteStrings> DecodeBase64StringList(const base::Value::List& list);

}  // namespace p3a

#endif  // COMPONENTS_P3A_STAR_RANDOMNESS_POINTS_H_
