// What the threshold-aggregation client must know about the randomness
// server per cadence before it can prepare a measurement: the current epoch,
// when the next one starts and the server's public key for the randomness
// proofs ("server info"). Fetched from the server, cached in local state
// until the epoch ends, retried with back-off. With enclave attestation on
// (the default), every reply must come over a TLS certificate that an
// attested enclave vouched for.
//
// Lives on the UI thread, inside the Constellation helper.
#ifndef COMPONENTS_P3A_STAR_RANDOMNESS_META_H_
#define COMPONENTS_P3A_STAR_RANDOMNESS_META_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/feature_list.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/p3a/metric_cadence.h"
#include "components/p3a/nitro_utils/attestation.h"
#include "components/p3a/threshold_aggregation/threshold_aggregation_client.h"

class PrefRegistrySimple;
class PrefService;

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace p3a {

struct P3AConfig;

BASE_DECLARE_FEATURE(kConstellationEnclaveAttestation);

inline constexpr char kRandomnessMetaPref[] = "zelko.p3a.randomness_meta";
inline constexpr char kApprovedCertFingerprintPref[] = "zelko.p3a.approved_cert_fp";
// Set once a failed attestation was reported as an error; later failures
// (this run's retries and later starts) are verbose until one succeeds.
inline constexpr char kAttestationFailureReportedPref[] = "zelko.p3a.attestation_failure_reported";

// Server answers above this size are refused.
inline constexpr size_t kMaxRandomnessResponseSize = 128 * 1024;

struct RandomnessServerInfo {
  RandomnessServerInfo();
  RandomnessServerInfo(RandomnessServerInfo&&);
  RandomnessServerInfo& operator=(RandomnessServerInfo&&);
  ~RandomnessServerInfo();

  uint8_t current_epoch = 0;
  base::Time next_epoch_time;
  // Fetched from the server with an epoch other than the last one known.
  bool epoch_changed = false;
  threshold_aggregation::VerificationKey verification_key;
};

class StarRandomnessMeta {
 public:
  using RandomnessServerInfoCallback =
      base::RepeatingCallback<void(MetricCadence, const RandomnessServerInfo*)>;

  static void RegisterServerInfoPrefs(PrefRegistrySimple* registry);
  static void RegisterLegacyServerInfoPrefs(PrefRegistrySimple* registry);
  static void MigrateLegacyServerInfoPrefs(PrefService& local_state);

  // `local_state` and `config` must outlive the object.
  StarRandomnessMeta(PrefService& local_state,
                     scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                     RandomnessServerInfoCallback info_callback, const P3AConfig* config);
  StarRandomnessMeta(const StarRandomnessMeta&) = delete;
  StarRandomnessMeta& operator=(const StarRandomnessMeta&) = delete;
  ~StarRandomnessMeta();

  // Makes sure the cadence gets current server info; it arrives through the
  // callback (never synchronously before this returns, except from cache).
  void RequestServerInfo(MetricCadence cadence);
  // The cadence's current info; none until it arrives, and again from each
  // RequestServerInfo until the answer.
  const RandomnessServerInfo* CurrentServerInfo(MetricCadence cadence) const;
  // Whether `loader`'s reply came from the approved server.
  bool CheckApprovedCertificate(network::SimpleURLLoader* url_loader);

  bool attestation_active() const;
  base::TimeDelta retry_delay(MetricCadence cadence) const;

 private:
  struct ServerInfoState {
    ServerInfoState();
    ~ServerInfoState();
    bool cache_consulted = false;
    std::optional<uint8_t> known_epoch;
    base::OneShotTimer retry_timer;
    base::TimeDelta retry_delay;
    std::unique_ptr<network::SimpleURLLoader> info_loader;
    std::unique_ptr<RandomnessServerInfo> server_info;
  };

  bool TryCachedInfo(MetricCadence cadence);
  void OnServerInfoResponse(MetricCadence cadence, std::optional<std::string> body);
  void ScheduleServerInfoRetry(MetricCadence cadence);
  threshold_aggregation::VerificationKey LoadServerPublicKey(const std::string* key_base64);
  void StartAttestation(bool request_info_afterwards);
  void OnAttestationResult(bool request_info_afterwards, std::optional<std::string> cert_der);

  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  PrefService& local_state_;
  std::map<MetricCadence, std::unique_ptr<ServerInfoState>> states_;
  RandomnessServerInfoCallback info_callback_;
  const P3AConfig* const config_;
  std::optional<nitro_utils::Sha256Digest> approved_cert_fingerprint_;
  nitro_utils::Sha256Digest attestation_root_ = nitro_utils::kAwsNitroRootFingerprint;
  bool attestation_in_progress_ = false;
  // The attestation in flight; destroyed with this object, which cancels it.
  std::unique_ptr<nitro_utils::AttestationRequest> attestation_request_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<StarRandomnessMeta> weak_factory_{this};
};

// "sha256/" and the standard base64 of the digest.
std::string FingerprintText(const nitro_utils::Sha256Digest& digest);
std::optional<nitro_utils::Sha256Digest> FingerprintFromText(const std::string& text);
nitro_utils::Sha256Digest Sha256Of(const std::string& bytes);

}  // namespace p3a

#endif  // COMPONENTS_P3A_STAR_RANDOMNESS_META_H_
