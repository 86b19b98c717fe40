// The address field of a window: the location icon (with an optional
// label), the omnibox text field, and at its trailing edge the embedder's
// trailing views (the last of GetTrailingViews outermost). The field is a
// rounded pill; its focus ring follows the omnibox's focus.
//
// Lives on the UI thread; owned by the toolbar's view tree.
#ifndef REDOZE_BROWSER_UI_VIEWS_LOCATION_BAR_LOCATION_BAR_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_LOCATION_BAR_LOCATION_BAR_VIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "redoze/browser/ui/views/page_action/page_action_icon_container.h"
#include "ui/color/color_id.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"

class Browser;
class ContentSettingImageView;
class OmniboxChipButton_DurezeviImpl;
class OmniboxEditModel;
class OmniboxViewViews;
class Profile;

namespace content {
class WebContents;
}

// The icon at the field's start: the page's security icon, or another
// image an embedder names, with an optional label after it.
class LocationIconView : public views::View {
  METADATA_HEADER(LocationIconView, views::View)

 public:
  enum class Image { kPageInfo, kSecure, kSearch, kIpfs };

  LocationIconView();
  ~LocationIconView() override;

  void SetImage(Image image);
  Image image() const { return image_; }
  void SetLabel(const std::u16string& label);
  const std::u16string& label() const { return label_; }
  // A click (press and release inside), a tap, or Space or Enter while
  // focused runs `callback`: the location bar opens the page info.
  void SetPressedCallback(base::RepeatingClosure callback) { pressed_callback_ = std::move(callback); }

  // views::View:
  bool OnMousePressed(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  bool OnKeyPressed(const ui::KeyEvent& event) override;
  void OnGestureEvent(ui::GestureEvent* event) override;
  // A button that opens the page info, named by its label while it has one.
  void GetAccessibleNodeData(ui::AXNodeData* node_data) override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  void NotifyPressed();

  Image image_ = Image::kPageInfo;
  std::u16string label_;
  base::RepeatingClosure pressed_callback_;
};

class LocationBarView : public views::View,
                        public IconLabelBubbleDelegate,
                        public PageActionIconViewDelegate {
  METADATA_HEADER(LocationBarView, views::View)

 public:
  // Between the bar's elements and at its ends: the layout constant.
  static int GetElementPadding();

  LocationBarView(Browser* browser, Profile* profile, bool is_popup_mode);
  ~LocationBarView() override;

  // Makes the omnibox and the icon; once, after the bar is in its tree.
  virtual void Init();
  // Refreshes for `contents` (null: nothing of a tab changes).
  virtual void Update(content::WebContents* contents);
  // The omnibox's text or state changed.
  virtual void OnChanged();
  virtual void OnOmniboxBlurred();
  virtual void RefreshBackground();
  // The views at the trailing edge: the content-setting indicators, then
  // the platform's page-action icons; an embedder adds its own outside them.
  virtual std::vector<views::View*> GetTrailingViews();
  // The icon the location icon shows now.
  virtual LocationIconView::Image GetLocationIcon();

  Browser* browser() const { return browser_; }
  Profile* profile() const { return profile_; }
  bool is_popup_mode() const { return is_popup_mode_; }
  bool is_initialized() const { return initialized_; }
  OmniboxViewViews* omnibox_view() const { return omnibox_view_; }
  LocationIconView* location_icon_view() const { return location_icon_view_; }
  // The open-in-app chip (made while its feature is on; hidden while the
  // page has no app), or null.
  OmniboxChipButton_DurezeviImpl* intent_chip() const { return intent_chip_; }
  // The content-setting indicators, in the order they show: the platform's
  // as the embedder changes the list.
  const std::vector<ContentSettingImageView*>& content_setting_views() const {
    return content_setting_views_;
  }
  PageActionIconContainerView* page_action_icon_container() const {
    return page_action_icon_container_;
  }
  // Opens the page-info bubble of the active tab below the location icon;
  // what the icon's press does.
  void ShowPageInfo();
  // The window's omnibox model; null without a window.
  OmniboxEditModel* GetOmniboxEditModel() const;
  // What the field shows: the user's text, else the page's address.
  std::u16string GetText() const;
  // The text of the security chip (empty: none).
  virtual std::u16string GetSecurityChipText() const { return {}; }

  void SetFocusRingColorId(ui::ColorId id) { focus_ring_color_id_ = id; }
  ui::ColorId focus_ring_color_id() const { return focus_ring_color_id_; }
  // The corner radius of the focus ring's rounded rectangle; negative: no
  // ring.
  virtual int GetFocusRingRadius() const;
  int GetBorderRadius() const;

  // views::View:
  void Layout() override;
  gfx::Size CalculatePreferredSize() const override;

  // IconLabelBubbleDelegate: the bar's text and background colours.
  SkColor GetIconLabelBubbleSurroundingForegroundColor() const override;
  SkColor GetIconLabelBubbleBackgroundColor() const override;
  // PageActionIconViewDelegate: the window's active tab.
  content::WebContents* GetWebContentsForPageActionIconView() override;

 protected:
  virtual std::unique_ptr<OmniboxViewViews> CreateOmniboxView();
  // Every chip Init makes; the platform's class by default.
  virtual std::unique_ptr<OmniboxChipButton_DurezeviImpl> CreateChipButton(
      views::Button::PressedCallback callback);
  // The page-action row Init makes, for `params` (the platform's icon
  // list); the platform's container by default.
  virtual std::unique_ptr<PageActionIconContainerView> CreatePageActionIconContainer(
      const PageActionIconParams& params);
  void OnPaint(gfx::Canvas* canvas) override;
  void PaintFocusRing(gfx::Canvas* canvas);

 private:
  Browser* const browser_;
  Profile* const profile_;
  const bool is_popup_mode_;
  bool initialized_ = false;
  LocationIconView* location_icon_view_ = nullptr;
  OmniboxViewViews* omnibox_view_ = nullptr;
  PageActionIconContainerView* page_action_icon_container_ = nullptr;
  std::vector<ContentSettingImageView*> content_setting_views_;
  OmniboxChipButton_DurezeviImpl* intent_chip_ = nullptr;
  ui::ColorId focus_ring_color_id_;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_LOCATION_BAR_LOCATION_BAR_VIEW_H_
