// The buttons of the sidebar strip: a 40 x 32 image button whose tooltip
// is its name (SidebarButtonView), and the item button with its active
// highlight and drop indicator (SidebarItemView).
//
// Lives on the UI thread; owned by the view tree.
#ifndef BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_BUTTON_VIEW_H_
#define BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_BUTTON_VIEW_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "ui/base/models/image_model.h"
#include "ui/gfx/bitmap.h"
#include "ui/views/controls/button/button.h"

namespace gfx {
class Canvas;
}

class SidebarButtonView : public views::Button {
  METADATA_HEADER(SidebarButtonView, views::Button)

 public:
  static constexpr int kWidth = 40;
  static constexpr int kHeight = 32;
  // The icon drawn, by state (the normal one stands in for a missing one).
  enum class ImageState { kNormal, kHovered, kPressed, kDisabled, kCount };

  explicit SidebarButtonView(const std::u16string& accessible_name);
  ~SidebarButtonView() override;

  const std::u16string& accessible_name() const { return accessible_name_; }
  void SetAccessibleName(const std::u16string& name);
  void SetImageModel(ImageState state, const ui::ImageModel& image);
  // A bitmap image (a favicon or a letter icon) in place of the icons.
  void SetBitmap(std::unique_ptr<gfx::Canvas> image);
  bool has_bitmap() const { return !!bitmap_; }
  const ui::ImageModel& GetImageModel(ImageState state) const;
  // The image for the button's state now.
  ImageState GetImageStateForPainting() const;
  // The button's icon as it is drawn in the normal state, at the button's
  // size (what a drag of it shows).
  gfx::Bitmap GetNormalStateImage() const;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;
  // Paints the highlight behind the icon (hover, press, active).
  virtual void PaintHighlight(gfx::Canvas* canvas);

 private:
  void PaintIcon(gfx::Canvas* canvas, ImageState state) const;

  std::u16string accessible_name_;
  ui::ImageModel images_[static_cast<int>(ImageState::kCount)];
  std::unique_ptr<gfx::Canvas> bitmap_;
};

class SidebarItemView : public SidebarButtonView {
  METADATA_HEADER(SidebarItemView, SidebarButtonView)

 public:
  // The right button opens the item's context menu instead of pressing it.
  using ContextMenuCallback = base::RepeatingCallback<void(SidebarItemView*, const gfx::Point&)>;
  explicit SidebarItemView(const std::u16string& accessible_name);
  ~SidebarItemView() override;

  void SetActiveState(bool active);
  bool active() const { return active_; }
  void SetDrawDropIndicator(bool draw, bool at_top);
  void ClearDropIndicator();
  bool draw_drop_indicator() const { return draw_drop_indicator_; }
  bool indicator_at_top() const { return indicator_at_top_; }
  void set_context_menu_callback(ContextMenuCallback callback) {
    context_menu_callback_ = std::move(callback);
  }
  // The flags of the mouse event that last triggered the button.
  int last_trigger_flags() const { return last_trigger_flags_; }

  // views::View:
  bool OnMousePressed(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  // A drag of the item (run by the toolkit; the items column is the drag
  // controller) ended, dropped or not: no click follows.
  void OnDragDone() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  void PaintHighlight(gfx::Canvas* canvas) override;

 private:
  bool active_ = false;
  bool draw_drop_indicator_ = false;
  bool indicator_at_top_ = false;
  int last_trigger_flags_ = 0;
  ContextMenuCallback context_menu_callback_;
};

#endif  // BROWSER_UI_VIEWS_SIDEBAR_SIDEBAR_BUTTON_VIEW_H_
