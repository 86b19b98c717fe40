/*
 * Has the randomness server evaluate a measurement's points and passes the decoded result on.
 * SendRandomnessRequest posts the points as base64 in JSON and binds the measurement's name, epoch
 * and state into the response callback, so the object itself keeps just the loader, one per
 * cadence. OnRandomnessResponse lets the StarRandomnessMeta that came with the request check the
 * certificate, then decodes points and proofs. Handled answers, good or bad, end in
 * data_callback_, which gets the measurement state back; absent points mark a failure.
 */
#include "components/p3a/star_randomness_points.h"

#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "components/p3a/p3a_config.h"
#include "components/p3a/star_randomness_meta.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/gurl.h"

namespace p3a {
namespace {

constexpr base::TimeDelta kRequestTimeout = base::Seconds(30);

constexpr net::NetworkTrafficAnnotationTag kRandomnessAnnotation =
    net::DefineNetworkTrafficAnnotation("p3a_star_randomness", R"(
      semantics {
        sender: "Zelko Privacy-Preserving Product Analytics STAR Randomness"
        description: "Asks the randomness server to evaluate the blinded points of one "
                     "measurement, from which the keys that encrypt the measurement are "
                     "derived; the server learns nothing about the measurement."
        trigger: "Sent automatically at intervals while the browser runs."
        data: "Blinded points and the current epoch."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "Users can enable or disable it in zelko://settings/privacy"
        policy_exception_justification: "Not implemented."
      })");

}  // namespace

// All or nothing: one element that isn't a string or valid base64 discards the whole list, so
// positions in the result match those in the input. An empty list gives an empty result, not
// nullopt.
std::optional<ByteStrings> DecodeBase64StringList(const base::Value::List& list) {
  ByteStrings result;
  for (const base::Value& element : list) {
    if (!element.is_string()) {
      LOG(ERROR) << "StarRandomnessPoints: list value is not string";
      return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = base::Base64Decode(element.GetString());
    if (!bytes) {
      LOG(ERROR) << "StarRandomnessPoints: failed to decode base64 value";
      return std::nullopt;
    }
    result.push_back(std::move(*bytes));
  }
  return result;
}

StarRandomnessPoints::StarRandomnessPoints(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    RandomnessDataCallback data_callback, const P3AConfig* config)
    : url_loader_factory_(std::move(url_loader_factory)),
      data_callback_(std::move(data_callback)),
      config_(config) {}

StarRandomnessPoints::~StarRandomnessPoints() = default;

// `meta` is bound as a raw pointer and used when the answer arrives, so it must still exist then.
void StarRandomnessPoints::SendRandomnessRequest(
    std::string histogram_name, MetricCadence cadence, uint8_t epoch, StarRandomnessMeta* meta,
    threshold_aggregation::MeasurementState state, const ByteStrings& points) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.-3.
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = GURL(config_->star_randomness_host_ + "/instances/" +
                      std::string(MetricCadenceName(cadence)) + "/randomness");
  request->method = "POST";
  // Puts the certificate into the response head, where CheckApprovedCertificate looks for it.
  request->send_ssl_info = true;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  // A request still running for this cadence is cancelled here. Its callback is destroyed with the
  // loader, so data_callback_ doesn't run for that measurement.
  loaders_.erase(cadence);
  // 4.
  base::Value::List encoded;
  for (const std::vector<uint8_t>& point : points) {
    encoded.Append(base::Base64Encode(point));
  }
  base::Value::Dict payload;
  payload.Set("points", std::move(encoded));
  payload.Set("epoch", static_cast<int>(epoch));
  std::optional<std::string> body = base::WriteJson(payload);
  if (!body) {
    LOG(ERROR) << "StarRandomnessPoints: failed to serialize randomness req payload";
    // This failure is reported synchronously, before the method returns.
    data_callback_.Run(std::move(histogram_name), cadence, epoch, std::move(state),
                       std::nullopt, std::nullopt);
    return;
  }
  // 5.
  auto loader = network::SimpleURLLoader::Create(std::move(request), kRandomnessAnnotation);
  loader->AttachStringForUpload(*body, "application/json");
  loader->SetTimeoutDuration(kRequestTimeout);
  // Ownership moves into the map before the download starts, so the call below goes through a
  // plain pointer.
  network::SimpleURLLoader* raw = loader.get();
  loaders_[cadence] = std::move(loader);
  // Unretained: the loader is owned here; its answer never outlives this.
  raw->DownloadToString(
      url_loader_factory_.get(),
      base::BindOnce(&StarRandomnessPoints::OnRandomnessResponse, base::Unretained(this),
                     std::move(histogram_name), cadence, epoch, meta, std::move(state)),
      kMaxRandomnessResponseSize);
}

void StarRandomnessPoints::OnRandomnessResponse(std::string histogram_name,
                                                MetricCadence cadence, uint8_t epoch,
                                                StarRandomnessMeta* meta,
                                                threshold_aggregation::MeasurementState state,
                                                std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Taken out of the map first: the local keeps the loader alive for the error code and the
  // response head, while the map is free for a new request that data_callback_ may send for this
  // cadence.
  std::unique_ptr<network::SimpleURLLoader> loader = std::move(loaders_[cadence]);
  loaders_.erase(cadence);
  // Moves the name and the state out, so it may run once at most; each use is followed by a
  // return.
  auto fail = [&] {
    data_callback_.Run(std::move(histogram_name), cadence, epoch, std::move(state),
                       std::nullopt, std::nullopt);
  };
  // 1.
  if (!body || body->empty()) {
    LOG(ERROR) << "StarRandomnessPoints: no response body for randomness request, "
               << "net error: " << net::ErrorToShortString(loader ? loader->NetError() : 0);
    fail();
    return;
  }
  // 2.
  if (!meta->CheckApprovedCertificate(loader.get())) {
    // After a certificate mismatch `meta` has already started a new attestation; this measurement
    // still fails and isn't sent again from here.
    fail();
    return;
  }
  // 3.
  loader.reset();
  base::JSONReader::Result parsed = base::JSONReader::ReadAndReturnValueWithError(
      *body, base::JSON_PARSE_DUREZEVI_EXTENSIONS);
  if (!parsed.has_value() || !parsed->is_dict()) {
    LOG(ERROR) << "StarRandomnessPoints: failed to parse randomness response json: "
               << (parsed.has_value() ? "" : parsed.error().message);
    fail();
    return;
  }
  const base::Value::Dict& root = parsed->GetDict();
  // 4.-5.
  const base::Value::List* points_list = root.FindList("points");
  if (!points_list) {
    LOG(ERROR) << "StarRandomnessPoints: failed to find points list in randomness response";
    fail();
    return;
  }
  std::optional<ByteStrings> points = DecodeBase64StringList(*points_list);
  if (!points) {
    fail();
    return;
  }
  // 6.
  ByteStrings proofs;
  // A reply without proofs is passed on with an empty list, but proofs that can't be decoded fail
  // the whole request. The receiver can tell the cases apart: nullopt for points and proofs means
  // failure, an empty proof list means the reply held none.
  if (const base::Value::List* proofs_list = root.FindList("proofs")) {
    std::optional<ByteStrings> decoded = DecodeBase64StringList(*proofs_list);
    if (!decoded) {
      fail();
      return;
    }
    proofs = std::move(*decoded);
  }
  // 7.
  data_callback_.Run(std::move(histogram_name), cadence, epoch, std::move(state),
                     std::move(points), std::move(proofs));
}

}  // namespace p3a
