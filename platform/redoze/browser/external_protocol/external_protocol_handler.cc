/*
 * Decides whether a URL's scheme may leave the browser and records the decision on the tab; no
 * program is started. LaunchUrl finds the tab, asks GetBlockState for the verdict and appends it
 * to the tab's TabLaunches, refused URLs included. GetBlockState can also be called alone and
 * records nothing.
 */
#include "redoze/browser/external_protocol/external_protocol_handler.h"

#include "base/logging.h"
#include "base/strings/string_util.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"

namespace {

// Schemes that would run script, show or open local files, or reach a
// shell, were the system to open them.
constexpr const char* kAlwaysBlockedSchemes[] = {
    "javascript", "vbscript", "data", "file", "view-source", "shell", "res", "hcp", "ms-help",
};

constexpr char kExcludedSchemesPref[] = "protocol_handler.excluded_schemes";

}  // namespace

ExternalProtocolHandler::TabLaunches::TabLaunches(content::WebContents* web_contents)
    : content::WebContentsUserData<TabLaunches>(*web_contents) {}

ExternalProtocolHandler::TabLaunches::~TabLaunches() = default;

WEB_CONTENTS_USER_DATA_KEY_IMPL(ExternalProtocolHandler::TabLaunches);

// static
ExternalProtocolHandler::BlockState ExternalProtocolHandler::GetBlockState(
    const std::string& scheme, content::BrowserContext* context) {
  // Both comparisons below are exact, so "JavaScript" has to become "javascript" first. Keys in
  // the preference must be lower case to match.
  const std::string lower = base::ToLowerASCII(scheme);
  for (const char* blocked : kAlwaysBlockedSchemes) {
    if (lower == blocked) {
      return BlockState::kBlock;
    }
  }
  Profile* profile = context ? Profile::FromBrowserContext(context) : nullptr;
  PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  // FindPreference gives null for a preference that was never registered, and FindBool gives
  // nothing for a value that is not a boolean; either way the scheme is not refused here.
  const PrefService::Preference* excluded =
      prefs ? prefs->FindPreference(kExcludedSchemesPref) : nullptr;
  if (excluded && excluded->GetValue()->is_dict()) {
    const std::optional<bool> refused = excluded->GetValue()->GetDict().FindBool(lower);
    if (refused.value_or(false)) {
      return BlockState::kBlock;
    }
  }
  return BlockState::kDontBlock;
}

// static
ExternalProtocolHandler::BlockState ExternalProtocolHandler::LaunchUrl(
    const GURL& url, const base::RepeatingCallback<content::WebContents*()>& getter,
    ui::PageTransition page_transition, bool has_user_gesture,
    const std::optional<url::Origin>& initiating_origin) {
  content::WebContents* web_contents = getter ? getter.Run() : nullptr;
  // Without a tab there is nowhere to keep a record, so this kBlock leaves no trace; an invalid
  // URL is not recorded either.
  if (!web_contents || !url.is_valid()) {
    return BlockState::kBlock;
  }
  const BlockState state = GetBlockState(url.scheme(), web_contents->GetBrowserContext());
  // Does nothing when the tab already has its record, so earlier launches are kept.
  TabLaunches::CreateForWebContents(web_contents);
  TabLaunches* launches = TabLaunches::FromWebContents(web_contents);
  DCHECK_CALLED_ON_VALID_SEQUENCE(launches->sequence_checker_);
  launches->launches_.push_back({url, state, initiating_origin, has_user_gesture});
  VLOG(1) << "External protocol " << url.scheme() << ": "
          << (state == BlockState::kBlock ? "refused" : "launched");
  return state;
}
