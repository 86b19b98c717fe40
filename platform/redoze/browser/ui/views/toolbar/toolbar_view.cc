/*
 * Paints the toolbar buttons' icons and builds the toolbar's single row of children. The toolbar's
 * constructor only fixes the display mode and adds the container; Init then fills the row through
 * the virtual Create methods, so an embedder's classes slip in without a change to the order. A
 * button paints the image set for its current state, or else its own icon in a theme colour, and a
 * theme change clears those images. A press on the app menu button comes back to ShowAppMenu,
 * which picks a model and hands it to the menu side.
 */
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"

#include "redoze/browser/ui/views/toolbar/browser_app_menu_button.h"

#include <cmath>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/toolbar/app_menu_model.h"
#include "redoze/browser/ui/views/bookmarks/bookmark_bubble_view.h"
#include "redoze/browser/ui/views/download/download_toolbar_button_view.h"
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/views/animation/ink_drop.h"
#include "ui/views/accessibility/view_accessibility.h"
#include "ui/views/controls/focus_ring.h"
#include "ui/views/controls/highlight_path_generator.h"
#include "ui/views/layout/box_layout.h"

// Safe to repeat only because the focus ring is looked up before it is made. The colour is given
// as an id rather than a value, so no colour has to be known while the button is still being
// constructed.
void ConfigureInkDropForToolbar(views::Button* button) {
  // The hover and press look: the ink drop over a rounded square, and the
  // focus ring along it.
  views::InstallRoundRectHighlightPathGenerator(button, gfx::Insets(), 8);
  views::InkDropHost* ink_drop = views::InkDrop::Install(button);
  ink_drop->SetMode(views::InkDropHost::InkDropMode::kOn);
  ink_drop->SetBaseColorId(kColorToolbarButtonIcon);
  if (!views::FocusRing::Get(button)) {
    views::FocusRing::Install(button);
  }
}

// The one icon fills both the mouse and the touch slot until SetVectorIcons says otherwise.
ToolbarButton_DurezeviImpl::ToolbarButton_DurezeviImpl(PressedCallback callback, Icon icon)
    : views::Button(std::move(callback)), icon_(icon), vector_icons_(VectorIcons{icon, icon}) {
  ConfigureInkDropForToolbar(this);
}

ToolbarButton_DurezeviImpl::~ToolbarButton_DurezeviImpl() = default;

void ToolbarButton_DurezeviImpl::SetVectorIcons(std::optional<VectorIcons> icons) {
  vector_icons_ = icons;
  SchedulePaint();
}

// The state's enum value is the index into images_, so kButtonStateCount must grow with
// ButtonState. Passing none clears the state's image, and the next paint falls back as OnPaint
// describes.
void ToolbarButton_DurezeviImpl::SetImage(ButtonState state, std::optional<IconImage> image) {
  images_[static_cast<int>(state)] = image;
  SchedulePaint();
}

// The order of the tests is the precedence: a disabled button looks disabled even under the
// pointer, and a button both hovered and pressed looks pressed.
ToolbarButton_DurezeviImpl::ButtonState ToolbarButton_DurezeviImpl::GetVisualState() const {
  if (!GetEnabled()) {
    return ButtonState::kDisabled;
  }
  if (is_pressed()) {
    return ButtonState::kPressed;
  }
  return is_hovered() ? ButtonState::kHovered : ButtonState::kNormal;
}

// Clears the images of all four states, not only the current one, so OnPaint goes back to icon_
// and the theme's colours. A subclass that colours its icons with SetImage has to set them again
// in its override, since each theme change comes through here.
void ToolbarButton_DurezeviImpl::UpdateIcon() {
  for (auto& image : images_) {
    image.reset();
  }
  SchedulePaint();
}

void ToolbarButton_DurezeviImpl::OnThemeChanged() {
  views::Button::OnThemeChanged();
  UpdateIcon();
}

