/*
 * Obtains the randomness server's info for each cadence and hands it to a callback.
 * RequestServerInfo first needs an approved certificate fingerprint if attestation is active, then
 * tries the cached copy, then sends a request whose answer OnServerInfoResponse checks, parses,
 * stores and delivers. Failed answers go to ScheduleServerInfoRetry, whose timer leads back to
 * RequestServerInfo. Epoch, timer, loader and info are held per cadence, while the fingerprint and
 * the attestation in flight are shared. The prefs must be registered before an object is
 * constructed, since the constructor reads the stored fingerprint.
 */
#include "components/p3a/star_randomness_meta.h"

#include <openssl/sha.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/values_util.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/values.h"
#include "components/p3a/p3a_config.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/gurl.h"

namespace p3a {

// Attestation pins the randomness server where it is switched on; off by
// default.
BASE_FEATURE(kConstellationEnclaveAttestation, "ZelkoP3AConstellationEnclaveAttestation",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

// Fields of the dictionary kept for one cadence; kRandomnessMetaPref maps cadence names to such
// dictionaries.
constexpr char kCurrentPkKey[] = "current_pk";
constexpr char kCurrentEpochKey[] = "current_epoch";
constexpr char kNextEpochTimeKey[] = "next_epoch_time";
// Flat prefs with no cadence in them; MigrateLegacyServerInfoPrefs moves their values under
// "typical".
constexpr char kLegacyCurrentPkPref[] = "zelko.p3a.current_pk";
constexpr char kLegacyCurrentEpochPref[] = "zelko.p3a.current_epoch";
constexpr char kLegacyNextEpochTimePref[] = "zelko.p3a.next_epoch_time";
constexpr char kFingerprintPrefix[] = "sha256/";

constexpr base::TimeDelta kInitialRetryDelay = base::Seconds(5);
constexpr base::TimeDelta kMaxRetryDelay = base::Seconds(3600);
constexpr base::TimeDelta kRequestTimeout = base::Seconds(30);

constexpr net::NetworkTrafficAnnotationTag kServerInfoAnnotation =
    net::DefineNetworkTrafficAnnotation("p3a_star_server_info", R"(
      semantics {
        sender: "Zelko Privacy-Preserving Product Analytics STAR Randomness Server Info"
        description: "Asks for the current epoch and the time of the next epoch, used to "
                     "derive keys for encrypting analytics with the STAR protocol "
                     "(https://arxiv.org/abs/2109.10074)."
        trigger: "Sent automatically at intervals while the browser runs."
        data: "Request for randomness server info."
        destination: WEBSITE
      }
      policy {
        cookies_allowed: NO
        setting: "Users can enable or disable it in zelko://settings/privacy"
        policy_exception_justification: "Not implemented."
      })");

}  // namespace

nitro_utils::Sha256Digest Sha256Of(const std::string& bytes) {
  nitro_utils::Sha256Digest digest;
  SHA256(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), digest.data());
  return digest;
}

std::string FingerprintText(const nitro_utils::Sha256Digest& digest) {
  return kFingerprintPrefix + base::Base64Encode(digest);
}

// Inverse of FingerprintText. Text without the prefix, with bad base64 or with a length other than
// 32 bytes gives nullopt. The constructor then starts without an approved certificate, so an
// unreadable pref leads to a new attestation, if that is active, and not to a failure.
std::optional<nitro_utils::Sha256Digest> FingerprintFromText(const std::string& text) {
  if (!text.starts_with(kFingerprintPrefix)) {
    return std::nullopt;
  }
  // sizeof counts the terminating zero, so 8 - 1 = 7 skips exactly "sha256/".
  std::optional<std::vector<uint8_t>> bytes =
      base::Base64Decode(std::string_view(text).substr(sizeof(kFingerprintPrefix) - 1));
  if (!bytes || bytes->size() != 32) {
    return std::nullopt;
  }
  nitro_utils::Sha256Digest digest;
  std::copy(bytes->begin(), bytes->end(), digest.begin());
  return digest;
}

RandomnessServerInfo::RandomnessServerInfo() = default;
RandomnessServerInfo::RandomnessServerInfo(RandomnessServerInfo&&) = default;
RandomnessServerInfo& RandomnessServerInfo::operator=(RandomnessServerInfo&&) = default;
RandomnessServerInfo::~RandomnessServerInfo() = default;

