/*
 * Reports an installation's promotion code in a chain of steps on one sequence, with only the file
 * read on the thread pool. Start hands that read to OnPromoCodeRead, which leads to
 * StartInitialization, SendInitialization with a token, and OnInitializationResponse. Attempts end
 * in FinishAttempt, which may set the timer that re-enters StartInitialization. Local state
 * carries progress between runs: one flag skips the file read, another stops further requests.
 * Replies bind weak pointers, so they are dropped once the service is gone.
 */
#include "components/zelko_referrals/zelko_referrals_service.h"

#include <cstdlib>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace zelko_referrals {
namespace {

// Stands for the referral server's built-in key; a build for release sets
// its own through the environment.
constexpr char kDefaultApiKey[] = "talvex-referrals-default-key";
constexpr char kServerVariable[] = "ZELKO_REFERRALS_SERVER";
constexpr char kLocalVariable[] = "ZELKO_REFERRALS_LOCAL";
constexpr char kDefaultServer[] = "referrals.talvex.com";
constexpr char kInitializationPath[] = "/referrals/v1/initialize";
constexpr char kApiKeyHeader[] = "X-Talvex-Key";
// Download ids longer than this are not ours.
constexpr size_t kMaxDownloadIdLength = 128;

constexpr net::NetworkTrafficAnnotationTag kReferralsTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("talvex_referrals_initialize", R"(
      semantics {
        sender: "Referrals"
        description: "Reports the installation's referral code once, for the signed-in account."
        trigger: "A profile's referral account signs in before the referral was reported."
        data: "The promotion code, the platform and the account's access token."
      }
      policy { setting: "None; sent once per installation." })");

// Called from the constructor, so later changes to the environment don't affect an existing
// service. A variable set to an empty string counts as unset. The host text is joined before
// parsing, so localhost:8080 keeps its port, and any non-empty local value, even 0, selects plain
// http.
GURL InitializationUrl() {
  const char* server = std::getenv(kServerVariable);
  const char* local = std::getenv(kLocalVariable);
  const std::string host = server && *server ? server : kDefaultServer;
  const char* scheme = local && *local ? "http://" : "https://";
  return GURL(scheme + host + kInitializationPath);
}

// On the thread pool. Nothing when there is no usable code: a missing or
// unreadable file, or a code that is not 1 to 32 letters and digits.
std::optional<std::string> ReadPromoCodeFile(const base::FilePath& path) {
  std::string text;
  // The limit is 32 + 16 = 48 bytes, which leaves room for whitespace around a full-length code. A
  // larger file makes the read fail and is treated like a missing one.
  if (path.empty() ||
      !base::ReadFileToStringWithMaxSize(path, &text,
                                         ZelkoReferralsService::kMaxPromoCodeLength + 16)) {
    return std::nullopt;
  }
  // Trimming comes before the length check, so 32 letters and a newline pass; a space inside the
  // code is still rejected below.
  const std::string code(base::TrimWhitespaceASCII(text, base::TRIM_ALL));
  if (code.empty() || code.size() > ZelkoReferralsService::kMaxPromoCodeLength) {
    return std::nullopt;
  }
  for (char c : code) {
    if (!base::IsAsciiAlphaNumeric(c)) {
      return std::nullopt;
    }
  }
  return code;
}

}  // namespace

ZelkoReferralsService::ZelkoReferralsService(PrefService& local_state,
                                             std::string api_key,
                                             std::string platform)
    : local_state_(local_state),
      api_key_(api_key.empty() ? std::string(kDefaultApiKey) : std::move(api_key)),
      platform_(std::move(platform)),
      initialization_url_(InitializationUrl()) {}

ZelkoReferralsService::~ZelkoReferralsService() = default;

// static
void ZelkoReferralsService::RegisterLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kReferralCheckedForPromoCodeFile, false);
  registry->RegisterBooleanPref(kReferralInitialized, false);
  registry->RegisterStringPref(kReferralPromoCode, "");
  registry->RegisterStringPref(kReferralDownloadId, "");
  registry->RegisterTimePref(kReferralTimestamp, base::Time());
  registry->RegisterIntegerPref(kReferralAttemptCount, 0);
  registry->RegisterStringPref(kReferralAccountId, "");
}

void ZelkoReferralsService::SetDelegate(std::unique_ptr<Delegate> delegate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  delegate_ = std::move(delegate);
}

void ZelkoReferralsService::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Without a delegate started_ stays false, so a later call can still start the service once
  // SetDelegate has supplied one.
  if (started_ || !delegate_) {
    return;
  }
  started_ = true;
  // Read before the early returns, so first_run_time() is filled in even for an installation that
  // has already reported.
  first_run_time_ = delegate_->GetFirstRunTimeSource().Run();
  if (local_state_.GetBoolean(kReferralInitialized)) {
    VLOG(1) << "Referrals: already reported for the stored referral account";
    return;
  }
  if (local_state_.GetBoolean(kReferralCheckedForPromoCodeFile)) {
    StartInitialization();
    return;
  }
  // Reading may block, so it leaves this sequence; the path is worked out here so that the task
  // never touches the delegate. An empty directory gives an empty path, for which
  // ReadPromoCodeFile returns without touching the disk.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&ReadPromoCodeFile,
                     delegate_->GetUserDataDirectory().empty()
                         ? base::FilePath()
                         : delegate_->GetUserDataDirectory().Append(kPromoCodeFile)),
      base::BindOnce(&ZelkoReferralsService::OnPromoCodeRead, weak_factory_.GetWeakPtr()));
}

