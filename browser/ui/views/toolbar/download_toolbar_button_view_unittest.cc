// The window's download button over downloads from a loopback server.
#include "browser/ui/test/zelko_toolbar_test_base.h"

namespace {

// Downloads of the profile fetched from a loopback server, as the window's
// download button shows them.
class DownloadToolbarButtonTest : public ZelkoToolbarViewTest {
 protected:
  // Registers the request handler before Start(), as the server needs, and gives each path a
  // behaviour that one of the tests relies on.
  void SetUp() override {
    ZelkoToolbarViewTest::SetUp();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    server_.RegisterRequestHandler(base::BindRepeating(
        [](const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          // Chunked, so no length is announced and the download's total stays unknown while it
          // runs. The chunks join to "first second third", 18 bytes.
          if (request.relative_url == "/chunked.bin") {
            auto response = std::make_unique<net::test_server::ChunkedHttpResponse>();
            response->set_content_type("application/octet-stream");
            for (const char* chunk : {"first ", "second ", "third"}) {
              response->AddChunk(chunk);
            }
            // The pauses keep the transfer going long enough to be observed in progress.
            response->set_delay_between_chunks(base::Milliseconds(30));
            return response;
          }
          // Never answered, so the download stays in progress and the test itself sets its byte
          // counts and status.
          if (request.relative_url == "/hung.bin") {
            return std::make_unique<net::test_server::HungResponse>();
          }
          // Exactly 100 bytes, so that limits of 100 and 99 fall on either side of the edge.
          if (request.relative_url == "/hundred.bin") {
            auto response = std::make_unique<net::test_server::BasicHttpResponse>();
            response->set_content(std::string(100, 'x'));
            return response;
          }
          // Any other path, "/missing.bin" among them, is a 404.
          auto missing = std::make_unique<net::test_server::BasicHttpResponse>();
          missing->set_code(404);
          return missing;
        }));
    ASSERT_TRUE(server_.Start());
  }

  // Starts fetching a server path into the temporary directory and returns without waiting for the
  // end. Callers that need the outcome wait on the item's state with RunUntil().
  download::DownloadItem* Download(const std::string& path, const std::string& file,
                                   int64_t max_bytes = content::DownloadManager::kDefaultMaxBytes) {
    return profile()->GetDownloadManager()->DownloadUrl(
        server_.GetURL(path), dir_.GetPath().AppendASCII(file),
        profile()->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(), max_bytes);
  }


 public:
  static void Click(views::View* button) { ClickViewThroughItsWindow(button); }

