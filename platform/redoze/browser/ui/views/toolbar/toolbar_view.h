// The window's toolbar: in its container (the toolbar's first child) back,
// forward and reload, the location bar (the page's address in a rounded
// field with the omnibox, room at its end for the embedder's views), the
// extensions container, the side-panel button, the download button, the avatar button and the app
// menu button at the end. Windows that are not normal tabbed windows show the location bar
// and the download button only. An embedder's subclass makes its own location bar and adds to Init.
//
// Lives on the UI thread.
#ifndef REDOZE_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
#define REDOZE_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_

#include <memory>
#include <optional>

#include "redoze/browser/ui/views/toolbar/app_menu_button.h"
#include "ui/gfx/color.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/view.h"
#include "url/gurl.h"

class Browser;
class BrowserAppMenuButton;
class BrowserView;
class DownloadToolbarButtonViewDurezevi;
class LocationBarView;

namespace content {
class WebContents;
}

// The platform's toolbar button. An embedder may put a class of its own
// between it and every toolbar button: the toolbar makes its buttons through
// ToolbarView::CreateToolbarButton.
class ToolbarButton_DurezeviImpl : public views::Button {
  METADATA_HEADER(ToolbarButton_DurezeviImpl, views::Button)

 public:
  enum class Icon {
    kBack,
    kForward,
    kReload,
    kMenu,
    kShields,
    kWallet,
    kSidebar,
    kAvatar,
    kExtensions,
    kDownload,
    // A download held back as not secure.
    kNotSecureWarning,
    // The page is not bookmarked (an outlined star) and is (a filled one).
    kStar,
    kStarActive,
  };
  // The drawn icons a button may have: one for the mouse layout and one for
  // the touch layout (drawn larger).
  struct VectorIcons {
    Icon icon;
    Icon touch_icon;
  };
  // The four looks a button paints.
  enum class ButtonState { kNormal, kHovered, kPressed, kDisabled };
  static constexpr int kButtonStateCount = 4;
  // An icon painted in one colour, set for one state, at `size` pixels
  // (0: the layout's size, larger for touch).
  struct IconImage {
    Icon icon;
    bool touch = false;
    SkColor color = SK_ColorBLACK;
    int size = 0;
    bool operator==(const IconImage&) const = default;
  };
  static constexpr int kIconSize = 16;
  static constexpr int kTouchIconSize = 24;

  ToolbarButton_DurezeviImpl(PressedCallback callback, Icon icon);
  ~ToolbarButton_DurezeviImpl() override;

  Icon icon() const { return icon_; }
  // Mouse buttons that press the button (event flags).
  void SetTriggerableEventFlags(int flags) { triggerable_event_flags_ = flags; }
  int triggerable_event_flags() const { return triggerable_event_flags_; }

  // None for a button that draws no icon of its own (image or label only).
  const std::optional<VectorIcons>& vector_icons() const { return vector_icons_; }
  void SetVectorIcons(std::optional<VectorIcons> icons);
  // The icon of `state`: set, or none while the button's own colours apply
  // (a hovered or pressed state without one paints the normal state's).
  const std::optional<IconImage>& GetImage(ButtonState state) const {
    return images_[static_cast<int>(state)];
  }
  void SetImage(ButtonState state, std::optional<IconImage> image);
  // The look painted now.
  ButtonState GetVisualState() const;

  // Puts back the button's own icon colours.
  virtual void UpdateIcon();
  // Draws `icon` centred on `center`, `size` pixels across.
  static void PaintIcon(gfx::Canvas* canvas, Icon icon, const gfx::Point& center, int size,
                        SkColor color);

  // views::View:
  void OnThemeChanged() override;

 protected:
  void OnPaint(gfx::Canvas* canvas) override;
  gfx::Size CalculatePreferredSize() const override { return {32, 32}; }

 private:
  Icon icon_;
  std::optional<VectorIcons> vector_icons_;
  std::optional<IconImage> images_[kButtonStateCount];
  int triggerable_event_flags_ = 0;
};

// The ink drop and focus ring every toolbar button has: the ripple and
// highlight over a rounded square in the toolbar's icon colour. Running it
// again keeps the ink drop (and its state) it finds.
void ConfigureInkDropForToolbar(views::Button* button);

// The toolbar's tooltips in the locale pack.
inline constexpr int IDS_TOOLTIP_BACK = 20190;
inline constexpr int IDS_TOOLTIP_FORWARD = 20191;
inline constexpr int IDS_TOOLTIP_RELOAD = 20192;
inline constexpr int IDS_TOOLTIP_AVATAR = 20193;
inline constexpr int IDS_TOOLTIP_EXTENSIONS = 20194;
inline constexpr int IDS_TOOLTIP_SIDE_PANEL = 20195;
inline constexpr int IDS_TOOLTIP_APP_MENU = 20196;

