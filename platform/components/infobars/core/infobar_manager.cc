/*
 * Owns the shown infobars and routes the user's answers to them. Adding, replacing and removing go
 * through two hooks that let a subclass keep data per infobar. Callers hold plain pointers, which
 * are looked up in the list before use, so a pointer to a closed infobar is ignored.
 */
#include "components/infobars/core/infobar_manager.h"

#include <algorithm>

namespace infobars {

InfoBarManager::InfoBarManager() = default;

// Compares addresses only and never dereferences the argument, which may already be destroyed.
bool InfoBarManager::Shows(const ConfirmInfoBarDelegate* infobar) const {
  return std::any_of(infobars_.begin(), infobars_.end(),
                     [infobar](const auto& shown) { return shown.get() == infobar; });
}
InfoBarManager::~InfoBarManager() = default;

ConfirmInfoBarDelegate* InfoBarManager::AddInfoBar(
    std::unique_ptr<ConfirmInfoBarDelegate> infobar, AddMode mode) {
  if (!infobar) {
    return nullptr;
  }
  for (auto& shown : infobars_) {
    if (mode == AddMode::kReplaceEqual && shown->EqualsDelegate(infobar.get())) {
      // The hook needs the old delegate alive; the assignment below destroys it. The new one keeps
      // its position in the list.
      OnInfoBarRemoved(shown.get());
      shown = std::move(infobar);
      OnInfoBarAdded(shown.get());
      return shown.get();
    }
  }
  if (mode == AddMode::kKeepExisting) {
    for (const auto& shown : infobars_) {
      // Only the identifier counts here: a different message is still refused, and the refused
      // delegate is destroyed on return.
      if (shown->GetIdentifier() == infobar->GetIdentifier()) {
        return nullptr;
      }
    }
  }
  infobars_.push_back(std::move(infobar));
  OnInfoBarAdded(infobars_.back().get());
  return infobars_.back().get();
}

void InfoBarManager::RemoveInfoBar(ConfirmInfoBarDelegate* infobar) {
  auto it = std::find_if(infobars_.begin(), infobars_.end(),
                         [infobar](const auto& shown) { return shown.get() == infobar; });
  if (it != infobars_.end()) {
    // Out of the list before it is destroyed: its destructor may reach
    // back into the manager.
    std::unique_ptr<ConfirmInfoBarDelegate> removed = std::move(*it);
    infobars_.erase(it);
    OnInfoBarRemoved(removed.get());
  }
}

void InfoBarManager::PressButton(ConfirmInfoBarDelegate* infobar,
                                 ConfirmInfoBarDelegate::InfoBarButton button) {
  if (!Shows(infobar) || !(infobar->GetButtons() & button)) {
    return;
  }
  const bool close = button == ConfirmInfoBarDelegate::BUTTON_OK ? infobar->Accept()
                                                                 : infobar->Cancel();
  if (close) {
    // Looks the pointer up again, so nothing happens if the delegate's own handler has already
    // removed the infobar.
    RemoveInfoBar(infobar);
  }
}

void InfoBarManager::Dismiss(ConfirmInfoBarDelegate* infobar) {
  if (!Shows(infobar)) {
    return;
  }
  infobar->InfoBarDismissed();
  RemoveInfoBar(infobar);
}

}  // namespace infobars