// Starts from the button's own icon and colour and lets a state's image replace icon, colour and
// size together. A disabled button does not borrow the normal image: with only a normal one set,
// it paints icon_ in the inactive colour.
void ToolbarButton_DurezeviImpl::OnPaint(gfx::Canvas* canvas) {
  SkColor color = GetEnabled() ? GetColor(kColorToolbarButtonIcon, SK_ColorDKGRAY)
                               : GetColor(kColorToolbarButtonIconInactive, SK_ColorLTGRAY);
  Icon icon = icon_;
  int size = kIconSize;
  // A hovered or pressed look without an image of its own shows the normal
  // one.
  const ButtonState state = GetVisualState();
  const bool falls_back = (state == ButtonState::kHovered || state == ButtonState::kPressed) &&
                          !GetImage(state);
  if (const std::optional<IconImage>& image =
          GetImage(falls_back ? ButtonState::kNormal : state)) {
    icon = image->icon;
    color = image->color;
    // An explicit size wins over the touch flag: size 20 with touch set paints at 20, size 0 with
    // touch set at 24, and size 0 without it at 16.
    size = image->size > 0 ? image->size : (image->touch ? kTouchIconSize : kIconSize);
  }
  PaintIcon(canvas, icon, GetLocalBounds().CenterPoint(), size, color);
}

// static
void ToolbarButton_DurezeviImpl::PaintIcon(gfx::Canvas* canvas, Icon icon,
                                           const gfx::Point& center, int size, SkColor color) {
  // The shapes are drawn for 16 pixels around the origin and scaled.
  canvas->Save();
  // Moving comes before scaling so that the shape grows around its centre. In a 32 by 32 button
  // the centre is (16, 16); at size 24 the scale is 1.5, and a point 6 units out lands 9 pixels
  // from it. Scaling first would multiply the centre's offset as well.
  canvas->Translate(gfx::Vector2d(center.x, center.y));
  canvas->Scale(static_cast<double>(size) / kIconSize);
  const gfx::Point c(0, 0);
  switch (icon) {
    case Icon::kBack:
    case Icon::kForward: {
      // The sign mirrors one drawing: for back, d is -1, so the shaft runs from x = 6 to x = -6
      // and the head's tip sits at -6; for forward, both are flipped.
      const int d = icon == Icon::kBack ? -1 : 1;
      canvas->StrokePolyline({{c.x - 6 * d, c.y}, {c.x + 6 * d, c.y}}, 2, color);
      canvas->StrokePolyline({{c.x, c.y - 6}, {c.x + 6 * d, c.y}, {c.x, c.y + 6}}, 2, color);
      break;
    }
    case Icon::kReload: {
      std::vector<gfx::Point> arc;
      // The arc leaves a gap of 70 degrees on the right, from 330 round to 40, where the arrow
      // head goes. The sine is subtracted because y grows downwards, and the casts cut towards
      // zero: 40 degrees gives 5.36 and 4.49, so the first point is 5 right of and 4 above the
      // centre.
      for (int deg = 40; deg <= 330; deg += 10) {
        const double r = deg * 3.14159265 / 180;
        arc.push_back(gfx::Point{c.x + static_cast<int>(7 * std::cos(r)), c.y - static_cast<int>(7 * std::sin(r))});
      }
      canvas->StrokePolyline(arc, 2, color);
      canvas->FillPolygon({{c.x + 4, c.y - 9}, {c.x + 9, c.y - 3}, {c.x + 2, c.y - 2}}, color);
      break;
    }
    case Icon::kMenu:
      // Each bar is 2 high and starts 1 above its offset, so the three cover -6 to -4, -1 to 1 and
      // 4 to 6, even around the centre.
      for (int dy : {-5, 0, 5}) {
        canvas->FillRect(gfx::Rect(c.x - 7, c.y + dy - 1, 14, 2), color);
      }
      break;
    // Painted in fixed colours: the colour passed in, and with it the disabled look, has no effect
    // on this icon.
    case Icon::kShields:
      // A lion-orange shield.
      canvas->FillPolygon({{c.x - 7, c.y - 7}, {c.x + 7, c.y - 7}, {c.x + 6, c.y + 2},
                           {c.x, c.y + 8}, {c.x - 6, c.y + 2}},
                          0xFFFB542B);
      canvas->FillPolygon({{c.x - 3, c.y - 3}, {c.x + 3, c.y - 3}, {c.x, c.y + 3}}, SK_ColorWHITE);
      break;
    case Icon::kWallet:
      canvas->DrawRoundRect(gfx::Rect(c.x - 8, c.y - 6, 16, 12), 3, 2, color);
      canvas->FillCircle({c.x + 4, c.y}, 2, color);
      break;
    case Icon::kSidebar:
      canvas->DrawRoundRect(gfx::Rect(c.x - 8, c.y - 7, 16, 14), 3, 2, color);
      canvas->FillRect(gfx::Rect(c.x - 3, c.y - 6, 2, 12), color);
      break;
    case Icon::kAvatar:
      canvas->FillCircle({c.x, c.y - 3}, 4, color);
      canvas->FillRoundRect(gfx::Rect(c.x - 7, c.y + 3, 14, 6), 3, color);
      break;
    case Icon::kExtensions:
      // A puzzle piece.
      canvas->FillRoundRect(gfx::Rect(c.x - 7, c.y - 4, 11, 11), 2, color);
      canvas->FillCircle({c.x - 1, c.y - 5}, 3, color);
      canvas->FillCircle({c.x + 5, c.y + 1}, 3, color);
      break;
    case Icon::kDownload:
      // An arrow down onto a tray.
      canvas->StrokePolyline({{c.x, c.y - 7}, {c.x, c.y + 3}}, 2, color);
      canvas->StrokePolyline({{c.x - 5, c.y - 2}, {c.x, c.y + 3}, {c.x + 5, c.y - 2}}, 2, color);
      canvas->FillRect(gfx::Rect(c.x - 7, c.y + 6, 14, 2), color);
      break;
    case Icon::kStar:
    case Icon::kStarActive: {
      // A five-pointed star, outlined or filled.
      std::vector<gfx::Point> star;
      // Ten points, 36 degrees apart, alternate between the outer radius 8 and the inner 3.6,
      // starting straight up. Point 0 is (0, -8); point 1, at -54 degrees, is (2.12, -2.91) and
      // rounds to (2, -3). Rounding to the nearest pixel, rather than cutting towards zero, keeps
      // the small inner points from being drawn in towards the centre.
      for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0 ? 8.0 : 3.6);
        const double a = -3.14159265 / 2 + i * 3.14159265 / 5;
        star.push_back(gfx::Point{c.x + static_cast<int>(std::lround(r * std::cos(a))),
                                  c.y + static_cast<int>(std::lround(r * std::sin(a)))});
      }
      if (icon == Icon::kStarActive) {
        canvas->FillPolygon(star, color);
      } else {
        // An outline is an open line, so the first point is repeated to draw the last edge; the
        // filled star needs no such point.
        star.push_back(star.front());
        canvas->StrokePolyline(star, 2, color);
      }
      break;
    }
    case Icon::kNotSecureWarning:
      // A triangle with an exclamation mark.
      canvas->FillPolygon({{c.x, c.y - 8}, {c.x + 8, c.y + 7}, {c.x - 8, c.y + 7}}, color);
      // The mark stays white whatever colour the triangle gets. Its bar covers -3 to 3 and its dot
      // 4 to 6, which leaves one unit between them.
      canvas->FillRect(gfx::Rect(c.x - 1, c.y - 3, 2, 6), SK_ColorWHITE);
      canvas->FillRect(gfx::Rect(c.x - 1, c.y + 4, 2, 2), SK_ColorWHITE);
      break;
  }
  // Undoes the move and the scale for whatever paints next. Every case therefore leaves the switch
  // by break; a return inside one would skip this.
  canvas->Restore();
}

