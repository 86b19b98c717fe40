// The infobars of one tab, in the order they were added; an infobar of the
// same identifier as a shown one is not added twice. Lives on the UI thread.
#ifndef COMPONENTS_INFOBARS_CORE_INFOBAR_MANAGER_H_
#define COMPONENTS_INFOBARS_CORE_INFOBAR_MANAGER_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "components/infobars/core/confirm_infobar_delegate.h"

namespace infobars {

class InfoBarManager {
 public:
  InfoBarManager();
  InfoBarManager(const InfoBarManager&) = delete;
  InfoBarManager& operator=(const InfoBarManager&) = delete;
  virtual ~InfoBarManager();

  enum class AddMode {
    // Not added when one of the same identifier is shown already.
    kKeepExisting,
    // Takes the place of a shown one that shows the same thing
    // (EqualsDelegate); added otherwise.
    kReplaceEqual,
  };
  // The shown infobar, or null when it was not added.
  ConfirmInfoBarDelegate* AddInfoBar(std::unique_ptr<ConfirmInfoBarDelegate> infobar,
                                     AddMode mode = AddMode::kKeepExisting);
  // Closes the infobar (and destroys its delegate); unknown ones are ignored.
  void RemoveInfoBar(ConfirmInfoBarDelegate* infobar);

  // A user's answers: the button or the close box; the infobar closes when
  // its delegate says so (the close box always closes it). Infobars this
  // manager does not show, and buttons they do not have, are ignored.
  void PressButton(ConfirmInfoBarDelegate* infobar,
                   ConfirmInfoBarDelegate::InfoBarButton button);
  void Dismiss(ConfirmInfoBarDelegate* infobar);

  size_t infobar_count() const { return infobars_.size(); }
  ConfirmInfoBarDelegate* infobar_at(size_t index) const {
    return infobars_[index].get();
  }

 protected:
  // Told after an infobar was added, and before one is destroyed.
  virtual void OnInfoBarAdded(ConfirmInfoBarDelegate* infobar) {}
  virtual void OnInfoBarRemoved(ConfirmInfoBarDelegate* infobar) {}

 private:
  bool Shows(const ConfirmInfoBarDelegate* infobar) const;

  std::vector<std::unique_ptr<ConfirmInfoBarDelegate>> infobars_;
};

}  // namespace infobars

#endif  // COMPONENTS_INFOBARS_CORE_INFOBAR_MANAGER_H_
