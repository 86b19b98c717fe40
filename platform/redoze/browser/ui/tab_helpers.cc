#include "redoze/browser/ui/tab_helpers.h"

#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"

// static
void TabHelpers::AttachTabHelpers(content::WebContents* web_contents) {
  // The platform attaches none of its own in this browser.
  content::ContentClient* client = content::GetContentClient();
  if (client && client->browser()) {
    client->browser()->AttachTabHelpers(web_contents);
  }
}
