/*
 * Narrows the platform's autofill answers for private and Tor windows. The factory installed here
 * gives each new tab the derived client, which in turn creates the derived manager. Both ask the
 * platform first and then, in private profiles, one shared preference, so they can turn autofill
 * off but never on.
 */
#include "browser/ui/autofill/zelko_autofill_client.h"

#include "browser/profiles/zelko_profile_util.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

namespace autofill {

BASE_FEATURE(kOptimizationHints, "OptimizationHints", base::FEATURE_ENABLED_BY_DEFAULT);

namespace {

// A client without preferences counts as not allowed.
bool PrivateWindowsAllowed(const RedozeAutofillClient& client) {
  PrefService* prefs = client.GetPrefs();
  return prefs && prefs->GetBoolean(kAutofillPrivateWindowsPref);
}

}  // namespace

ZelkoBrowserAutofillManager::~ZelkoBrowserAutofillManager() = default;

bool ZelkoBrowserAutofillManager::IsAutofillEnabled(FormType type) const {
  const bool enabled = BrowserAutofillManager::IsAutofillEnabled(type);
  const BrowserProfileType profile_type = client()->GetProfileType();
  // In this test Tor windows fall under kOtherOffTheRecord.
  if (enabled && (profile_type == BrowserProfileType::kIncognito ||
                  profile_type == BrowserProfileType::kOtherOffTheRecord)) {
    return PrivateWindowsAllowed(*client());
  }
  return enabled;
}

// static
void ZelkoRedozeAutofillClient::InstallForAllTabs() {
  RedozeAutofillClient::SetFactory(
      [](content::WebContents* contents) -> std::unique_ptr<RedozeAutofillClient> {
        return std::make_unique<ZelkoRedozeAutofillClient>(contents);
      });
}

ZelkoRedozeAutofillClient::~ZelkoRedozeAutofillClient() = default;

AutofillOptimizationGuide* ZelkoRedozeAutofillClient::GetAutofillOptimizationGuide() const {
  // With the feature off, callers get null and must cope without a guide.
  if (!base::FeatureList::IsEnabled(kOptimizationHints)) {
    return nullptr;
  }
  return RedozeAutofillClient::GetAutofillOptimizationGuide();
}

bool ZelkoRedozeAutofillClient::IsAutofillProfileEnabled() const {
  const bool enabled = RedozeAutofillClient::IsAutofillProfileEnabled();
  content::WebContents* contents = web_contents();
  // Without a browser context there is no profile to test for Tor, so the platform's answer
  // stands.
  if (!contents || !contents->GetBrowserContext()) {
    return enabled;
  }
  const Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  // Tor needs a test of its own because a Tor profile's type is not kIncognito.
  if (GetProfileType() == BrowserProfileType::kIncognito || zelko::IsTorProfile(profile)) {
    return enabled && PrivateWindowsAllowed(*this);
  }
  return enabled;
}

std::unique_ptr<BrowserAutofillManager> ZelkoRedozeAutofillClient::CreateBrowserAutofillManager() {
  return std::make_unique<ZelkoBrowserAutofillManager>(this);
}

}  // namespace autofill
