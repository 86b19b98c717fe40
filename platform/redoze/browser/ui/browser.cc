/*
 * Runs one browser window, joining its tab strip, commands and window, each made by the embedder
 * or by default. Create passes the new browser to the BrowserList, which takes ownership. Tabs put
 * into the strip get the browser as their delegate, so what pages ask for (closing, full screen,
 * new windows) arrives here and becomes calls on the strip or the window. A close starts in
 * CloseWindow or OnWindowClosing; is_closing_ keeps its steps from running twice, and removal from
 * the list comes last.
 */
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/status_bubble.h"

#include <algorithm>

#include "base/metrics/user_metrics.h"
#include "content/public/browser/video_overlay_window.h"
#include "base/metrics/user_metrics_action.h"
#include "redoze/browser/file_select_helper.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/renderer_context_menu/render_view_context_menu.h"
#include "redoze/browser/sessions/tab_restore_service_factory.h"
#include "redoze/browser/ui/safety_hub/unused_site_permissions_service_factory.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/content_settings/content_setting_bubble_model.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "redoze/browser/ui/browser_tab_strip_model_delegate.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/exclusive_access/exclusive_access_manager.h"
#include "redoze/browser/ui/headless_browser_window.h"
#include "redoze/browser/ui/off_the_record_url_gate.h"
#include "redoze/browser/ui/signin_view_controller.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/extensions/extension_install_dialog_view.h"
#include "redoze/browser/ui/views/login/login_view.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/new_window_request.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace {
// Counts up for the life of the process: the first window gets 1, the next 2, and a closed
// window's number is not used again.
int g_next_session_id = 1;
constexpr char kNewTabURL[] = "redoze://newtab/";
}  // namespace

Browser::CreateParams::CreateParams(Profile* profile, bool user_gesture)
    : CreateParams(TYPE_NORMAL, profile, user_gesture) {}
Browser::CreateParams::CreateParams(Type type, Profile* profile, bool user_gesture)
    : type(type), profile(profile), user_gesture(user_gesture) {}
Browser::CreateParams::CreateParams(const CreateParams&) = default;
Browser::CreateParams::~CreateParams() = default;

// static
Browser* Browser::Create(const CreateParams& params) {
  // The profile is used throughout the window's life without further null checks, so a missing one
  // stops the process here.
  CHECK(params.profile);
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  std::unique_ptr<Browser> browser =
      embedder ? embedder->CreateBrowser(params) : std::unique_ptr<Browser>(new Browser(params));
  // The profile's closed-tab list is there to hear of this window's end,
  // and its review of unused permissions runs from its first window on.
  TabRestoreServiceFactory::GetForProfile(params.profile);
  UnusedSitePermissionsServiceFactory::GetForProfile(params.profile);
  // The list takes the browser over; the pointer returned is only borrowed.
  return BrowserList::GetInstance()->AddBrowser(std::move(browser));
}