// Defined here because the header only forward-declares SimpleURLLoader, and destroying the
// unique_ptr to it needs the complete type.
StarRandomnessMeta::ServerInfoState::ServerInfoState() = default;
StarRandomnessMeta::ServerInfoState::~ServerInfoState() = default;

// static
void StarRandomnessMeta::RegisterServerInfoPrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(kRandomnessMetaPref);
  registry->RegisterStringPref(kApprovedCertFingerprintPref, "");
  registry->RegisterBooleanPref(kAttestationFailureReportedPref, false);
}

// static
void StarRandomnessMeta::RegisterLegacyServerInfoPrefs(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(kLegacyCurrentPkPref, "");
  registry->RegisterIntegerPref(kLegacyCurrentEpochPref, -1);
  registry->RegisterTimePref(kLegacyNextEpochTimePref, base::Time());
}

// static
void StarRandomnessMeta::MigrateLegacyServerInfoPrefs(PrefService& local_state) {
  ScopedDictPrefUpdate update(&local_state, kRandomnessMetaPref);
  base::Value::Dict* typical = update->EnsureDict("typical");
  const int epoch = local_state.GetInteger(kLegacyCurrentEpochPref);
  const std::string& key = local_state.GetString(kLegacyCurrentPkPref);
  const base::Time next = local_state.GetTime(kLegacyNextEpochTimePref);
  // All three values are needed; if one is unset, nothing is copied and the legacy prefs stay as
  // they are. After a completed move they are cleared, so a second call reads epoch -1 and stops
  // here.
  if (epoch == -1 || key.empty() || next.is_null()) {
    return;
  }
  typical->Set(kCurrentPkKey, key);
  typical->Set(kCurrentEpochKey, epoch);
  typical->Set(kNextEpochTimeKey, base::TimeToValue(next));
  // Cleared after the values have been copied: `key` is a reference to the stored string, so
  // clearing first could leave it dangling.
  local_state.ClearPref(kLegacyCurrentPkPref);
  local_state.ClearPref(kLegacyCurrentEpochPref);
  local_state.ClearPref(kLegacyNextEpochTimePref);
}

StarRandomnessMeta::StarRandomnessMeta(
    PrefService& local_state, scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    RandomnessServerInfoCallback info_callback, const P3AConfig* config)
    : url_loader_factory_(std::move(url_loader_factory)),
      local_state_(local_state),
      info_callback_(std::move(info_callback)),
      config_(config) {
  if (config_->attestation_root_for_testing_) {
    attestation_root_ = *config_->attestation_root_for_testing_;
  }
  for (MetricCadence cadence : kAllMetricCadences) {
    states_[cadence] = std::make_unique<ServerInfoState>();
  }
  // A fingerprint approved in an earlier run is reused, so RequestServerInfo can skip the
  // attestation step after a restart.
  if (std::optional<nitro_utils::Sha256Digest> cached =
          FingerprintFromText(local_state_.GetString(kApprovedCertFingerprintPref))) {
    approved_cert_fingerprint_ = cached;
    VLOG(2) << "StarRandomnessMeta: loaded cached approved cert";
  }
}

StarRandomnessMeta::~StarRandomnessMeta() = default;

bool StarRandomnessMeta::attestation_active() const {
  return !config_->disable_star_attestation &&
         base::FeatureList::IsEnabled(kConstellationEnclaveAttestation);
}

base::TimeDelta StarRandomnessMeta::retry_delay(MetricCadence cadence) const {
  return states_.at(cadence)->retry_delay;
}

// The pointer is good until the next RequestServerInfo or the next accepted answer for this
// cadence, as both destroy the object it points to. Don't keep it.
const RandomnessServerInfo* StarRandomnessMeta::CurrentServerInfo(MetricCadence cadence) const {
  return states_.at(cadence)->server_info.get();
}

