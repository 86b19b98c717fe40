// The process-wide referral service: reports the installation's referral
// code to the product's referral server, on behalf of a signed-in account
// that its delegate provides. It does nothing until started; the delegate
// starts it once an account is available.
//
// Started, it reads the promotion code the installer left in the user-data
// directory (once per installation), then sends the initialisation request
// with the account's access token. A success stores the download id and the
// referral account ("talvex.referral.account_id"); a failure is counted and
// retried on the initialisation timer, at most kMaxAttemptsPerRun times per
// run. After a success nothing more is sent.
//
// The server is "ZELKO_REFERRALS_SERVER" (host[:port]) from the
// environment, over https unless "ZELKO_REFERRALS_LOCAL" is set. Requests
// carry no cookies, time out after 30 s and read at most 64 KiB.
//
// Lives on the UI thread.
#ifndef COMPONENTS_ZELKO_REFERRALS_ZELKO_REFERRALS_SERVICE_H_
#define COMPONENTS_ZELKO_REFERRALS_ZELKO_REFERRALS_SERVICE_H_

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "url/gurl.h"

class PrefRegistrySimple;
class PrefService;

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace zelko_referrals {

// Local-state keys. The account id is written when the initialisation
// request succeeds.
inline constexpr char kReferralAccountId[] = "talvex.referral.account_id";
inline constexpr char kReferralCheckedForPromoCodeFile[] =
    "talvex.referral.checked_for_promo_code_file";
inline constexpr char kReferralInitialized[] = "talvex.referral.initialization";
inline constexpr char kReferralPromoCode[] = "talvex.referral.promo_code";
inline constexpr char kReferralDownloadId[] = "talvex.referral.download_id";
inline constexpr char kReferralTimestamp[] = "talvex.referral.timestamp";
inline constexpr char kReferralAttemptCount[] = "talvex.referral.attempt_count";

// The file the installer writes the promotion code to.
inline constexpr char kPromoCodeFile[] = "promoCode";

class ZelkoReferralsService {
 public:
  // What the service asks of its environment and of the account behind it.
  class Delegate {
   public:
    virtual ~Delegate() = default;

    virtual base::FilePath GetUserDataDirectory() = 0;
    virtual bool IsAccountServiceReady() = 0;
    virtual bool IsAuthenticated() = 0;
    // Empty unless authenticated.
    virtual std::string GetAccountToken() = 0;
    virtual bool IsAccountTokenValid() = 0;
    // A fresh token (empty: none could be had).
    virtual void RequestAccessToken(base::OnceCallback<void(std::string)> callback) = 0;
    virtual std::string GetAccountId() = 0;
    virtual scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() = 0;
    // Reads the time of the installation's first run (null when unknown).
    virtual base::RepeatingCallback<base::Time()> GetFirstRunTimeSource() = 0;
  };

  static constexpr base::TimeDelta kRetryDelay = base::Hours(1);
  static constexpr int kMaxAttemptsPerRun = 3;
  static constexpr base::TimeDelta kRequestTimeout = base::Seconds(30);
  static constexpr size_t kMaxResponseBytes = 64 * 1024;
  // Longer promotion codes, or ones with other than letters and digits, are
  // ignored.
  static constexpr size_t kMaxPromoCodeLength = 32;

  // `local_state` must outlive the service. An empty `api_key` takes the
  // built-in one.
  ZelkoReferralsService(PrefService& local_state, std::string api_key,
                        std::string platform);
  ZelkoReferralsService(const ZelkoReferralsService&) = delete;
  ZelkoReferralsService& operator=(const ZelkoReferralsService&) = delete;
  ~ZelkoReferralsService();

  static void RegisterLocalStatePrefs(PrefRegistrySimple* registry);

  // Replaces (and destroys) the previous delegate.
  void SetDelegate(std::unique_ptr<Delegate> delegate);
  Delegate* delegate() { return delegate_.get(); }

  // Begins the referral checks; does nothing when already started or when
  // there is no delegate to ask.
  void Start();
  bool started() const { return started_; }

  const std::string& api_key() const { return api_key_; }
  const std::string& platform() const { return platform_; }
  // The first-run time read at Start (null before, or when unknown).
  base::Time first_run_time() const { return first_run_time_; }
  // Where the initialisation request goes.
  const GURL& initialization_url() const { return initialization_url_; }

  // Runs once per finished initialisation attempt (tests wait on it).
  void set_attempt_finished_callback_for_testing(base::RepeatingClosure callback) {
    attempt_finished_callback_ = std::move(callback);
  }

 private:
  void OnPromoCodeRead(std::optional<std::string> promo_code);
  void StartInitialization();
  void SendInitialization(std::string access_token);
  void OnInitializationResponse(std::optional<std::string> body);
  void FinishAttempt(bool succeeded);

  SEQUENCE_CHECKER(sequence_checker_);
  PrefService& local_state_;
  const std::string api_key_;
  const std::string platform_;
  const GURL initialization_url_;
  std::unique_ptr<Delegate> delegate_;
  bool started_ = false;
  base::Time first_run_time_;
  int attempts_this_run_ = 0;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  base::OneShotTimer initialization_timer_;
  base::RepeatingClosure attempt_finished_callback_;
  base::WeakPtrFactory<ZelkoReferralsService> weak_factory_{this};
};

}  // namespace zelko_referrals

#endif  // COMPONENTS_ZELKO_REFERRALS_ZELKO_REFERRALS_SERVICE_H_
