#include "redoze/browser/sessions/content_live_tab.h"

#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"

WEB_CONTENTS_USER_DATA_KEY_IMPL(ContentLiveTab);

// static
ContentLiveTab* ContentLiveTab::GetForWebContents(content::WebContents* contents) {
  CreateForWebContents(contents);
  return FromWebContents(contents);
}

ContentLiveTab::ContentLiveTab(content::WebContents* contents)
    : content::WebContentsUserData<ContentLiveTab>(*contents) {}

ContentLiveTab::~ContentLiveTab() = default;

std::vector<sessions::SerializedNavigationEntry> ContentLiveTab::GetNavigations() const {
  const content::WebContents& contents = GetWebContents();
  auto& controller = const_cast<content::WebContents&>(contents).GetController();
  std::vector<sessions::SerializedNavigationEntry> navigations;
  const int current = controller.GetLastCommittedEntryIndex();
  if (current < 0) {
    if (contents.GetVisibleURL().is_valid()) {
      navigations.push_back({0, contents.GetVisibleURL(), contents.GetTitle()});
    }
    return navigations;
  }
  for (int i = 0; i < controller.GetEntryCount(); ++i) {
    const content::NavigationEntry* entry = controller.GetEntryAtIndex(i);
    sessions::SerializedNavigationEntry navigation;
    navigation.index = i;
    navigation.virtual_url = entry->GetVirtualURL().is_valid() ? entry->GetVirtualURL()
                                                                : entry->GetURL();
    // Entries keep no titles of their own; the page's is the current one.
    if (i == current) {
      navigation.title = contents.GetTitle();
    }
    navigations.push_back(std::move(navigation));
  }
  return navigations;
}

int ContentLiveTab::GetCurrentEntryIndex() const {
  auto& controller = const_cast<content::WebContents&>(GetWebContents()).GetController();
  const int current = controller.GetLastCommittedEntryIndex();
  if (current >= 0) {
    return current;
  }
  return GetWebContents().GetVisibleURL().is_valid() ? 0 : -1;
}
