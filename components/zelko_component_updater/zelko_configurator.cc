/*
 * Turns two command-line switches into the settings that the update client asks for. The
 * constructor parses both once and stores the results in fields; the getters then answer from
 * those fields or from fixed values, so later changes to the command line have no effect on an
 * existing object. ParseNextCheckDelay and UrlSourceFromCommandLine read the same switches without
 * needing a configurator.
 */
#include "components/zelko_component_updater/zelko_configurator.h"

#include <limits>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "components/update_client/persisted_data.h"
#include "components/zelko_component_updater/zelko_services_key.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

#ifndef TALVEX_VERSION
#error "TALVEX_VERSION is set by the build"
#endif

namespace zelko_component_updater {
namespace {

constexpr char kDefaultUpdateUrl[] = "https://componentupdater.talvex.com/service/update2/json";
constexpr char kCrxCacheDir[] = "component_crx_cache";
constexpr base::TimeDelta kDefaultNextCheckDelay = base::Hours(5);

// A whole decimal number with an optional sign, nothing around it, that fits
// a signed 32-bit integer.
std::optional<int> ParseInt32(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  bool negative = false;
  // At most one sign is consumed, so "+-5" fails in the loop below on its second character.
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A lone "+" or "-" has nothing left at this point and is rejected rather than read as 0.
  if (text.empty()) {
    return std::nullopt;
  }
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
    // The limit is one above the 32-bit maximum because the sign is not applied yet and
    // -2147483648 has the magnitude 2147483648. Testing after each digit also keeps the 64-bit
    // value from overflowing, however long the text is.
    if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) {
      return std::nullopt;
    }
  }
  if (negative) {
    value = -value;
  }
  // Settles the one magnitude the loop lets through on both sides: "2147483648" is rejected here,
  // while "-2147483648" fits.
  if (value > std::numeric_limits<int32_t>::max() ||
      value < std::numeric_limits<int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace

// A missing switch, an empty value and a malformed one such as "1.5" all give the default, while
// "90" gives 90 seconds.
base::TimeDelta ParseNextCheckDelay(const base::CommandLine& cmdline) {
  if (!cmdline.HasSwitch(kComponentUpdateIntervalSwitch)) {
    return kDefaultNextCheckDelay;
  }
  std::optional<int> seconds =
      ParseInt32(cmdline.GetSwitchValueASCII(kComponentUpdateIntervalSwitch));
  // Zero and negative values are passed on as they are.
  return seconds ? base::Seconds(*seconds) : kDefaultNextCheckDelay;
}

ZelkoConfigurator::ZelkoConfigurator(
    const base::CommandLine* cmdline, PrefService* pref_service,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    std::optional<base::FilePath> user_data_dir)
    : pref_service_(pref_service),
      persisted_data_(std::make_unique<update_client::PersistedData>(pref_service)),
      url_loader_factory_(std::move(url_loader_factory)),
      user_data_dir_(std::move(user_data_dir)) {
  CHECK(pref_service_);
  // Without a command line the field initializers stand, and the unset next_check_delay_ makes
  // NextCheckDelay() fall back to its default.
  if (!cmdline) {
    return;
  }
  next_check_delay_ = ParseNextCheckDelay(*cmdline);
  const std::string items = cmdline->GetSwitchValueASCII(kComponentUpdaterSwitch);
  // Items are trimmed and blank ones dropped, so "fast-update, ,disable-pings" yields two.
  // Matching is case-sensitive, and an unknown item is skipped silently. Since commas separate
  // items, a URL given here cannot contain one.
  for (const std::string& item :
       base::SplitString(items, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (item == "fast-update") {
      fast_update_ = true;
    } else if (item == "disable-pings") {
      pings_enabled_ = false;
    } else if (item == "test-request") {
      test_request_ = true;
    } else if (item == "disable-delta-updates") {
      deltas_enabled_ = false;
    } else if (base::StartsWith(item, "url-source=", base::CompareCase::SENSITIVE)) {
      // sizeof counts the literal's terminating null, hence the minus one: 12 - 1 = 11 characters
      // of prefix are cut off.
      GURL url(item.substr(sizeof("url-source=") - 1));
      if (url.is_valid()) {
        // Repeated items accumulate in switch order, and UpdateUrl() returns them all.
        url_source_.push_back(url);
      }
    } else if (base::StartsWith(item, "initial-delay=", base::CompareCase::SENSITIVE)) {
      // Zero is accepted. A negative or malformed value leaves an earlier one in place, whereas a
      // later valid item replaces it.
      if (std::optional<int> seconds = ParseInt32(item.substr(sizeof("initial-delay=") - 1));
          seconds && *seconds >= 0) {
        initial_delay_sec_ = *seconds;
      }
    }
  }
}

ZelkoConfigurator::~ZelkoConfigurator() = default;

// Invalid URLs are passed over, so the result is the first valid one, the same URL the constructor
// would put at the front of url_source_. Keep the two parsing loops in step.
std::optional<GURL> UrlSourceFromCommandLine(const base::CommandLine& cmdline) {
  constexpr std::string_view kUrlSource = "url-source=";
  for (const std::string& item :
       base::SplitString(cmdline.GetSwitchValueASCII(kComponentUpdaterSwitch), ",",
                         base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (base::StartsWith(item, kUrlSource, base::CompareCase::SENSITIVE)) {
      GURL url(item.substr(kUrlSource.size()));
      if (url.is_valid()) {
        return url;
      }
    }
  }
  return std::nullopt;
}

// An explicit delay wins over "fast-update". The test is for presence, not value, so
// "initial-delay=0" really gives no delay.
base::TimeDelta ZelkoConfigurator::InitialDelay() const {
  if (initial_delay_sec_) {
    return base::Seconds(*initial_delay_sec_);
  }
  return fast_update_ ? base::Seconds(10) : base::Minutes(1);
}

base::TimeDelta ZelkoConfigurator::NextCheckDelay() const {
  return next_check_delay_.value_or(kDefaultNextCheckDelay);
}

base::TimeDelta ZelkoConfigurator::OnDemandDelay() const {
  return fast_update_ ? base::Seconds(2) : base::Minutes(30);
}

base::TimeDelta ZelkoConfigurator::UpdateDelay() const {
  return fast_update_ ? base::Seconds(10) : base::Minutes(15);
}

// URLs from the switch replace the default instead of being added to it.
std::vector<GURL> ZelkoConfigurator::UpdateUrl() const {
  if (!url_source_.empty()) {
    return url_source_;
  }
  return {GURL(kDefaultUpdateUrl)};
}

// Pings go to the same URLs as update checks, so "url-source=" redirects both; an empty list is
// how "disable-pings" takes effect.
std::vector<GURL> ZelkoConfigurator::PingUrl() const {
  return pings_enabled_ ? UpdateUrl() : std::vector<GURL>();
}

std::string ZelkoConfigurator::GetProdId() const {
  return std::string();
}

base::Version ZelkoConfigurator::GetBrowserVersion() const {
  return base::Version(TALVEX_VERSION);
}

std::string ZelkoConfigurator::GetChannel() const {
  return "stable";
}

std::string ZelkoConfigurator::GetLang() const {
  return std::string();
}

std::string ZelkoConfigurator::GetOSLongName() const {
  return "Mac OS X";
}

std::map<std::string, std::string> ZelkoConfigurator::ExtraRequestParams() const {
  if (test_request_) {
    return {{"testrequest", "1"}, {"testsource", "dev"}};
  }
  return {};
}

std::map<std::string, std::string> ZelkoConfigurator::ExtraRequestHeaders() const {
  return {{kZelkoServiceKeyHeader, GetZelkoServicesKey()}};
}

std::string ZelkoConfigurator::GetDownloadPreference() const {
  return std::string();
}

scoped_refptr<network::SharedURLLoaderFactory> ZelkoConfigurator::GetURLLoaderFactory() {
  return url_loader_factory_;
}

bool ZelkoConfigurator::EnabledDeltas() const {
  return deltas_enabled_;
}

bool ZelkoConfigurator::EnabledBackgroundDownloader() const {
  return false;
}

bool ZelkoConfigurator::EnabledCupSigning() const {
  return false;
}

PrefService* ZelkoConfigurator::GetPrefService() const {
  return pref_service_;
}

// The configurator keeps ownership, so the pointer must not be used after it is destroyed.
update_client::PersistedData* ZelkoConfigurator::GetPersistedData() const {
  return persisted_data_.get();
}

bool ZelkoConfigurator::IsPerUserInstall() const {
  return false;
}

std::optional<bool> ZelkoConfigurator::IsMachineExternallyManaged() const {
  return std::nullopt;
}

update_client::UpdaterStateProvider ZelkoConfigurator::GetUpdaterStateProvider() const {
  // The callback captures nothing, so it does not depend on this object's lifetime; it ignores its
  // argument and returns default attributes.
  return base::BindRepeating([](bool) { return update_client::UpdaterStateAttributes(); });
}

// An empty path counts as no path, since appending to it would give a cache directory relative to
// the working directory. With "/data" the result is "/data/component_crx_cache".
std::optional<base::FilePath> ZelkoConfigurator::GetCrxCachePath() const {
  if (!user_data_dir_ || user_data_dir_->empty()) {
    return std::nullopt;
  }
  return user_data_dir_->AppendASCII(kCrxCacheDir);
}

bool ZelkoConfigurator::IsConnectionMetered() const {
  // The stand-in network has no change notifier to ask.
  return false;
}

}  // namespace zelko_component_updater