// Entry point for callers, the retry timer and a successful attestation alike. The fingerprint is
// settled before the network request because, with attestation active, an answer would be refused
// without one.
void StarRandomnessMeta::RequestServerInfo(MetricCadence cadence) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ServerInfoState& state = *states_[cadence];
  // 1.
  state.server_info.reset();
  // 2.
  if (attestation_active() && !approved_cert_fingerprint_) {
    // No info request is sent yet: given `true`, OnAttestationResult calls back in here for every
    // cadence once a certificate is approved.
    StartAttestation(/*request_info_afterwards=*/true);
    return;
  }
  // 3.
  if (!state.cache_consulted && TryCachedInfo(cadence)) {
    return;
  }
  // 4.
  GURL url(config_->star_randomness_host_ + "/instances/" +
           std::string(MetricCadenceName(cadence)) + "/info");
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    VLOG(2) << "StarRandomnessMeta: star randomness host invalid, skipping server info request";
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  // Without this the response head carries no certificate, and CheckApprovedCertificate would
  // refuse the answer while attestation is active.
  request->send_ssl_info = true;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  // Assigning destroys a loader still running for this cadence, which cancels its request and
  // drops its callback.
  state.info_loader = network::SimpleURLLoader::Create(std::move(request), kServerInfoAnnotation);
  state.info_loader->SetTimeoutDuration(kRequestTimeout);
  // Unretained: the loader is owned here; its answer never outlives this.
  state.info_loader->DownloadToString(
      url_loader_factory_.get(),
      base::BindOnce(&StarRandomnessMeta::OnServerInfoResponse, base::Unretained(this), cadence),
      kMaxRandomnessResponseSize);
}

bool StarRandomnessMeta::TryCachedInfo(MetricCadence cadence) {
  ServerInfoState& state = *states_[cadence];
  const base::Value::Dict* cached =
      local_state_.GetDict(kRandomnessMetaPref).FindDict(MetricCadenceName(cadence));
  if (!cached) {
    return false;
  }
  std::optional<int> epoch = cached->FindInt(kCurrentEpochKey);
  // Stored even if the entry turns out to be expired, so that the server's answer can be compared
  // with it: cached epoch 7 and answer 8 give epoch_changed, answer 7 does not. The mask keeps the
  // low 8 bits, so 300 becomes 44.
  state.known_epoch =
      epoch ? std::optional<uint8_t>(static_cast<uint8_t>(*epoch & 0xff)) : std::nullopt;
  // A missing or malformed time becomes the null time, which lies before now and so counts as
  // expired.
  const base::Time next =
      base::ValueToTime(cached->Find(kNextEpochTimeKey)).value_or(base::Time());
  if (next <= base::Time::Now()) {
    return false;
  }
  const std::optional<uint8_t> forced = config_->forced_star_epochs_.at(cadence);
  if (forced && state.known_epoch != forced) {
    return false;
  }
  if (!state.known_epoch) {
    return false;
  }
  auto info = std::make_unique<RandomnessServerInfo>();
  info->current_epoch = *state.known_epoch;
  info->next_epoch_time = next;
  info->epoch_changed = false;
  info->verification_key = LoadServerPublicKey(cached->FindString(kCurrentPkKey));
  state.server_info = std::move(info);
  VLOG(2) << "StarRandomnessMeta: using cached server info";
  state.cache_consulted = true;
  info_callback_.Run(cadence, state.server_info.get());
  return true;
}