BEGIN_METADATA(ToolbarButton_DurezeviImpl, "redoze/browser/ui/views/toolbar/toolbar_button")

ToolbarView::ContainerView::ContainerView() {
  auto* layout = SetLayoutManager(std::make_unique<views::FlexLayout>());
  // The vertical margin of 6 on both sides leaves 32 of the toolbar's height of 44, exactly the
  // preferred height of a toolbar button.
  layout->SetInteriorMargin(gfx::Insets::VH(6, 8))
      .SetBetweenChildSpacing(4)
      .SetCrossAxisAlignment(views::LayoutAlignment::kCenter);
}

ToolbarView::ContainerView::~ContainerView() = default;

BEGIN_METADATA(ToolbarView::ContainerView, "redoze/browser/ui/views/toolbar/toolbar_view")

ToolbarView::ToolbarView(Browser* browser, BrowserView* browser_view)
    : browser_(browser),
      browser_view_(browser_view),
      display_mode_(browser->is_type_normal() ? DisplayMode::NORMAL
                    : browser->is_type_app()  ? DisplayMode::CUSTOM_TAB
                                              : DisplayMode::LOCATION) {
  // Only the container is made here. The other children come from virtual methods, and a call from
  // this constructor would not reach a subclass's override, so they wait for Init.
  container_ = AddChildView(std::make_unique<ContainerView>());
  GetViewAccessibility().SetRole(ax::mojom::Role::kToolbar);
  SetBackground(views::CreateThemedSolidBackground(kColorToolbar));
}

