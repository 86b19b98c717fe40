// The process-wide referral service: reports the installation's referral
// code to the product's referral server, on behalf of a signed-in account
// that its delegate provides. It does nothing until started; the delegate
// starts it once an account is available.
//
// Lives on the UI thread.
#ifndef COMPONENTS_ZELKO_REFERRALS_ZELKO_REFERRALS_SERVICE_H_
#define COMPONENTS_ZELKO_REFERRALS_ZELKO_REFERRALS_SERVICE_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace zelko_referrals {

// Written when the service's initialisation request succeeds.
inline constexpr char kReferralAccountId[] = "talvex.referral.account_id";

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
    virtual void RequestAccessToken(base::OnceCallback<void(std::string)> callback) = 0;
    virtual std::string GetAccountId() = 0;
    virtual scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() = 0;
    // Reads the time of the installation's first run (null when unknown).
    virtual base::RepeatingCallback<base::Time()> GetFirstRunTimeSource() = 0;
  };

  // `local_state` must outlive the service. An empty `api_key` takes the
  // built-in one.
  ZelkoReferralsService(PrefService& local_state, std::string api_key,
                        std::string platform);
  ZelkoReferralsService(const ZelkoReferralsService&) = delete;
  ZelkoReferralsService& operator=(const ZelkoReferralsService&) = delete;
  ~ZelkoReferralsService();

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

 private:
  PrefService& local_state_;
  const std::string api_key_;
  const std::string platform_;
  std::unique_ptr<Delegate> delegate_;
  bool started_ = false;
  base::Time first_run_time_;
};

}  // namespace zelko_referrals

#endif  // COMPONENTS_ZELKO_REFERRALS_ZELKO_REFERRALS_SERVICE_H_
