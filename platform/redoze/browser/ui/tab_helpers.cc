#include "redoze/browser/ui/tab_helpers.h"

#include "base/functional/bind.h"
#include "components/durezevi_content_settings/browser/page_specific_content_settings.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"
#include "redoze/browser/favicon/content_favicon_driver.h"
#include "redoze/browser/history/history_tab_helper.h"
#include "redoze/browser/ui/autofill/redoze_autofill_client.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_load_metrics.h"
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"

// static
void TabHelpers::AttachTabHelpers(content::WebContents* web_contents) {
  // First: its infobars expire before later helpers hear of a navigation.
  infobars::ContentInfoBarManager::CreateForWebContents(web_contents);
  // Its side-panel entries, watched by the window from the moment the tab
  // joins a strip.
  SidePanelRegistry::GetOrCreateContextualRegistry(web_contents);
  HistoryTabHelper::CreateForWebContents(web_contents);
  favicon::ContentFaviconDriver::CreateForWebContents(web_contents);
  content_settings::PageSpecificContentSettings::CreateForWebContents(web_contents);
  permissions::PermissionRequestManager::CreateForWebContents(web_contents);
  // A prompt shows in the window that holds the tab when it starts; a tab
  // of no window (or of one without views) keeps its questions open until
  // the browser's code answers them.
  permissions::PermissionRequestManager::FromWebContents(web_contents)
      ->set_prompt_factory(base::BindRepeating(
          [](content::WebContents* contents, permissions::PermissionPrompt::Delegate* delegate)
              -> std::unique_ptr<permissions::PermissionPrompt> {
            Browser* browser = FindBrowserWithTab(contents);
            return browser && browser->window()
                       ? browser->window()->CreatePermissionPrompt(contents, delegate)
                       : nullptr;
          }));
  TabLoadMetrics::CreateForWebContents(web_contents);
  autofill::RedozeAutofillClient::CreateForWebContents(web_contents);
  content::ContentClient* client = content::GetContentClient();
  if (client && client->browser()) {
    client->browser()->AttachTabHelpers(web_contents);
  }
}
