// Who is signed in to a profile. This build has no sign-in flow of its own:
// the primary account stays empty until something signs in through
// SetPrimaryAccount(). Lives on the UI thread.
#ifndef REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_H_
#define REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_H_

#include <string>
#include <utility>

#include "base/observer_list.h"
#include "components/keyed_service/core/keyed_service.h"

namespace signin {

struct CoreAccountInfo {
  std::string account_id;
  std::string gaia;
  std::string email;

  bool IsEmpty() const { return account_id.empty(); }
};

class IdentityManager : public KeyedService {
 public:
  IdentityManager() = default;
  IdentityManager(const IdentityManager&) = delete;
  IdentityManager& operator=(const IdentityManager&) = delete;

  class Observer : public base::CheckedObserver {
   public:
    // The primary account changed (an empty one: signed out).
    virtual void OnPrimaryAccountChanged(const CoreAccountInfo& account) = 0;
  };

  bool HasPrimaryAccount() const { return !primary_account_.IsEmpty(); }
  const CoreAccountInfo& GetPrimaryAccountInfo() const { return primary_account_; }

  // The sign-in flow's hand-over: `account` is now signed in (empty: signed
  // out). Observers hear of every change.
  void SetPrimaryAccount(CoreAccountInfo account) {
    primary_account_ = std::move(account);
    for (Observer& observer : observers_) {
      observer.OnPrimaryAccountChanged(primary_account_);
    }
  }

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }

 private:
  CoreAccountInfo primary_account_;
  base::ObserverList<Observer> observers_;
};

}  // namespace signin

#endif  // REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_H_
