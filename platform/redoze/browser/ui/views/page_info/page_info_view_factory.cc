/*
 * Builds the content of the page-info bubble and paints its row button. CreateSecurityPageView
 * stacks the site's name, a line about the connection and a container, then lets the embedder, if
 * there is one, fill that container.
 */
#include "redoze/browser/ui/views/page_info/page_info_view_factory.h"

#include "base/strings/utf_string_conversions.h"
#include "redoze/browser/ui/browser_embedder.h"
#include "redoze/browser/ui/color/redoze_color_id.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

PageInfoUiDelegate::PageInfoUiDelegate(content::WebContents* web_contents)
    : web_contents_(web_contents) {}

PageInfoUiDelegate::~PageInfoUiDelegate() = default;

PageInfoHoverButton::PageInfoHoverButton(PressedCallback callback, const std::u16string& title,
                                         const std::u16string& tooltip)
    : views::Button(std::move(callback)), title_(title) {
  SetTooltipText(tooltip);
}

PageInfoHoverButton::~PageInfoHoverButton() = default;

gfx::Size PageInfoHoverButton::CalculatePreferredSize() const {
  return {320, 40};
}

void PageInfoHoverButton::OnPaint(gfx::Canvas* canvas) {
  // Painted first, so that the icon and the title land on top of the hover fill.
  if (GetState() == ButtonState::kHovered) {
    canvas->FillRect(GetLocalBounds(), GetColor(kColorTabBackgroundInactiveHover, 0x14000000));
  }
  // The row's icon: the IPFS cube.
  const gfx::Point c(24, height() / 2);
  // A hexagon 14 wide and 16 high around c: in a row 40 high its tips are at (24, 12) and (24,
  // 28).
  canvas->FillPolygon({{c.x, c.y - 8}, {c.x + 7, c.y - 4}, {c.x + 7, c.y + 4}, {c.x, c.y + 8},
                       {c.x - 7, c.y + 4}, {c.x - 7, c.y - 4}},
                      0xFF469EA2);
  // The title starts right of the icon and leaves 8 free at the end: a width of 320 gives it 264,
  // from 48 to 312.
  canvas->DrawStringRect(title_, gfx::FontList(), GetColor(ui::kColorLabelForeground, SK_ColorBLACK),
                         gfx::Rect(48, 0, width() - 56, height()));
}

BEGIN_METADATA(PageInfoHoverButton, "redoze/browser/ui/views/page_info/page_info_hover_button")

PageInfoViewFactory::PageInfoViewFactory(const GURL& site_url, PageInfoUiDelegate* ui_delegate)
    : site_url_(site_url), ui_delegate_(ui_delegate) {}

PageInfoViewFactory::~PageInfoViewFactory() = default;

std::unique_ptr<views::View> PageInfoViewFactory::CreateSecurityPageView() {
  auto page = std::make_unique<views::View>();
  page->SetLayoutManager(
      std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  page->AddChildView(std::make_unique<views::Label>(base::UTF8ToUTF16(site_url_.host().empty()
                                                                          ? site_url_.spec()
                                                                          : site_url_.host())));
  page->AddChildView(std::make_unique<views::Label>(
      site_url_.SchemeIsCryptographic() ? u"Connection is secure" : u"Your connection to this site"));
  // The page owns the container, and the plain pointer serves only to fill it. Without an embedder
  // it stays empty. Rows are added before the page is returned, so it is in no widget yet.
  views::View* container = page->AddChildView(std::make_unique<views::View>());
  container->SetLayoutManager(
      std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical));
  if (BrowserEmbedder* embedder = GetBrowserEmbedder()) {
    embedder->AddPageInfoSecurityRows(site_url_, ui_delegate_, container);
  }
  return page;
}