class ToolbarView : public views::View {
  METADATA_HEADER(ToolbarView, views::View)

 public:
  static constexpr int kHeight = 44;

  enum class DisplayMode {
    NORMAL,
    // Popups: the location bar and the download button.
    LOCATION,
    // Application windows: the location bar only (their downloads show in
    // the normal windows).
    CUSTOM_TAB,
  };

  // The row of the toolbar's children.
  class ContainerView : public views::View {
    METADATA_HEADER(ContainerView, views::View)

   public:
    ContainerView();
    ~ContainerView() override;
  };

  ToolbarView(Browser* browser, BrowserView* browser_view);
  ~ToolbarView() override;

  // Builds the children; called once by the window view after the toolbar
  // is in its tree.
  virtual void Init();
  // Refreshes the location bar for `contents` (null: the active tab).
  virtual void Update(content::WebContents* contents);

  Browser* browser() const { return browser_; }
  BrowserView* browser_view() const { return browser_view_; }
  DisplayMode display_mode() const { return display_mode_; }
  ContainerView* container() const { return container_; }
  LocationBarView* location_bar() const { return location_bar_; }
  ToolbarButton_DurezeviImpl* app_menu_button() const;
  BrowserAppMenuButton* browser_app_menu_button() const { return app_menu_button_; }
  // The menu side of the menu button: what the current opening shows.
  AppMenuButton* app_menu() const { return app_menu_.get(); }
  // The menu button's press: one opening of the main menu (none while it
  // shows).
  void ShowAppMenu();
  ToolbarButton_DurezeviImpl* avatar_button() const { return avatar_; }
  ToolbarButton_DurezeviImpl* back_button() const { return back_; }
  ToolbarButton_DurezeviImpl* forward_button() const { return forward_; }
  ToolbarButton_DurezeviImpl* reload_button() const { return reload_; }
  // Opens and closes the window's side panel; absent outside normal windows.
  ToolbarButton_DurezeviImpl* side_panel_button() const { return side_panel_button_; }
  views::View* extensions_container() const { return extensions_container_; }
  // Shown while the profile's downloads need it.
  DownloadToolbarButtonViewDurezevi* download_button() const { return download_button_; }
  bool initialized() const { return initialized_; }

  // Redraws the toolbar's own icons (the extensions button's) in the
  // current theme; a normal toolbar runs it on every theme change.
  virtual void LoadImages();

  // The page `url` was bookmarked (or was already): opens the bookmark
  // bubble under GetBookmarkBubbleAnchor() to rename or remove it.
  virtual void ShowBookmarkBubble(const GURL& url, bool already_bookmarked);
  // The location bar here; an embedder with a bookmark button of its own
  // hangs the bubble there.
  virtual views::View* GetBookmarkBubbleAnchor();

  // views::View:
  void Layout() override;
  void OnThemeChanged() override;

 protected:
  // The location bar Init makes; the platform's by default.
  virtual std::unique_ptr<LocationBarView> CreateLocationBar();
  // The download button Init makes, right after the location bar; the
  // platform's class by default.
  virtual std::unique_ptr<DownloadToolbarButtonViewDurezevi> CreateDownloadButton();
  // The app menu button; an embedder may make a class of its own.
  virtual std::unique_ptr<BrowserAppMenuButton> CreateAppMenuButton(
      views::Button::PressedCallback callback);
  // Every button Init makes; the platform's class by default.
  virtual std::unique_ptr<ToolbarButton_DurezeviImpl> CreateToolbarButton(
      views::Button::PressedCallback callback, ToolbarButton_DurezeviImpl::Icon icon);
  gfx::Size CalculatePreferredSize() const override { return {800, kHeight}; }

 private:
  Browser* const browser_;
  BrowserView* const browser_view_;
  const DisplayMode display_mode_;
  ContainerView* container_ = nullptr;
  ToolbarButton_DurezeviImpl* back_ = nullptr;
  ToolbarButton_DurezeviImpl* forward_ = nullptr;
  ToolbarButton_DurezeviImpl* reload_ = nullptr;
  LocationBarView* location_bar_ = nullptr;
  views::View* extensions_container_ = nullptr;
  DownloadToolbarButtonViewDurezevi* download_button_ = nullptr;
  ToolbarButton_DurezeviImpl* side_panel_button_ = nullptr;
  ToolbarButton_DurezeviImpl* avatar_ = nullptr;
  BrowserAppMenuButton* app_menu_button_ = nullptr;
  std::unique_ptr<AppMenuButton> app_menu_;
  bool initialized_ = false;
};

#endif  // REDOZE_BROWSER_UI_VIEWS_TOOLBAR_TOOLBAR_VIEW_H_