 protected:
  base::ScopedTempDir dir_;
  net::test_server::EmbeddedTestServer server_;
};

// Takes one button through two downloads. The first completes, is seen and leaves the button
// hidden; the second is held open to check the ring, the warning and cancelling. The steps depend
// on each other: the button has to be hidden again before the second download can show that it
// reappears.
TEST_F(DownloadToolbarButtonTest, ShowsWhileADownloadRunsWithItsRingAndUntilItIsSeen) {
  Browser* browser = Open(profile(), {"https://example.test/page"});
  ZelkoToolbarView* toolbar = ToolbarOf(browser);
  auto* button = static_cast<DownloadToolbarButtonView*>(toolbar->download_button());
  ASSERT_TRUE(button);
  // The static cast above checks nothing, so the class is confirmed here before the product's own
  // methods are used.
  ASSERT_TRUE(button->IsViewClass<DownloadToolbarButtonView>());
  EXPECT_FALSE(button->GetVisible());
  const SkColor palette6 = button->GetColor(kColorBasePalette6);
  const SkColor inactive = button->GetColor(kColorDownloadToolbarButtonInactive);
  const SkColor ring = button->GetColor(kColorDownloadToolbarButtonActive);
  const SkColor track = button->GetColor(kColorDownloadToolbarButtonRingBackground);
  // If either pair were equal, the colour checks further down could not tell one look from the
  // other.
  ASSERT_NE(palette6, inactive);
  ASSERT_NE(ring, track);

  // A body of unknown size: the button shows at once, in progress, with the
  // quarter arc.
  download::DownloadItem* chunked = Download("/chunked.bin", "chunked.bin");
  EXPECT_TRUE(button->GetVisible());
  EXPECT_EQ(DownloadDisplay::IconState::kProgress, button->icon_state());
  EXPECT_EQ(DownloadDisplay::IconActive::kActive, button->icon_active());
  // In progress and active is not enough for the palette colour, which GetIconColor() gives to a
  // completed download alone.
  EXPECT_EQ(inactive, button->GetImage(ToolbarButton::ButtonState::kNormal)->color);
  // Waiting for the first bytes shows that received data without a known total still gives
  // kIndeterminate and not a percentage.
  ASSERT_TRUE(base::test::RunUntil([&] { return chunked->GetReceivedBytes() > 0; }));
  EXPECT_EQ(DownloadToolbarButtonView::kIndeterminate, button->progress_percent());
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return chunked->GetState() != download::DownloadItem::IN_PROGRESS; }));
  ASSERT_EQ(download::DownloadItem::COMPLETE, chunked->GetState());
  std::string body;
  ASSERT_TRUE(base::ReadFileToString(dir_.GetPath().AppendASCII("chunked.bin"), &body));
  EXPECT_EQ("first second third", body);
  // Data is gathered under a ".part" name; after completion just the final name may remain.
  EXPECT_FALSE(base::PathExists(dir_.GetPath().AppendASCII("chunked.bin.part")));
  // With the transfer complete, the percentage is 100 although no total was ever announced.
  EXPECT_EQ(100, chunked->PercentComplete());
  // Complete and new to the user: shown, in the product's palette colour.
  EXPECT_TRUE(button->GetVisible());
  EXPECT_EQ(DownloadDisplay::IconState::kComplete, button->icon_state());
  EXPECT_EQ(DownloadDisplay::IconActive::kActive, button->icon_active());
  EXPECT_EQ(palette6, button->GetImage(ToolbarButton::ButtonState::kNormal)->color);
  // Pressed: seen, and the list opens; the button stays while it is open,
  // and with nothing running goes once a second press closes it.
  Click(button);
  // The first press alone marks the download as seen. The icon turns inactive at once, while the
  // open list is what keeps the button visible.
  EXPECT_EQ(DownloadDisplay::IconActive::kInactive, button->icon_active());
  EXPECT_TRUE(DownloadBubbleContentsView::GetOpenBubble(button->GetWidget()));
  EXPECT_TRUE(button->GetVisible());
  Click(button);
  EXPECT_FALSE(DownloadBubbleContentsView::GetOpenBubble(button->GetWidget()));
  EXPECT_FALSE(button->GetVisible());

  // A download that stays open: its ring follows the bytes.
  download::DownloadItem* hung = Download("/hung.bin", "hung.bin");
  ASSERT_TRUE(button->GetVisible());
  // 600 of 1000 bytes is 60 %. The server sends nothing for this path, so the figures come from
  // this call alone.
  hung->SetProgress(600, 1000);
  EXPECT_EQ(60, button->progress_percent());
  EXPECT_EQ(inactive, button->GetImage(ToolbarButton::ButtonState::kNormal)->color);
  std::unique_ptr<gfx::Canvas> canvas = DrawToolbar(browser);
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("toolbar_download.png")));
  // Bounds are in screen coordinates but the picture starts at the toolbar's corner, so the
  // toolbar's origin is subtracted. With the toolbar at x 100 and the button centred at x 130, c.x
  // is 30.
  const gfx::Rect b = button->GetBoundsInScreen();
  const gfx::Rect t = toolbar->GetBoundsInScreen();
  const gfx::Point c(b.CenterPoint().x - t.x(), b.CenterPoint().y - t.y());
  const int r = DownloadToolbarButtonView::kRingRadius;
  // 60 %: the ring's right side (a quarter) is drawn, its left side (three
  // quarters) is the track.
  EXPECT_EQ(ring, canvas->GetPixel(c.x + r, c.y));
  // The track is see-through: it tints the toolbar under it.
  const SkColor under = canvas->GetPixel(b.x() - t.x() + 1, c.y);
  // The expected track pixel: the track's colour made opaque, then blended over the toolbar's
  // colour with the track's own alpha as weight. An alpha of 51, for instance, gives one fifth
  // track and four fifths toolbar.
  const SkColor tinted =
      color_utils::AlphaBlend(SkColorSetA(track, 0xFF), under, SkColorGetA(track));
  const SkColor drawn = canvas->GetPixel(c.x - r, c.y);
  // Compares blue, green and red in turn, each within 2 to allow for rounding in the blend; alpha
  // is not compared.
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR(static_cast<int>((tinted >> shift) & 0xFF), static_cast<int>((drawn >> shift) & 0xFF),
                2)
        << std::hex << drawn << " want " << tinted;
  }

  // Warned as not secure: the warning icon, and no ring.
  ASSERT_FALSE(button->HasInsecureDownloads());
  // The test does not call UpdateIcon() itself: the status change has to reach the button and
  // replace its images before the checks below.
  hung->SetInsecureDownloadStatus(download::DownloadItem::InsecureDownloadStatus::WARN);
  EXPECT_TRUE(button->HasInsecureDownloads());
  const ToolbarButton::IconImage warning{ToolbarButton::Icon::kNotSecureWarning, false,
                                         button->GetColor(kColorAlertMediumSeverityIcon),
                                         DownloadToolbarButtonView::kWarningIconSize};
  for (auto state : {ToolbarButton::ButtonState::kNormal, ToolbarButton::ButtonState::kHovered,
                     ToolbarButton::ButtonState::kPressed}) {
    // Compares the whole image, so the glyph, the touch flag, the colour and the size must all
    // match.
    EXPECT_EQ(warning, *button->GetImage(state));
  }
  EXPECT_EQ(button->GetColor(kColorToolbarButtonIconInactive),
            button->GetImage(ToolbarButton::ButtonState::kDisabled)->color);
  canvas = DrawToolbar(browser);
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("toolbar_download_insecure.png")));
  // The same point held the ring's colour in the earlier picture, so a difference here means the
  // ring is gone.
  EXPECT_NE(ring, canvas->GetPixel(c.x + r, c.y));
  EXPECT_NE(track, canvas->GetPixel(c.x - r, c.y));
  // Blocked counts too; safe again brings back the plain icon.
  hung->SetInsecureDownloadStatus(download::DownloadItem::InsecureDownloadStatus::BLOCK);
  EXPECT_TRUE(button->HasInsecureDownloads());
  hung->SetInsecureDownloadStatus(download::DownloadItem::InsecureDownloadStatus::SAFE);
  EXPECT_FALSE(button->HasInsecureDownloads());
  EXPECT_EQ(ToolbarButton::Icon::kDownload, button->GetImage(ToolbarButton::ButtonState::kNormal)->icon);

  // Cancelled from the list: the transfer stops, its partial file goes, and
  // the button with it.
  hung->Cancel();
  EXPECT_FALSE(button->GetVisible());
  // The button hides as soon as Cancel() returns, but the partial file may be removed later, hence
  // the wait.
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return !base::PathExists(dir_.GetPath().AppendASCII("hung.bin.part")); }));
  EXPECT_FALSE(base::PathExists(dir_.GetPath().AppendASCII("hung.bin")));
}

