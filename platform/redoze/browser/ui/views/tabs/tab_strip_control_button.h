// The tab strip's rounded buttons (the new-tab button, the tab search
// button and an embedder's own): a drawn icon over a rounded background in
// the frame's colours, with an ink drop and focus ring over the same
// rounded shape, which is also the button's hit-test shape.
//
// The platform class is TabStripControlButton_DurezeviImpl; every creation
// site makes TabStripControlButton, the embedder's class under the
// platform's name (below), so its changes reach every such button.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_CONTROL_BUTTON_H_
#define REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_CONTROL_BUTTON_H_

#include <optional>
#include <string>

#include "base/scoped_observation.h"
#include "ui/color/color_id.h"
#include "ui/gfx/vector_icon.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/widget/widget.h"

class BrowserTabStripController;

// The platform's drawn tab-strip icons.
extern const gfx::VectorIcon kNewTabIcon;
extern const gfx::VectorIcon kCaretDownIcon;

class TabStripControlButton_DurezeviImpl : public views::Button, public views::WidgetObserver {
  METADATA_HEADER(TabStripControlButton_DurezeviImpl, views::Button)

 public:
  // A side drawn square, where the button meets a neighbour.
  enum class Edge { kNone, kLeft, kRight };
  // An icon at a size in a colour of the widget's colour provider.
  struct ImageModel {
    const gfx::VectorIcon* icon = nullptr;
    int size = 16;
    ui::ColorId color_id = 0;
    bool operator==(const ImageModel&) const = default;
  };
  static constexpr int kIconSize = 16;
  static constexpr int kButtonStateCount = 4;

  TabStripControlButton_DurezeviImpl(BrowserTabStripController* controller, PressedCallback callback,
                                     const gfx::VectorIcon& icon, std::u16string text = {},
                                     Edge flat_edge = Edge::kNone);
  ~TabStripControlButton_DurezeviImpl() override;

  BrowserTabStripController* controller() const { return controller_; }
  const gfx::VectorIcon& vector_icon() const { return *icon_; }
  Edge flat_edge() const { return flat_edge_; }
  const std::u16string& text() const { return text_; }

  void SetForegroundFrameActiveColorId(ui::ColorId id);
  void SetForegroundFrameInactiveColorId(ui::ColorId id);
  void SetBackgroundFrameActiveColorId(ui::ColorId id);
  void SetBackgroundFrameInactiveColorId(ui::ColorId id);
  ui::ColorId foreground_frame_active_color_id() const { return foreground_active_; }
  ui::ColorId background_frame_active_color_id() const { return background_active_; }

  // The image of a button state; none leaves that state to the normal one.
  void SetImageModel(ButtonState state, std::optional<ImageModel> image);
  const std::optional<ImageModel>& GetImageModel(ButtonState state) const {
    return images_[static_cast<int>(state)];
  }
  // The image painted now.
  const std::optional<ImageModel>& GetVisibleImageModel() const;

  virtual int GetCornerRadius() const;
  virtual int GetFlatCornerRadius() const;
  // The rounded shape (the background, the hit-test mask and the
  // highlight) at the current size.
  virtual gfx::Path GetHighlightShape() const;
  // The foreground colour id while the widget paints as active, else the
  // inactive one.
  virtual ui::ColorId GetForegroundColor() const;
  // Text colour, background, ink drop and icons from the colour ids; only
  // with a widget's colour provider.
  virtual void UpdateColors();
  virtual void UpdateInkDrop();
  void UpdateIcon();

  // views::View:
  bool DoesIntersectRect(const views::View* target, const gfx::Rect& rect) const override;
  // views::WidgetObserver:
  void OnWidgetActivationChanged(views::Widget* widget, bool active) override;
  void OnWidgetDestroying(views::Widget* widget) override;

 protected:
  void AddedToWidget() override;
  void RemovedFromWidget() override;
  void OnThemeChanged() override;
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override { return {28, 28}; }

 private:
  BrowserTabStripController* const controller_;
  const gfx::VectorIcon* icon_;
  const std::u16string text_;
  const Edge flat_edge_;
  ui::ColorId foreground_active_;
  ui::ColorId foreground_inactive_;
  ui::ColorId background_active_;
  ui::ColorId background_inactive_;
  std::optional<ImageModel> images_[kButtonStateCount];
  base::ScopedObservation<views::Widget, views::WidgetObserver> widget_observation_{this};
};

// The embedder's control button: fully rounded at any size (half the
// shorter side of its contents), where the platform fixes the radius at 14.
class TabStripControlButton : public TabStripControlButton_DurezeviImpl {
  METADATA_HEADER(TabStripControlButton, TabStripControlButton_DurezeviImpl)

 public:
  using TabStripControlButton_DurezeviImpl::TabStripControlButton_DurezeviImpl;
  ~TabStripControlButton() override;

  int GetCornerRadius() const override;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TABS_TAB_STRIP_CONTROL_BUTTON_H_