// Builds the parts in order of need: the strip's delegate before the strip, which gets a plain
// pointer to it, then the command controller, which observes the strip, and the window last, when
// the rest is there to be asked. The access manager and the sign-in controller receive the browser
// before any strip or window exists.
Browser::Browser(const CreateParams& params)
    : type_(params.type),
      profile_(params.profile),
      app_name_(params.app_name),
      app_new_tab_url_(params.app_new_tab_url),
      session_id_(g_next_session_id++),
      exclusive_access_manager_(std::make_unique<ExclusiveAccessManager>(this)),
      signin_view_controller_(std::make_unique<SigninViewController>(this)) {
  // Challenges of tabs in windows ask the user in a prompt over the window.
  LoginView::InstallAsLoginPrompt();
  // So do store installs.
  ExtensionInstallDialogView::InstallAsExtensionInstallPrompt();
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  tab_strip_model_delegate_ = embedder ? embedder->CreateTabStripModelDelegate(this)
                                       : std::make_unique<BrowserTabStripModelDelegate>(this);
  if (embedder) {
    tab_strip_model_ = embedder->CreateTabStripModel(tab_strip_model_delegate_.get(), profile_);
  }
  // Reached without an embedder, or when the embedder answers null to leave the strip to the
  // platform.
  if (!tab_strip_model_) {
    tab_strip_model_ = std::make_unique<TabStripModel>(tab_strip_model_delegate_.get(), profile_);
  }
  // Must come before any tab is inserted, since OnTabStripModelChanged is what makes the browser a
  // tab's delegate.
  tab_strip_model_->AddObserver(this);
  command_controller_ = embedder ? embedder->CreateCommandController(this)
                                 : std::make_unique<BrowserCommandController>(this);
  if (embedder) {
    content_setting_bubble_model_delegate_ = embedder->CreateContentSettingBubbleDelegate(this);
  }
  if (!content_setting_bubble_model_delegate_) {
    content_setting_bubble_model_delegate_ =
        std::make_unique<BrowserContentSettingBubbleModelDelegate>(this);
  }
  if (embedder) {
    window_ = embedder->CreateBrowserWindow(this);
  }
  // With no window from the embedder, a headless one stands in, so later code such as CloseWindow
  // can call window_ directly.
  if (!window_) {
    window_ = std::make_unique<HeadlessBrowserWindow>(this);
  }
}

Browser::~Browser() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The browser stops observing first, so emptying the strip below does not call back into an
  // object being destroyed.
  tab_strip_model_->RemoveObserver(this);
  // The controller observes the tab strip: it goes first, the tabs next.
  command_controller_.reset();
  tab_strip_model_->CloseAllTabs();
  window_.reset();
  // What embedders attached to the browser goes after the window that may
  // observe it, while the tab strip it may observe is still whole (the
  // base's destructor would run after the tab strip).
  ClearAllUserData();
}

CommandUpdater* Browser::command_updater() const {
  return command_controller_.get();
}

TabStripModelDelegate* Browser::tab_strip_model_delegate() const {
  return tab_strip_model_delegate_.get();
}

// Opens a tab on `url`, or on the new tab page if it is empty, and returns the contents, which the
// strip owns. The result may belong to another window when the address is not allowed off the
// record.
content::WebContents* Browser::AddTabAt(const GURL& url, int index, bool foreground,
                                        std::optional<tab_groups::TabGroupId> group) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL target = url.is_empty() ? GetNewTabURL() : url;
  // The check is made on the resolved target, so an empty address is tested as the new tab page.
  // The redirected call drops the index and the group, which mean something only in this strip. It
  // ends after one step because the original profile is not off the record.
  if (profile_->IsOffTheRecord() && !IsURLAllowedInIncognito(target, profile_)) {
    // A page kept out of off-the-record windows opens in a normal window of
    // the same user (the last one used, or a new one).
    return FindOrCreateTabbedBrowser(profile_->GetOriginalProfile())
        ->AddTabAt(target, -1, foreground);
  }
  std::unique_ptr<content::WebContents> contents =
      content::WebContents::Create(content::WebContents::CreateParams(profile_));
  // Taken before the contents are moved into the strip, for use and return afterwards.
  content::WebContents* raw = contents.get();
  // Helpers go on before LoadURL so that they are present for the tab's first navigation.
  TabHelpers::AttachTabHelpers(raw);
  raw->GetController().LoadURL(target);
  int add_types = TabStripModel::ADD_INHERIT_OPENER;
  if (foreground) {
    add_types |= TabStripModel::ADD_ACTIVE;
  }
  tab_strip_model_->InsertWebContentsAt(index, std::move(contents), add_types, group);
  return raw;
}

GURL Browser::GetNewTabURL() const {
  // An app window without a valid address of its own falls back to the browser's new tab page.
  if (is_type_app() && app_new_tab_url_.is_valid()) {
    return app_new_tab_url_;
  }
  return GURL(kNewTabURL);
}

std::u16string Browser::GetWindowTitleForMaxWidth(int max_width) const {
  content::WebContents* contents = tab_strip_model_->GetActiveWebContents();
  std::u16string title = contents ? contents->GetTitle() : std::u16string(u"New Tab");
  // The limit counts UTF-16 units, not pixels, and a negative one means no limit: with 4, "New
  // Tab" becomes "New ".
  if (max_width >= 0 && title.size() > static_cast<size_t>(max_width)) {
    title.resize(max_width);
  }
  return title;
}

