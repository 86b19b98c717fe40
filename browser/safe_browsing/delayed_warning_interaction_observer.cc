#include "browser/safe_browsing/delayed_warning_interaction_observer.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/metrics/field_trial_params.h"
#include "components/talvex_safe_browsing/content/browser/ui_manager.h"
#include "components/talvex_safe_browsing/core/browser/safe_browsing_features.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace safe_browsing {
namespace {

constexpr int kBackspaceKeyCode = 8;
constexpr int kShiftKeyCode = 16;
constexpr int kEscapeKeyCode = 27;
// The letters that copy and paste with Control.
constexpr int kCKeyCode = 67;
constexpr int kVKeyCode = 86;

// The modifiers that decide whether a key press types into the page.
constexpr int kRelevantModifiers = content::kShiftKey | content::kControlKey | content::kAltKey |
                                   content::kMetaKey | content::kAltGraphKey | content::kFnKey |
                                   content::kSymbolKey;

// The user leaves the page by the browser: a typed (or picked) address, or
// a step through the history.
bool LeavesThePage(const content::NavigationHandle& navigation) {
  const ui::PageTransition transition = navigation.GetPageTransition();
  return ui::PageTransitionCoreTypeIs(transition, ui::PAGE_TRANSITION_TYPED) ||
         (transition & ui::PAGE_TRANSITION_FORWARD_BACK) != 0;
}

}  // namespace

// static
void DelayedWarningInteractionObserver::CreateForTab(
    content::WebContents* web_contents, const talvex_safe_browsing::UnsafeResource& resource,
    bool is_main_frame, scoped_refptr<talvex_safe_browsing::UIManager> ui_manager) {
  (void)is_main_frame;
  if (FromWebContents(web_contents)) {
    return;
  }
  CreateForWebContents(web_contents, resource, std::move(ui_manager));
}

DelayedWarningInteractionObserver::DelayedWarningInteractionObserver(
    content::WebContents* web_contents, const talvex_safe_browsing::UnsafeResource& resource,
    scoped_refptr<talvex_safe_browsing::UIManager> ui_manager)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<DelayedWarningInteractionObserver>(*web_contents),
      resource_(resource),
      ui_manager_(std::move(ui_manager)),
      // Unregistered before this goes (see the destructor).
      key_press_callback_(base::BindRepeating(&DelayedWarningInteractionObserver::HandleKeyPress,
                                              base::Unretained(this))),
      mouse_event_callback_(base::BindRepeating(
          &DelayedWarningInteractionObserver::HandleMouseEvent, base::Unretained(this))),
      creation_time_(base::TimeTicks::Now()) {
  content::RenderWidgetHost* widget = web_contents->GetPrimaryMainFrame()->GetRenderWidgetHost();
  widget->AddKeyPressEventCallback(key_press_callback_);
  widget->AddMouseEventCallback(mouse_event_callback_);
  if (auto* prompts = permissions::PermissionRequestManager::FromWebContents(web_contents)) {
    permission_observation_.Observe(prompts);
  }
}

DelayedWarningInteractionObserver::~DelayedWarningInteractionObserver() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  UnregisterInputCallbacks();
}

void DelayedWarningInteractionObserver::UnregisterInputCallbacks() {
  if (!web_contents()) {
    return;
  }
  content::RenderWidgetHost* widget =
      web_contents()->GetPrimaryMainFrame()->GetRenderWidgetHost();
  widget->RemoveKeyPressEventCallback(key_press_callback_);
  widget->RemoveMouseEventCallback(mouse_event_callback_);
}

bool DelayedWarningInteractionObserver::HandleKeyPress(
    const content::NativeWebKeyboardEvent& event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Keys that do not type, and the browser's own shortcuts, go on.
  if (event.windows_key_code == kBackspaceKeyCode || event.windows_key_code == kEscapeKeyCode ||
      event.is_browser_shortcut) {
    return false;
  }
  // The modifiers that matter.
  const int modifiers = event.modifiers & kRelevantModifiers;
  // Typing shows the warning and is swallowed: a plain key, copy or
  // paste with Control, or a key with Shift (Shift itself is no typing).
  const bool types = modifiers == 0 ||
                     (modifiers == content::kControlKey &&
                      (event.windows_key_code == kCKeyCode ||
                       event.windows_key_code == kVKeyCode)) ||
                     (modifiers == content::kShiftKey && event.windows_key_code != kShiftKeyCode);
  if (!types) {
    return false;
  }
  ShowWarning();
  return true;
}

bool DelayedWarningInteractionObserver::HandleMouseEvent(const content::WebMouseEvent& event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (event.type != content::WebMouseEvent::Type::kMouseDown) {
    return false;
  }
  if (!base::GetFieldTrialParamByFeatureAsBool(
          talvex_safe_browsing::kTalvexSafeBrowsingDelayedWarnings, "mouse", false)) {
    mouse_click_without_warning_ = true;
    return false;
  }
  ShowWarning();
  return true;
}

void DelayedWarningInteractionObserver::DidToggleFullscreenModeForTab(bool entered_fullscreen,
                                                                      bool will_cause_resize) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!entered_fullscreen) {
    return;
  }
  content::WebContents* tab = web_contents();
  ShowWarning();
  tab->ExitFullscreen(will_cause_resize);
}

void DelayedWarningInteractionObserver::OnPaste() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ShowWarning();
}

void DelayedWarningInteractionObserver::OnPromptAdded() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto* prompts = permissions::PermissionRequestManager::FromWebContents(web_contents());
  if (!prompts) {
    return;
  }
  // The page gets no permission while its warning is held back.
  prompts->Deny();
  ShowWarning();
}

void DelayedWarningInteractionObserver::DidStartNavigation(
    content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!navigation_handle->IsInPrimaryMainFrame() || navigation_handle->IsSameDocument()) {
    return;
  }
  // The page's own navigations (a reload from script) keep the observer;
  // until the page that made it has finished, nothing is left.
  if (!initial_navigation_finished_ || navigation_handle->IsRendererInitiated()) {
    return;
  }
  if (LeavesThePage(*navigation_handle)) {
    Detach();
  }
}

void DelayedWarningInteractionObserver::DidFinishNavigation(
    content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The observer is made while its page's navigation is under way: that
  // navigation's end is the first one it sees.
  if (navigation_handle->IsInPrimaryMainFrame() && !navigation_handle->IsSameDocument()) {
    initial_navigation_finished_ = true;
  }
}

void DelayedWarningInteractionObserver::WebContentsDestroyed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Detach();
}

void DelayedWarningInteractionObserver::ShowWarning() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  interstitial_shown_ = true;
  UnregisterInputCallbacks();
  ui_manager_->StartDisplayingBlockingPage(resource_);
  // Destroys this.
  Detach();
}

void DelayedWarningInteractionObserver::Detach() {
  content::WebContents* tab = web_contents();
  if (!tab) {
    return;
  }
  UnregisterInputCallbacks();
  permission_observation_.Reset();
  tab->RemoveUserData(UserDataKey());
}

}  // namespace safe_browsing
