/*
 * Replaces the base container's shadow view and installs the factory that builds a
 * ZelkoConfirmInfoBarView for delegates recognized by FromDelegate.
 */
#include "browser/ui/views/infobars/zelko_infobar_container_view.h"

#include "browser/infobars/zelko_confirm_infobar.h"
#include "browser/ui/views/infobars/zelko_confirm_infobar_view.h"

ZelkoInfoBarContainerView::ZelkoInfoBarContainerView() {
  // 2. The platform's shadow goes; 3. a plain view keeps its place.
  if (views::View* shadow = content_shadow()) {
    RemoveChildViewT(shadow);
  }
  // The base class keeps a pointer to its shadow; this points it at a live, empty child instead of
  // the removed one.
  set_content_shadow(AddChildView(std::make_unique<views::View>()));
  set_row_factory([](infobars::InfoBarManager* manager,
                     infobars::ConfirmInfoBarDelegate* delegate) -> std::unique_ptr<InfoBarView> {
    if (ZelkoConfirmInfoBarDelegate* zelko = ZelkoConfirmInfoBar::FromDelegate(delegate)) {
      return std::make_unique<ZelkoConfirmInfoBarView>(manager, zelko);
    }
    // Null means the delegate is not a product one.
    return nullptr;
  });
}

ZelkoInfoBarContainerView::~ZelkoInfoBarContainerView() = default;

BEGIN_METADATA(ZelkoInfoBarContainerView, "browser/ui/views/infobars/zelko_infobar_container_view")