// Closes from the browser's side: marks the close, tells the list while the tabs are still there,
// empties the strip and then closes the window.
void Browser::CloseWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (is_closing_ || !TryToCloseWindow()) {
    return;
  }
  // Set before the tabs go: emptying the strip leads to TabStripEmpty, which would otherwise start
  // this close again.
  is_closing_ = true;
  BrowserList::GetInstance()->NotifyBrowserClosing(this);
  tab_strip_model_->CloseAllTabs();
  window_->Close();
}

bool Browser::TryToCloseWindow() {
  is_attempting_to_close_ = true;
  return true;
}

void Browser::ResetTryToCloseWindow() {
  is_attempting_to_close_ = false;
}

// The window's own report that it is closing. If the close began there, the steps of CloseWindow
// are made up for here, without calling Close on the window again; after CloseWindow they are
// skipped and only the removal is left.
void Browser::OnWindowClosing() {
  if (!is_closing_) {
    is_closing_ = true;
    is_attempting_to_close_ = true;
    BrowserList::GetInstance()->NotifyBrowserClosing(this);
    tab_strip_model_->CloseAllTabs();
  }
  // Stays the last statement: the list owns the browser, so no member may be used after it.
  BrowserList::GetInstance()->RemoveBrowser(this);
}

void Browser::BeforeUnloadFired(content::WebContents* source, bool proceed,
                                bool* proceed_to_fire_unload) {
  // One page that refuses to be left calls off the attempt to close the whole window.
  if (!proceed) {
    ResetTryToCloseWindow();
  }
  *proceed_to_fire_unload = proceed && is_attempting_to_close_;
}

void Browser::OnWarnBeforeClosingResponse(int result) {
  // Result 0 goes on with the close and 1 drops it; other values change nothing.
  switch (result) {
    case 0:
      base::RecordAction(base::UserMetricsAction("CloseWindow"));
      CloseWindow();
      break;
    case 1:
      ResetTryToCloseWindow();
      break;
    default:
      break;
  }
}

void Browser::UpdateTargetURL(content::WebContents* source, const GURL& url) {
  // A link hovered in a background tab must not show up in this window's status bubble.
  if (source != tab_strip_model_->GetActiveWebContents()) {
    return;
  }
  // Kept even when there is no bubble to show it, so the address can still be read from the
  // browser.
  status_bubble_url_ = url;
  if (StatusBubble* bubble = window_ ? window_->GetStatusBubble() : nullptr) {
    bubble->SetURL(url);
  }
}

// Acts at once, despite the name. Zero flags or a tab that is not in this strip update nothing;
// any flag refreshes the strip's tab in full (kAll). An address change in the active tab also
// works out the bookmarks bar again.
void Browser::ScheduleUIUpdate(content::WebContents* source, unsigned changed_flags) {
  const int index = tab_strip_model_->GetIndexOfWebContents(source);
  if (index != TabStripModel::kNoTab && changed_flags) {
    tab_strip_model_->UpdateWebContentsStateAt(index, TabChangeType::kAll);
  }
  if ((changed_flags & INVALIDATE_URL) && source == tab_strip_model_->GetActiveWebContents()) {
    UpdateBookmarkBarState();
  }
}

void Browser::NavigationStateChanged(content::WebContents* source, unsigned changed_flags) {
  // Only the active tab's address shows; a background tab's title shows in
  // its strip tab.
  if (source != tab_strip_model_->GetActiveWebContents()) {
    if (changed_flags & content::WebContentsDelegate::kInvalidateTypeTitle) {
      ScheduleUIUpdate(source, INVALIDATE_TITLE);
    }
    return;
  }
  // Translates the content layer's flags into the browser's own. A change that is neither address
  // nor title leaves 0, which ScheduleUIUpdate ignores.
  unsigned flags = 0;
  if (changed_flags & content::WebContentsDelegate::kInvalidateTypeUrl) {
    flags |= INVALIDATE_URL;
  }
  if (changed_flags & content::WebContentsDelegate::kInvalidateTypeTitle) {
    flags |= INVALIDATE_TITLE;
  }
  ScheduleUIUpdate(source, flags);
}

