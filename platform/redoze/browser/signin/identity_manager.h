// Who is signed in to a profile. Nobody signs in in this build: the primary
// account stays empty until the sign-in flow is brought over.
#ifndef REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_H_
#define REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_H_

#include <string>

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

  bool HasPrimaryAccount() const { return !primary_account_.IsEmpty(); }
  const CoreAccountInfo& GetPrimaryAccountInfo() const { return primary_account_; }

 private:
  CoreAccountInfo primary_account_;
};

}  // namespace signin

#endif  // REDOZE_BROWSER_SIGNIN_IDENTITY_MANAGER_H_
