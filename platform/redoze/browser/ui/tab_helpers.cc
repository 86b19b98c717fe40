#include "redoze/browser/ui/tab_helpers.h"

#include "components/durezevi_content_settings/browser/page_specific_content_settings.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"
#include "redoze/browser/history/history_tab_helper.h"
#include "redoze/browser/ui/tab_load_metrics.h"

// static
void TabHelpers::AttachTabHelpers(content::WebContents* web_contents) {
  // First: its infobars expire before later helpers hear of a navigation.
  infobars::ContentInfoBarManager::CreateForWebContents(web_contents);
  HistoryTabHelper::CreateForWebContents(web_contents);
  content_settings::PageSpecificContentSettings::CreateForWebContents(web_contents);
  permissions::PermissionRequestManager::CreateForWebContents(web_contents);
  TabLoadMetrics::CreateForWebContents(web_contents);
  content::ContentClient* client = content::GetContentClient();
  if (client && client->browser()) {
    client->browser()->AttachTabHelpers(web_contents);
  }
}
