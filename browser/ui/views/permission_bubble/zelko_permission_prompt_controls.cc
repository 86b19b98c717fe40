/*
 * Adds the product's rows to a permission prompt bubble, working from the requests that the
 * bubble's delegate reports. InstallZelkoPermissionPromptControls hands
 * AddZelkoPermissionPromptControls to the bubble class as a hook, and that function runs through
 * its numbered steps in order. The footnote's addresses come from the profile's preferences, with
 * the constants below as both the registered defaults and the fallback when no profile can be
 * reached. Nothing is remembered here between two bubbles: requests and preferences are read
 * afresh in each call.
 */
#include "browser/ui/views/permission_bubble/zelko_permission_prompt_controls.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/feature_list.h"
#include "base/logging.h"
#include "browser/ui/views/permission_bubble/dont_ask_again_checkbox.h"
#include "browser/ui/views/permission_bubble/location_description_row.h"
#include "browser/ui/views/permission_bubble/permission_lifetime_combobox.h"
#include "browser/ui/views/permission_bubble/styled_label_with_links.h"
#include "browser/ui/views/zelko_footnote_styled_label.h"
#include "browser/zelko_features.h"
#include "base/strings/utf_string_conversions.h"
#include "components/permissions/permission_messages.h"
#include "components/permissions/permission_origins.h"
#include "components/permissions/permission_request.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "net/base/url_util.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view.h"
#include "url/origin.h"

