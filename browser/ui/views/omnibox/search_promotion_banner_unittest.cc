// The omnibox's search-promotion banner: its picture fetched from a
// loopback server within its limits, drawn at the banner's end, and the
// banner's layout.
#include "browser/ui/test/zelko_toolbar_test_base.h"

namespace {

// A PNG of `width` x `height` pixels of `color`.
std::string SolidPng(int width, int height, uint32_t color) {
  // The pixel count is computed in size_t, so it does not overflow int. A failed encode ends as an
  // empty string.
  std::optional<std::string> png = gfx::PNGCodec::Encode(
      gfx::Bitmap(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, color)));
  return png.value_or(std::string());
}

// Fully opaque, so the same value can be expected from the decoded picture and from the drawn
// banner, with nothing blended in.
constexpr uint32_t kBannerPictureColor = 0xFF1E88E5;

std::unique_ptr<net::test_server::HttpResponse> ServeBannerPictures(
    const net::test_server::HttpRequest& request) {
  auto response = std::make_unique<net::test_server::BasicHttpResponse>();
  // Set for the garbage and the 404 too, so a refusal has to come from the status, the size or the
  // bytes and not from the content type.
  response->set_content_type("image/png");
  const std::string good = SolidPng(48, 40, kBannerPictureColor);
  if (request.relative_url == "/banner.png") {
    response->set_content(good);
  } else if (request.relative_url == "/garbage.png") {
    response->set_content("this is not a picture");
  } else if (request.relative_url == "/truncated.png") {
    // Begins as a real PNG but lacks its end, so accepting a partly decoded picture would fail the
    // test.
    response->set_content(good.substr(0, good.size() / 2));
  } else if (request.relative_url == "/wide.png") {
    // 129 by 8 pixels: one over the side limit in width only, and far below the byte limit, so the
    // bound on the sides is what has to refuse it.
    response->set_content(SolidPng(SearchPromotionBannerImage::kMaxSide + 1, 8, kBannerPictureColor));
  } else if (request.relative_url == "/heavy.png") {
    // A valid header that claims a small picture, then far more bytes than
    // any banner picture needs.
    response->set_content(good + std::string(SearchPromotionBannerImage::kMaxBytes, 'x'));
  } else {
    response->set_code(404);
  }
  return response;
}

TEST_F(ZelkoToolbarViewTest, TheBannerPictureIsFetchedBoundedAndRefusedWhenBad) {
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(&ServeBannerPictures));
  ASSERT_TRUE(server.Start());
  using State = SearchPromotionBannerImage::State;
  struct Case {
    GURL url;
    State state;
  } cases[] = {
      {server.GetURL("/banner.png"), State::kReady},
      {server.GetURL("/garbage.png"), State::kRefused},
      {server.GetURL("/truncated.png"), State::kRefused},
      {server.GetURL("/wide.png"), State::kRefused},
      {server.GetURL("/heavy.png"), State::kRefused},
      {server.GetURL("/missing.png"), State::kRefused},
      {GURL("file:///etc/passwd"), State::kRefused},
      {GURL("not a url"), State::kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.spec());
    // A new object for each case, because one object loads only once and GetForProfile would keep
    // handing back the same one.
    SearchPromotionBannerImage image(profile());
    image.Load(c.url);
    // Waits for either end state, so a wrong outcome fails the checks below and not the wait. The
    // last two cases are refused inside Load and end the wait at once.
    ASSERT_TRUE(base::test::RunUntil([&] {
      return image.state() == State::kReady || image.state() == State::kRefused;
    }));
    EXPECT_EQ(c.state, image.state());
    EXPECT_EQ(c.state == State::kReady, image.image() != nullptr);
    if (image.image()) {
      EXPECT_EQ(gfx::Size(48, 40), image.image()->size());
      EXPECT_EQ(kBannerPictureColor, image.image()->GetPixel(10, 10));
    }
    // A second load is ignored.
    image.Load(server.GetURL("/banner.png"));
    // No wait is needed: a load that was accepted would have set kFetching before returning.
    EXPECT_EQ(c.state, image.state());
  }
}