// Tries both sides of the size limit: 100 bytes pass a limit of 100 and are interrupted at 99. The
// chunked body announces no length, so its limit of 10 can be enforced only as the 18 bytes
// arrive. A 404 ends as interrupted too, not as a completed download of an error page.
TEST_F(DownloadToolbarButtonTest, AFailedOrOversizedDownloadLeavesNoFile) {
  struct Case {
    const char* path;
    int64_t max_bytes;
    download::DownloadItem::DownloadState state;
  } cases[] = {
      {"/hundred.bin", 100, download::DownloadItem::COMPLETE},
      {"/hundred.bin", 99, download::DownloadItem::INTERRUPTED},
      {"/chunked.bin", 10, download::DownloadItem::INTERRUPTED},
      {"/missing.bin", content::DownloadManager::kDefaultMaxBytes,
       download::DownloadItem::INTERRUPTED},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.max_bytes));
    // Each case writes to its own name, file1 to file4, so a file from an earlier case cannot
    // affect the existence checks.
    const std::string file = "file" + std::to_string(++n);
    download::DownloadItem* item = Download(c.path, file, c.max_bytes);
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return item->GetState() != download::DownloadItem::IN_PROGRESS; }));
    EXPECT_EQ(c.state, item->GetState());
    // The state may change before the partial file is removed, so its absence is waited for and
    // not checked at once.
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return !base::PathExists(dir_.GetPath().AppendASCII(file + ".part")); }));
    // Holds both ways: a completed download must leave its file, and an interrupted one must not.
    EXPECT_EQ(c.state == download::DownloadItem::COMPLETE,
              base::PathExists(dir_.GetPath().AppendASCII(file)));
  }
  // Not a fetchable address: interrupted at once.
  download::DownloadItem* bad = profile()->GetDownloadManager()->DownloadUrl(
      GURL("file:///etc/passwd"), dir_.GetPath().AppendASCII("bad"),
      profile()->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess());
  EXPECT_EQ(download::DownloadItem::INTERRUPTED, bad->GetState());
}

