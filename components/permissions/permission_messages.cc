/*
 * Turns a message id into the text to show: the localized string when a resource bundle is loaded
 * and has one, and the English text built in here otherwise. Placeholders such as $1 are returned
 * unfilled, for the caller to replace.
 */
#include "components/permissions/permission_messages.h"

#include "components/l10n/common/locale_util.h"
#include "ui/base/resource/resource_bundle.h"

namespace permissions {
namespace {

// Returns string literals, so the pointer stays valid for the life of the program. Ids that share
// a text share a case.
const char16_t* EnglishText(PermissionMessageId id) {
  switch (id) {
    case IDS_PERMISSIONS_BUBBLE_UNTIL_PAGE_CLOSE_LIFETIME_OPTION:
      return u"Until I close this site";
    case IDS_PERMISSIONS_BUBBLE_24_HOURS_LIFETIME_OPTION:
      return u"For 24 hours";
    case IDS_PERMISSIONS_BUBBLE_1_WEEK_LIFETIME_OPTION:
      return u"For 1 week";
    case IDS_PERMISSIONS_BUBBLE_FOREVER_LIFETIME_OPTION:
      return u"Forever";
    case IDS_PERMISSIONS_BUBBLE_LIFETIME_COMBOBOX_LABEL:
      return u"Remember my decision";
    case IDS_PERMISSIONS_BUBBLE_FOOTNOTE_TEXT:
      return u"You can change this decision at any time in $1. $2";
    case IDS_PERMISSIONS_BUBBLE_SITE_SETTINGS_LINK:
      return u"site settings";
    case IDS_PERMISSIONS_BUBBLE_LEARN_MORE_LINK:
      return u"Learn more";
    case IDS_WIDEVINE_PERMISSIONS_BUBBLE_EXPLANATION:
      return u"This site plays protected media. Talvex can install Google Widevine, a "
             u"module that decrypts it, from the vendor's servers.";
    case IDS_WIDEVINE_DONT_ASK_AGAIN_CHECKBOX:
      return u"Don't ask again";
    case IDS_WIDEVINE_PERMISSIONS_BUBBLE_FOOTNOTE_TEXT:
    case IDS_ZELKO_WIDEVINE_PERMISSIONS_BUBBLE_FOOTNOTE_TEXT:
      return u"Read more about Widevine on $1. You can turn it off in $2.";
    case IDS_WIDEVINE_PERMISSIONS_BUBBLE_SITE_LINK:
    case IDS_ZELKO_WIDEVINE_PERMISSIONS_BUBBLE_SITE_LINK:
      return u"the Talvex site";
    case IDS_WIDEVINE_PERMISSIONS_BUBBLE_SETTINGS_LINK:
    case IDS_ZELKO_WIDEVINE_PERMISSIONS_BUBBLE_SETTINGS_LINK:
      return u"settings";
    // Here $1 stands in pairs around a stretch of text, "precise" for one, so a single value put
    // in for it lands at both ends of each stretch.
    case IDS_GEOLOCATION_PERMISSION_BUBBLE_HIGH_ACCURACY_WITH_LOCATION:
      return u"This site asks for your $1precise$1 location. $1Learn how location "
             u"services work$1";
    case IDS_GEOLOCATION_PERMISSION_BUBBLE_HIGH_ACCURACY_WITHOUT_LOCATION:
      return u"This site asks for your $1precise$1 location, but $1location services$1 are "
             u"$1off$1 for Talvex. $1Turn them on$1";
    case IDS_GEOLOCATION_PERMISSION_BUBBLE_LOCATION:
      return u"Your location comes from your $1network$1. $1Learn how location services "
             u"work$1";
  }
  // Reached by an id without a case. It is empty rather than null because the caller builds a
  // std::u16string from it, which a null pointer would break.
  return u"";
}

}  // namespace

std::u16string GetPermissionMessage(PermissionMessageId id) {
  // Without a shared bundle the lookup is skipped altogether, so the English text also serves a
  // process that loaded no resources.
  if (ui::ResourceBundle::HasSharedInstance()) {
    std::u16string text = zelko_l10n::GetLocalizedStringUTF16(id);
    // An empty string counts as a missing translation and falls through to English.
    if (!text.empty()) {
      return text;
    }
  }
  return EnglishText(id);
}

}  // namespace permissions
