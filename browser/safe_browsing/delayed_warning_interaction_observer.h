// Holds back the warning of a phishing page (with delayed warnings on) until
// the user interacts with the page: the first key press that types, a
// paste, a click (when the "mouse" parameter says so), entering full screen
// or a permission prompt shows the warning page over the page, and the
// input that triggered it does not reach the page. The observer goes when
// the warning is shown, the tab closes, or the user leaves the page by the
// browser (a typed address, back or forward).
//
// User data of its tab (one at most); UI thread.
#ifndef BROWSER_SAFE_BROWSING_DELAYED_WARNING_INTERACTION_OBSERVER_H_
#define BROWSER_SAFE_BROWSING_DELAYED_WARNING_INTERACTION_OBSERVER_H_

#include "base/memory/scoped_refptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "components/permissions/permission_request_manager.h"
#include "components/talvex_safe_browsing/core/browser/unsafe_resource.h"
#include "content/public/browser/render_widget_host.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace talvex_safe_browsing {
class UIManager;
}

namespace safe_browsing {

class DelayedWarningInteractionObserver
    : public content::WebContentsObserver,
      public content::WebContentsUserData<DelayedWarningInteractionObserver>,
      public permissions::PermissionRequestManager::Observer {
 public:
  // Watches `web_contents` for `resource`'s warning; nothing changes when
  // the tab already has an observer. `is_main_frame` is not used.
  static void CreateForTab(content::WebContents* web_contents,
                           const talvex_safe_browsing::UnsafeResource& resource,
                           bool is_main_frame,
                           scoped_refptr<talvex_safe_browsing::UIManager> ui_manager);

  DelayedWarningInteractionObserver(const DelayedWarningInteractionObserver&) = delete;
  DelayedWarningInteractionObserver& operator=(const DelayedWarningInteractionObserver&) = delete;
  ~DelayedWarningInteractionObserver() override;

  // A click reached the page while clicks do not show the warning.
  bool mouse_click_without_warning() const { return mouse_click_without_warning_; }
  base::TimeTicks creation_time() const { return creation_time_; }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<DelayedWarningInteractionObserver>;
  DelayedWarningInteractionObserver(content::WebContents* web_contents,
                                    const talvex_safe_browsing::UnsafeResource& resource,
                                    scoped_refptr<talvex_safe_browsing::UIManager> ui_manager);

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;
  void DidStartNavigation(content::NavigationHandle* navigation_handle) override;
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  void DidToggleFullscreenModeForTab(bool entered_fullscreen, bool will_cause_resize) override;
  void OnPaste() override;
  // permissions::PermissionRequestManager::Observer:
  void OnPromptAdded() override;

  // True: the event is swallowed (the warning was shown for it).
  bool HandleKeyPress(const content::NativeWebKeyboardEvent& event);
  bool HandleMouseEvent(const content::WebMouseEvent& event);

  // Shows the warning page and destroys this observer: touch nothing of it
  // afterwards.
  void ShowWarning();
  // Destroys this observer without a warning.
  void Detach();
  void UnregisterInputCallbacks();

  const talvex_safe_browsing::UnsafeResource resource_;
  const scoped_refptr<talvex_safe_browsing::UIManager> ui_manager_;
  const content::RenderWidgetHost::KeyPressEventCallback key_press_callback_;
  const content::RenderWidgetHost::MouseEventCallback mouse_event_callback_;
  bool interstitial_shown_ = false;
  bool mouse_click_without_warning_ = false;
  bool initial_navigation_finished_ = false;
  const base::TimeTicks creation_time_;
  base::ScopedObservation<permissions::PermissionRequestManager,
                          permissions::PermissionRequestManager::Observer>
      permission_observation_{this};
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_DELAYED_WARNING_INTERACTION_OBSERVER_H_
