// Which URLs child processes may request and commit. Schemes registered as
// web-safe may be requested and committed by every renderer, like http and
// https.
//
// Process-wide; used on the UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_CHILD_PROCESS_SECURITY_POLICY_H_
#define CONTENT_PUBLIC_BROWSER_CHILD_PROCESS_SECURITY_POLICY_H_

#include <string>
#include <string_view>

namespace content {

class ChildProcessSecurityPolicy {
 public:
  static ChildProcessSecurityPolicy* GetInstance();

  virtual ~ChildProcessSecurityPolicy() = default;

  // Registering a scheme again changes nothing.
  virtual void RegisterWebSafeScheme(const std::string& scheme) = 0;
  // Schemes compare in lower case, as URLs carry them.
  virtual bool IsWebSafeScheme(std::string_view scheme) const = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CHILD_PROCESS_SECURITY_POLICY_H_
