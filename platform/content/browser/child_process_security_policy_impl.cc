/*
 * Keeps one process-wide set of web-safe URL schemes, filled with the built-in ones on first use
 * and extended by registration.
 */
#include "content/public/browser/child_process_security_policy.h"

#include <set>

#include "base/strings/string_util.h"

namespace content {
namespace {

class ChildProcessSecurityPolicyImpl : public ChildProcessSecurityPolicy {
 public:
  ChildProcessSecurityPolicyImpl() {
    for (const char* scheme : {"http", "https", "data", "blob", "filesystem", "ws",
                               "wss"}) {
      web_safe_schemes_.insert(scheme);
    }
  }

  void RegisterWebSafeScheme(const std::string& scheme) override {
    // Stored in lower case because lookups are lower-cased too: "Foo" registered is found as
    // "FOO". A scheme registered twice is held once.
    web_safe_schemes_.insert(base::ToLowerASCII(scheme));
  }

  bool IsWebSafeScheme(std::string_view scheme) const override {
    return web_safe_schemes_.count(base::ToLowerASCII(scheme)) > 0;
  }

 private:
  std::set<std::string, std::less<>> web_safe_schemes_;
};

}  // namespace

ChildProcessSecurityPolicy* ChildProcessSecurityPolicy::GetInstance() {
  // Lives until the process ends.
  static auto* policy = new ChildProcessSecurityPolicyImpl();
  return policy;
}

}  // namespace content
