/*
 * Turns a delegate into the buttons a view draws and routes a click back to whoever handles it,
 * keeping no state between calls. A delegate enters a tab through Add, GetButtons reads its
 * layout, and Click confirms that the manager still lists it before the extra button and the
 * platform's buttons part ways.
 */
#include "browser/infobars/zelko_confirm_infobar.h"

#include <utility>

// static
ZelkoConfirmInfoBarDelegate* ZelkoConfirmInfoBar::Add(
    infobars::InfoBarManager* manager, std::unique_ptr<ZelkoConfirmInfoBarDelegate> delegate,
    infobars::InfoBarManager::AddMode mode) {
  if (!manager || !delegate) {
    return nullptr;
  }
  return static_cast<ZelkoConfirmInfoBarDelegate*>(manager->AddInfoBar(std::move(delegate), mode));
}

// static
ZelkoConfirmInfoBarDelegate* ZelkoConfirmInfoBar::FromDelegate(
    infobars::ConfirmInfoBarDelegate* delegate) {
  return dynamic_cast<ZelkoConfirmInfoBarDelegate*>(delegate);
}

// static
std::vector<ZelkoConfirmInfoBar::Button> ZelkoConfirmInfoBar::GetButtons(
    const ZelkoConfirmInfoBarDelegate& delegate) {
  std::vector<Button> buttons;
  for (int button : delegate.GetButtonsOrder()) {
    buttons.push_back(
        {button,
         delegate.GetButtonLabel(static_cast<infobars::ConfirmInfoBarDelegate::InfoBarButton>(button)),
         delegate.IsProminent(button)});
  }
  return buttons;
}

// static
void ZelkoConfirmInfoBar::Click(infobars::InfoBarManager* manager,
                                ZelkoConfirmInfoBarDelegate* delegate, int button) {
  if (!manager || !delegate) {
    return;
  }
  bool shown = false;
  // Compares addresses alone, so a delegate the manager has already dropped is not dereferenced; a
  // second click on a closed infobar ends here.
  for (size_t i = 0; i < manager->infobar_count(); ++i) {
    shown |= manager->infobar_at(i) == delegate;
  }
  if (!shown) {
    return;
  }
  if (button == ZelkoConfirmInfoBarDelegate::kButtonExtra) {
    // GetButtons() is a bit mask: a delegate with just OK and Cancel answers 3, and 3 & 4 is 0, so
    // the click is ignored.
    if ((delegate->GetButtons() & button) && delegate->ExtraButtonPressed()) {
      manager->RemoveInfoBar(delegate);
    }
    return;
  }
  manager->PressButton(delegate,
                       static_cast<infobars::ConfirmInfoBarDelegate::InfoBarButton>(button));
}