ToolbarView::~ToolbarView() = default;

std::unique_ptr<ToolbarButton_DurezeviImpl> ToolbarView::CreateToolbarButton(
    views::Button::PressedCallback callback, ToolbarButton_DurezeviImpl::Icon icon) {
  return std::make_unique<ToolbarButton_DurezeviImpl>(std::move(callback), icon);
}

std::unique_ptr<DownloadToolbarButtonViewDurezevi> ToolbarView::CreateDownloadButton() {
  return std::make_unique<DownloadToolbarButtonViewDurezevi>(browser_view_);
}

// Defined here because the conversion to the base class needs the full type of
// BrowserAppMenuButton, which the header only declares.
ToolbarButton_DurezeviImpl* ToolbarView::app_menu_button() const {
  return app_menu_button_;
}

std::unique_ptr<BrowserAppMenuButton> ToolbarView::CreateAppMenuButton(
    views::Button::PressedCallback callback) {
  return std::make_unique<BrowserAppMenuButton>(std::move(callback));
}

// The last argument is true for popups and application windows, false for normal ones.
std::unique_ptr<LocationBarView> ToolbarView::CreateLocationBar() {
  return std::make_unique<LocationBarView>(browser_, browser_->profile(),
                                           display_mode_ != DisplayMode::NORMAL);
}

// The order of the AddChildView calls is the order along the row. Pointers to children a mode does
// not have stay null, so callers of the accessors must expect null outside normal windows.
void ToolbarView::Init() {
  // A second run would add a second set of children to the row and overwrite the pointers to the
  // first.
  CHECK(!initialized_);
  // The cast relies on the container's constructor having installed a FlexLayout; changing the
  // layout there means changing this line too.
  auto* layout = static_cast<views::FlexLayout*>(container_->GetLayoutManager());
  if (display_mode_ == DisplayMode::NORMAL) {
    back_ = container_->AddChildView(CreateToolbarButton(views::Button::PressedCallback(), ToolbarButton_DurezeviImpl::Icon::kBack));
    back_->SetTooltipText(l10n_util::GetStringUTF16(IDS_TOOLTIP_BACK));
    forward_ = container_->AddChildView(CreateToolbarButton(views::Button::PressedCallback(), ToolbarButton_DurezeviImpl::Icon::kForward));
    forward_->SetTooltipText(l10n_util::GetStringUTF16(IDS_TOOLTIP_FORWARD));
    forward_->SetEnabled(false);
    reload_ = container_->AddChildView(CreateToolbarButton(views::Button::PressedCallback(), ToolbarButton_DurezeviImpl::Icon::kReload));
    reload_->SetTooltipText(l10n_util::GetStringUTF16(IDS_TOOLTIP_RELOAD));
  }
  location_bar_ = container_->AddChildView(CreateLocationBar());
  location_bar_->SetProperty(views::kMarginsKey, gfx::Insets::VH(0, 8));
  // The location bar is the one child given flex here, so it takes the width the others leave.
  layout->SetFlexForView(location_bar_, 1);
  // Made in every mode; a custom-tab window drops it unshown.
  std::unique_ptr<DownloadToolbarButtonViewDurezevi> download_button = CreateDownloadButton();
  if (display_mode_ == DisplayMode::LOCATION) {
    download_button_ = container_->AddChildView(std::move(download_button));
  } else if (display_mode_ == DisplayMode::CUSTOM_TAB) {
    download_button.reset();
  }
  if (display_mode_ == DisplayMode::NORMAL) {
    // The avatar before the extensions here; an embedder may move it.
    avatar_ = container_->AddChildView(CreateToolbarButton(views::Button::PressedCallback(), ToolbarButton_DurezeviImpl::Icon::kAvatar));
    avatar_->SetTooltipText(l10n_util::GetStringUTF16(IDS_TOOLTIP_AVATAR));
    extensions_container_ = container_->AddChildView(CreateToolbarButton(views::Button::PressedCallback(), ToolbarButton_DurezeviImpl::Icon::kExtensions));
    extensions_container_->SetTooltipText(l10n_util::GetStringUTF16(IDS_TOOLTIP_EXTENSIONS));
    side_panel_button_ = container_->AddChildView(CreateToolbarButton(
        base::BindRepeating(
            [](Browser* browser) {
              if (browser->window()) {
                browser->window()->ToggleSidePanel();
              }
            },
            browser_),
        ToolbarButton_DurezeviImpl::Icon::kSidebar));
    side_panel_button_->SetTooltipText(l10n_util::GetStringUTF16(IDS_TOOLTIP_SIDE_PANEL));
    // Made earlier but added here, so in a normal window it sits between the side-panel button and
    // the app menu button.
    download_button_ = container_->AddChildView(std::move(download_button));
    // Unretained holds because the button belongs to the toolbar's own view tree and so goes no
    // later than the toolbar.
    app_menu_button_ = container_->AddChildView(CreateAppMenuButton(
        base::BindRepeating(&ToolbarView::ShowAppMenu, base::Unretained(this))));
    app_menu_button_->SetTooltipText(l10n_util::GetStringUTF16(IDS_TOOLTIP_APP_MENU));
    // Keeps a plain pointer to the button. As a member it is destroyed before the base class
    // deletes the child views, so the button outlives it.
    app_menu_ = std::make_unique<AppMenuButton>(app_menu_button_);
  }
  // Set before the location bar's own Init, so a theme change during that call is already handled
  // in full by OnThemeChanged.
  initialized_ = true;
  location_bar_->Init();
}

