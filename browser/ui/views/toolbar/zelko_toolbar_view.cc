/*
 * Builds the product's toolbar on top of the platform's: factory overrides supply its own buttons
 * and location bar, and Init then adds a bookmark star and a wallet button to the container and
 * ties them to preferences. Changes to preferences, bookmarks or the profile list lead back to a
 * few refresh methods, which work out visibility, icon or padding anew from the current state and
 * so can be run repeatedly. The flag extras_initialized_ holds back the theme and padding steps
 * until Init has put everything in place.
 */
#include "browser/ui/views/toolbar/zelko_toolbar_view.h"

#include "browser/ui/views/toolbar/zelko_browser_app_menu_button.h"

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/tabs/vertical_tab_utils.h"
#include "browser/ui/views/location_bar/zelko_location_bar_view.h"
#include "browser/ui/views/toolbar/download_toolbar_button_view.h"
#include "browser/ui/views/toolbar/toolbar_button.h"
#include "browser/ui/views/toolbar/wallet_button.h"
#include "browser/ui/views/toolbar/zelko_toolbar_bookmark_button.h"
#include "browser/zelko_features.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/browser_process.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/profiles/profile_manager.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/app/durezevi_command_ids.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_command_controller.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace {

constexpr char kBookmarkEditingPref[] = "bookmarks.editing_enabled";
constexpr char kShowBookmarksButtonPref[] = "zelko.show_bookmarks_button";
constexpr char kShowWalletIconPref[] = "zelko.wallet.show_wallet_icon_on_toolbar";
constexpr char kWalletPrivateWindowsPref[] = "zelko.wallet.private_windows_enabled";
constexpr char kLocationBarIsWidePref[] = "zelko.location_bar_is_wide";
constexpr char kVerticalTabsEnabledPref[] = "zelko.tabs.vertical_tabs_enabled";
constexpr char kVerticalTabsShowTitlePref[] = "zelko.tabs.vertical_tabs_show_title_on_window";
constexpr char kDisableVerticalTabsSwitch[] = "disable-vertical-tabs";

enum class WindowKind { kRegular, kIncognito, kGuest, kTor };

// Tor is asked about first because the switch below has no case for it: a Tor profile would come
// out as one of the other kinds and get that kind's rules.
WindowKind KindOf(const Profile* profile) {
  if (zelko::IsTorProfile(profile)) {
    return WindowKind::kTor;
  }
  switch (profile_metrics::GetBrowserProfileType(profile)) {
    case profile_metrics::BrowserProfileType::kIncognito:
      return WindowKind::kIncognito;
    case profile_metrics::BrowserProfileType::kGuest:
      return WindowKind::kGuest;
    default:
      return WindowKind::kRegular;
  }
}

// Watches `name` when the profile has it.
void InitIfRegistered(BooleanPrefMember& member, const char* name, PrefService* prefs,
                      const base::RepeatingClosure& callback) {
  // A member that is not initialised here keeps an empty pref_name, which is how ValueOf and
  // UpdateBookmarkButton recognise a preference the profile does not have.
  if (prefs && prefs->FindPreference(name)) {
    member.Init(name, prefs, callback);
  }
}

// An unregistered preference reads as false, so whatever depends on it stays hidden; GetValue is
// reached only on a member that was initialised.
bool ValueOf(const BooleanPrefMember& member) {
  return member.pref_name().empty() ? false : member.GetValue();
}

}  // namespace

ZelkoToolbarView::ZelkoToolbarView(Browser* browser, BrowserView* browser_view)
    : ToolbarView(browser, browser_view) {}

// The preference callbacks hold unretained pointers to this object and the observations call
// straight into it, so all of them are dropped here, while the views and members they would touch
// still exist.
ZelkoToolbarView::~ZelkoToolbarView() {
  bookmark_model_observation_.Reset();
  show_bookmarks_button_pref_.Destroy();
  profile_list_observation_.Reset();
  container_observation_.Reset();
  vertical_tabs_title_pref_.Destroy();
  vertical_tabs_pref_.Destroy();
  wide_location_bar_pref_.Destroy();
  wallet_private_pref_.Destroy();
  wallet_icon_pref_.Destroy();
  bookmark_editing_pref_.Destroy();
}

