/*
 * Decides whether to open the what's-new page and opens it. The decision is a chain of checks that
 * stops at the first failure: version change, language, trial target, running version, then the
 * last target stored in local state. The one-argument overload gathers the inputs from the running
 * browser and passes them to the two-argument one, which depends on no browser globals except the
 * field trials. The preference must be registered before either is called.
 */
#include "browser/ui/whats_new/whats_new_util.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/logging.h"
#include "base/metrics/field_trial_params.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "components/l10n/common/locale_util.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/common/channel_info.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "url/gurl.h"

namespace whats_new {
namespace {

// Compared exactly with the language code, so an entry must be a bare two-letter code.
constexpr const char* kSupportedLanguages[] = {"en", "zh", "fr", "de", "ja", "ko", "pt", "es"};
constexpr char kWhatsNewURL[] = "https://talvex.com/whats-new/";

// Each channel has its own parameter, so a single trial can name different targets for different
// channels. CANARY reads the one ending in "nightly", and UNKNOWN falls out of the switch to the
// last return.
const char* TrialParamForChannel(const std::string& channel_name) {
  switch (durezevi::GetChannelByName(channel_name)) {
    case version_info::Channel::CANARY:
      return "target_major_version_nightly";
    case version_info::Channel::DEV:
      return "target_major_version_dev";
    case version_info::Channel::BETA:
      return "target_major_version_beta";
    case version_info::Channel::STABLE:
      return "target_major_version_stable";
    case version_info::Channel::UNKNOWN:
      break;
  }
  return "target_major_version_unknown";
}

bool DoesUserGetMajorUpdateSinceInstall(const WhatsNewInputs& inputs) {
  if (!inputs.profile_created_by_version) {
    return false;
  }
  const std::optional<double> current = GetMajorVersionNumber(inputs.running_version);
  const std::optional<double> created = GetMajorVersionNumber(*inputs.profile_created_by_version);
  if (!current || !created) {
    return false;
  }
  VLOG(2) << "DoesUserGetMajorUpdateSinceInstall" << " : current_version: " << *current
          << ", profile_created_version: " << *created;
  return *current != *created;
}

}  // namespace

std::optional<double> GetMajorVersionNumber(const std::string& version) {
  // Empty parts are kept, so "126..0.1" still has four parts and fails on the empty second one
  // instead of shifting the others left.
  const std::vector<std::string> parts =
      base::SplitString(version, ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  if (parts.size() < 3) {
    return std::nullopt;
  }
  int x = 0;
  int y = 0;
  if (!base::StringToInt(parts[1], &x) || !base::StringToInt(parts[2], &y)) {
    return std::nullopt;
  }
  // Two ints of at most 11 characters each, the dot and the terminator need 24 bytes, so the text
  // is never cut.
  char text[32];
  std::snprintf(text, sizeof(text), "%d.%d", x, y);
  double number = 0;
  if (!base::StringToDouble(text, &number)) {
    return std::nullopt;
  }
  return number;
}

// Returning true has a side effect: the target is recorded, so a second call with the same inputs
// returns false. Call it only when the page will be opened on true.
bool ShouldShowZelkoWhatsNewForState(PrefService* local_state, const WhatsNewInputs& inputs) {
  // 1.
  if (!DoesUserGetMajorUpdateSinceInstall(inputs)) {
    VLOG(2) << "ShouldShowZelkoWhatsNewForState" << " : This user doesn't get major update yet.";
    return false;
  }
  // 2.
  const std::string& language = inputs.language_code;
  // A code with a region, such as "en-US", is refused here; the caller has to pass "en".
  if (language.size() != 2 ||
      std::find(std::begin(kSupportedLanguages), std::end(kSupportedLanguages), language) ==
          std::end(kSupportedLanguages)) {
    VLOG(2) << "ShouldShowZelkoWhatsNewForState" << " Not supported language - " << language;
    return false;
  }
  // 3.
  double target = 0;
  const std::string param =
      base::GetFieldTrialParamValue(kWhatsNewTrial, TrialParamForChannel(inputs.channel_name));
  // An absent trial and a trial without this channel's parameter both give an empty string, so
  // either one turns the page off.
  if (param.empty() || !base::StringToDouble(param, &target)) {
    VLOG(2) << "ShouldShowZelkoWhatsNewForState"
            << " Field trial doesn't have target_major_version";
    return false;
  }
  // 4.
  const std::optional<double> current = GetMajorVersionNumber(inputs.running_version);
  if (!current) {
    LOG(ERROR) << "The running version has no major number: " << inputs.running_version;
    return false;
  }
  // Exact comparison of doubles works because both sides are parsed from short decimal text:
  // "1.67" from the trial and "1.67" built from the version give the same value.
  if (*current != target) {
    VLOG(2) << "ShouldShowZelkoWhatsNewForState" << " Current version is different with target version"
            << " Current version - " << *current << " Target version - " << target;
    return false;
  }
  // 5.
  if (local_state->GetDouble(kWhatsNewLastVersionPref) != target) {
    local_state->SetDouble(kWhatsNewLastVersionPref, target);
    return true;
  }
  // 6.
  VLOG(2) << "ShouldShowZelkoWhatsNewForState" << " Already shown for " << target;
  return false;
}

bool ShouldShowZelkoWhatsNewForState(PrefService* local_state) {
  WhatsNewInputs inputs;
  // Without a browser process, profile manager, profile or registered preference, the creating
  // version stays unset and the first check refuses.
  if (g_browser_process && g_browser_process->profile_manager()) {
    if (Profile* profile = g_browser_process->profile_manager()->GetLastUsedProfile()) {
      const PrefService* prefs = profile->GetPrefs();
      if (prefs->FindPreference("profile.created_by_version")) {
        inputs.profile_created_by_version = prefs->GetString("profile.created_by_version");
      }
    }
  }
  inputs.running_version = TALVEX_VERSION;
  inputs.language_code = zelko_l10n::GetDefaultLanguageCode();
  inputs.channel_name = durezevi::GetChannelName();
  return ShouldShowZelkoWhatsNewForState(local_state, inputs);
}

void ShowWhatsNewPage(Browser* browser) {
  // Index 0 asks for the front, but pinned tabs keep that place. With two pinned tabs the page
  // lands at index 2, hence the lookup of the first non-pinned tab below.
  browser->AddTabAt(GURL(kWhatsNewURL), 0, /*foreground=*/true);
  TabStripModel* tabs = browser->tab_strip_model();
  tabs->ActivateTabAt(tabs->IndexOfFirstNonPinnedTab());
}

void RegisterWhatsNewLocalStatePrefs(PrefRegistrySimple* registry) {
  registry->RegisterDoublePref(kWhatsNewLastVersionPref, 0);
}

}  // namespace whats_new