// Fetches the same 100 bytes four times, varying just the host and the initiating page, then opens
// a window to see what its button makes of the results.
TEST_F(DownloadToolbarButtonTest, AFileASecurePageLeadsToOverPlainHttpIsWarned) {
  int n = 0;
  // A file a secure page leads to over plain http (a name that is not this
  // machine's) is warned; over a loopback address, or without a secure
  // page, it is safe.
  profile()->GetDefaultStoragePartition()->AddHostResolverRule("files.test", "127.0.0.1");
  using Status = download::DownloadItem::InsecureDownloadStatus;
  // The host rule sends files.test to the loopback server, so the request succeeds although the
  // URL's name is not a loopback address. The expected statuses therefore depend on the name in
  // the URL and not on the address it resolves to.
  const GURL secure_page("https://example.test/page");
  // The first row alone has both a non-loopback name and a secure initiator. Each of the others
  // changes one of these: a plain http page, no page, or the server's own loopback address.
  struct Insecure {
    GURL url;
    GURL initiator;
    Status status;
  } insecure_cases[] = {
      {server_.GetURL("files.test", "/hundred.bin"), secure_page, Status::WARN},
      {server_.GetURL("files.test", "/hundred.bin"), GURL("http://example.test/"), Status::SAFE},
      {server_.GetURL("files.test", "/hundred.bin"), GURL(), Status::SAFE},
      {server_.GetURL("/hundred.bin"), secure_page, Status::SAFE},
  };
  for (const Insecure& c : insecure_cases) {
    SCOPED_TRACE(c.url.spec() + " from " + c.initiator.spec());
    download::DownloadItem* item = profile()->GetDownloadManager()->DownloadUrl(
        c.url, dir_.GetPath().AppendASCII("file" + std::to_string(++n)),
        profile()->GetDefaultStoragePartition()->GetURLLoaderFactoryForBrowserProcess(),
        content::DownloadManager::kDefaultMaxBytes, content::DownloadManager::kDefaultTimeout,
        c.initiator);
    // Read straight after the start, before any waiting: the verdict is not known yet, so the
    // expected status is checked after the download ends.
    EXPECT_EQ(Status::UNKNOWN, item->GetInsecureDownloadStatus());
    ASSERT_TRUE(base::test::RunUntil(
        [&] { return item->GetState() != download::DownloadItem::IN_PROGRESS; }));
    // A warning does not stop the transfer: the warned download completes like the rest.
    EXPECT_EQ(download::DownloadItem::COMPLETE, item->GetState());
    EXPECT_EQ(c.status, item->GetInsecureDownloadStatus());
  }
  // The window's button warns of the warned one.
  Browser* browser = Open(profile(), {"https://example.test/page"});
  auto* button = static_cast<DownloadToolbarButtonView*>(ToolbarOf(browser)->download_button());
  // One warned item among three safe ones is enough. The window opened after the downloads ended,
  // so the button has to find it in the profile's list and not through a live update.
  EXPECT_TRUE(button->HasInsecureDownloads());

}

}  // namespace
