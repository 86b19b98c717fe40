/*
 * Builds the list of lifetimes a prompt offers and writes the chosen one into the prompt's
 * requests, where the lifetime manager reads it. Two entries are conditional: the until-closed one
 * depends on the ephemeral storage feature, the one in seconds on a command-line switch. That
 * switch is read on first use and kept in g_test_seconds until the test reset clears it.
 */
#include "components/permissions/permission_lifetime_options.h"

#include <atomic>

#include "base/logging.h"
#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/permissions/permission_messages.h"
#include "components/permissions/permission_request.h"

namespace permissions {
namespace {

constexpr char kTestTypeSwitch[] = "test-type";
// Cannot clash with a value that was read, because ReadTestSeconds turns negative input into 0.
constexpr int kUnread = -1;
std::atomic<int> g_test_seconds{kUnread};

int ReadTestSeconds() {
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    return 0;
  }
  const base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  // A shipped browser never offers the test lifetime, whatever its switches.
  if (!command_line->HasSwitch(kTestTypeSwitch)) {
    return 0;
  }
  int seconds = 0;
  // Text that is not a whole number, such as "5s", and negative numbers such as "-3" give 0, while
  // "15" gives 15.
  if (!base::StringToInt(command_line->GetSwitchValueASCII(kPermissionLifetimeTestSeconds),
                         &seconds) ||
      seconds < 0) {
    return 0;
  }
  return seconds;
}

}  // namespace

PermissionLifetimeOption::PermissionLifetimeOption(const std::u16string& label,
                                                   std::optional<base::TimeDelta> lifetime)
    : label(label), lifetime(lifetime) {}
PermissionLifetimeOption::PermissionLifetimeOption(const PermissionLifetimeOption&) = default;
PermissionLifetimeOption& PermissionLifetimeOption::operator=(const PermissionLifetimeOption&) =
    default;
PermissionLifetimeOption::~PermissionLifetimeOption() = default;

int PermissionLifetimeTestSeconds() {
  int seconds = g_test_seconds.load();
  // Threads that get here together may both read the switch. They store the same value as long as
  // the command line does not change.
  if (seconds == kUnread) {
    seconds = ReadTestSeconds();
    g_test_seconds.store(seconds);
  }
  return seconds;
}

void ResetPermissionLifetimeTestSecondsForTesting() {
  g_test_seconds.store(kUnread);
}

// Positions shift with the feature: 24 hours is at index 1 with the until-closed entry and at 0
// without it. An index is therefore only good for the list it was chosen from.
std::vector<PermissionLifetimeOption> CreatePermissionLifetimeOptions() {
  // 1.
  std::vector<PermissionLifetimeOption> options;
  options.reserve(4);
  // 2. Only where the end of a site's last page is tracked.
  if (base::FeatureList::IsEnabled(ephemeral_storage::features::kEphemeralStorage)) {
    options.emplace_back(
        GetPermissionMessage(IDS_PERMISSIONS_BUBBLE_UNTIL_PAGE_CLOSE_LIFETIME_OPTION),
        base::TimeDelta());
  }
  // 3.
  options.emplace_back(GetPermissionMessage(IDS_PERMISSIONS_BUBBLE_24_HOURS_LIFETIME_OPTION),
                       base::Hours(24));
  options.emplace_back(GetPermissionMessage(IDS_PERMISSIONS_BUBBLE_1_WEEK_LIFETIME_OPTION),
                       base::Days(7));
  options.emplace_back(GetPermissionMessage(IDS_PERMISSIONS_BUBBLE_FOREVER_LIFETIME_OPTION),
                       std::nullopt);
  // 4. Last, after the forever entry.
  if (const int seconds = PermissionLifetimeTestSeconds(); seconds != 0) {
    options.emplace_back(base::UTF8ToUTF16(base::StringPrintf("%d seconds", seconds)),
                         base::Seconds(seconds));
  }
  return options;
}

void SetRequestsLifetime(const std::vector<PermissionLifetimeOption>& options, size_t index,
                         PermissionPrompt::Delegate* delegate) {
  for (PermissionRequest* request : delegate->Requests()) {
    // Checked once per request, before the element is touched, so a bad index stops the process
    // instead of reading past the list.
    CHECK_LT(index, options.size());
    request->SetLifetime(options[index].lifetime);
  }
}

}  // namespace permissions
