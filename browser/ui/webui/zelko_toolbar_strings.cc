/*
 * Binds string keys and two boolean switches to a page's data source, so that a script in the page
 * can look them up by name. The titles go in by message id through one table; the wallet switch
 * depends on the browser context.
 */
#include "browser/ui/webui/zelko_toolbar_strings.h"

#include "browser/profiles/zelko_profile_util.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/webui/webui_page_titles.h"

void AddZelkoToolbarStrings(content::WebUIDataSource* source, content::BrowserContext* context) {
  // A new title needs only a row here, since the loop below adds each row.
  static constexpr struct {
    const char* key;
    int message_id;
  } kTitles[] = {
      {"wzToolbarSettingsTitle", IDS_SETTINGS_TITLE},
      {"wzToolbarBookmarksTitle", IDS_BOOKMARK_MANAGER_TITLE},
      {"wzToolbarDownloadsTitle", IDS_ZELKO_UI_DOWNLOADS_TITLE},
      {"wzToolbarHistoryTitle", IDS_HISTORY_TITLE},
      {"wzToolbarRewardsTitle", IDS_ZELKO_UI_REWARDS_TITLE},
      {"wzToolbarWalletsTitle", IDS_ZELKO_UI_WALLET_TITLE},
  };
  for (const auto& title : kTitles) {
    source->AddLocalizedString(title.key, title.message_id);
  }
  source->AddBoolean("wzToolbarShowRewardsButton", false);
  // A null context gives false without reaching the wallet check.
  source->AddBoolean("isZelkoWalletAllowed",
                     context && zelko::IsWalletAllowedForContext(context));
}
