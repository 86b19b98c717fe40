// How long a permission decided in a prompt lasts. A prompt offers a fixed
// list of lifetimes; the one chosen is written into every request of the
// prompt, and the lifetime manager undoes the decision when it runs out.
//
//   until the site is closed   zero      (only while ephemeral storage is on)
//   24 hours                   24 h
//   1 week                     7 days
//   forever                    none
//   n seconds                  n s       (test processes only, see below)
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_LIFETIME_OPTIONS_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_LIFETIME_OPTIONS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/permissions/permission_prompt.h"

namespace permissions {

// The switch that adds an entry of that many seconds to the list. It only
// counts in a test process (one run with the "test-type" switch), and only
// with a positive whole number: any other value adds nothing.
inline constexpr char kPermissionLifetimeTestSeconds[] = "permission-lifetime-test-seconds";

struct PermissionLifetimeOption {
  PermissionLifetimeOption(const std::u16string& label, std::optional<base::TimeDelta> lifetime);
  PermissionLifetimeOption(const PermissionLifetimeOption&);
  PermissionLifetimeOption& operator=(const PermissionLifetimeOption&);
  ~PermissionLifetimeOption();

  std::u16string label;
  // None: never expires; zero: until the site's pages are gone.
  std::optional<base::TimeDelta> lifetime;
};

// The list a prompt offers, in the order above; never empty. The labels
// are read afresh on every call.
std::vector<PermissionLifetimeOption> CreatePermissionLifetimeOptions();

// Gives every request of the prompt showing in `delegate` the lifetime of
// `options[index]`; `index` must lie in the list.
void SetRequestsLifetime(const std::vector<PermissionLifetimeOption>& options, size_t index,
                         PermissionPrompt::Delegate* delegate);

// The test switch's value as the list reads it (0: no entry). Read once per
// process.
int PermissionLifetimeTestSeconds();
// Forgets what was read, so the next list reads the switch again (tests).
void ResetPermissionLifetimeTestSecondsForTesting();

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_LIFETIME_OPTIONS_H_