namespace zelko {
namespace {

using permissions::RequestType;

constexpr char kDefaultWebsite[] = "https://talvex.com/";
constexpr char kDefaultHelpCenter[] = "https://support.talvex.com/";
constexpr char kDefaultArticlePreview[] = "a3c9e1f7b2d4085e6c1a9f3b";
constexpr char kWebApiArticlePath[] = "/article/52-web-api-permissions";

// One such request is enough to drop the lifetime row for the whole prompt, because the caller
// asks that none of the requests match. A kGeolocation request grouped with a kMultipleDownloads
// one gets no row.
bool IsExcludedFromLifetimes(RequestType type) {
  return type == RequestType::kDiskQuota || type == RequestType::kMultipleDownloads ||
         type == RequestType::kRegisterProtocolHandler || type == RequestType::kTalvexWidevine ||
         type == RequestType::kZelkoWidevine;
}

// The setting of the prompt's profile, or its default without one.
std::string SettingOf(permissions::PermissionPrompt::Delegate* delegate, const char* pref,
                      const char* fallback) {
  // A null at any stage (no tab, no profile, no preference service) carries through to the check
  // below and ends in the fallback.
  content::WebContents* tab = delegate->GetAssociatedWebContents();
  Profile* profile = tab ? Profile::FromBrowserContext(tab->GetBrowserContext()) : nullptr;
  PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  // FindPreference comes first so that GetString is reached only for a preference that has been
  // registered with this service.
  if (!prefs || !prefs->FindPreference(pref)) {
    return fallback;
  }
  const std::string value = prefs->GetString(pref);
  // An empty value counts as not set, so a cleared setting still gives the link an address.
  return value.empty() ? fallback : value;
}

// Only the path is replaced: scheme, host and port come from the help centre setting, while a path
// in that setting is dropped. A setting that ends in "/de/" still leads to
// "/article/52-web-api-permissions?preview=...".
GURL HelpArticleURL(permissions::PermissionPrompt::Delegate* delegate) {
  const GURL host(SettingOf(delegate, kHelpCenterPref, kDefaultHelpCenter));
  GURL::Replacements path;
  // Replacements refers to the text instead of copying it, so the text has to live until
  // ReplaceComponents has run; a constant does.
  path.SetPathStr(kWebApiArticlePath);
  return net::AppendQueryParameter(
      host.ReplaceComponents(path), "preview",
      SettingOf(delegate, kHelpArticlePreviewPref, kDefaultArticlePreview));
}

// The message of a footnote and its two links. link1 belongs to target1 and link2 to target2; they
// are later passed on as two parallel lists, so a swap in one list sends a link to the wrong page.
struct Footnote {
  permissions::PermissionMessageId text;
  permissions::PermissionMessageId link1;
  GURL target1;
  permissions::PermissionMessageId link2;
  GURL target2;
};

// Step 4's table: which footnote the requests get, if any.
std::optional<Footnote> FootnoteFor(const std::vector<permissions::PermissionRequest*>& requests,
                                    permissions::PermissionPrompt::Delegate* delegate) {
  const GURL extensions_settings("talvex://settings/extensions");
  const GURL website(SettingOf(delegate, kProductWebsitePref, kDefaultWebsite));
  // This case and the next apply only to a request that is alone in its prompt. In a group the
  // same type falls through to the general footnote below.
  if (requests.size() == 1 && requests.front()->request_type() == RequestType::kZelkoWidevine) {
    return Footnote{permissions::IDS_ZELKO_WIDEVINE_PERMISSIONS_BUBBLE_FOOTNOTE_TEXT,
                    permissions::IDS_ZELKO_WIDEVINE_PERMISSIONS_BUBBLE_SITE_LINK, website,
                    permissions::IDS_ZELKO_WIDEVINE_PERMISSIONS_BUBBLE_SETTINGS_LINK,
                    extensions_settings};
  }
  if (requests.size() == 1 && requests.front()->request_type() == RequestType::kTalvexWidevine) {
    return Footnote{permissions::IDS_WIDEVINE_PERMISSIONS_BUBBLE_FOOTNOTE_TEXT,
                    permissions::IDS_WIDEVINE_PERMISSIONS_BUBBLE_SITE_LINK, website,
                    permissions::IDS_WIDEVINE_PERMISSIONS_BUBBLE_SETTINGS_LINK,
                    extensions_settings};
  }
  // The cases above are decided before this check, so they keep their footnote with the feature
  // off. The general footnote depends on the feature alone, not on the lifetime row: a kDiskQuota
  // prompt has no such row but still gets this footnote.
  if (!base::FeatureList::IsEnabled(features::kPermissionLifetime)) {
    return std::nullopt;
  }
  return Footnote{permissions::IDS_PERMISSIONS_BUBBLE_FOOTNOTE_TEXT,
                  permissions::IDS_PERMISSIONS_BUBBLE_SITE_SETTINGS_LINK,
                  GURL("redoze://settings/content"),
                  permissions::IDS_PERMISSIONS_BUBBLE_LEARN_MORE_LINK, HelpArticleURL(delegate)};
}

}  // namespace

// Registers the very constants that SettingOf falls back to, so a prompt without a profile links
// to the same addresses as one whose profile has changed nothing.
void RegisterPermissionPromptProfilePrefs(user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterStringPref(kProductWebsitePref, kDefaultWebsite);
  registry->RegisterStringPref(kHelpCenterPref, kDefaultHelpCenter);
  registry->RegisterStringPref(kHelpArticlePreviewPref, kDefaultArticlePreview);
}

void InstallZelkoPermissionPromptControls() {
  PermissionPromptBubbleBaseView::SetEmbedderButtonsExtension(&AddZelkoPermissionPromptControls);
}

void AddZelkoPermissionPromptControls(PermissionPromptBubbleBaseView* bubble) {
  // 1.
  permissions::PermissionPrompt::Delegate* delegate = bubble->prompt_delegate();
  CHECK(delegate);
  // A wallet prompt's requests carry an account each in their origin: the
  // title names the site that asks.
  if (!delegate->Requests().empty()) {
    // The first request speaks for the whole prompt. If no wallet origin can be parsed from it,
    // the bubble keeps the title it had.
    const permissions::PermissionRequest* first = delegate->Requests().front();
    if (std::optional<permissions::WalletPermissionOrigin> wallet =
            permissions::ParseWalletPermissionRequestingOrigin(
                first->request_type(), url::Origin::Create(first->requesting_origin()),
                /*single=*/true)) {
      bubble->SetTitle(base::UTF8ToUTF16(GURL(wallet->site_origin_serialization).host()) +
                       u" wants to");
    }
  }
  // 2. The product layer's Widevine question, alone in its prompt.
  if (delegate->Requests().size() == 1 &&
      delegate->Requests().front()->request_type() == RequestType::kTalvexWidevine) {
    DontAskAgainCheckbox::AddWidevineControls(bubble, delegate->Requests().front());
  }
  // 3.
  views::View* lifetime_row = nullptr;
  const std::vector<permissions::PermissionRequest*>& requests = delegate->Requests();
  if (base::FeatureList::IsEnabled(features::kPermissionLifetime) &&
      std::none_of(requests.begin(), requests.end(), [](permissions::PermissionRequest* r) {
        return IsExcludedFromLifetimes(r->request_type());
      })) {
    // The row is kept for step 5, which measures it; a null there means that the bubble's width
    // stays as it is. With the feature on, an empty request list also gets here, since none_of is
    // true for an empty range.
    lifetime_row = PermissionLifetimeCombobox::AddLifetimeRow(bubble, delegate);
  }
  // 4.
  if (std::optional<Footnote> footnote = FootnoteFor(delegate->Requests(), delegate)) {
    bubble->SetFootnote(CreateFootnoteStyledLabel(
        bubble->browser(), permissions::GetPermissionMessage(footnote->text),
        {permissions::GetPermissionMessage(footnote->link1),
         permissions::GetPermissionMessage(footnote->link2)},
        {footnote->target1, footnote->target2}));
  }
  // 5. Wide enough for the lifetime row, not snapped. The toolkit's fixed
  // width is the contents' (the frame adds the margins).
  if (lifetime_row) {
    // The wider of the two wins: a bubble that prefers 320 and a row that prefers 356 give 356.
    // Measuring comes after steps 2 to 4, so their controls count towards the bubble's preferred
    // size.
    const int contents = std::max(bubble->GetPreferredSize().width(),
                                  lifetime_row->GetPreferredSize().width());
    bubble->set_fixed_width(contents);
    // Snapping would move the width to one of the toolkit's standard steps and undo the exact
    // value set above.
    bubble->set_width_snapping(false);
  }
  // 6. Every system here has a location check.
  if (!delegate->Requests().empty() &&
      delegate->Requests().front()->request_type() == RequestType::kGeolocation) {
    // Again only the first request counts: a geolocation request that comes second in a group adds
    // no row.
    AddLocationDescription(bubble);
  }
}

}  // namespace zelko
