// Administrator rights for a process, as the system's authorization
// services grant them after asking the user, and running a tool with them.
// Here no user can be asked: rights are refused unless a test grants them,
// and a tool runs with the browser's own rights.
#ifndef MAC_AUTHORIZATION_H_
#define MAC_AUTHORIZATION_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"

namespace mac {

inline constexpr char kAuthorizationRightExecute[] = "system.privilege.admin";

// Rights obtained; freed when destroyed.
class AuthorizationRef {
 public:
  explicit AuthorizationRef(std::string right);
  ~AuthorizationRef();
  const std::string& right() const { return right_; }

 private:
  const std::string right_;
};

// Asks the user for `right` with `prompt`; null when refused.
std::unique_ptr<AuthorizationRef> AuthorizationCreateToRunAsRoot(const std::string& right,
                                                                 const std::string& prompt);
// Tests answer the next requests for the user; `prompt` of the last request
// is kept.
void SetAuthorizationAnswerForTesting(bool grant);
const std::string& LastAuthorizationPromptForTesting();

// Runs `tool` with `arguments` under `rights` and waits for it (at most
// ten minutes). The exit status, or nullopt when it could not start
// (no rights, a missing tool).
std::optional<int> ExecuteWithPrivileges(const AuthorizationRef* rights,
                                         const base::FilePath& tool,
                                         const std::vector<std::string>& arguments);

}  // namespace mac

#endif  // MAC_AUTHORIZATION_H_