// The banner of a window whose feature names the picture's address.
class BannerPictureTest : public ZelkoToolbarViewTest {
 protected:
  BannerPictureTest() {
    server_.RegisterRequestHandler(base::BindRepeating(&ServeBannerPictures));
    // Started before the features are set, because the picture's address contains the server's
    // port. EXPECT_TRUE and not ASSERT_TRUE, which returns from the function and so cannot be used
    // in a constructor.
    EXPECT_TRUE(server_.Start());
    // Set before a test opens a window, because GetForProfile reads the address just once, when it
    // creates the profile's object.
    picture_features_.InitWithFeaturesAndParameters(
        {{search_conversion::features::kOmniboxBanner,
          {{search_conversion::features::kBannerTypeParamName, "type_C"},
           {search_conversion::features::kBannerImageUrlParamName,
            server_.GetURL("/banner.png").spec()}}}},
        {});
  }

  net::test_server::EmbeddedTestServer server_;
  base::test::ScopedFeatureList picture_features_;
};

TEST_F(BannerPictureTest, TheBannerDrawsTheFetchedPictureAtItsTrailingEnd) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  OmniboxPopupViewViews* popup = OmniboxOf(browser)->popup_view();
  Type(browser, u"twitch");
  ASSERT_TRUE(popup->IsOpen());
  auto* row = static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(popup->row_count() - 1));
  ASSERT_TRUE(row->promotion_view());
  SearchPromotionBannerImage* picture = SearchPromotionBannerImage::GetForProfile(profile());
  // The bounds below are checked against the picture's own 48 by 40 size, so they are read only
  // after it is ready.
  ASSERT_TRUE(base::test::RunUntil([&] {
    return picture->state() == SearchPromotionBannerImage::State::kReady;
  }));
  ZelkoSearchConversionPromotionView::BannerTypeContainer* banner = row->promotion_view()->banner();
  const gfx::Rect at = banner->GetImageBounds();
  EXPECT_EQ(gfx::Size(48, 40), at.size());
  // Counted inward from the right edge: the border, the gap, then the picture. With a width of
  // 500, a border of 1 and a gap of 10, x would be 441.
  EXPECT_EQ(banner->width() - banner->border_thickness() - 48 -
                ZelkoSearchConversionPromotionView::BannerTypeContainer::kImageTrailingGap,
            at.x());
  std::unique_ptr<gfx::Canvas> canvas = Draw(browser, 520);
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("omnibox_popup_banner_picture.png")));
  const gfx::Rect window = ViewOf(browser)->GetWidget()->GetWindowBoundsInScreen();
  const gfx::Rect in_screen = banner->GetBoundsInScreen();
  // The banner's screen position less the window's gives its place on the canvas, and the
  // picture's centre within the banner is added to it. A banner at x 300 in a window at x 100,
  // with the centre at 40, gives 240.
  const gfx::Point center(in_screen.x() - window.x() + at.CenterPoint().x,
                          in_screen.y() - window.y() + at.CenterPoint().y);
  EXPECT_EQ(kBannerPictureColor, canvas->GetPixel(center.x, center.y));
  // The incognito profile fetches its own, through its own network.
  EXPECT_NE(picture, SearchPromotionBannerImage::GetForProfile(incognito()));
}

