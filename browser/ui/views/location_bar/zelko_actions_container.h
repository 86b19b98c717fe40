// The product's actions at the end of the location bar: a thin separator
// and the shields button. Hidden while the location bar asks (the user is
// typing) and while the shields button is.
//
// Lives on the UI thread; owned by the location bar's view tree.
#ifndef BROWSER_UI_VIEWS_LOCATION_BAR_ZELKO_ACTIONS_CONTAINER_H_
#define BROWSER_UI_VIEWS_LOCATION_BAR_ZELKO_ACTIONS_CONTAINER_H_

#include "base/memory/weak_ptr.h"
#include "ui/base/interaction/element_identifier.h"
#include "ui/views/view.h"

class Browser;
class RoundedSeparator;

DECLARE_ELEMENT_IDENTIFIER_VALUE(kZelkoShieldsButtonElementId);

class ZelkoActionsContainer : public views::View {
  METADATA_HEADER(ZelkoActionsContainer, views::View)

 public:
  static constexpr SkColor kSeparatorColor = 0xFFB2B5B7;
  static constexpr int kShieldsButtonWidth = 34;
  static constexpr int kSeparatorWidth = 7;

  explicit ZelkoActionsContainer(Browser* browser);
  ~ZelkoActionsContainer() override;

  void Init();
  // Shows the container exactly while the shields button is visible and
  // the location bar does not ask to hide it.
  void Update();
  void SetShouldHide(bool should_hide) { should_hide_ = should_hide; }
  bool should_hide() const { return should_hide_; }

  views::View* shields_button() const { return shields_button_; }
  RoundedSeparator* separator() const { return separator_; }

  // The heights the layout constants give: the separator's (the
  // location-bar icon size) and the shields button's (the location bar's
  // height less the element padding above and below); each at least 0.
  static int SeparatorHeight();
  static int ShieldsButtonHeight();
  static int ShieldsButtonHeightFor(int location_bar_height, int element_padding);

  // views::View:
  void ChildPreferredSizeChanged(views::View* child) override;

 private:
  bool should_hide_ = false;
  Browser* const browser_;
  views::View* shields_button_ = nullptr;
  RoundedSeparator* separator_ = nullptr;
  base::WeakPtrFactory<ZelkoActionsContainer> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_LOCATION_BAR_ZELKO_ACTIONS_CONTAINER_H_