std::unique_ptr<ToolbarButton_DurezeviImpl> ZelkoToolbarView::CreateToolbarButton(
    views::Button::PressedCallback callback, ToolbarButton_DurezeviImpl::Icon icon) {
  return std::make_unique<ToolbarButton>(std::move(callback), icon);
}

std::unique_ptr<BrowserAppMenuButton> ZelkoToolbarView::CreateAppMenuButton(
    views::Button::PressedCallback callback) {
  return std::make_unique<ZelkoBrowserAppMenuButton>(std::move(callback));
}

std::unique_ptr<DownloadToolbarButtonViewDurezevi> ZelkoToolbarView::CreateDownloadButton() {
  return std::make_unique<DownloadToolbarButtonView>(browser_view());
}

std::unique_ptr<LocationBarView> ZelkoToolbarView::CreateLocationBar() {
  return std::make_unique<ZelkoLocationBarView>(browser(), browser()->profile(),
                                                display_mode() != DisplayMode::NORMAL);
}

// The order matters: the platform's Init has to come first, because the star and the wallet button
// are placed relative to its views, and each button is refreshed only after its preference members
// are set up, since an unset member reads as false and would hide it.
void ZelkoToolbarView::Init() {
  // 1.
  ToolbarView::Init();
  // 2. The window drags by the toolbar; what is added to the container
  // later stays clickable.
  SetProperty(views::kHitTestComponentKey, kHitTestCaption);
  container()->SetProperty(views::kHitTestComponentKey, kHitTestCaption);
  // The container counts as window caption, so each child has to be marked as client area, or a
  // press on it would drag the window instead of reaching the button.
  for (views::View* child : container()->children()) {
    child->SetProperty(views::kHitTestComponentKey, kHitTestClient);
  }
  container_observation_.Observe(container());
  // 3.
  if (display_mode() != DisplayMode::NORMAL) {
    // Other display modes end here with no star, wallet button or preference watch, so code that
    // runs later has to test the button pointers before using them.
    extras_initialized_ = true;
    return;
  }
  Profile* profile = browser()->profile();
  const WindowKind kind = KindOf(profile);
  PrefService* prefs = profile->GetPrefs();
  // 4. Regular windows follow the profile list.
  if (kind == WindowKind::kRegular && g_browser_process && g_browser_process->profile_manager()) {
    profile_list_observation_.Observe(
        &g_browser_process->profile_manager()->GetProfileAttributesStorage());
  }
  // 5.
  InitIfRegistered(bookmark_editing_pref_, kBookmarkEditingPref, prefs,
                   base::BindRepeating(&ZelkoToolbarView::OnBookmarkEditingPrefChanged,
                                       base::Unretained(this)));
  // One closure serves both wallet preferences, as the refresh reads every condition again
  // whichever of them changed.
  const base::RepeatingClosure refresh_wallet = base::BindRepeating(
      &ZelkoToolbarView::RefreshWalletButtonVisibility, base::Unretained(this));
  InitIfRegistered(wallet_icon_pref_, kShowWalletIconPref, prefs, refresh_wallet);
  // Only incognito windows consult this preference; RefreshWalletButtonVisibility reads it under
  // the same check of the window's kind.
  if (kind == WindowKind::kIncognito) {
    InitIfRegistered(wallet_private_pref_, kWalletPrivateWindowsPref, prefs, refresh_wallet);
  }
  InitIfRegistered(wide_location_bar_pref_, kLocationBarIsWidePref, prefs,
                   base::BindRepeating(&ZelkoToolbarView::OnWideLocationBarPrefChanged,
                                       base::Unretained(this)));
  // 6.
  const bool vertical_tabs_disabled =
      base::CommandLine::InitializedForCurrentProcess() &&
      base::CommandLine::ForCurrentProcess()->HasSwitch(kDisableVerticalTabsSwitch);
  if (!vertical_tabs_disabled &&
      browser()->is_type_normal()) {
    // Taken from the original profile, so an incognito window follows the tab settings of the
    // regular profile it belongs to.
    PrefService* original = profile->GetOriginalProfile()->GetPrefs();
    const base::RepeatingClosure padding =
        base::BindRepeating(&ZelkoToolbarView::ApplyVerticalTabPadding, base::Unretained(this));
    InitIfRegistered(vertical_tabs_pref_, kVerticalTabsEnabledPref, original, padding);
    InitIfRegistered(vertical_tabs_title_pref_, kVerticalTabsShowTitlePref, original, padding);
  }
  // The bookmark star, right after reload; its preference shows it.
  InitIfRegistered(show_bookmarks_button_pref_, kShowBookmarksButtonPref, prefs,
                   base::BindRepeating(&ZelkoToolbarView::UpdateBookmarkButton,
                                       base::Unretained(this), static_cast<content::WebContents*>(nullptr)));
  {
    // With reload at index 2 the star goes in at 3, and whatever stood there moves to 4.
    const std::optional<size_t> reload_index = container()->GetIndexOf(reload_button());
    CHECK(reload_index);
    bookmark_button_ = container()->AddChildViewAt(
        std::make_unique<ZelkoToolbarBookmarkButton>(base::BindRepeating(
            &ZelkoToolbarView::OnBookmarkButtonPressed, base::Unretained(this))),
        *reload_index + 1);
    // Without a model the star stays outlined, since UpdateBookmarkButton then treats the page as
    // not bookmarked.
    if (bookmarks::BookmarkModel* model = BookmarkModelFactory::GetForProfile(profile)) {
      bookmark_model_observation_.Observe(model);
    }
    // The watches above report changes, not present values, so the first state has to be worked
    // out here.
    UpdateBookmarkButton(nullptr);
  }
  // 7. Right after the location bar.
  const std::optional<size_t> bar_index = container()->GetIndexOf(location_bar());
  // This index was taken after the star went in; one taken earlier would be one short if the bar
  // stands to the right of reload.
  CHECK(bar_index);
  wallet_button_ = container()->AddChildViewAt(
      std::make_unique<WalletButton>(app_menu_button(), profile), *bar_index + 1);
  // 8.
  wallet_button_->SetTriggerableEventFlags(kWalletTriggerFlags);
  wallet_button_->RefreshIcon(/*activated=*/false);
  RefreshWalletButtonVisibility();
  // 9. Just before the app menu.
  if (avatar_button() && app_menu_button()) {
    const std::optional<size_t> menu_index = container()->GetIndexOf(app_menu_button());
    CHECK(menu_index);
    // The index suits an avatar button that starts left of the menu. With the avatar at 4 and the
    // menu at 7 the target is 6: taking the avatar out slides the menu to 6, and putting it back
    // at 6 pushes the menu to 7 again, directly after it.
    container()->ReorderChildView(avatar_button(), *menu_index - 1);
  }
  // 10.-11.
  extras_initialized_ = true;
  // Has to follow the flag, because the method returns at once while the flag is false.
  ApplyVerticalTabPadding();
}