// The banner's flexible layout: the texts in a column beside the close
// button, which reads as the toolkit's button role by number with its own
// name; the banner keeps its content in place when its border thickens and
// grows as its description wraps in a narrow location bar.
TEST_F(ZelkoToolbarViewTest, TheBannerIsLaidOutByItsFlexibleLayout) {
  Browser* browser = Open(profile(), {"https://example.test/"});
  OmniboxPopupViewViews* popup = OmniboxOf(browser)->popup_view();
  Type(browser, u"twitch");
  ASSERT_TRUE(popup->IsOpen());
  auto* row = static_cast<ZelkoOmniboxResultView*>(popup->result_view_at(popup->row_count() - 1));
  ZelkoSearchConversionPromotionView* promotion = row->promotion_view();
  ASSERT_TRUE(promotion);
  // Runs any layout still pending after the typing, so that the bounds read below are current.
  popup->popup_widget()->LayoutRootViewIfNecessary();
  auto* banner = promotion->banner();
  ASSERT_TRUE(banner->GetLayoutManager());
  EXPECT_EQ(promotion->GetContentsBounds(), banner->bounds());
  const gfx::Insets in = banner->GetInsets();
  EXPECT_EQ(1, in.left());
  views::View* column = promotion->text_column();
  views::View* close = promotion->close_button();
  EXPECT_EQ(gfx::Point(in.left() + 13, in.top() + 13), column->bounds().origin());
  // 24 square, 8 in from the border at the top right. In a banner 500 wide with a right inset of
  // 1, its x is 467.
  EXPECT_EQ(gfx::Rect(banner->width() - in.right() - 8 - 24, in.top() + 8, 24, 24), close->bounds());
  EXPECT_EQ(close->x() - 8, column->bounds().right());
  EXPECT_EQ(0, promotion->title()->y());
  EXPECT_EQ(promotion->title()->bounds().bottom() + 4, promotion->description()->y());
  // The description stays 70 short of the column's end: a column of 400 leaves it 330.
  EXPECT_EQ(column->width() - 70, promotion->description()->width());
  EXPECT_EQ(promotion->description()->bounds().bottom() + 10, promotion->button_row()->y());
  EXPECT_EQ(promotion->make_default_button()->bounds().right() + 13,
            promotion->maybe_later_button()->x());
  EXPECT_EQ(promotion->make_default_button()->GetPreferredSize(),
            promotion->make_default_button()->bounds().size());
  // The row's bottom is in the column's coordinates, and adding column->y() brings it into the
  // banner's. The 13 is the padding below the row; the banner may be taller than this.
  EXPECT_LE(promotion->button_row()->bounds().bottom() + 13 + column->y(), banner->height());

  // The close button: role 113, the button role, and its own name.
  EXPECT_EQ(113, static_cast<int>(close->GetAccessibleRole()));
  EXPECT_EQ(ax::mojom::Role::kButton, close->GetAccessibleRole());
  EXPECT_EQ(u"Close the search engine suggestion", close->GetAccessibleName());
  EXPECT_EQ(u"Close", close->GetTooltipText());
  EXPECT_EQ(close, views::FindAccessibleView(promotion, ax::mojom::Role::kButton,
                                             u"Close the search engine suggestion"));
  EXPECT_TRUE(views::FindAccessibleView(promotion, ax::mojom::Role::kButton, u"Maybe later"));

  // Selected: the border is 2 wide, the content stays where it was.
  const gfx::Point before = views::View::ConvertPointToTarget(column, promotion, gfx::Point());
  OmniboxEditModel* model = BarOf(browser)->GetOmniboxEditModel();
  // The line is set in the model first, then the popup is told to apply it, and the layout runs
  // before the insets are read.
  model->SetSelectedLine(popup->row_count() - 1);
  popup->OnSelectionChanged();
  popup->popup_widget()->LayoutRootViewIfNecessary();
  EXPECT_EQ(2, banner->GetInsets().left());
  // The column started at x 14, which is 1 + 13. With a border of 2 it stays there only if the
  // padding shrinks to 12.
  EXPECT_EQ(before, views::View::ConvertPointToTarget(column, promotion, gfx::Point()));
  ASSERT_TRUE(Draw(browser, 520, 2)->WriteToPng(OutputPath("omnibox_popup_banner_selected_2x.png")));
  model->SetSelectedLine(0);
  popup->OnSelectionChanged();

  // A narrower location bar wraps the description, at most five lines, and
  // the banner grows by the extra lines.
  LocationBarView* bar = BarOf(browser);
  const gfx::Rect wide_bounds = bar->bounds();
  const int line = promotion->description()->GetLineHeight();
  // The preferred height follows the location bar's width, so resizing the bar is enough and no
  // layout is run between the steps. This width gives the height the narrower ones are compared
  // with.
  bar->SetSize(gfx::Size(2000, wide_bounds.height()));
  const int wide = promotion->GetPreferredSize().height();
  bar->SetSize(gfx::Size(330, wide_bounds.height()));
  const int narrow = promotion->GetPreferredSize().height();
  EXPECT_GT(narrow, wide);
  bar->SetSize(gfx::Size(140, wide_bounds.height()));
  const int narrowest = promotion->GetPreferredSize().height();
  EXPECT_GE(narrowest, narrow);
  // If the description takes one line at the widest, five lines add four. With a line height of 16
  // that is 64 more, within the limit of 66 and above the minimum of 48.
  EXPECT_LE(narrowest - wide, 4 * line + 2) << "five lines at most";
  EXPECT_GE(narrowest - wide, 3 * line);
  // Put back before drawing, so the saved pictures show the banner at the bar's earlier width.
  bar->SetBoundsRect(wide_bounds);
  ASSERT_TRUE(Draw(browser, 520)->WriteToPng(OutputPath("omnibox_popup_banner.png")));
  ASSERT_TRUE(Draw(browser, 520, 2)->WriteToPng(OutputPath("omnibox_popup_banner_2x.png")));
}

}  // namespace
