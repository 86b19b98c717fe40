#include "redoze/browser/sessions/browser_live_tab_context.h"

#include <algorithm>

#include "redoze/browser/sessions/content_live_tab.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {
const char kBrowserLiveTabContextKey = 0;
}  // namespace

// static
BrowserLiveTabContext* BrowserLiveTabContext::FromBrowser(Browser* browser) {
  if (!browser) {
    return nullptr;
  }
  auto* context =
      static_cast<BrowserLiveTabContext*>(browser->GetUserData(&kBrowserLiveTabContextKey));
  if (!context) {
    auto owned = std::make_unique<BrowserLiveTabContext>(browser);
    context = owned.get();
    browser->SetUserData(&kBrowserLiveTabContextKey, std::move(owned));
  }
  return context;
}

BrowserLiveTabContext::BrowserLiveTabContext(Browser* browser) : browser_(browser) {}

BrowserLiveTabContext::~BrowserLiveTabContext() = default;

sessions::SessionID BrowserLiveTabContext::GetSessionID() const {
  return sessions::SessionID::FromSerializedValue(browser_->session_id());
}

int BrowserLiveTabContext::GetWindowType() const {
  return browser_->type();
}

std::string BrowserLiveTabContext::GetAppName() const {
  return browser_->app_name();
}

int BrowserLiveTabContext::GetTabCount() const {
  return browser_->tab_strip_model()->count();
}

int BrowserLiveTabContext::GetSelectedIndex() const {
  return browser_->tab_strip_model()->active_index();
}

sessions::LiveTab* BrowserLiveTabContext::GetLiveTabAt(int index) const {
  content::WebContents* contents = browser_->tab_strip_model()->GetWebContentsAt(index);
  return contents ? ContentLiveTab::GetForWebContents(contents) : nullptr;
}

bool BrowserLiveTabContext::IsTabPinned(int index) const {
  return browser_->tab_strip_model()->ContainsIndex(index) &&
         browser_->tab_strip_model()->IsTabPinned(index);
}

bool BrowserLiveTabContext::IsAcceptingTabs() const {
  return !browser_->is_closing() && !browser_->IsAttemptingToCloseBrowser();
}

sessions::LiveTab* BrowserLiveTabContext::AddRestoredTab(const sessions::tab_restore::Tab& tab,
                                                         int tab_index, bool select) {
  const sessions::SerializedNavigationEntry* navigation = tab.current_navigation();
  if (!navigation || !IsAcceptingTabs()) {
    return nullptr;
  }
  TabStripModel* model = browser_->tab_strip_model();
  tab_index = std::clamp(tab_index, 0, model->count());
  content::WebContents* contents =
      browser_->AddTabAt(navigation->virtual_url, tab_index, select);
  // An address kept out of this window opened elsewhere.
  const int index = model->GetIndexOfWebContents(contents);
  if (!contents || index == TabStripModel::kNoTab) {
    return nullptr;
  }
  if (tab.pinned) {
    model->SetTabPinned(index, true);
  }
  return ContentLiveTab::GetForWebContents(contents);
}

void BrowserLiveTabContext::ShowBrowserWindow() {
  if (browser_->window()) {
    browser_->window()->Show();
  }
}
