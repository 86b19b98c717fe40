/*
 * Builds the settings address for a content-setting type and opens it in a singleton tab. Names
 * come from the embedder first and from the platform's table second, except that a few exceptions
 * pages have a fixed path which the embedder cannot change. The functions that show a page all end
 * in ShowSettingsSubPage, which ignores a null window and records the user action.
 */
#include "redoze/browser/ui/content_settings/content_settings_pages.h"

#include <optional>

#include "base/metrics/user_metrics.h"
#include "base/metrics/user_metrics_action.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"

namespace durezevi {

namespace {

constexpr char kSettingsURL[] = "redoze://settings/";

// The platform's group names; the first four are also the fixed paths of
// their exceptions pages, whatever the group names say.
struct TypeName {
  ContentSettingsType type;
  const char* name;
  bool fixed_exceptions_path;
};
// The flag, not the position, decides whether a path is fixed. Lookup stops at the first match, so
// a second row for a type would never be used.
constexpr TypeName kTypeNames[] = {
    {ContentSettingsType::MEDIASTREAM_MIC, "microphone", true},
    {ContentSettingsType::MEDIASTREAM_CAMERA, "camera", true},
    {ContentSettingsType::BACKGROUND_SYNC, "backgroundSync", true},
    {ContentSettingsType::STORAGE_ACCESS, "storageAccess", true},
    {ContentSettingsType::COOKIES, "cookies", false},
    {ContentSettingsType::IMAGES, "images", false},
    {ContentSettingsType::JAVASCRIPT, "javascript", false},
    {ContentSettingsType::POPUPS, "popups", false},
    {ContentSettingsType::GEOLOCATION, "location", false},
    {ContentSettingsType::NOTIFICATIONS, "notifications", false},
    {ContentSettingsType::SENSORS, "sensors", false},
    {ContentSettingsType::IDLE_DETECTION, "idleDetection", false},
};

const TypeName* FindTypeName(ContentSettingsType type) {
  for (const TypeName& entry : kTypeNames) {
    if (entry.type == type) {
      return &entry;
    }
  }
  return nullptr;
}

std::optional<std::string> FixedExceptionsPath(ContentSettingsType type) {
  const TypeName* entry = FindTypeName(type);
  // Empty both for a type not in the table and for a listed one without a fixed path; the caller
  // then falls back to the group name.
  return entry && entry->fixed_exceptions_path ? std::optional<std::string>(entry->name)
                                               : std::nullopt;
}

std::string PlatformGroupName(ContentSettingsType type) {
  const TypeName* entry = FindTypeName(type);
  return entry ? entry->name : std::string();
}

void ShowSettingsSubPage(Browser* browser, const GURL& url) {
  if (!browser) {
    return;
  }
  // Recorded after the null check, so it counts only requests that have a window to open in.
  base::RecordAction(base::UserMetricsAction("ShowOptions"));
  ShowSingletonTab(browser, url);
}

}  // namespace

std::string GetContentSettingsGroupName(ContentSettingsType type) {
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    // Only a missing value falls through to the platform's name; an empty string from the embedder
    // is returned as it is.
    if (std::optional<std::string> name = embedder->GetContentSettingsGroupName(type)) {
      return *name;
    }
  }
  return PlatformGroupName(type);
}

GURL GetContentSettingsExceptionsURL(ContentSettingsType type) {
  return GURL(std::string(kSettingsURL) + "content/" +
              FixedExceptionsPath(type).value_or(GetContentSettingsGroupName(type)));
}

GURL GetContentSettingsURL(ContentSettingsType type) {
  // Here the name is a fragment of the one content page, and renaming applies to every type,
  // including those with a fixed exceptions path.
  return GURL(std::string(kSettingsURL) + "content#" + GetContentSettingsGroupName(type));
}

void ShowContentSettingsExceptions(Browser* browser, ContentSettingsType type) {
  ShowSettingsSubPage(browser, GetContentSettingsExceptionsURL(type));
}

void ShowContentSettingsExceptionsForProfile(Profile* profile, ContentSettingsType type) {
  if (!profile) {
    return;
  }
  Browser* window = nullptr;
  for (Browser* browser : BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    // Windows of other profiles and windows that are not normal are passed over; the first match
    // in activation order wins.
    if (browser->profile() == profile && browser->is_type_normal()) {
      window = browser;
      break;
    }
  }
  // A new window is opened only when the search found none.
  ShowContentSettingsExceptions(window ? window : OpenEmptyWindow(profile), type);
}

void ShowContentSettings(Browser* browser, ContentSettingsType type) {
  ShowSettingsSubPage(browser, GetContentSettingsURL(type));
}

}  // namespace durezevi