// A null `contents` means that something other than a tab switch asked for the update; the star
// then looks at the active tab.
void ZelkoToolbarView::Update(content::WebContents* contents) {
  ++updates_;
  ToolbarView::Update(contents);
  UpdateBookmarkButton(contents);
}

void ZelkoToolbarView::BookmarkModelChanged() {
  UpdateBookmarkButton(nullptr);
}

// The two preferences differ when unregistered: a missing star preference hides the star, a
// missing editing preference does not. So with the star's on and editing unregistered it shows,
// and with editing registered but false it is hidden.
void ZelkoToolbarView::UpdateBookmarkButton(content::WebContents* contents) {
  if (!bookmark_button_) {
    return;
  }
  // Guests keep no bookmarks; the editing preference hides it like the
  // star's own.
  const bool visible = KindOf(browser()->profile()) != WindowKind::kGuest &&
                       ValueOf(show_bookmarks_button_pref_) &&
                       (bookmark_editing_pref_.pref_name().empty() ||
                        bookmark_editing_pref_.GetValue());
  // This runs on every Update, so the container's layout is invalidated only when the visibility
  // really flips.
  if (bookmark_button_->GetVisible() != visible) {
    bookmark_button_->SetVisible(visible);
    container()->InvalidateLayout();
  }
  bookmarks::BookmarkModel* model = bookmark_model_observation_.GetSource();
  // A tab switch names the tab it switches to before the strip's model
  // says it is active.
  if (!contents) {
    contents = browser()->tab_strip_model()->GetActiveWebContents();
  }
  // The visible URL can belong to a navigation that has not committed yet, so the star may already
  // answer for the page being loaded.
  const bool active = model && contents && model->IsBookmarked(contents->GetVisibleURL());
  bookmark_button_->SetActive(active);
  bookmark_button_->UpdateImageAndText();
}