void Browser::CloseContents(content::WebContents* source) {
  const int index = tab_strip_model_->GetIndexOfWebContents(source);
  // Contents that have already left this strip are ignored, since their index would be kNoTab.
  if (index != TabStripModel::kNoTab) {
    tab_strip_model_->CloseWebContentsAt(index, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  }
}

void Browser::ActivateContents(content::WebContents* contents) {
  const int index = tab_strip_model_->GetIndexOfWebContents(contents);
  if (index == TabStripModel::kNoTab) {
    return;
  }
  // The tab is selected before the window comes forward, so the window appears with the right
  // page.
  tab_strip_model_->ActivateTabAt(index);
  if (window()) {
    window()->Activate();
  }
}

void Browser::RunFileChooser(content::RenderFrameHost* render_frame_host,
                             scoped_refptr<content::FileSelectListener> listener,
                             const content::mojom::FileChooserParams& params) {
  FileSelectHelper::RunFileChooser(render_frame_host, std::move(listener), params);
}

bool Browser::EnterFullscreenModeForTab(content::RenderFrameHost* requesting_frame) {
  // A request without a frame is refused before the controller is asked.
  return requesting_frame && exclusive_access_manager_->fullscreen_controller()->EnterFullscreenModeForTab(
                                 requesting_frame->GetWebContents());
}

void Browser::ExitFullscreenModeForTab(content::WebContents* contents) {
  FullscreenController* controller = exclusive_access_manager_->fullscreen_controller();
  // If the controller holds this tab as full screen, it undoes the window's state too; otherwise
  // the page alone is told to leave, and null contents are ignored.
  if (controller->IsFullscreenForTab(contents)) {
    controller->ExitFullscreenModeForTab(contents);
  } else if (contents) {
    contents->ExitFullscreen(/*will_cause_resize=*/true);
  }
}

bool Browser::IsFullscreenForTabOrPending(const content::WebContents* contents) {
  return exclusive_access_manager_->fullscreen_controller()->IsFullscreenForTab(contents);
}

std::unique_ptr<content::VideoOverlayWindow> Browser::CreatePictureInPictureWindow(
    content::WebContents* source, content::PictureInPictureWindowController* controller) {
  return window() ? window()->CreatePictureInPictureWindow(controller) : nullptr;
}

bool Browser::HandleContextMenu(content::RenderFrameHost& render_frame_host,
                                const content::ContextMenuParams& params) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only a page of this window's active tab can be right-clicked.
  if (render_frame_host.GetWebContents() != tab_strip_model_->GetActiveWebContents()) {
    return false;
  }
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  std::unique_ptr<RenderViewContextMenu> menu =
      embedder ? embedder->CreateRenderViewContextMenu(render_frame_host, params)
               : std::make_unique<RenderViewContextMenu>(render_frame_host, params);
  menu->Init();
  // Replaces and destroys the menu shown before, so a window keeps one at most, until
  // CloseContextMenu or the next right-click.
  context_menu_ = std::move(menu);
  return true;
}

void Browser::CloseContextMenu() {
  context_menu_.reset();
}

