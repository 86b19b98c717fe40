// Per-tab state that lives as long as its tab: a class T derives from
// WebContentsUserData<T>, declares `WEB_CONTENTS_USER_DATA_KEY_DECL();` in
// its body and `WEB_CONTENTS_USER_DATA_KEY_IMPL(T);` in its .cc, and is
// made with T::CreateForWebContents(web_contents, args...).
//
//   class TabState : public content::WebContentsUserData<TabState> { ... };
//   TabState::CreateForWebContents(web_contents);
//   TabState* state = TabState::FromWebContents(web_contents);
//
// UI thread; the tab owns the data and destroys it with itself.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_

#include <memory>
#include <utility>

#include "base/logging.h"
#include "base/supports_user_data.h"
#include "content/public/browser/web_contents.h"

namespace content {

template <typename T>
class WebContentsUserData : public base::SupportsUserData::Data {
 public:
  // Does nothing when the tab already has one.
  template <typename... Args>
  static void CreateForWebContents(WebContents* contents, Args&&... args) {
    CHECK(contents);
    if (!FromWebContents(contents)) {
      contents->SetUserData(UserDataKey(),
                            std::unique_ptr<T>(new T(contents, std::forward<Args>(args)...)));
    }
  }
  static T* FromWebContents(WebContents* contents) {
    return contents ? static_cast<T*>(contents->GetUserData(UserDataKey())) : nullptr;
  }
  static const T* FromWebContents(const WebContents* contents) {
    return contents ? static_cast<const T*>(contents->GetUserData(UserDataKey())) : nullptr;
  }
  static const void* UserDataKey() { return &T::kUserDataKey; }

  WebContents& GetWebContents() { return *web_contents_; }
  const WebContents& GetWebContents() const { return *web_contents_; }

 protected:
  explicit WebContentsUserData(WebContents& web_contents) : web_contents_(&web_contents) {}

 private:
  WebContents* const web_contents_;
};

#define WEB_CONTENTS_USER_DATA_KEY_DECL() static constexpr int kUserDataKey = 0

#define WEB_CONTENTS_USER_DATA_KEY_IMPL(Type) \
  static_assert(sizeof(Type::kUserDataKey) > 0, "key declared")

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_
