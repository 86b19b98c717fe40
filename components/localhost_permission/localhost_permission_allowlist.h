// The sites that may ask for the localhost-access permission: the
// registrable domains of the hosts listed in
// "localhost-permission-allow-list.txt" (one per line; "#" starts a
// comment; blanks trimmed). A line whose host has no registrable domain
// ("localhost", an IP address) is skipped: it would otherwise stand for
// every such host. Each delivery replaces the list, so a line that is
// removed stops being allowed at once.
//
// Owned by the browser-process object; lives on the UI thread.
#ifndef COMPONENTS_LOCALHOST_PERMISSION_LOCALHOST_PERMISSION_ALLOWLIST_H_
#define COMPONENTS_LOCALHOST_PERMISSION_LOCALHOST_PERMISSION_ALLOWLIST_H_

#include <set>
#include <string>
#include <string_view>

#include "base/sequence_checker.h"
#include "components/local_data_rules/local_data_file_consumer.h"
#include "url/gurl.h"

namespace localhost_permission {

// The allow-list of one file's text.
std::set<std::string> ParseLocalhostPermissionAllowlist(std::string_view text);

class LocalhostPermissionAllowlist
    : public LocalhostPermissionComponent,
      private local_data_rules::LocalDataFileConsumer::Observer {
 public:
  explicit LocalhostPermissionAllowlist(https_upgrade_exceptions::LocalDataUpdaterService* service);
  ~LocalhostPermissionAllowlist() override;

  // Whether the registrable domain of `url`'s host is listed; never for a
  // host without one.
  bool CanAskForPermission(const GURL& url) const;
  const std::set<std::string>& allowlist() const { return allowlist_; }

  void SetListForTesting(const std::string& text) { OnRulesReady(text); }

 private:
  // local_data_rules::LocalDataFileConsumer::Observer:
  void OnRulesReady(const std::string& text) override;

  std::set<std::string> allowlist_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace localhost_permission

#endif  // COMPONENTS_LOCALHOST_PERMISSION_LOCALHOST_PERMISSION_ALLOWLIST_H_
