/*
 * Extends the platform's location bar with two trailing views and decides when they show.
 * OnChanged works out whether page actions are hidden and hands the answer to both views; Update
 * refreshes them too, but leaves the container's hide flag as OnChanged last set it. When either
 * view appears or disappears, the observer callback lays the bar out again. Hover and omnibox
 * focus meet in RefreshBackground, which switches the shadow. The child pointers are null until
 * Init has run the base class's part, so methods that can be called earlier check them.
 */
#include "browser/ui/views/location_bar/zelko_location_bar_view.h"

#include <algorithm>
#include <limits>

#include "base/feature_list.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/commander/commander_service.h"
#include "browser/ui/views/location_bar/ipfs_location_view.h"
#include "browser/ui/views/location_bar/omnibox_chip_button.h"
#include "browser/ui/views/location_bar/zelko_page_action_icon_container_view.h"
#include "browser/ui/views/location_bar/zelko_actions_container.h"
#include "browser/ui/views/omnibox/color_or.h"
#include "browser/ui/views/omnibox/zelko_omnibox_view_views.h"
#include "browser/ui/views/view_shadow.h"
#include "browser/zelko_features.h"
#include "components/ipfs/ipfs_utils.h"
#include "browser/ui/omnibox/omnibox_strings.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/views/widget/widget.h"

namespace {

// The local node resolves the page.
constexpr int kResolveMethodLocal = 2;

// Clamps at both ends, so a very large child width cannot wrap the preferred width round to a
// negative number.
int SaturatedAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

ZelkoLocationBarView::ZelkoLocationBarView(Browser* browser, Profile* profile, bool is_popup_mode)
    : LocationBarView(browser, profile, is_popup_mode) {}

ZelkoLocationBarView::~ZelkoLocationBarView() {
  // Observation ends first, so no visibility callback reaches this object while the base class
  // tears down the child views.
  ipfs_observation_.Reset();
  actions_observation_.Reset();
  shadow_.reset();
}

content::WebContents* ZelkoLocationBarView::GetActiveWebContents() const {
  return browser() ? browser()->tab_strip_model()->GetActiveWebContents() : nullptr;
}

bool ZelkoLocationBarView::ShouldHidePageActions() const {
  // With no omnibox view or no model nothing can be in the middle of an edit, so the actions stay
  // shown.
  OmniboxEditModel* model = omnibox_view() ? GetOmniboxEditModel() : nullptr;
  return model && (model->user_input_in_progress() || model->PopupIsOpen());
}

bool ZelkoLocationBarView::IsLocalNodeIpfsPage() const {
  Profile* bar_profile = profile();
  OmniboxEditModel* model = GetOmniboxEditModel();
  if (!bar_profile || !model || !ipfs::IsIpfsEnabled(bar_profile)) {
    return false;
  }
  const GURL url = model->client()->GetURL();
  if (!url.SchemeIs("ipfs") && !url.SchemeIs("ipns")) {
    return false;
  }
  PrefService* prefs = bar_profile->GetPrefs();
  // The lookup comes first because GetInteger expects a registered preference; a profile without
  // it counts as not using the local node.
  return prefs->FindPreference(ipfs::kIpfsResolveMethodPref) &&
         prefs->GetInteger(ipfs::kIpfsResolveMethodPref) == kResolveMethodLocal;
}

std::unique_ptr<OmniboxViewViews> ZelkoLocationBarView::CreateOmniboxView() {
  return std::make_unique<ZelkoOmniboxViewViews>(this, is_popup_mode());
}

void ZelkoLocationBarView::Init() {
  // 1. The platform's bar (it runs Update once, before the own children).
  LocationBarView::Init();
  // 2. A pill ring; private and Tor windows take the product's colour.
  const Profile* bar_profile = profile();
  // Tor is tested by itself, so a Tor profile qualifies whatever IsRegularProfile says. A guest
  // session keeps the platform's ring even if it is not a regular profile.
  if (bar_profile &&
      (zelko::IsTorProfile(bar_profile) || !bar_profile->IsRegularProfile()) &&
      !bar_profile->IsGuestSession()) {
    SetFocusRingColorId(kPrivateFocusRingColorId);
  }
  // 3.-4.
  ipfs_location_view_ = AddChildView(std::make_unique<IPFSLocationView>(browser()->profile()));
  actions_container_ = AddChildView(std::make_unique<ZelkoActionsContainer>(browser()));
  actions_container_->Init();
  // Observing starts after the container's own Init, which sets its visibility; otherwise that
  // change would force a layout while the bar is still being built.
  ipfs_observation_.Observe(ipfs_location_view_);
  actions_observation_.Observe(actions_container_);
  // 5.
  Update(nullptr);
}

void ZelkoLocationBarView::Update(content::WebContents* contents) {
  if (actions_container_) {
    actions_container_->Update();
  }
  if (ipfs_location_view_) {
    ipfs_location_view_->Update(contents, !ShouldHidePageActions());
  }
  LocationBarView::Update(contents);
  // Done after the base update so that the base class cannot overwrite the label. A security chip
  // text takes precedence: when there is one, the IPFS label is not applied.
  if (location_icon_view() && IsLocalNodeIpfsPage() && GetSecurityChipText().empty()) {
    const std::u16string label = omnibox_ui::LocalizedString(kLocalIpfsLabelMessageId);
    location_icon_view()->SetLabel(label);
    location_icon_view()->SetAccessibleName(label);
  }
}

void ZelkoLocationBarView::OnChanged() {
  const bool hidden = ShouldHidePageActions();
  if (actions_container_) {
    // The flag has to be set before the container's Update, which reads it to decide visibility.
    actions_container_->SetShouldHide(hidden);
    actions_container_->Update();
  }
  if (ipfs_location_view_) {
    ipfs_location_view_->Update(GetActiveWebContents(), !hidden);
  }
  LocationBarView::OnChanged();
}

LocationIconView::Image ZelkoLocationBarView::GetLocationIcon() {
  OmniboxEditModel* model = GetOmniboxEditModel();
  // When the model does not want the current page's icon, the base class chooses, even on a page
  // the local node resolves.
  if (model && IsLocalNodeIpfsPage() && model->ShouldShowCurrentPageIcon()) {
    return LocationIconView::Image::kIpfs;
  }
  return LocationBarView::GetLocationIcon();
}

void ZelkoLocationBarView::OnOmniboxBlurred() {
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoCommander) && profile()) {
    // The palette is hidden only if the feature is on and the profile has a service; the base
    // handler runs in every case.
    if (commander::CommanderService* service =
            commander::CommanderService::GetForProfile(profile())) {
      service->Hide();
    }
  }
  LocationBarView::OnOmniboxBlurred();
}

