#include "browser/ui/views/location_bar/zelko_page_action_icon_container_view.h"

#include <algorithm>
#include <initializer_list>

#include "base/feature_list.h"
#include "browser/zelko_features.h"
#include "components/sidebar/browser/features.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"

namespace {

// Puts `type` before the first of `before` in `types`, or at the end.
void InsertBefore(std::vector<PageActionIconType>& types, PageActionIconType type,
                  std::initializer_list<PageActionIconType> before) {
  const auto at = std::find_if(types.begin(), types.end(), [&](PageActionIconType t) {
    return std::find(before.begin(), before.end(), t) != before.end();
  });
  types.insert(at, type);
}

}  // namespace

WaybackMachineActionIconView::WaybackMachineActionIconView(
    CommandUpdater* command_updater, Browser* browser,
    IconLabelBubbleDelegate* icon_label_bubble_delegate,
    PageActionIconViewDelegate* page_action_icon_delegate)
    : PageActionIconView(command_updater, browser, icon_label_bubble_delegate,
                         page_action_icon_delegate, kWaybackMachine, kCommandId,
                         kNameForHistograms) {}

WaybackMachineActionIconView::~WaybackMachineActionIconView() = default;

views::View* WaybackMachineActionIconView::GetBubble() const {
  return nullptr;
}

const gfx::VectorIcon& WaybackMachineActionIconView::GetVectorIcon() const {
  return empty_icon_;
}

void WaybackMachineActionIconView::UpdateImpl() {}

void WaybackMachineActionIconView::OnExecuting(ExecuteSource source) {}

BEGIN_METADATA(WaybackMachineActionIconView,
               "browser/ui/views/location_bar/wayback_machine_action_icon_view")

ZelkoPlayerActionIconView::ZelkoPlayerActionIconView(
    CommandUpdater* command_updater, Browser* browser,
    IconLabelBubbleDelegate* icon_label_bubble_delegate,
    PageActionIconViewDelegate* page_action_icon_delegate)
    : PageActionIconView(command_updater, browser, icon_label_bubble_delegate,
                         page_action_icon_delegate, kPlayer) {}

ZelkoPlayerActionIconView::~ZelkoPlayerActionIconView() = default;

BEGIN_METADATA(ZelkoPlayerActionIconView, "browser/ui/views/location_bar/zelko_player_action_icon_view")

// static
PageActionIconParams ZelkoPageActionIconContainerView::WithProductTypes(PageActionIconParams params) {
  Browser* browser = params.browser;
  if (!browser) {
    return params;
  }
  std::vector<PageActionIconType>& types = params.types_enabled;
  InsertBefore(types, kWaybackMachine, {PageActionIconType::kSharingHub});
  const bool normal = browser->is_type_normal();
  if (base::FeatureList::IsEnabled(sidebar::features::kPlaylist) && normal &&
      !browser->profile()->IsOffTheRecord()) {
    InsertBefore(types, kPlaylist, {PageActionIconType::kSharingHub});
  }
  if (base::FeatureList::IsEnabled(zelko::features::kZelkoPlayer) && normal) {
    InsertBefore(types, kPlayer, {kPlaylist, PageActionIconType::kSharingHub});
  }
  return params;
}

ZelkoPageActionIconContainerView::ZelkoPageActionIconContainerView(const PageActionIconParams& params)
    : PageActionIconContainerView(WithProductTypes(params)) {}

ZelkoPageActionIconContainerView::~ZelkoPageActionIconContainerView() = default;

std::unique_ptr<PageActionIconView> ZelkoPageActionIconContainerView::CreateIconView(
    PageActionIconType type) {
  // The product's own types lie outside the platform's enumeration, so they
  // are told apart before the switch over the platform's.
  if (type == kWaybackMachine) {
    return std::make_unique<WaybackMachineActionIconView>(
        params().command_updater, params().browser, params().icon_label_bubble_delegate,
        params().page_action_icon_delegate);
  }
  if (type == kPlayer) {
    return std::make_unique<ZelkoPlayerActionIconView>(
        params().command_updater, params().browser, params().icon_label_bubble_delegate,
        params().page_action_icon_delegate);
  }
  // The playlist has its own sidebar entry; the product keeps its own
  // cookie, password, price and reader controls elsewhere.
  if (type == kPlaylist) {
    return nullptr;
  }
  switch (type) {
    case PageActionIconType::kCookieControls:
    case PageActionIconType::kManagePasswords:
    case PageActionIconType::kPriceTracking:
    case PageActionIconType::kReaderMode:
      return nullptr;
    default:
      return PageActionIconContainerView::CreateIconView(type);
  }
}

BEGIN_METADATA(ZelkoPageActionIconContainerView,
               "browser/ui/views/location_bar/zelko_page_action_icon_container_view")
