/*
 * Carries a measurement through its two halves, with a network exchange in between. PrepareMessage
 * splits the log into layers, begins the measurement and sends its points to the randomness server
 * together with the measurement state. OnRandomnessAnswer gets that state back with the server's
 * answer, finishes the measurement and reports to the owner. The state is released exactly where a
 * path ends: at once when the measurement cannot begin, otherwise after the answer has been
 * handled.
 */
#include "components/p3a/constellation_helper.h"

#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "base/logging.h"
#include "base/strings/string_split.h"

namespace p3a {

// The metadata client is declared before the points client, so it is built first and destroyed
// last; the points client is handed a pointer to it with each request. The loader factory is
// copied into both, while each callback has one taker and is moved.
ConstellationHelper::ConstellationHelper(
    PrefService& local_state, scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    NewMessageCallback message_callback,
    StarRandomnessMeta::RandomnessServerInfoCallback info_callback, const P3AConfig* config)
    : rand_meta_manager_(local_state, url_loader_factory, std::move(info_callback), config),
      // Unretained: the points client is owned and dies first.
      rand_points_manager_(url_loader_factory,
                           base::BindRepeating(&ConstellationHelper::OnRandomnessAnswer,
                                               base::Unretained(this)),
                           config),
      message_callback_(std::move(message_callback)) {}

ConstellationHelper::~ConstellationHelper() = default;

// Layers are separated by semicolons, with surrounding whitespace trimmed and empty pieces
// dropped, so "a; b;;c" gives the three layers a, b and c. When this returns false, the message
// callback is not run for the call.
bool ConstellationHelper::PrepareMessage(const std::string& histogram_name,
                                         MetricCadence cadence,
                                         std::string_view serialized_log) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  const RandomnessServerInfo* info = rand_meta_manager_.CurrentServerInfo(cadence);
  if (!info) {
    LOG(ERROR) << "ConstellationHelper: measurement preparation failed due to unavailable "
                  "server info";
    return false;
  }
  // 2.
  std::vector<std::string> layers = base::SplitString(
      serialized_log, ";", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  // 3.
  threshold_aggregation::MeasurementStateResult begun =
      threshold_aggregation::begin_measurement(layers, info->current_epoch);
  if (!begun.error.empty()) {
    LOG(ERROR) << "ConstellationHelper: measurement preparation failed: " << begun.error;
    threshold_aggregation::release_measurement_state(std::move(begun.state));
    return false;
  }
  // 4.-5.
  const ByteStrings points = threshold_aggregation::randomness_request_points(begun.state);
  // The points are taken from the state beforehand because this call moves the state away. The
  // epoch travels with the request and comes back with the answer.
  rand_points_manager_.SendRandomnessRequest(histogram_name, cadence, info->current_epoch,
                                             &rand_meta_manager_, std::move(begun.state),
                                             points);
  return true;
}

void ConstellationHelper::OnRandomnessAnswer(std::string histogram_name, MetricCadence cadence,
                                             uint8_t epoch,
                                             threshold_aggregation::MeasurementState state,
                                             std::optional<ByteStrings> points,
                                             std::optional<ByteStrings> proofs) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<std::string> message;
  // Looked up again instead of being kept across the exchange, so it may be null here although
  // PrepareMessage had it; the chain below tests it before using the verification key.
  const RandomnessServerInfo* info = rand_meta_manager_.CurrentServerInfo(cadence);
  // 1.-4.
  if (!points || !proofs) {
    // The exchange failed; the points client logged why.
  } else if (points->empty()) {
    LOG(ERROR) << "ConstellationHelper: no points for randomness request";
  } else if (proofs->empty()) {
    // Unproven randomness could come from anyone: the measurement would then
    // carry keys an attacker chose.
    LOG(ERROR) << "ConstellationHelper: randomness answer without proofs refused";
  } else if (!info) {
    LOG(ERROR) << "ConstellationHelper: failed to get server info while constructing message";
  } else {
    // 5.-7.
    threshold_aggregation::ConstellationMessageResult result =
        threshold_aggregation::finish_measurement({.points = *points, .proofs = *proofs}, state,
                                                  info->verification_key, {},
                                                  kConstellationThreshold);
    if (!result.error.empty()) {
      LOG(ERROR) << "ConstellationHelper: message construction failed: " << result.error;
    } else {
      message = base::Base64Encode(result.message);
    }
  }
  // 8.
  threshold_aggregation::release_measurement_state(std::move(state));
  // Reached on success and on failure alike, so an answer always produces one report; the message
  // is empty unless the measurement was finished without an error.
  message_callback_.Run(histogram_name, cadence, epoch, std::move(message));
}

}  // namespace p3a