void StarRandomnessMeta::OnServerInfoResponse(MetricCadence cadence,
                                              std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The loader must live through the first two steps, which read its net error and its response
  // head. A missing body covers network errors, HTTP error statuses and answers over the size
  // limit. The certificate is checked before anything in the body is parsed.
  ServerInfoState& state = *states_[cadence];
  // 1.
  if (!body || body->empty()) {
    VLOG(2) << "StarRandomnessMeta: no response body for randomness server "
            << "info request, net error: " << net::ErrorToShortString(state.info_loader->NetError());
    ScheduleServerInfoRetry(cadence);
    return;
  }
  // 2.
  if (!CheckApprovedCertificate(state.info_loader.get())) {
    ScheduleServerInfoRetry(cadence);
    return;
  }
  // 3.
  state.info_loader.reset();
  base::JSONReader::Result parsed =
      base::JSONReader::ReadAndReturnValueWithError(*body, base::JSON_PARSE_RFC);
  if (!parsed.has_value() || !parsed->is_dict()) {
    LOG(ERROR) << "StarRandomnessMeta: failed to parse server info json: "
               << (parsed.has_value() ? "" : parsed.error().message);
    ScheduleServerInfoRetry(cadence);
    return;
  }
  const base::Value::Dict& root = parsed->GetDict();
  // 4.
  std::optional<int> epoch = root.FindInt("currentEpoch");
  const std::string* next_text = root.FindString("nextEpochTime");
  if (!epoch || !next_text) {
    LOG(ERROR) << "StarRandomnessMeta: failed to parse server info json: missing fields";
    ScheduleServerInfoRetry(cadence);
    return;
  }
  // 5.
  uint8_t current_epoch = static_cast<uint8_t>(*epoch & 0xff);
  // The override applies before the comparison and the caching below, so the stored epoch matches
  // when TryCachedInfo checks it against the same override.
  if (const std::optional<uint8_t> forced = config_->forced_star_epochs_.at(cadence)) {
    current_epoch = *forced;
  }
  // 6.
  base::Time next_epoch_time;
  if (next_text->empty() || !base::Time::FromString(*next_text, &next_epoch_time) ||
      next_epoch_time <= base::Time::Now()) {
    LOG(ERROR) << "StarRandomnessMeta: failed to parse server info next epoch time";
    ScheduleServerInfoRetry(cadence);
    return;
  }
  // 7.
  const std::string* public_key = root.FindString("publicKey");
  auto info = std::make_unique<RandomnessServerInfo>();
  info->current_epoch = current_epoch;
  info->next_epoch_time = next_epoch_time;
  info->verification_key = LoadServerPublicKey(public_key);
  // 9.
  info->epoch_changed = state.known_epoch != current_epoch;
  // Overwritten after the comparison above, which would otherwise find no change. With no epoch
  // known yet that comparison is true, so a first answer counts as a change.
  state.known_epoch = current_epoch;
  // 10.
  state.server_info = std::move(info);
  // A success ends the back-off; the next failure starts again at 5 s.
  state.retry_delay = base::TimeDelta();
  VLOG(2) << "StarRandomnessMeta: server info retrieved";
  {
    // 8. Committed once the callback has returned.
    ScopedDictPrefUpdate update(&local_state_, kRandomnessMetaPref);
    base::Value::Dict* cached = update->EnsureDict(MetricCadenceName(cadence));
    if (public_key) {
      cached->Set(kCurrentPkKey, *public_key);
    }
    cached->Set(kCurrentEpochKey, static_cast<int>(current_epoch));
    cached->Set(kNextEpochTimeKey, base::TimeToValue(next_epoch_time));
    info_callback_.Run(cadence, state.server_info.get());
  }
}

// A missing, undecodable or unloadable key doesn't hold up the info: each case yields the absent
// key, and the caller goes on to deliver the epoch data with it.
threshold_aggregation::VerificationKey StarRandomnessMeta::LoadServerPublicKey(
    const std::string* key_base64) {
  if (!key_base64 || key_base64->empty()) {
    VLOG(2) << "StarRandomnessMeta: no pk available, will not validate randomness";
    return threshold_aggregation::absent_verification_key();
  }
  std::optional<std::vector<uint8_t>> bytes = base::Base64Decode(*key_base64);
  if (!bytes) {
    LOG(ERROR) << "StarRandomnessMeta: bad pk base64, will not validate randomness";
    return threshold_aggregation::absent_verification_key();
  }
  threshold_aggregation::VerificationKeyResult result =
      threshold_aggregation::load_verification_key(*bytes);
  if (!result.error.empty()) {
    LOG(ERROR) << "StarRandomnessMeta: failed to load pk: " << result.error;
    return threshold_aggregation::absent_verification_key();
  }
  return std::move(result.key);
}

// Waits double from 5 s: 5, 10, 20 and so on up to 2560, then 3600, because 5120 exceeds the
// limit. Zero means no failure since the last success. Starting the timer again replaces a pending
// retry, so a cadence has at most one. The loader is destroyed here, so callers must be done with
// it.
void StarRandomnessMeta::ScheduleServerInfoRetry(MetricCadence cadence) {
  ServerInfoState& state = *states_[cadence];
  // 1.
  state.info_loader.reset();
  // 2.
  state.retry_delay = state.retry_delay.is_zero()
                          ? kInitialRetryDelay
                          : std::min(state.retry_delay * 2, kMaxRetryDelay);
  // 3.
  VLOG(2) << "StarRandomnessMeta: scheduling server info req retry in "
          << state.retry_delay.InSeconds() << " s";
  // 4. Unretained: the timer is owned.
  state.retry_timer.Start(
      FROM_HERE, state.retry_delay,
      base::BindOnce(&StarRandomnessMeta::RequestServerInfo, base::Unretained(this), cadence));
}

