#include "browser/ui/views/page_info/zelko_page_info_ipfs_rows.h"

#include "browser/ui/test/zelko_browser_test_base.h"
#include "content/public/browser/web_contents.h"
#include "ui/events/event.h"
#include "redoze/browser/ui/views/page_info/page_info_view_factory.h"

namespace {

class ZelkoPageInfoIpfsRowsTest : public ZelkoBrowserTestBase {};

TEST_F(ZelkoPageInfoIpfsRowsTest, IpfsPagesLinkToSettingsInternalsAndDocumentation) {
  Browser* older = Open(profile(), {"https://example.test/"});
  // The page's tab need not load: the subpage is built for the site given.
  Browser* window = Open(profile(), {"https://example.test/"});
  content::WebContents* page = window->tab_strip_model()->GetActiveWebContents();
  PageInfoUiDelegate delegate(page);
  struct Case {
    const char* site;
    size_t rows;
  } cases[] = {{"ipns://example.test/", 3}, {"ipfs://bafy/x", 3}, {"https://example.test/", 0},
               {"http://ipfs.test/", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    // The platform's subpage, with the product's rows through the window's
    // embedder.
    PageInfoViewFactory factory(GURL(c.site), &delegate);
    std::unique_ptr<views::View> subpage = factory.CreateSecurityPageView();
    ASSERT_EQ(3u, subpage->children().size());
    views::View* container = subpage->children()[2];
    ASSERT_EQ(c.rows, container->children().size());
  }
  PageInfoViewFactory factory(GURL("ipns://example.test/"), &delegate);
  std::unique_ptr<views::View> subpage = factory.CreateSecurityPageView();
  views::View* container = subpage->children()[2];
  // Pressing a row opens its page in the most recently active window (the
  // documentation row is not pressed: its page is outside this machine).
  ASSERT_EQ(3u, container->children().size());
  const GURL expected[] = {GURL(page_info::kIpfsSettingsURL), GURL(page_info::kIpfsInternalsURL)};
  for (size_t i = 0; i < 2; ++i) {
    const int tabs = window->tab_strip_model()->count();
    container->children()[i]->OnKeyPressed(
        ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_RETURN, ui::EF_NONE));
    ASSERT_EQ(tabs + 1, window->tab_strip_model()->count());
    EXPECT_EQ(expected[i], window->tab_strip_model()->GetActiveWebContents()->GetVisibleURL());
  }
  EXPECT_EQ(1, older->tab_strip_model()->count());
  // No delegate, no window: nothing opens.
  EXPECT_FALSE(page_info::OpenIpfsLinkInNewTab(nullptr, GURL(page_info::kIpfsSettingsURL)));
}

}  // namespace
