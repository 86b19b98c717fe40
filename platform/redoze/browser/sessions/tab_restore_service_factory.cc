#include "redoze/browser/sessions/tab_restore_service_factory.h"

#include "components/sessions/core/tab_restore_service_client.h"
#include "components/sessions/core/tab_restore_service_impl.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/sessions/browser_live_tab_context.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "url/gurl.h"

namespace {

bool IsNewTabPage(const GURL& url) {
  return url.possibly_invalid_spec() == "redoze://newtab/" || url.IsAboutBlank();
}

class BrowserTabRestoreServiceClient : public sessions::TabRestoreServiceClient {
 public:
  explicit BrowserTabRestoreServiceClient(Profile* profile) : profile_(profile) {}

  sessions::LiveTabContext* CreateLiveTabContext(int window_type,
                                                 const std::string& app_name) override {
    Browser::CreateParams params(static_cast<Browser::Type>(window_type), profile_,
                                 /*user_gesture=*/true);
    if (window_type < Browser::TYPE_NORMAL || window_type > Browser::TYPE_APP_POPUP) {
      params.type = Browser::TYPE_NORMAL;
    }
    params.app_name = app_name;
    Browser* browser = Browser::Create(params);
    return browser ? BrowserLiveTabContext::FromBrowser(browser) : nullptr;
  }

  sessions::LiveTabContext* FindLiveTabContextWithID(sessions::SessionID id) override {
    for (Browser* browser : BrowserList::GetInstance()->browsers()) {
      if (browser->session_id() == id.id() && browser->profile() == profile_) {
        return BrowserLiveTabContext::FromBrowser(browser);
      }
    }
    return nullptr;
  }

  bool ShouldTrackURLForRestore(const GURL& url) const override { return !IsNewTabPage(url); }

 private:
  Profile* const profile_;
};

// Records the profile's windows as they close.
class BrowserTabRestoreService : public sessions::TabRestoreServiceImpl,
                                 public BrowserListObserver {
 public:
  explicit BrowserTabRestoreService(Profile* profile)
      : sessions::TabRestoreServiceImpl(std::make_unique<BrowserTabRestoreServiceClient>(profile)),
        profile_(profile) {
    BrowserList::AddObserver(this);
  }
  ~BrowserTabRestoreService() override { BrowserList::RemoveObserver(this); }

  void Shutdown() override {
    BrowserList::RemoveObserver(this);
    sessions::TabRestoreServiceImpl::Shutdown();
  }

  // BrowserListObserver:
  void OnBrowserClosing(Browser* browser) override {
    if (browser->profile() == profile_) {
      BrowserClosing(BrowserLiveTabContext::FromBrowser(browser));
    }
  }
  void OnBrowserRemoved(Browser* browser) override {
    if (browser->profile() == profile_) {
      BrowserClosed(BrowserLiveTabContext::FromBrowser(browser));
    }
  }

 private:
  Profile* const profile_;
};

}  // namespace

// static
TabRestoreServiceFactory* TabRestoreServiceFactory::GetInstance() {
  static TabRestoreServiceFactory* const instance = new TabRestoreServiceFactory();
  return instance;
}

// static
sessions::TabRestoreService* TabRestoreServiceFactory::GetForProfile(
    content::BrowserContext* context) {
  return static_cast<sessions::TabRestoreService*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/true));
}

// static
sessions::TabRestoreService* TabRestoreServiceFactory::GetForProfileIfExisting(
    content::BrowserContext* context) {
  return static_cast<sessions::TabRestoreService*>(
      GetInstance()->GetServiceForBrowserContext(context, /*create=*/false));
}

TabRestoreServiceFactory::TabRestoreServiceFactory()
    : ProfileKeyedServiceFactory("TabRestoreService",
                                 ProfileSelections::BuildForRegularProfile()) {}

TabRestoreServiceFactory::~TabRestoreServiceFactory() = default;

std::unique_ptr<KeyedService> TabRestoreServiceFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<BrowserTabRestoreService>(static_cast<Profile*>(context));
}
