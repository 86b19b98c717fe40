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

// Exceptions pages with paths of their own, whatever the group names say.
std::optional<std::string> FixedExceptionsPath(ContentSettingsType type) {
  switch (type) {
    case ContentSettingsType::MEDIASTREAM_MIC:
      return "microphone";
    case ContentSettingsType::MEDIASTREAM_CAMERA:
      return "camera";
    case ContentSettingsType::BACKGROUND_SYNC:
      return "backgroundSync";
    case ContentSettingsType::STORAGE_ACCESS:
      return "storageAccess";
    default:
      return std::nullopt;
  }
}

std::string PlatformGroupName(ContentSettingsType type) {
  switch (type) {
    case ContentSettingsType::COOKIES:
      return "cookies";
    case ContentSettingsType::IMAGES:
      return "images";
    case ContentSettingsType::JAVASCRIPT:
      return "javascript";
    case ContentSettingsType::POPUPS:
      return "popups";
    case ContentSettingsType::GEOLOCATION:
      return "location";
    case ContentSettingsType::NOTIFICATIONS:
      return "notifications";
    case ContentSettingsType::MEDIASTREAM_MIC:
      return "microphone";
    case ContentSettingsType::MEDIASTREAM_CAMERA:
      return "camera";
    case ContentSettingsType::BACKGROUND_SYNC:
      return "backgroundSync";
    case ContentSettingsType::SENSORS:
      return "sensors";
    case ContentSettingsType::IDLE_DETECTION:
      return "idleDetection";
    case ContentSettingsType::STORAGE_ACCESS:
      return "storageAccess";
    default:
      return std::string();
  }
}

void ShowSettingsSubPage(Browser* browser, const GURL& url) {
  if (!browser) {
    return;
  }
  base::RecordAction(base::UserMetricsAction("ShowOptions"));
  ShowSingletonTab(browser, url);
}

}  // namespace

std::string GetContentSettingsGroupName(ContentSettingsType type) {
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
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
    if (browser->profile() == profile && browser->is_type_normal()) {
      window = browser;
      break;
    }
  }
  ShowContentSettingsExceptions(window ? window : OpenEmptyWindow(profile), type);
}

void ShowContentSettings(Browser* browser, ContentSettingsType type) {
  ShowSettingsSubPage(browser, GetContentSettingsURL(type));
}

}  // namespace durezevi
