#include "browser/ui/tabs/shared_pinned_tab_service.h"

#include "content/public/browser/web_contents.h"

const char SharedContentsData::kKey[] = "SharedContentsData";
const char DummyContentsData::kKey[] = "DummyContentsData";

// static
bool SharedPinnedTabService::IsSharedContents(const content::WebContents* contents) {
  return contents && contents->GetUserData(SharedContentsData::kKey);
}

// static
bool SharedPinnedTabService::IsDummyContents(const content::WebContents* contents) {
  return contents && contents->GetUserData(DummyContentsData::kKey);
}
