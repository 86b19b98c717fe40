// The product's confirm infobar as drawn: the message, the buttons in the
// delegate's order (primary ones filled), and the link at the end. A press
// goes through ZelkoConfirmInfoBar::Click, so the infobar closes when its
// delegate says so.
//
// Lives on the UI thread; a row of the window's infobar container.
#ifndef BROWSER_UI_VIEWS_INFOBARS_ZELKO_CONFIRM_INFOBAR_VIEW_H_
#define BROWSER_UI_VIEWS_INFOBARS_ZELKO_CONFIRM_INFOBAR_VIEW_H_

#include <map>

#include "base/memory/weak_ptr.h"
#include "redoze/browser/ui/views/infobars/infobar_container_view.h"

class ZelkoConfirmInfoBarDelegate;

namespace views {
class Label;
class MdTextButton;
}

class ZelkoConfirmInfoBarView : public InfoBarView {
  METADATA_HEADER(ZelkoConfirmInfoBarView, InfoBarView)

 public:
  // Room between the message and the first button, and between buttons.
  static constexpr int kLabelSpacing = 12;
  static constexpr int kButtonSpacing = 8;

  ZelkoConfirmInfoBarView(infobars::InfoBarManager* owner, ZelkoConfirmInfoBarDelegate* delegate);
  ~ZelkoConfirmInfoBarView() override;

  views::Label* label() const { return label_; }
  views::MdTextButton* button(int bit) const;
  views::Label* link() const { return link_; }
  // The width taken by everything but the message and the link.
  int NonLabelWidth() const;

  // views::View:
  void Layout() override;

 private:
  void ButtonPressed(int bit);

  ZelkoConfirmInfoBarDelegate* const zelko_delegate_;
  views::Label* label_ = nullptr;
  std::map<int, views::MdTextButton*> buttons_;
  views::Label* link_ = nullptr;
  base::WeakPtrFactory<ZelkoConfirmInfoBarView> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_INFOBARS_ZELKO_CONFIRM_INFOBAR_VIEW_H_
