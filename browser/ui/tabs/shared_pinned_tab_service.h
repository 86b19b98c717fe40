// Shared pinned tabs: with "ZelkoSharedPinnedTabs" the pinned tabs of a
// profile are the same in all its normal windows. The window that shows a
// shared tab for real holds its page (marked SharedContentsData); every
// other window holds a placeholder (DummyContentsData) that its strip
// paints with the real tab's data.
#ifndef BROWSER_UI_TABS_SHARED_PINNED_TAB_SERVICE_H_
#define BROWSER_UI_TABS_SHARED_PINNED_TAB_SERVICE_H_

#include "base/supports_user_data.h"

namespace content {
class WebContents;
}

// Marks the real page of a shared pinned tab.
class SharedContentsData : public base::SupportsUserData::Data {
 public:
  static const char kKey[];
};

// Marks a placeholder; names the page it stands for.
class DummyContentsData : public base::SupportsUserData::Data {
 public:
  static const char kKey[];
  explicit DummyContentsData(content::WebContents* shared_contents)
      : shared_contents_(shared_contents) {}
  content::WebContents* shared_contents() const { return shared_contents_; }
  bool replaced_by_service() const { return replaced_by_service_; }
  void set_replaced_by_service() { replaced_by_service_ = true; }

 private:
  content::WebContents* const shared_contents_;
  bool replaced_by_service_ = false;
};

class SharedPinnedTabService {
 public:
  static bool IsSharedContents(const content::WebContents* contents);
  static bool IsDummyContents(const content::WebContents* contents);
};

#endif  // BROWSER_UI_TABS_SHARED_PINNED_TAB_SERVICE_H_
