/*
 * Builds the address bar and keeps it in step with the active page: a site icon at the start, the
 * text field, and indicators at the end. Init runs once, adds the children and ends with Update,
 * which refreshes icon, text and indicators. Layout places the two ends first and gives the field
 * what is left. The edit model is not held here but looked up through the browser's window, so
 * GetLocationIcon and GetText have an answer for when there is none.
 */
#include "redoze/browser/ui/views/location_bar/location_bar_view.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "components/omnibox/browser/omnibox_edit_model.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/layout_constants.h"
#include "redoze/browser/ui/content_settings/content_setting_image_model.h"
#include "redoze/browser/ui/views/location_bar/content_setting_image_view.h"
#include "redoze/browser/ui/browser_window.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "redoze/browser/ui/location_bar.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "redoze/browser/ui/views/page_info/page_info_bubble_view.h"
#include "redoze/browser/ui/views/location_bar/omnibox_chip_button.h"
#include "redoze/browser/ui/views/omnibox/omnibox_view_views.h"
#include "redoze/browser/ui/views/page_action/page_action_icon_container.h"
#include "ui/accessibility/ax_node_data.h"
#include "ui/views/accessibility/view_accessibility.h"
#include "ui/gfx/canvas.h"
#include "ui/strings/ui_strings.h"
#include "ui/gfx/font_list.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kLeadingPadding = 10;

}  // namespace

LocationIconView::LocationIconView() {
  // Without focus the key presses that stand for a click would not arrive.
  SetFocusBehavior(true);
}

LocationIconView::~LocationIconView() = default;

bool LocationIconView::OnMousePressed(const ui::MouseEvent& event) {
  // Claiming the press is what brings the release to this view. With no callback there is nothing
  // to do, so the press is left unclaimed.
  return event.IsLeftMouseButton() && !pressed_callback_.is_null();
}

void LocationIconView::OnMouseReleased(const ui::MouseEvent& event) {
  // Dragging off the icon before letting go cancels the click.
  if (GetLocalBounds().Contains(event.location())) {
    NotifyPressed();
  }
}

bool LocationIconView::OnKeyPressed(const ui::KeyEvent& event) {
  if (event.key_code() != ui::VKEY_SPACE && event.key_code() != ui::VKEY_RETURN) {
    return false;
  }
  // The key counts as handled even with no callback set, as NotifyPressed tests for that itself.
  NotifyPressed();
  return true;
}

void LocationIconView::OnGestureEvent(ui::GestureEvent* event) {
  if (event->type() == ui::EventType::kGestureTap) {
    event->SetHandled();
    NotifyPressed();
  }
}

void LocationIconView::GetAccessibleNodeData(ui::AXNodeData* node_data) {
  node_data->role = ax::mojom::Role::kButton;
  // A visible label is also the spoken name and is reported as contents. A bare icon has no text
  // to read, so it gets a toolkit string, reported as an attribute.
  node_data->SetName(label_.empty() ? views::GetToolkitString(views::IDS_LOCATION_ICON_ACCNAME,
                                                              u"View site information")
                                    : label_,
                     label_.empty() ? ax::mojom::NameFrom::kAttribute
                                    : ax::mojom::NameFrom::kContents);
}

void LocationIconView::NotifyPressed() {
  if (!pressed_callback_.is_null()) {
    // The callback may open a bubble that changes this view's tree; a copy
    // keeps the closure alive through the call.
    base::RepeatingClosure callback = pressed_callback_;
    callback.Run();
  }
}

void LocationIconView::SetImage(Image image) {
  // The images share one box, so a change needs a repaint but no new layout.
  if (image_ != image) {
    image_ = image;
    SchedulePaint();
  }
}

void LocationIconView::SetLabel(const std::u16string& label) {
  label_ = label;
  // The name follows the label; an owner naming the icon does so after.
  GetViewAccessibility().ResetName();
  PreferredSizeChanged();
}

gfx::Size LocationIconView::CalculatePreferredSize() const {
  // A bare icon is 24 wide; a label 50 wide makes it 80.
  int width = kIconSize + 8;
  if (!label_.empty()) {
    width += gfx::GetStringWidth(label_, gfx::FontList()) + 6;
  }
  return {width, kIconSize + 8};
}