void ZelkoReferralsService::OnPromoCodeRead(std::optional<std::string> promo_code) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (promo_code) {
    local_state_.SetString(kReferralPromoCode, *promo_code);
  }
  // Set even when no code was found, so a missing or malformed file isn't looked for again in
  // later runs. The report still goes ahead, with an empty code.
  local_state_.SetBoolean(kReferralCheckedForPromoCodeFile, true);
  StartInitialization();
}

void ZelkoReferralsService::StartInitialization() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A non-null loader_ means a request is in flight. These returns come before the counter, so a
  // call with nothing to do uses up no attempt.
  if (!delegate_ || loader_ || local_state_.GetBoolean(kReferralInitialized)) {
    return;
  }
  ++attempts_this_run_;
  // A valid token is used at once; otherwise the delegate is asked for one and the same attempt
  // continues when it answers. An empty answer ends in SendInitialization as a failure.
  if (delegate_->IsAuthenticated() && delegate_->IsAccountTokenValid()) {
    SendInitialization(delegate_->GetAccountToken());
    return;
  }
  delegate_->RequestAccessToken(base::BindOnce(&ZelkoReferralsService::SendInitialization,
                                               weak_factory_.GetWeakPtr()));
}

void ZelkoReferralsService::SendInitialization(std::string access_token) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  scoped_refptr<network::SharedURLLoaderFactory> factory =
      delegate_ ? delegate_->GetURLLoaderFactory() : nullptr;
  if (access_token.empty() || !factory || !initialization_url_.is_valid()) {
    LOG(WARNING) << "Referrals: no account token or network for the initialisation";
    FinishAttempt(false);
    return;
  }
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = initialization_url_;
  request->method = "POST";
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  request->headers.SetHeader("Authorization", "Bearer " + access_token);
  request->headers.SetHeader(kApiKeyHeader, api_key_);
  base::Value::Dict body;
  body.Set("platform", platform_);
  body.Set("referral_code", local_state_.GetString(kReferralPromoCode));
  std::string json;
  if (!base::JSONWriter::Write(base::Value(std::move(body)), &json)) {
    FinishAttempt(false);
    return;
  }
  // Kept as a member because destroying the loader cancels the request. The response handler
  // resets it, which lets StartInitialization pass its guard again.
  loader_ = network::SimpleURLLoader::Create(std::move(request), kReferralsTrafficAnnotation);
  loader_->SetTimeoutDuration(kRequestTimeout);
  loader_->AttachStringForUpload(json, "application/json");
  loader_->DownloadToString(factory.get(),
                            base::BindOnce(&ZelkoReferralsService::OnInitializationResponse,
                                           weak_factory_.GetWeakPtr()),
                            kMaxResponseBytes);
}

void ZelkoReferralsService::OnInitializationResponse(std::optional<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The error has to be read before the loader is destroyed on the next line.
  const int net_error = loader_->NetError();
  loader_.reset();
  // A missing body, as after a network error or an HTTP error status, skips parsing. download_id
  // points into reply, so reply has to stay alive until the id is stored.
  std::optional<base::Value> reply = body ? base::JSONReader::Read(*body) : std::nullopt;
  const std::string* download_id =
      reply && reply->is_dict() ? reply->GetDict().FindString("download_id") : nullptr;
  if (!download_id || download_id->empty() || download_id->size() > kMaxDownloadIdLength ||
      !base::IsStringASCII(*download_id)) {
    LOG(WARNING) << "Referrals: initialisation failed ("
                 << (body ? "unexpected answer" : net::ErrorToString(net_error)) << ")";
    FinishAttempt(false);
    return;
  }
  local_state_.SetString(kReferralDownloadId, *download_id);
  local_state_.SetTime(kReferralTimestamp, base::Time::Now());
  local_state_.SetString(kReferralAccountId, delegate_ ? delegate_->GetAccountId() : "");
  local_state_.SetBoolean(kReferralInitialized, true);
  VLOG(1) << "Referrals: reported";
  FinishAttempt(true);
}

void ZelkoReferralsService::FinishAttempt(bool succeeded) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!succeeded) {
    // The stored count grows across runs, while attempts_this_run_ starts at zero with the service
    // and alone decides on a retry. StartInitialization has already counted this attempt: after
    // two failures 2 < 3 still sets the timer, after the third 3 < 3 is false and no retry is
    // scheduled.
    local_state_.SetInteger(kReferralAttemptCount,
                            local_state_.GetInteger(kReferralAttemptCount) + 1);
    if (attempts_this_run_ < kMaxAttemptsPerRun) {
      // The timer is a member and stops when destroyed, so its plain pointer to the service can't
      // be used after the service is gone.
      initialization_timer_.Start(FROM_HERE, kRetryDelay, this,
                                  &ZelkoReferralsService::StartInitialization);
    }
  }
  // Runs last, so a waiting caller sees the stored count and the timer already updated.
  if (attempt_finished_callback_) {
    attempt_finished_callback_.Run();
  }
}

}  // namespace zelko_referrals