// Needs app_menu_, which Init makes in normal windows only.
void ToolbarView::ShowAppMenu() {
  // A second press while the menu shows builds no second model.
  if (app_menu_->IsMenuShowing()) {
    return;
  }
  BrowserEmbedder* embedder = GetBrowserEmbedder();
  std::unique_ptr<AppMenuModel> model = embedder ? embedder->CreateAppMenuModel(browser_) : nullptr;
  if (!model) {
    // Reached both without an embedder and when the embedder returns no model, so an embedder may
    // decline and get the platform's menu.
    model = std::make_unique<AppMenuModel>(browser_);
  }
  app_menu_->RunMenu(std::move(model), browser_, views::MenuRunner::HAS_MNEMONICS);
}

// Does nothing before Init, while there is no location bar yet.
void ToolbarView::Update(content::WebContents* contents) {
  if (location_bar_) {
    location_bar_->Update(contents);
  }
}

void ToolbarView::LoadImages() {
  // The field is typed as a plain view, but Init fills it from CreateToolbarButton, which makes
  // the cast valid. In other modes it is null, the cast keeps it null, and nothing runs.
  if (auto* extensions = static_cast<ToolbarButton_DurezeviImpl*>(extensions_container_)) {
    extensions->UpdateIcon();
  }
}

void ToolbarView::ShowBookmarkBubble(const GURL& url, bool already_bookmarked) {
  BookmarkBubbleView::Show(GetBookmarkBubbleAnchor(),
                           BookmarkModelFactory::GetForProfile(browser_->profile()), url,
                           already_bookmarked);
}

views::View* ToolbarView::GetBookmarkBubbleAnchor() {
  return location_bar_;
}

void ToolbarView::OnThemeChanged() {
  views::View::OnThemeChanged();
  // The theme may change before Init has run; an override of LoadImages can then count on the
  // children being there.
  if (!initialized_) {
    return;
  }
  if (display_mode_ == DisplayMode::NORMAL) {
    LoadImages();
  }
  SchedulePaint();
}

// Places the container alone: a child that a subclass adds directly to the toolbar must get its
// bounds from that subclass. The bounds are set before the base class's pass, so that pass works
// with the new size.
void ToolbarView::Layout() {
  for (views::View* child : children()) {
    if (child == container_) {
      child->SetBoundsRect(GetContentsBounds());
    }
  }
  View::Layout();
}

BEGIN_METADATA(ToolbarView, "redoze/browser/ui/views/toolbar/toolbar_view")