void LocationIconView::OnPaint(gfx::Canvas* canvas) {
  const SkColor color = GetColor(kColorLocationBarSecondaryForeground, SK_ColorGRAY);
  // The images are drawn around this point. It stays at x 12 whatever the width, so a label does
  // not move the icon.
  const gfx::Point c(4 + kIconSize / 2, height() / 2);
  switch (image_) {
    case Image::kSecure:
      // The ring reaches from 6 above the centre to 2 below, and the body starts 1 above. Painting
      // the body second hides the ring's lower part and leaves an arch.
      canvas->DrawRoundRect(gfx::Rect(c.x - 4, c.y - 6, 8, 8), 4, 2, color);
      canvas->FillRoundRect(gfx::Rect(c.x - 6, c.y - 1, 12, 9), 2, color);
      break;
    case Image::kSearch:
      canvas->StrokeCircleWithGradient({c.x - 1, c.y - 1}, 5, 1.6, {0, 0}, {1, 1},
                                       {{0, color}, {1, color}});
      canvas->StrokePolyline({{c.x + 3, c.y + 3}, {c.x + 7, c.y + 7}}, 1.6, color);
      break;
    case Image::kIpfs:
      // The IPFS cube: a teal hexagon.
      canvas->FillPolygon({{c.x, c.y - 8}, {c.x + 7, c.y - 4}, {c.x + 7, c.y + 4},
                           {c.x, c.y + 8}, {c.x - 7, c.y + 4}, {c.x - 7, c.y - 4}},
                          0xFF469EA2);
      canvas->FillPolygon({{c.x, c.y - 5}, {c.x + 4, c.y - 2}, {c.x, c.y + 1},
                           {c.x - 4, c.y - 2}},
                          0xFF6ACAD1);
      break;
    case Image::kPageInfo:
      canvas->FillCircle(c, 7, color);
      canvas->FillRect(gfx::Rect(c.x - 1, c.y - 4, 2, 5), SK_ColorWHITE);
      canvas->FillRect(gfx::Rect(c.x - 1, c.y + 2, 2, 2), SK_ColorWHITE);
      break;
  }
  if (!label_.empty()) {
    // The text starts at 26, past the icon. For a label of 50 in a view of 80 that leaves 54, so
    // it fits with 4 to spare.
    canvas->DrawStringRect(label_, gfx::FontList(), color,
                           gfx::Rect(kIconSize + 10, 0, width() - kIconSize - 10, height()));
  }
}

BEGIN_METADATA(LocationIconView, "redoze/browser/ui/views/location_bar/location_icon_view")

LocationBarView::LocationBarView(Browser* browser, Profile* profile, bool is_popup_mode)
    : browser_(browser),
      profile_(profile),
      is_popup_mode_(is_popup_mode),
      focus_ring_color_id_(ui::kColorFocusableBorderFocused) {}

LocationBarView::~LocationBarView() = default;

std::unique_ptr<OmniboxViewViews> LocationBarView::CreateOmniboxView() {
  return std::make_unique<OmniboxViewViews>(this, is_popup_mode_);
}

void LocationBarView::Init() {
  // A second run would add every child again.
  CHECK(!initialized_);
  location_icon_view_ = AddChildView(std::make_unique<LocationIconView>());
  // The bar outlives its icon: the icon is its child.
  location_icon_view_->SetPressedCallback(
      base::BindRepeating(&LocationBarView::ShowPageInfo, base::Unretained(this)));
  omnibox_view_ = AddChildView(CreateOmniboxView());
  omnibox_view_->Init();
  // The indicators: the platform's list, as the embedder changes it; each
  // view takes its model.
  std::vector<std::unique_ptr<ContentSettingImageModel>> models =
      ContentSettingImageModel::GenerateContentSettingImageModels();
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    embedder->PatchContentSettingImageModels(models);
  }
  // The models are moved out one by one, so the embedder's changes must come before this loop. The
  // list keeps their order, which Layout later follows.
  for (std::unique_ptr<ContentSettingImageModel>& model : models) {
    content_setting_views_.push_back(
        AddChildView(std::make_unique<ContentSettingImageView>(std::move(model))));
  }
  PageActionIconParams params;
  params.types_enabled = {PageActionIconType::kManagePasswords, PageActionIconType::kFind,
                          PageActionIconType::kZoom,            PageActionIconType::kCookieControls,
                          PageActionIconType::kPriceTracking,   PageActionIconType::kReaderMode,
                          PageActionIconType::kSharingHub};
  params.browser = browser_;
  params.command_updater = browser_ ? browser_->command_updater() : nullptr;
  // No fixed icon colour: the icons ask the bar for its themed colours.
  params.font_list = gfx::FontList();
  // The bar hands itself over as both delegates; the container is its child.
  params.icon_label_bubble_delegate = this;
  params.page_action_icon_delegate = this;
  page_action_icon_container_ = AddChildView(CreatePageActionIconContainer(params));
  page_action_icon_container_->Init();
  if (base::FeatureList::IsEnabled(features::kDesktopPWAsLinkCapturing)) {
    // With the feature off the chip is never made, so Layout tests the pointer before asking
    // whether it is visible.
    intent_chip_ = AddChildView(CreateChipButton(views::Button::PressedCallback()));
    // No installed app handles a page here: the chip stays hidden.
    intent_chip_->SetVisible(false);
  }
  initialized_ = true;
  InvalidateLayout();
  // Comes last, when the children exist. Null stands for the active tab's page.
  Update(nullptr);
}

