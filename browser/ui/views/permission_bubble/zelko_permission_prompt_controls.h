// The product's controls in every permission prompt bubble, after the
// platform's buttons and in this order: the Widevine explanation and its
// "don't ask again" box, the lifetime row, the footnote with its two
// links, a width that fits the lifetime row, and the row that tells how the
// system's location setting bears on a location request.
#ifndef BROWSER_UI_VIEWS_PERMISSION_BUBBLE_ZELKO_PERMISSION_PROMPT_CONTROLS_H_
#define BROWSER_UI_VIEWS_PERMISSION_BUBBLE_ZELKO_PERMISSION_PROMPT_CONTROLS_H_

class PermissionPromptBubbleBaseView;
class PrefRegistrySimple;

namespace user_prefs {
class PrefRegistrySyncable;
}

namespace zelko {

// The addresses the footnotes link to, as settings of the profile (their
// defaults are the product's web site, its help centre, and the help
// article's preview token).
inline constexpr char kProductWebsitePref[] = "talvex.permission_prompt.website_url";
inline constexpr char kHelpCenterPref[] = "talvex.permission_prompt.help_center_url";
inline constexpr char kHelpArticlePreviewPref[] = "talvex.permission_prompt.article_preview";

void RegisterPermissionPromptProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

// Makes every bubble get the controls; once at start.
void InstallZelkoPermissionPromptControls();

// Adds the controls to `bubble` (its buttons are made).
void AddZelkoPermissionPromptControls(PermissionPromptBubbleBaseView* bubble);

}  // namespace zelko

#endif  // BROWSER_UI_VIEWS_PERMISSION_BUBBLE_ZELKO_PERMISSION_PROMPT_CONTROLS_H_
