// The product account of a profile for one service scope: it follows the
// profile's signed-in account (the identity manager) and owns the scope's
// token manager. Observers hear when the account changes and when the
// service shuts down. Start it with Initialize() after construction.
//
// A keyed service of regular profiles; lives on the UI sequence.
#ifndef COMPONENTS_TALVEX_AUTH_TALVEX_AUTH_SERVICE_H_
#define COMPONENTS_TALVEX_AUTH_TALVEX_AUTH_SERVICE_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "base/observer_list.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/talvex_auth/talvex_auth_manager.h"
#include "redoze/browser/signin/identity_manager.h"

class PrefService;

namespace talvex_auth {

inline constexpr char kReferralsScope[] = "talvex_referrals";
inline constexpr char kUnblockerScope[] = "talvex_unblocker";

class TalvexAuthService : public KeyedService, public signin::IdentityManager::Observer {
 public:
  class Observer : public base::CheckedObserver {
   public:
    // The account signed in to `service` changed (read it there).
    virtual void OnAccountChanged(TalvexAuthService* service) = 0;
    // `service` is shutting down; stop observing it.
    virtual void OnAccountServiceShutdown(TalvexAuthService* service) = 0;
  };

  // `identity_manager` and `prefs` may be null in profiles without them.
  TalvexAuthService(signin::IdentityManager* identity_manager, PrefService* prefs,
                    std::string scope);
  TalvexAuthService(const TalvexAuthService&) = delete;
  TalvexAuthService& operator=(const TalvexAuthService&) = delete;
  ~TalvexAuthService() override;

  // Reads the signed-in account and follows it from now on.
  void Initialize();

  // Adding an observer twice is refused (it stays once).
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  bool HasObserver(const Observer* observer) const { return observers_.HasObserver(observer); }

  TalvexAuthManager* auth_manager() { return &auth_manager_; }
  const TalvexAuthManager& auth_manager() const { return auth_manager_; }
  const std::string& scope() const { return scope_; }

  // KeyedService:
  void Shutdown() override;

  // signin::IdentityManager::Observer:
  void OnPrimaryAccountChanged(const signin::CoreAccountInfo& account) override;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<signin::IdentityManager> identity_manager_;
  const std::string scope_;
  TalvexAuthManager auth_manager_;
  base::ScopedObservation<signin::IdentityManager, signin::IdentityManager::Observer>
      identity_observation_{this};
  base::ObserverList<Observer> observers_;
};

// The referral service's account source.
class TalvexReferralsAuthService : public TalvexAuthService {
 public:
  TalvexReferralsAuthService(signin::IdentityManager* identity_manager, PrefService* prefs)
      : TalvexAuthService(identity_manager, prefs, kReferralsScope) {}
};

// The unblocking proxy's account source.
class TalvexUnblockerAuthService : public TalvexAuthService {
 public:
  TalvexUnblockerAuthService(signin::IdentityManager* identity_manager, PrefService* prefs)
      : TalvexAuthService(identity_manager, prefs, kUnblockerScope) {}
};

}  // namespace talvex_auth

#endif  // COMPONENTS_TALVEX_AUTH_TALVEX_AUTH_SERVICE_H_