// static
int LocationBarView::GetElementPadding() {
  // A negative constant counts as 0, so neighbours are not pushed over each other.
  return std::max(0, GetLayoutConstant(LOCATION_BAR_ELEMENT_PADDING));
}

void LocationBarView::ShowPageInfo() {
  content::WebContents* active =
      browser_ ? browser_->tab_strip_model()->GetActiveWebContents() : nullptr;
  PageInfoBubbleView::ShowBubble(location_icon_view_, active);
}

void LocationBarView::Update(content::WebContents* contents) {
  // The children are tested because they are null until Init has made them.
  if (location_icon_view_) {
    location_icon_view_->SetImage(GetLocationIcon());
    // A label an embedder gave the last page does not stay for this one.
    location_icon_view_->SetLabel(GetSecurityChipText());
  }
  if (omnibox_view_) {
    omnibox_view_->UpdateText();
  }
  // Only the indicators take the page chosen here; the icon's image comes from the edit model.
  // With neither contents nor a browser they are updated with null.
  content::WebContents* page =
      contents ? contents
               : (browser_ ? browser_->tab_strip_model()->GetActiveWebContents() : nullptr);
  for (ContentSettingImageView* view : content_setting_views_) {
    view->Update(page);
  }
  SchedulePaint();
}

void LocationBarView::OnChanged() {
  if (location_icon_view_) {
    // Edited text can change the image, so that alone is refreshed. The label, the field and the
    // indicators wait for Update.
    location_icon_view_->SetImage(GetLocationIcon());
  }
  SchedulePaint();
}

void LocationBarView::OnOmniboxBlurred() {
  // The focus ring is painted only while the field has focus, so losing it needs a repaint.
  SchedulePaint();
  RefreshBackground();
}

void LocationBarView::RefreshBackground() {
  SchedulePaint();
}

std::unique_ptr<OmniboxChipButton_DurezeviImpl> LocationBarView::CreateChipButton(
    views::Button::PressedCallback callback) {
  return std::make_unique<OmniboxChipButton_DurezeviImpl>(std::move(callback));
}

std::unique_ptr<PageActionIconContainerView> LocationBarView::CreatePageActionIconContainer(
    const PageActionIconParams& params) {
  return std::make_unique<PageActionIconContainerView>(params);
}

SkColor LocationBarView::GetIconLabelBubbleSurroundingForegroundColor() const {
  return GetColor(kColorLocationBarForeground, SK_ColorBLACK);
}

SkColor LocationBarView::GetIconLabelBubbleBackgroundColor() const {
  return GetColor(kColorLocationBarBackground, 0xFFF1F3F4);
}

content::WebContents* LocationBarView::GetWebContentsForPageActionIconView() {
  return browser_ ? browser_->tab_strip_model()->GetActiveWebContents() : nullptr;
}

std::vector<views::View*> LocationBarView::GetTrailingViews() {
  // Hidden views are listed as well; Layout skips them. The container goes last, which puts it at
  // the outer edge.
  std::vector<views::View*> views(content_setting_views_.begin(), content_setting_views_.end());
  if (page_action_icon_container_) {
    views.push_back(page_action_icon_container_);
  }
  return views;
}