void ZelkoLocationBarView::RefreshBackground() {
  LocationBarView::RefreshBackground();
  // There is no shadow until SetupShadow has succeeded, and the base class's background work is
  // still needed before that.
  if (!shadow_) {
    return;
  }
  bool visible = hovered_;
  if (visible) {
    OmniboxEditModel* model = GetOmniboxEditModel();
    // Only a visible caret suppresses the shadow, so an omnibox focused without showing its caret
    // still lets it appear on hover.
    visible = !model || model->focus_state() != OmniboxFocusState::OMNIBOX_FOCUS_VISIBLE;
  }
  shadow_->shadow_view()->SetVisible(visible);
}

std::unique_ptr<OmniboxChipButton_DurezeviImpl> ZelkoLocationBarView::CreateChipButton(
    views::Button::PressedCallback callback) {
  return std::make_unique<OmniboxChipButton>(std::move(callback));
}

std::unique_ptr<PageActionIconContainerView> ZelkoLocationBarView::CreatePageActionIconContainer(
    const PageActionIconParams& params) {
  return std::make_unique<ZelkoPageActionIconContainerView>(params);
}

std::vector<views::View*> ZelkoLocationBarView::GetTrailingViews() {
  // The page actions innermost, then the product's views.
  std::vector<views::View*> views = LocationBarView::GetTrailingViews();
  if (ipfs_location_view_) {
    views.push_back(ipfs_location_view_);
  }
  if (actions_container_) {
    views.push_back(actions_container_);
  }
  return views;
}

int ZelkoLocationBarView::GetFocusRingRadius() const {
  // Half the shorter side gives fully round ends: a bar of 300 by 28 gets a radius of 14.
  return std::min(width(), height()) / 2;
}

gfx::Size ZelkoLocationBarView::CalculatePreferredSize() const {
  gfx::Size size = LocationBarView::CalculatePreferredSize();
  int width = size.width();
  for (const views::View* child :
       {static_cast<const views::View*>(actions_container_),
        static_cast<const views::View*>(ipfs_location_view_)}) {
    if (child && child->GetVisible()) {
      // Each visible child adds its minimum width plus one padding: a base of 200, a child of 41
      // and padding of 2 make 243. Hidden children add neither.
      width = SaturatedAdd(width, SaturatedAdd(child->GetMinimumSize().width(), GetElementPadding()));
    }
  }
  return {std::max(width, 0), std::max(size.height(), 0)};
}

void ZelkoLocationBarView::SetupShadow() {
  views::Widget* widget = GetWidget();
  // The shadow needs a widget, its colour provider and a parent. If one is missing, this returns
  // and leaves the current shadow, if there is one, in place.
  if (!widget || !widget->GetColorProvider() || !parent()) {
    return;
  }
  const int radius = std::min(width(), height()) / 2;
  auto shadow = std::make_unique<ViewShadow>(
      this, radius,
      ViewShadow::ShadowParameters{0, 1, radius, ColorOr(this, kShadowColorId, 0x33000000)});
  shadow_ = std::move(shadow);
  // Applies the current hover and focus state to the new shadow at once, without waiting for the
  // next mouse event.
  RefreshBackground();
}

void ZelkoLocationBarView::AddedToWidget() {
  SetupShadow();
}

void ZelkoLocationBarView::OnThemeChanged() {
  LocationBarView::OnThemeChanged();
  if (is_initialized()) {
    Update(nullptr);
    // The shadow is given its colour when it is built, so a new theme needs a new shadow.
    SetupShadow();
  }
}

void ZelkoLocationBarView::OnMouseEntered(const ui::MouseEvent& event) {
  hovered_ = true;
  RefreshBackground();
}

void ZelkoLocationBarView::OnMouseExited(const ui::MouseEvent& event) {
  hovered_ = false;
  RefreshBackground();
}

void ZelkoLocationBarView::OnViewVisibilityChanged(views::View* observed_view,
                                                   views::View* starting_view) {
  // Observers are also told when an ancestor is shown or hidden, and starting_view is then that
  // ancestor. Only a change to the observed view itself alters the room needed in the bar, so the
  // rest is ignored.
  if (observed_view != starting_view) {
    return;
  }
  // A trailing view came or went: lay out again at once.
  InvalidateLayout();
  Layout();
  SchedulePaint();
}

BEGIN_METADATA(ZelkoLocationBarView, "browser/ui/views/location_bar/zelko_location_bar_view")