// Takes in contents a page has opened, as a popup window or as a tab here. The browser owns
// `new_contents` from the call on, so an early return destroys them.
void Browser::AddNewContents(content::WebContents* source,
                             std::unique_ptr<content::WebContents> new_contents,
                             const GURL& target_url, WindowOpenDisposition disposition,
                             const content::NewWindowRequest& request, bool* was_blocked) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A closing window takes no more tabs, which would be added to a strip being emptied; the caller
  // learns of it if it passed `was_blocked`.
  if (is_closing_) {
    if (was_blocked) {
      *was_blocked = true;
    }
    return;
  }
  TabHelpers::AttachTabHelpers(new_contents.get());
  if (disposition == WindowOpenDisposition::NEW_POPUP) {
    // The popup shares this window's profile, so a page opened from a private window stays
    // private.
    Browser* popup = Create(CreateParams(TYPE_POPUP, profile_, request.user_gesture));
    popup->tab_strip_model()->InsertWebContentsAt(-1, std::move(new_contents),
                                                  TabStripModel::ADD_ACTIVE);
    popup->window()->Show();
    return;
  }
  // Right of its opener.
  const int opener_index = tab_strip_model_->GetIndexOfWebContents(source);
  // An opener at index 2 puts the new tab at 3; if the opener is no longer in this strip, -1 names
  // no particular place.
  const int index = opener_index == TabStripModel::kNoTab ? -1 : opener_index + 1;
  int add_types = TabStripModel::ADD_INHERIT_OPENER;
  // Any disposition but a background tab, popups being dealt with above, brings the new tab to the
  // front.
  if (disposition != WindowOpenDisposition::NEW_BACKGROUND_TAB) {
    add_types |= TabStripModel::ADD_ACTIVE;
  }
  tab_strip_model_->InsertWebContentsAt(index, std::move(new_contents), add_types);
}

void Browser::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                     const TabStripModelChange& change,
                                     const TabStripSelectionChange& selection) {
  // The window speaks for the tabs it holds.
  if (const TabStripModelChange::Insert* insert = change.GetInsert()) {
    for (const auto& inserted : insert->contents) {
      inserted.contents->SetDelegate(this);
    }
  } else if (const TabStripModelChange::Remove* remove = change.GetRemove()) {
    for (const auto& removed : remove->contents) {
      // A full-screen tab that leaves (closed, or to another window) ends
      // its full screen here first.
      exclusive_access_manager_->fullscreen_controller()->OnTabRemoved(removed.contents);
      // A tab that already has another delegate, say the window it moved to, keeps it; only this
      // browser's own claim is cleared.
      if (removed.contents && removed.contents->GetDelegate() == this) {
        removed.contents->SetDelegate(nullptr);
      }
    }
  } else if (const TabStripModelChange::Replace* replace = change.GetReplace()) {
    // The old contents leave full screen and lose their delegate before the new ones are taken on,
    // as with a removal.
    exclusive_access_manager_->fullscreen_controller()->OnTabRemoved(replace->old_contents);
    if (replace->old_contents && replace->old_contents->GetDelegate() == this) {
      replace->old_contents->SetDelegate(nullptr);
    }
    replace->new_contents->SetDelegate(this);
  }
  // Runs after the delegates are settled and for every kind of change, including a plain switch of
  // tabs, for which none of the branches above applies.
  if (selection.active_tab_changed()) {
    exclusive_access_manager_->fullscreen_controller()->OnActiveTabChanged(
        selection.new_contents);
    UpdateBookmarkBarState();
  }
}

// Stores the answer, so bookmark_bar_visible_ is as fresh as the last change of active tab or of
// its address.
void Browser::UpdateBookmarkBarState() {
  bookmark_bar_visible_ = ShouldShowBookmarkBar();
}

bool Browser::ShouldShowBookmarkBar() const {
  const PrefService* prefs = profile_->GetPrefs();
  // The preference is looked up before it is read, because GetBoolean needs a registered key;
  // where it is not registered the bar stays hidden, as it does in popup and app windows.
  return is_type_normal() && prefs->FindPreference("bookmark_bar.show_on_all_tabs") &&
         prefs->GetBoolean("bookmark_bar.show_on_all_tabs");
}

// Raises the same flag as TryToCloseWindow, ahead of the close itself; otherwise the flag keeps
// its value.
void Browser::MarkClosingForEmptyTabStrip() {
  if (ShouldCloseWindowWithLastTab()) {
    is_attempting_to_close_ = true;
  }
}

void Browser::TabStripEmpty() {
  MarkClosingForEmptyTabStrip();
  // The window goes with its last tab; during a close it is going already.
  if (!is_closing_) {
    CloseWindow();
  }
}
