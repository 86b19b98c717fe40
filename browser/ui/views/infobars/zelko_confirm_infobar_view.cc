/*
 * Builds the row's children once, in the constructor, and places them by hand in Layout. Buttons
 * are kept in a map by their bit, which separates the order they are made in from the order they
 * are shown in: Layout walks the delegate's order and looks each bit up. NonLabelWidth adds up the
 * buttons and gaps, and Layout divides the remaining width between link and message. A press
 * carries just the button's bit on to ZelkoConfirmInfoBar::Click.
 */
#include "browser/ui/views/infobars/zelko_confirm_infobar_view.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "browser/infobars/zelko_confirm_infobar.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"

ZelkoConfirmInfoBarView::ZelkoConfirmInfoBarView(infobars::InfoBarManager* owner,
                                                 ZelkoConfirmInfoBarDelegate* delegate)
    : InfoBarView(owner, delegate), zelko_delegate_(delegate) {
  label_ = AddChildView(std::make_unique<views::Label>(delegate->GetMessageText()));
  label_->SetEnabledColorId(kColorInfoBarForeground);
  label_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(12, 0, 12, 0));
  // One button per bit of the set, in the order OK, Cancel, extra.
  for (const ZelkoConfirmInfoBar::Button& b : ZelkoConfirmInfoBar::GetButtons(*delegate)) {
    // Bound to a weak pointer, so a press that arrives after the row is destroyed does nothing.
    auto* button = AddChildView(std::make_unique<views::MdTextButton>(
        base::BindRepeating(&ZelkoConfirmInfoBarView::ButtonPressed, weak_factory_.GetWeakPtr(),
                            b.button),
        b.label));
    button->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(8, 0, 8, 0));
    if (b.prominent) {
      button->SetStyle(views::MdTextButton::Style::kProminent);
    }
    // The view tree owns the button; the map holds a plain pointer to it.
    buttons_[b.button] = button;
  }
  link_ = AddChildView(std::make_unique<views::Label>(delegate->GetLinkText()));
  link_->SetEnabledColorId(kColorLinkForeground);
}

ZelkoConfirmInfoBarView::~ZelkoConfirmInfoBarView() = default;

views::MdTextButton* ZelkoConfirmInfoBarView::button(int bit) const {
  auto it = buttons_.find(bit);
  return it == buttons_.end() ? nullptr : it->second;
}

void ZelkoConfirmInfoBarView::ButtonPressed(int bit) {
  // The row may go with the infobar: nothing of it is used afterwards.
  ZelkoConfirmInfoBar::Click(owner(), zelko_delegate_, bit);
}

int ZelkoConfirmInfoBarView::NonLabelWidth() const {
  const int n = static_cast<int>(zelko_delegate_->GetButtonsOrder().size());
  // With no buttons (n - 1) * 8 is -8, which the max turns into 0. Example: a message, buttons 80
  // and 60 wide and a link give 12 + 8 + 140 + 12 = 172.
  int width = (!label_->GetText().empty() && n >= 1 ? kLabelSpacing : 0) +
              std::max((n - 1) * kButtonSpacing, 0);
  for (const auto& [bit, button] : buttons_) {
    width += button->GetPreferredSize().width();
  }
  return width + (!link_->GetText().empty() && width > 0 ? kLabelSpacing : 0);
}

void ZelkoConfirmInfoBarView::Layout() {
  // 2. Buttons at their preferred sizes.
  for (const auto& [bit, button] : buttons_) {
    // Must come before step 6, which reads each button's width and height back.
    button->SetSize(button->GetPreferredSize());
  }
  // 3. The message and the link share what is left.
  const int available = std::max(0, GetEndX() - GetStartX() - NonLabelWidth());
  // The link is served first and the message gets the rest. With 300 available, a link of 80 and a
  // message of 400, the message is cut to 220.
  const int link_width = std::min(link_->GetPreferredSize().width(), available);
  const int label_width = std::min(label_->GetPreferredSize().width(), available - link_width);
  // 4.
  const int label_height = label_->GetPreferredSize().height();
  label_->SetBounds(GetStartX(), OffsetY(label_height), label_width, label_height);
  // 5.
  int x = GetStartX();
  if (!label_->GetText().empty()) {
    x = label_->bounds().right() + kLabelSpacing;
  }
  // 6. The buttons in the delegate's order.
  for (int bit : zelko_delegate_->GetButtonsOrder()) {
    // A bit in the order that has no button is skipped and leaves no gap.
    if (views::MdTextButton* b = button(bit)) {
      b->SetBounds(x, OffsetY(b->height()), b->width(), b->height());
      x = b->bounds().right() + kButtonSpacing;
    }
  }
  // 7. The link at the end.
  const int link_height = link_->GetPreferredSize().height();
  // Anchored to the right edge rather than to x, so spare room falls before the link.
  link_->SetBounds(GetEndX() - link_width, OffsetY(link_height), link_width, link_height);
}

BEGIN_METADATA(ZelkoConfirmInfoBarView, "browser/ui/views/infobars/zelko_confirm_infobar")