void ZelkoToolbarView::OnBookmarkButtonPressed() {
  // The star is not redrawn here; if the command changes the bookmarks, BookmarkModelChanged does
  // that.
  browser()->command_controller()->ExecuteCommand(IDC_BOOKMARK_THIS_TAB);
}

// The star can exist but be hidden by its preferences, and a hidden view is no place to hang a
// bubble, so the platform's anchor is used then.
views::View* ZelkoToolbarView::GetBookmarkBubbleAnchor() {
  if (bookmark_button_ && bookmark_button_->GetVisible()) {
    return bookmark_button_;
  }
  return ToolbarView::GetBookmarkBubbleAnchor();
}

void ZelkoToolbarView::OnChildViewAdded(views::View* observed_view, views::View* child) {
  if (observed_view == container()) {
    child->SetProperty(views::kHitTestComponentKey, kHitTestClient);
  }
}

void ZelkoToolbarView::OnProfileAdded(const base::FilePath& profile_path) {
  Update(nullptr);
}

void ZelkoToolbarView::OnProfileWasRemoved(const base::FilePath& profile_path,
                                           const std::u16string& profile_name) {
  Update(nullptr);
}

// Both buttons pick their colours at the moment they draw, so a new theme shows on them only after
// these calls. The flag keeps a theme change that arrives during Init from reaching half-prepared
// buttons.
void ZelkoToolbarView::OnThemeChanged() {
  ToolbarView::OnThemeChanged();
  if (extras_initialized_ && display_mode() == DisplayMode::NORMAL && wallet_button_) {
    wallet_button_->RefreshIcon(/*activated=*/false);
  }
  // The star in the new theme's icon colour.
  if (extras_initialized_ && bookmark_button_) {
    bookmark_button_->UpdateImageAndText();
  }
}

void ZelkoToolbarView::LoadImages() {
  ToolbarView::LoadImages();
  // Images may be loaded before Init has added the button, or in a display mode that has none.
  if (wallet_button_) {
    wallet_button_->RefreshIcon(/*activated=*/false);
  }
}

// Every condition has to hold. A regular window needs the feature, an allowed profile and the icon
// preference; an incognito one also needs the private windows preference, so with the icon
// preference true and the private one false or unregistered the button is hidden there.
void ZelkoToolbarView::RefreshWalletButtonVisibility() {
  if (!wallet_button_) {
    return;
  }
  Profile* profile = browser()->profile();
  const WindowKind kind = KindOf(profile);
  bool visible = base::FeatureList::IsEnabled(zelko::features::kNativeZelkoWallet) &&
                 kind != WindowKind::kTor && kind != WindowKind::kGuest &&
                 zelko::IsWalletAllowedForContext(profile) && ValueOf(wallet_icon_pref_);
  if (visible && kind == WindowKind::kIncognito) {
    visible = ValueOf(wallet_private_pref_);
  }
  wallet_button_->SetVisible(visible);
  container()->InvalidateLayout();
}

void ZelkoToolbarView::OnBookmarkEditingPrefChanged() {
  // Runs the whole update rather than the star's part alone, so the platform's toolbar state is
  // refreshed along with it.
  Update(nullptr);
}

void ZelkoToolbarView::OnWideLocationBarPrefChanged() {
  // Marks the layout stale first, then lays out at once instead of waiting for the next pass.
  InvalidateLayout();
  Layout();
  SchedulePaint();
}

void ZelkoToolbarView::ApplyVerticalTabPadding() {
  if (!extras_initialized_) {
    return;
  }
  if (tabs::utils::ShouldShowVerticalTabs(browser()) &&
      !tabs::utils::ShouldShowWindowTitleForVerticalTabs(browser())) {
    // The left inset shifts the buttons over, and the bottom inset of -1 lets the content area
    // reach one unit below the container's edge.
    container()->SetBorder(views::CreateEmptyBorder(
        gfx::Insets::TLBR(0, kVerticalTabsLeftPadding, -1, 0)));
  } else {
    // Clears the padding left by an earlier call when vertical tabs go off or the window title
    // comes back.
    container()->SetBorder(nullptr);
  }
  container()->InvalidateLayout();
}

BEGIN_METADATA(ZelkoToolbarView, "browser/ui/views/toolbar/zelko_toolbar_view")
