/*
 * Looks a host up in a small table and serves a nearly empty document whose script takes its title
 * from the data source. The same table answers the host check and supplies the title, so the two
 * cannot disagree.
 */
#include "redoze/browser/ui/webui/platform_page_ui.h"

#include <string>

#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/webui/webui_page_titles.h"

namespace {

struct PlatformPage {
  std::string_view host;
  int title_message_id;
};

// A row added here is enough for the controller factory to open the host and for the URL list to
// link it, since both ask IsPlatformPageHost().
constexpr PlatformPage kPlatformPages[] = {
    {"bookmarks", IDS_BOOKMARK_MANAGER_TITLE},
    {"history", IDS_HISTORY_TITLE},
    {"settings", IDS_SETTINGS_TITLE},
};

const PlatformPage* FindPage(std::string_view host) {
  for (const PlatformPage& page : kPlatformPages) {
    if (page.host == host) {
      return &page;
    }
  }
  return nullptr;
}

}  // namespace

// static
bool PlatformPageUI::IsPlatformPageHost(std::string_view host) {
  return FindPage(host) != nullptr;
}

PlatformPageUI::PlatformPageUI(content::WebUI* web_ui, std::string_view host)
    : content::WebUIController(web_ui) {
  const PlatformPage* page = FindPage(host);
  // An unlisted host ends the process here, so callers must check IsPlatformPageHost() first.
  CHECK(page);
  content::BrowserContext* context = web_ui->GetWebContents()->GetBrowserContext();
  content::WebUIDataSource* source =
      content::WebUIDataSource::CreateAndAdd(context, std::string(host));
  source->AddLocalizedString("title", page->title_message_id);
  source->SetDefaultContent(
      "<!doctype html><script src=\"strings.js\"></script>"
      "<script>document.title = loadTimeData.getString('title');</script>");
  // Comes last, so the embedder receives a source that already has its title and content.
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    embedder->AddPlatformPageStrings(source, Profile::FromBrowserContext(context));
  }
}

PlatformPageUI::~PlatformPageUI() = default;
