// The chips at the leading edge of the location bar (the open-in-app chip
// among them): a material text button whose background is a rounded
// rectangle in the chip's colour, radius from GetCornerRadius at every
// background update. An embedder's class may sit between this class and
// the chips: the location bar makes them through CreateChipButton.
//
// Lives on the UI thread; owned by the location bar's view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_LOCATION_BAR_OMNIBOX_CHIP_BUTTON_H_
#define REDOZE_BROWSER_UI_VIEWS_LOCATION_BAR_OMNIBOX_CHIP_BUTTON_H_

#include "base/feature_list.h"
#include "ui/views/controls/button/label_button.h"

namespace features {
// The open-in-app chip, for pages an installed web app handles.
BASE_DECLARE_FEATURE(kDesktopPWAsLinkCapturing);
}  // namespace features

class OmniboxChipButton_DurezeviImpl : public views::MdTextButton {
  METADATA_HEADER(OmniboxChipButton_DurezeviImpl, views::MdTextButton)

 public:
  static constexpr int kPlatformCornerRadius = 12;

  explicit OmniboxChipButton_DurezeviImpl(PressedCallback callback);
  ~OmniboxChipButton_DurezeviImpl() override;

  // The background's corner radius.
  virtual int GetCornerRadius() const;
  // Repaints the background with the radius asked now.
  void UpdateBackground();
  // The radius the last background update used.
  int background_radius() const { return background_radius_; }
  // The radius the button itself got at construction.
  int button_corner_radius() const { return button_corner_radius_; }
  void SetIconSize(int size) { icon_size_ = size; }
  int GetIconSize() const { return icon_size_; }

  // views::View:
  void AddedToWidget() override;
  void OnThemeChanged() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  int icon_size_ = 16;
  int background_radius_;
  const int button_corner_radius_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_LOCATION_BAR_OMNIBOX_CHIP_BUTTON_H_