LocationIconView::Image LocationBarView::GetLocationIcon() {
  OmniboxEditModel* model = GetOmniboxEditModel();
  // With no model to read, the neutral page icon is used.
  if (!model) {
    return LocationIconView::Image::kPageInfo;
  }
  const std::u16string text = model->GetText();
  // An empty field shows the search icon. So does one being edited, unless the model wants the
  // page's icon kept.
  if (text.empty() || (model->user_input_in_progress() && !model->ShouldShowCurrentPageIcon())) {
    return LocationIconView::Image::kSearch;
  }
  // Either test is enough: when the text shows an address without its scheme, the page's URL still
  // yields the secure icon.
  return text.starts_with(u"https://") || model->client()->GetURL().SchemeIs("https")
             ? LocationIconView::Image::kSecure
             : LocationIconView::Image::kPageInfo;
}

OmniboxEditModel* LocationBarView::GetOmniboxEditModel() const {
  // Any link in the chain from browser to window to bar may be missing, and each gap gives null.
  BrowserWindow* window = browser_ ? browser_->window() : nullptr;
  LocationBar* bar = window ? window->GetLocationBar() : nullptr;
  return bar ? bar->GetOmniboxEditModel() : nullptr;
}

std::u16string LocationBarView::GetText() const {
  OmniboxEditModel* model = GetOmniboxEditModel();
  return model ? model->GetText() : std::u16string();
}

int LocationBarView::GetBorderRadius() const {
  // Half the shorter side makes fully round ends: 17 for a bar of 400x34.
  return std::min(width(), height()) / 2;
}

int LocationBarView::GetFocusRingRadius() const {
  return 8;
}

gfx::Size LocationBarView::CalculatePreferredSize() const {
  return {400, std::max(0, GetLayoutConstant(LOCATION_BAR_HEIGHT))};
}

void LocationBarView::Layout() {
  // The trailing views from the edge inward, the last of the list
  // outermost, with no padding between them.
  int trailing_x = width() - GetElementPadding();
  std::vector<views::View*> trailing =
      const_cast<LocationBarView*>(this)->GetTrailingViews();
  // Walking the list backwards places its last view first, at the edge. trailing_x then marks the
  // left end of what is placed so far, and a hidden view does not move it.
  for (auto it = trailing.rbegin(); it != trailing.rend(); ++it) {
    views::View* view = *it;
    if (!view->GetVisible()) {
      continue;
    }
    const gfx::Size size = view->GetPreferredSize();
    trailing_x -= size.width();
    view->SetBounds(trailing_x, (height() - size.height()) / 2, size.width(), size.height());
  }
  // The icon view paints its image 4 inside its own edge, so starting 4 early puts the image
  // itself at the leading padding.
  int x = kLeadingPadding - 4;
  if (location_icon_view_) {
    const gfx::Size icon = location_icon_view_->GetPreferredSize();
    location_icon_view_->SetBounds(x, (height() - icon.height()) / 2, icon.width(),
                                   icon.height());
    x += icon.width() + 4;
  }
  if (intent_chip_ && intent_chip_->GetVisible()) {
    const gfx::Size chip = intent_chip_->GetPreferredSize();
    intent_chip_->SetBounds(x, (height() - chip.height()) / 2, chip.width(), chip.height());
    x += chip.width() + GetElementPadding();
  }
  if (omnibox_view_) {
    // The field comes last, as it takes the rest. In a bar of 800 with padding 2, a container of
    // 100 and one indicator of 24 bring trailing_x to 674; a bare icon brings x to 34. The field
    // is then 638 wide and ends 2 before the indicator. In a bar too narrow for all, its width is
    // 0.
    omnibox_view_->SetBounds(x, 0, std::max(0, trailing_x - x - GetElementPadding()), height());
  }
  View::Layout();
}

void LocationBarView::OnPaint(gfx::Canvas* canvas) {
  canvas->FillRoundRect(GetLocalBounds(), GetBorderRadius(),
                        GetColor(kColorLocationBarBackground, 0xFFF1F3F4));
  // It is the field that holds the focus, but the bar that draws the ring, around its whole
  // bounds.
  if (omnibox_view_ && omnibox_view_->HasFocus()) {
    PaintFocusRing(canvas);
  }
}

void LocationBarView::PaintFocusRing(gfx::Canvas* canvas) {
  const int radius = GetFocusRingRadius();
  // A negative radius means no ring; 0 still draws one with square corners.
  if (radius < 0) {
    return;
  }
  canvas->DrawRoundRect(GetLocalBounds(), radius, 2,
                        GetColor(focus_ring_color_id_, 0xFF3B82F6));
}

BEGIN_METADATA(LocationBarView, "redoze/browser/ui/views/location_bar/location_bar_view")