void StarRandomnessMeta::StartAttestation(bool request_info_afterwards) {
  // 1.
  if (attestation_in_progress_) {
    return;
  }
  // While this is set, further calls return above, so several cadences share one attestation;
  // OnAttestationResult clears it. The old fingerprint goes at once: until a new certificate is
  // approved, CheckApprovedCertificate refuses replies.
  attestation_in_progress_ = true;
  approved_cert_fingerprint_.reset();
  // 2.
  VLOG(2) << "StarRandomnessMeta: starting attestation";
  // 3.
  GURL url(config_->star_randomness_host_ + "/enclave/attestation");
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    VLOG(2) << "StarRandomnessMeta: star randomness host invalid, skipping server attestation";
    return;
  }
  // 4.
  attestation_request_ = nitro_utils::RequestAndVerifyAttestationDocument(
      url, url_loader_factory_,
      base::BindOnce(&StarRandomnessMeta::OnAttestationResult, weak_factory_.GetWeakPtr(),
                     request_info_afterwards),
      attestation_root_);
}

void StarRandomnessMeta::OnAttestationResult(bool request_info_afterwards,
                                             std::optional<std::string> cert_der) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  attestation_in_progress_ = false;
  attestation_request_.reset();
  if (!cert_der) {
    // One report until an attestation succeeds: a server that keeps failing
    // is not an error again on every retry and every start. The verifier
    // logged the cause at verbose level.
    if (!local_state_.GetBoolean(kAttestationFailureReportedPref)) {
      LOG(ERROR) << "StarRandomnessMeta: attestation failed (--v=1 names the cause)";
      local_state_.SetBoolean(kAttestationFailureReportedPref, true);
    } else {
      VLOG(1) << "StarRandomnessMeta: attestation failed";
    }
    if (request_info_afterwards) {
      // One attestation stood in for all cadences, so each gets a retry with its own back-off. The
      // first timer to fire starts the next attestation; others that fire while it runs return at
      // the in-progress test.
      for (MetricCadence cadence : kAllMetricCadences) {
        ScheduleServerInfoRetry(cadence);
      }
    }
    return;
  }
  // Must be set before the loop below: RequestServerInfo would otherwise find no fingerprint and
  // start another attestation.
  approved_cert_fingerprint_ = Sha256Of(*cert_der);
  const std::string text = FingerprintText(*approved_cert_fingerprint_);
  local_state_.SetString(kApprovedCertFingerprintPref, text);
  local_state_.SetBoolean(kAttestationFailureReportedPref, false);
  VLOG(2) << "StarRandomnessMeta: attestation succeeded; fp = " << text;
  if (request_info_afterwards) {
    for (MetricCadence cadence : kAllMetricCadences) {
      RequestServerInfo(cadence);
    }
  }
}

// Also called by StarRandomnessPoints for its own loader. False tells the caller to discard the
// reply. An attestation started from here doesn't request info by itself, as each caller deals
// with its own failure: OnServerInfoResponse schedules a retry, StarRandomnessPoints reports the
// measurement as failed.
bool StarRandomnessMeta::CheckApprovedCertificate(network::SimpleURLLoader* url_loader) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (!attestation_active()) {
    VLOG(2) << "StarRandomnessMeta: skipping approved cert check";
    return true;
  }
  // 2.
  if (!approved_cert_fingerprint_) {
    LOG(ERROR) << "StarRandomnessMeta: approved cert is missing";
    StartAttestation(/*request_info_afterwards=*/false);
    return false;
  }
  // 3.
  const network::mojom::URLResponseHead* head = url_loader->ResponseInfo();
  // ssl_info is filled in only for requests made with send_ssl_info. Its absence says nothing
  // about the approved certificate, so no attestation is started.
  if (!head || !head->ssl_info || head->ssl_info->cert_der.empty()) {
    LOG(ERROR) << "StarRandomnessMeta: ssl info is missing from response info";
    return false;
  }
  // 4.
  const nitro_utils::Sha256Digest received = Sha256Of(head->ssl_info->cert_der);
  // The digest covers the whole DER certificate, so a renewed certificate differs even for the
  // same host. StartAttestation then drops the old fingerprint and asks for a new one.
  if (received == *approved_cert_fingerprint_) {
    return true;
  }
  LOG(ERROR) << "StarRandomnessMeta: approved cert mismatch, will retry attestation; fp = "
             << FingerprintText(received);
  StartAttestation(/*request_info_afterwards=*/false);
  return false;
}

}  // namespace p3a
