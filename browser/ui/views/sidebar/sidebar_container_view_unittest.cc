// The sidebar of real product windows: the items loaded from the profile's
// stored list, the model's active item across adds, moves and removals, the
// strip's buttons, bubbles, scroll arrows and drag and drop, the side panel
// with its width clamp, the timed behaviour under mock time, and the
// favicon fetched from a loopback server. Draws sidebar_*.png into
// out/default/test_output for a person to look at.
#include "browser/ui/views/sidebar/sidebar_container_view.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/debug/crash_logging.h"
#include "base/debug/dump_without_crashing.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/threading/platform_thread.h"
#include "browser/ui/sidebar/sidebar_controller.h"
#include "browser/ui/sidebar/sidebar_model.h"
#include "browser/ui/sidebar/sidebar_service_factory.h"
#include "browser/ui/sidebar/sidebar_utils.h"
#include "browser/ui/tabs/shared_pinned_tab_service.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "browser/zelko_features.h"
#include "redoze/browser/ui/views/toolbar/toolbar_view.h"
#include "browser/ui/views/side_panel/mirvel_chat_side_panel.h"
#include "browser/ui/views/side_panel/zelko_bookmarks_side_panel_view.h"
#include "components/bookmarks/browser/bookmark_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "redoze/browser/bookmarks/bookmark_model_factory.h"
#include "browser/ui/views/side_panel/zelko_read_later_side_panel_view.h"
#include "browser/ui/views/side_panel/side_panel_resize_widget.h"
#include "browser/ui/views/side_panel/zelko_side_panel.h"
#include "redoze/browser/ui/views/side_panel/read_later_side_panel_web_view.h"
#include "redoze/browser/ui/views/side_panel/side_panel_content_proxy.h"
#include "browser/ui/ui_features.h"
#include "browser/ui/views/view_shadow.h"
#include "components/reading_list/core/reading_list_model.h"
#include "redoze/browser/reading_list/reading_list_model_factory.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"
#include "ui/views/controls/label.h"
#include "browser/ui/views/sidebar/sidebar_add_item_bubble_delegate_view.h"
#include "browser/ui/views/sidebar/sidebar_control_view.h"
#include "browser/ui/views/sidebar/sidebar_edit_item_bubble_delegate_view.h"
#include "browser/ui/views/sidebar/sidebar_item_added_feedback_bubble.h"
#include "browser/ui/views/sidebar/sidebar_items_contents_view.h"
#include "browser/ui/views/sidebar/sidebar_items_scroll_view.h"
#include "components/favicon/core/favicon_service.h"
#include "components/history/core/browser/history_service.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/pref_names.h"
#include "components/sidebar/browser/sidebar_p3a.h"
#include "content/public/browser/web_contents.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "redoze/browser/favicon/favicon_service_factory.h"
#include "redoze/browser/history/history_service_factory.h"
#include "ui/base/dragdrop/os_exchange_data.h"
#include "ui/events/event.h"
#include "ui/views/widget/drag_session.h"
#include "ui/gfx/animation/animation.h"
#include "ui/gfx/canvas.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/textfield.h"

namespace {

using sidebar::SidebarItem;
using BuiltIn = SidebarItem::BuiltInItemType;
using Option = sidebar::SidebarService::ShowSidebarOption;

base::FilePath OutputPath(const std::string& name) {
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  EXPECT_TRUE(base::CreateDirectory(dir)) << dir.value();
  return dir.AppendASCII(name);
}

// A 16 x 16 PNG of one colour.
std::string SolidPng(SkColor color) {
  gfx::Canvas canvas(gfx::Size(16, 16));
  canvas.FillRect(gfx::Rect(0, 0, 16, 16), color);
  base::ScopedTempDir dir;
  EXPECT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath path = dir.GetPath().AppendASCII("icon.png");
  EXPECT_TRUE(canvas.WriteToPng(path));
  std::string png;
  EXPECT_TRUE(base::ReadFileToString(path, &png));
  return png;
}

class RecordingModelObserver : public sidebar::SidebarModel::Observer {
 public:
  void OnItemAdded(const SidebarItem& item, size_t index, bool user_gesture) override {
    log += "added " + std::to_string(index) + ";";
  }
  void OnItemRemoved(size_t index) override { log += "removed " + std::to_string(index) + ";"; }
  void OnActiveIndexChanged(std::optional<size_t> old_index,
                            std::optional<size_t> new_index) override {
    auto text = [](std::optional<size_t> i) { return i ? std::to_string(*i) : std::string("-"); };
    log += "active " + text(old_index) + ">" + text(new_index) + ";";
  }
  void OnFaviconUpdatedForItem(const SidebarItem& item, const gfx::Canvas& image) override {
    favicon_color = image.GetPixel(8, 8);
    ++favicons;
  }
  std::string log;
  SkColor favicon_color = 0;
  int favicons = 0;
};

class SidebarContainerViewTest : public ZelkoBrowserTestBase {
 protected:
  explicit SidebarContainerViewTest(base::test::TaskEnvironment::TimeSource time_source =
                                        base::test::TaskEnvironment::TimeSource::DEFAULT)
      : ZelkoBrowserTestBase(time_source) {
    profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    // The sidebar shown from the start (the stable default is "never").
    profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 0);
    // Real time: changes without animation (the timing tests animate).
    if (time_source == base::test::TaskEnvironment::TimeSource::DEFAULT) {
      reduced_motion_.emplace(true);
    }
  }
  std::optional<gfx::Animation::ScopedReducedMotion> reduced_motion_;

  static ZelkoBrowserView* ViewOf(Browser* browser) {
    return ZelkoBrowserView::From(browser->window());
  }
  static SidebarContainerView* ContainerOf(Browser* browser) {
    return ViewOf(browser)->sidebar_container_view();
  }
  static SidebarItemsContentsView* ItemsOf(Browser* browser) {
    return ContainerOf(browser)->sidebar_control_view()->items_view()->contents_view();
  }
  sidebar::SidebarService* service() {
    return sidebar::SidebarServiceFactory::GetForProfile(profile());
  }
  static sidebar::SidebarModel* ModelOf(ZelkoBrowser* browser) {
    return browser->sidebar_controller()->model();
  }
  static void Settle(Browser* browser) {
    base::RunLoop().RunUntilIdle();
    ViewOf(browser)->GetWidget()->LayoutRootViewIfNecessary();
  }
  static void Draw(Browser* browser, const std::string& name) {
    Settle(browser);
    std::unique_ptr<gfx::Canvas> canvas = DrawWindowWithChildren(ViewOf(browser)->GetWidget());
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->WriteToPng(OutputPath(name)));
  }
  static void Click(views::View* view, int flags = ui::EF_LEFT_MOUSE_BUTTON) {
    const gfx::Point center(view->width() / 2, view->height() / 2);
    view->OnMousePressed(ui::MouseEvent(ui::EventType::kMousePressed, center, flags));
    view->OnMouseReleased(ui::MouseEvent(ui::EventType::kMouseReleased, center, flags));
  }
  void SetStoredItems(const std::string& json) {
    std::optional<base::Value> value = base::JSONReader::Read(json);
    ASSERT_TRUE(value && value->is_list());
    profile()->GetPrefs()->Set(sidebar::kSidebarItems, std::move(*value));
  }
  std::string Describe() {
    std::string out;
    for (const SidebarItem& item : service()->items()) {
      out += (out.empty() ? "" : ",") +
             (item.is_web() ? item.url.host()
                            : std::to_string(static_cast<int>(item.built_in_item_type)));
    }
    return out;
  }
};

TEST_F(SidebarContainerViewTest, WindowLoadsTheStoredItemsAndDrawsThem) {
  // What an older version wrote: built-in items by URL, one pinned page,
  // and a script address that must never become a button.
  SetStoredItems(R"j([{"type":0,"url":"redoze://wallet/"},
      {"type":1,"url":"https://news.test/","title":"News"},
      {"type":1,"url":"javascript:alert(1)","title":"Bad"},
      {"type":1,"url":"https://www.wikipedia.test/","title":"Wiki"}])j");
  ZelkoBrowser* browser = Open(profile(), {"https://news.test/"});
  Settle(browser);
  // Wallet kept, the removed bookmarks hidden, reading list new.
  EXPECT_EQ(Describe(), "2,news.test,www.wikipedia.test,4");
  SidebarItemsContentsView* items = ItemsOf(browser);
  ASSERT_EQ(items->item_count(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(items->item_view_at(i)->GetVisible());
    EXPECT_EQ(items->item_view_at(i)->GetTooltipText(), service()->items()[i].title);
  }
  // Web items carry a drawn letter until a favicon comes.
  EXPECT_TRUE(items->item_view_at(1)->has_bitmap());
  EXPECT_FALSE(items->item_view_at(0)->has_bitmap());
  EXPECT_TRUE(ContainerOf(browser)->sidebar_control_view()->GetVisible());
  EXPECT_EQ(ContainerOf(browser)->width(), SidebarControlView::kWidth);
  Draw(browser, "sidebar_items.png");

  // Hovering a web item; the reading list's panel open (its item active).
  items->item_view_at(2)->OnMouseEntered(
      ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(4, 4), 0));
  Click(items->item_view_at(3));
  Settle(browser);
  EXPECT_EQ(ModelOf(browser)->active_index(), 3u);
  EXPECT_TRUE(items->item_view_at(3)->active());
  EXPECT_TRUE(ContainerOf(browser)->zelko_side_panel()->GetVisible());
  Draw(browser, "sidebar_hover_active.png");
}

TEST_F(SidebarContainerViewTest, ActiveItemFollowsAddsMovesAndRemovals) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  // Wallet, bookmarks, reading list; three web items after them.
  for (const char* url : {"https://a.test/", "https://b.test/", "https://c.test/"}) {
    service()->AddItem(SidebarItem::CreateWebItem(GURL(url), u"x"));
  }
  ASSERT_EQ(Describe(), "2,3,4,a.test,b.test,c.test");
  sidebar::SidebarModel* model = ModelOf(browser);
  RecordingModelObserver observer;
  model->AddObserver(&observer);

  struct Step {
    const char* name;
    std::function<void()> action;
    std::optional<size_t> active_after;
    const char* log;
  } steps[] = {
      {"open the reading list's panel",
       [&] {
         ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(
             sidebar::SidePanelEntryId::kReadingList);
       },
       2, "active ->2;"},
      {"the same index again notifies nobody", [&] { model->SetActiveIndex(2); }, 2, ""},
      {"an item added before the active one moves it up, after the add",
       [&] { service()->AddItem(service()->GetBuiltInItemForType(BuiltIn::kChatWidget)); }, 3,
       "added 0;active 2>3;"},
      {"moving the active item from 3 to 5 makes 5 active", [&] { service()->MoveItem(3, 5); },
       5, "active 3>5;"},
      {"moving from 1 to 3 while 5 is active changes nothing", [&] { service()->MoveItem(1, 3); },
       5, ""},
      {"moving from 6 to 2 while 5 is active makes 6 active", [&] { service()->MoveItem(6, 2); },
       6, "active 5>6;"},
      {"moving from 0 to 6 while 6 is active makes 5 active", [&] { service()->MoveItem(0, 6); },
       5, "active 6>5;"},
      {"removing an item before the active one: no active-index notification",
       [&] { service()->RemoveItemAt(0); }, 4, "removed 0;"},
      {"removing the active item: inactive before it goes", [&] { service()->RemoveItemAt(4); },
       std::nullopt, "active 4>-;removed 4;"},
      {"a web item made active", [&] { model->SetActiveIndex(3); }, 3, "active ->3;"},
      {"an item added at the active index moves it up, after the add",
       [&] { service()->AddItem(service()->GetBuiltInItemForType(BuiltIn::kBookmarks)); }, 4,
       "added 3;active 3>4;"},
  };
  for (Step& step : steps) {
    SCOPED_TRACE(step.name);
    observer.log.clear();
    step.action();
    EXPECT_EQ(model->active_index(), step.active_after);
    EXPECT_EQ(observer.log, step.log);
  }
  // The panel's item is gone; the panel stays open until closed.
  EXPECT_TRUE(ZelkoSidePanelCoordinator::FromBrowser(browser)->IsSidePanelShowing());
  model->RemoveObserver(&observer);
}

// Activating the window re-evaluates the add-item button against the
// window's model and active page: a state left behind while the window was
// in the background (here set by hand) does not survive the activation.
TEST_F(SidebarContainerViewTest, TheAddButtonIsRefreshedWhenTheWindowIsActivated) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://a.test/"), u"A"));
  Settle(browser);
  views::Button* add = ContainerOf(browser)->sidebar_control_view()->add_button();
  ASSERT_TRUE(ModelOf(browser)->AllBuiltInSidebarItemsAdded());
  EXPECT_FALSE(add->GetEnabled());
  views::Widget* widget = ViewOf(browser)->GetWidget();
  widget->Deactivate();
  add->SetEnabled(true);
  widget->Activate();
  EXPECT_FALSE(add->GetEnabled());
  // With a built-in item missing it can add that one.
  service()->RemoveItemAt(0);
  Settle(browser);
  widget->Deactivate();
  add->SetEnabled(false);
  widget->Activate();
  EXPECT_TRUE(add->GetEnabled());
}

TEST_F(SidebarContainerViewTest, AddBubbleAddsTheCurrentPageAndTheMissingBuiltIns) {
  profile()->GetPrefs()->Set(sidebar::kSidebarHiddenBuiltInItems,
                             base::Value(base::Value::List().Append(3)));
  SetStoredItems(R"([{"type":0,"built_in_item_type":2},{"type":0,"built_in_item_type":4}])");
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content("<title>Soup</title><p>Recipes");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  const GURL page = server.GetURL("/soup");
  ZelkoBrowser* browser = Open(profile(), {page.spec().c_str()});
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  for (int i = 0; i < 500 && tab->GetLastCommittedURL() != page; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  ASSERT_EQ(tab->GetLastCommittedURL(), page);
  Settle(browser);
  SidebarItemAddButton* add = ContainerOf(browser)->sidebar_control_view()->add_button();
  EXPECT_TRUE(add->GetEnabled());
  Click(add);
  Click(add);  // a second press shows no second bubble
  ASSERT_TRUE(add->bubble_widget());
  EXPECT_EQ(ViewOf(browser)->GetWidget()->GetOpenChildWidgets().size() >= 1, true);
  auto* bubble = static_cast<SidebarAddItemBubbleDelegateView*>(
      add->bubble_widget()->GetRootView()->GetViewsOfClass<SidebarAddItemBubbleDelegateView>()[0]);
  std::vector<SidebarAddItemButton*> entries = bubble->GetEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->GetText(), u"127.0.0.1");
  EXPECT_EQ(entries[1]->GetText(), u"Bookmarks");
  entries[1]->OnMouseEntered(ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(), 0));
  Draw(browser, "sidebar_add_bubble.png");

  // The page: it becomes the last item; the bubble lists what is left.
  Click(entries[0]);
  Settle(browser);
  EXPECT_EQ(Describe(), "2,4,127.0.0.1");
  EXPECT_EQ(service()->items()[2].url, page);
  ASSERT_TRUE(add->bubble_widget());
  entries = static_cast<SidebarAddItemBubbleDelegateView*>(
                add->bubble_widget()->GetRootView()->GetViewsOfClass<SidebarAddItemBubbleDelegateView>()[0])
                ->GetEntries();
  ASSERT_EQ(entries.size(), 1u);
  // The last entry: bookmarks go after the wallet; nothing is left, so the
  // bubble closes and the add button is disabled.
  Click(entries[0]);
  Settle(browser);
  EXPECT_EQ(Describe(), "2,3,4,127.0.0.1");
  EXPECT_FALSE(add->bubble_widget());
  EXPECT_FALSE(add->GetEnabled());
  EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidebarItemAddedFeedbackBubbleShowCount),
            2);
}

TEST_F(SidebarContainerViewTest, EditBubbleRefusesScriptFileAndDataAddresses) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://a.test/"), u"A"));
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://b.test/"), u"B"));
  Settle(browser);
  SidebarItemsContentsView* items = ItemsOf(browser);
  const size_t a = 3;
  // The item menu: right click; edit is offered for web items only.
  items->item_view_at(a)->OnMousePressed(
      ui::MouseEvent(ui::EventType::kMousePressed, gfx::Point(4, 4), ui::EF_RIGHT_MOUSE_BUTTON));
  EXPECT_TRUE(items->IsContextMenuRunning());
  EXPECT_TRUE(items->IsCommandIdVisible(SidebarItemsContentsView::kCommandEdit));
  items->ExecuteCommand(SidebarItemsContentsView::kCommandEdit, 0);
  views::Widget* widget = items->observed_bubble_for_testing();
  ASSERT_TRUE(widget);
  auto* bubble = widget->GetRootView()->GetViewsOfClass<SidebarEditItemBubbleDelegateView>()[0];
  EXPECT_FALSE(bubble->IsAcceptEnabled());  // nothing changed yet

  struct Case {
    const char* url;
    const char* title;
    bool accept;
    bool error;
  } cases[] = {
      {"javascript:alert(document.cookie)", "A", false, true},
      {"file:///etc/passwd", "A", false, true},
      {"data:text/html,<script>1</script>", "Other", false, true},
      {"", "A", false, false},               // empty: the old URL, no change
      {"news.test", "A", false, false},      // no scheme: no change
      {"https://a.test/", "", true, false},  // cleared title
      {"https://a.test/", "A", false, false},
      {"https://c.test/", "A", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    bubble->url_field()->SetText(base::UTF8ToUTF16(c.url));
    bubble->title_field()->SetText(base::UTF8ToUTF16(c.title));
    bubble->RefreshAcceptState();
    EXPECT_EQ(bubble->IsAcceptEnabled(), c.accept);
    EXPECT_EQ(bubble->error_label()->GetVisible(), c.error);
  }
  bubble->url_field()->SetText(u"javascript:alert(1)");
  bubble->RefreshAcceptState();
  Draw(browser, "sidebar_edit_bubble_refused.png");
  // Accepting anyway (the keyboard) stores nothing.
  bubble->CommitEdit();
  EXPECT_EQ(service()->items()[a].url, GURL("https://a.test/"));
  // A new address and a cleared title: the title becomes the typed text.
  bubble->url_field()->SetText(u"https://c.test/");
  bubble->title_field()->SetText(u"");
  bubble->RefreshAcceptState();
  Draw(browser, "sidebar_edit_bubble.png");
  bubble->CommitEdit();
  EXPECT_EQ(service()->items()[a].url, GURL("https://c.test/"));
  EXPECT_EQ(service()->items()[a].title, u"https://c.test/");
}

TEST_F(SidebarContainerViewTest, DragAndDropReordersWithinTheWindow) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://a.test/"), u"A"));
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://b.test/"), u"B"));
  Settle(browser);
  ASSERT_EQ(Describe(), "2,3,4,a.test,b.test");
  SidebarItemsScrollView* scroll = ContainerOf(browser)->sidebar_control_view()->items_view();
  SidebarItemsContentsView* items = scroll->contents_view();
  const int h = SidebarButtonView::kHeight;

  // Where a drag of item 2 would land, by pointer y in the column.
  struct DropCase {
    int y;
    std::optional<size_t> target;
    bool indicator;  // a drop there would move the item
  } drops[] = {
      {-5, std::nullopt, false},
      {-3, 0, true},          // widened 4 px above the first item
      {h / 2 - 2, 0, true},   // upper half of item 0 (widened: 4 above, 2 below)
      {h / 2 - 1, 1, true},   // lower half of item 0: before item 1
      {2 * h + 3, 2, false},  // on the dragged item itself
      {2 * h + h / 2, 3, false},
      {3 * h + h / 2, 4, true},
      {5 * h + 3, 5, true},   // widened 4 px below the last item
      {5 * h + 4, std::nullopt, false},
  };
  ui::OSExchangeData sidebar_data;
  scroll->WriteDragDataForView(items->item_view_at(2), gfx::Point(12, 9), &sidebar_data);
  // The drag shows the item's normal-state icon, held where it was pressed.
  const gfx::Bitmap& image = sidebar_data.drag_image();
  ASSERT_EQ(image.width(), items->item_view_at(2)->width());
  ASSERT_EQ(image.height(), items->item_view_at(2)->height());
  EXPECT_EQ(sidebar_data.drag_image_offset().x, 12);
  EXPECT_EQ(sidebar_data.drag_image_offset().y, 9);
  EXPECT_EQ(image.pixels(), items->item_view_at(2)->GetNormalStateImage().pixels());
  EXPECT_TRUE(std::any_of(image.pixels().begin(), image.pixels().end(),
                          [](uint32_t pixel) { return (pixel >> 24) != 0; }))
      << "the icon is drawn";
  EXPECT_TRUE(std::all_of(image.pixels().begin(), image.pixels().begin() + image.width(),
                          [](uint32_t pixel) { return (pixel >> 24) == 0; }))
      << "around the icon the picture is clear (no hover or active highlight)";
  ui::OSExchangeData text_data;
  text_data.SetString(u"https://a.test/");
  // Refused while this window drags nothing of its own.
  EXPECT_FALSE(scroll->AcceptsDrop(sidebar_data));
  scroll->StartDrag(items->item_view_at(2));
  EXPECT_TRUE(scroll->AcceptsDrop(sidebar_data));
  EXPECT_FALSE(scroll->AcceptsDrop(text_data));
  for (const DropCase& d : drops) {
    SCOPED_TRACE(d.y);
    EXPECT_EQ(items->CalculateTargetDropIndex(items->item_view_at(2), gfx::Point(10, d.y)),
              d.target);
    bool shown = false;
    for (size_t i = 0; i < items->item_count(); ++i) {
      shown |= items->item_view_at(i)->draw_drop_indicator();
    }
    EXPECT_EQ(shown, d.indicator);
  }
  // The last position puts the indicator at the bottom of the last item.
  items->CalculateTargetDropIndex(items->item_view_at(2), gfx::Point(10, 5 * h + 2));
  EXPECT_TRUE(items->item_view_at(4)->draw_drop_indicator());
  EXPECT_FALSE(items->item_view_at(4)->indicator_at_top());
  scroll->OnDragExited();
  // A drag that leaves keeps its item until dropped.
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_FALSE(scroll->PerformDrop());
  EXPECT_EQ(Describe(), "2,3,4,a.test,b.test");

  // A real drag with the mouse, through the window's drag session: item 1
  // (bookmarks) dropped between the two web items (drop index 4) moves to
  // index 3.
  views::Widget* widget = ViewOf(browser)->GetWidget();
  SidebarItemView* dragged = items->item_view_at(1);
  auto mouse = [](views::Widget* widget, ui::EventType type, const gfx::Point& point) {
    ui::MouseEvent event(type, point, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&event);
  };
  auto at = [dragged](int y) {
    return views::View::ConvertPointToWidget(dragged, gfx::Point(10, y));
  };
  mouse(widget, ui::EventType::kMousePressed, at(h / 2));
  // Past the toolkit's 8 px but within 10 px: no drag yet.
  mouse(widget, ui::EventType::kMouseDragged, at(h / 2 + 10));
  EXPECT_FALSE(views::Widget::IsDragging());
  EXPECT_FALSE(scroll->IsDragging());
  // Item 4's upper half.
  mouse(widget, ui::EventType::kMouseDragged, at(3 * h + 5));
  ASSERT_TRUE(views::Widget::IsDragging());
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_EQ(scroll->drag_context().drop_index, 4u);
  EXPECT_TRUE(items->item_view_at(4)->draw_drop_indicator());
  mouse(widget, ui::EventType::kMouseReleased, at(3 * h + 5));
  Settle(browser);
  EXPECT_EQ(Describe(), "2,4,a.test,3,b.test");
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_FALSE(views::Widget::IsDragging());
  EXPECT_FALSE(dragged->active()) << "a drag is no click";
  // The stored list follows; the next window loads the same order.
  ZelkoBrowser* second = Open(profile(), {"https://a.test/"});
  Settle(second);
  EXPECT_EQ(ItemsOf(second)->item_view_at(3)->GetTooltipText(), u"Bookmarks");
}

TEST_F(SidebarContainerViewTest, ScrollArrowsWhenTheItemsDoNotFit) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  for (int i = 0; i < 30; ++i) {
    service()->AddItem(SidebarItem::CreateWebItem(
        GURL("https://site" + std::to_string(i) + ".test/"), u"Site"));
  }
  Settle(browser);
  SidebarItemsScrollView* scroll = ContainerOf(browser)->sidebar_control_view()->items_view();
  ASSERT_TRUE(scroll->IsScrollable());
  EXPECT_TRUE(scroll->up_arrow()->GetVisible());
  EXPECT_TRUE(scroll->down_arrow()->GetVisible());
  // The last item the user added was brought into view: the column's end
  // sits on the down arrow.
  EXPECT_EQ(scroll->contents_view()->bounds().bottom(), scroll->down_arrow()->y());
  EXPECT_TRUE(scroll->up_arrow()->GetEnabled());
  EXPECT_FALSE(scroll->down_arrow()->GetEnabled());
  Draw(browser, "sidebar_scroll_arrows.png");
  // Up by one step, then never past the up arrow.
  Click(scroll->up_arrow());
  scroll->scroll_animator()->Complete();
  EXPECT_EQ(scroll->contents_view()->bounds().bottom(),
            scroll->down_arrow()->y() + SidebarItemsScrollView::kScrollStep);
  // The wheel scrolls at once and refreshes the arrows.
  EXPECT_TRUE(scroll->OnMouseWheel(
      ui::MouseWheelEvent(gfx::Vector2d(0, 100000), gfx::Point(10, 100), 0)));
  EXPECT_EQ(scroll->contents_view()->y(), scroll->up_arrow()->bounds().bottom());
  EXPECT_FALSE(scroll->up_arrow()->GetEnabled());
  EXPECT_TRUE(scroll->down_arrow()->GetEnabled());
  // Less than a step left below: the down arrow stops at the end.
  scroll->ScrollContentsViewBy(-(scroll->contents_view()->height() - scroll->height() + 24),
                               /*animate=*/false);
  scroll->ScrollContentsViewBy(-SidebarItemsScrollView::kScrollStep, /*animate=*/false);
  EXPECT_EQ(scroll->contents_view()->bounds().bottom(), scroll->down_arrow()->y());
  // Activating an item out of view brings it back.
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  scroll->reveal_animator()->Complete();
  EXPECT_TRUE(scroll->IsItemFullyVisible(1));
}

TEST_F(SidebarContainerViewTest, SidePanelWidthIsStoredAndClampedAtTheMinimum) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  Settle(browser);
  ASSERT_TRUE(panel->GetVisible());
  EXPECT_EQ(panel->width(), 320);
  Draw(browser, "sidebar_panel_320.png");

  struct Case {
    bool right_aligned;
    int start;
    int drag;
    int expected;
  } cases[] = {
      {false, 400, -50, 350},  // towards the page on the left side widens... the left panel
      {true, 400, -50, 450},   // shrinks when dragged left; a right panel widens
      {false, 400, -200, 320},
      {false, 320, -1, 320},
      {true, 500, 300, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right_aligned << " " << c.start << " " << c.drag);
    profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", c.right_aligned);
    profile()->GetPrefs()->SetInteger(sidebar::kSidePanelWidth, c.start);
    Settle(browser);
    ASSERT_EQ(panel->width(), c.start);
    panel->OnResize(c.drag / 2, false);
    panel->OnResize(c.drag, true);
    Settle(browser);
    EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidePanelWidth), c.expected);
    EXPECT_EQ(panel->width(), c.expected);
  }
  // A stored width below the minimum is used as stored until a drag.
  profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", false);
  profile()->GetPrefs()->SetInteger(sidebar::kSidePanelWidth, 100);
  Settle(browser);
  EXPECT_EQ(panel->width(), 100);
  // Wider than the window allows: 80 % of the room beside it.
  profile()->GetPrefs()->SetInteger(sidebar::kSidePanelWidth, 5000);
  Settle(browser);
  const int room = ViewOf(browser)->contents_container()->width() + ContainerOf(browser)->width();
  EXPECT_NEAR(ContainerOf(browser)->width(), room * 4 / 5, 2);
  Draw(browser, "sidebar_panel_80.png");
}

// The handle is a child window of the browser window over the panel's
// inner edge; the window's own mouse events drag it.
TEST_F(SidebarContainerViewTest, TheHandleWindowOverTheInnerEdgeDragsThePanel) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  views::Widget* window = ViewOf(browser)->GetWidget();
  ASSERT_TRUE(panel->resize_widget());
  views::Widget* handle = panel->resize_widget()->widget();
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->GetName(), "SidePanelResizeWidget");
  EXPECT_EQ(handle->parent(), window);
  EXPECT_EQ(handle->type(), views::Widget::InitParams::Type::kControl);
  // Hidden with the panel.
  EXPECT_FALSE(panel->GetVisible());
  EXPECT_FALSE(handle->IsVisible());

  struct Case {
    bool right_aligned;
    int drag;  // pointer movement in x
    int expected;
  } cases[] = {
      {false, 60, 460},   // a left panel widens to the right
      {true, -60, 460},   // a right panel widens to the left
      {true, 60, 340},
      {false, -300, 320},  // never below the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right_aligned << " " << c.drag);
    profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", c.right_aligned);
    profile()->GetPrefs()->SetInteger(sidebar::kSidePanelWidth, 400);
    ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
    Settle(browser);
    ASSERT_TRUE(panel->GetVisible());
    ASSERT_EQ(panel->width(), 400);
    ASSERT_TRUE(handle->IsVisible());
    // The handle's 5 px lie over the edge facing the page.
    const gfx::Rect frame = window->GetWindowBoundsInScreen();
    const gfx::Rect at = handle->GetWindowBoundsInScreen();
    const gfx::Rect in_window = panel->GetBoundsInRootView();
    EXPECT_EQ(at.width(), 5);
    EXPECT_EQ(at.height(), panel->height());
    EXPECT_EQ(at.y() - frame.y(), in_window.y());
    EXPECT_EQ(at.x() - frame.x(), c.right_aligned ? in_window.x() : in_window.right() - 5);
    EXPECT_EQ(window->GetControlChildAt(gfx::Point(at.x() - frame.x() + 2, at.y() - frame.y() + 9)),
              handle);
    // Press on the handle, drag, release: all through the browser window.
    const gfx::Point press(at.x() - frame.x() + 2, at.y() - frame.y() + 40);
    auto mouse = [window](ui::EventType type, const gfx::Point& point) {
      ui::MouseEvent event(type, point, ui::EF_LEFT_MOUSE_BUTTON);
      window->OnMouseEvent(&event);
    };
    mouse(ui::EventType::kMousePressed, press);
    mouse(ui::EventType::kMouseDragged, gfx::Point(press.x + c.drag / 2, press.y));
    // Every step is stored, not only the last.
    EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidePanelWidth),
              std::max(320, 400 + (c.right_aligned ? -c.drag / 2 : c.drag / 2)));
    mouse(ui::EventType::kMouseDragged, gfx::Point(press.x + c.drag, press.y));
    mouse(ui::EventType::kMouseReleased, gfx::Point(press.x + c.drag, press.y));
    Settle(browser);
    EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidePanelWidth), c.expected);
    EXPECT_EQ(panel->width(), c.expected);
    // The handle followed the new edge.
    const gfx::Rect moved = handle->GetWindowBoundsInScreen();
    const gfx::Rect panel_now = panel->GetBoundsInRootView();
    EXPECT_EQ(moved.x() - frame.x(), c.right_aligned ? panel_now.x() : panel_now.right() - 5);
    ZelkoSidePanelCoordinator::FromBrowser(browser)->Close();
    Settle(browser);
    EXPECT_FALSE(handle->IsVisible());
  }
  profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", false);
}

// What the content says of itself drives the panel: ready to show shows
// it, anything else hides it; the same value again changes nothing.
TEST_F(SidebarContainerViewTest, TheContentsStateShowsAndHidesThePanel) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  // A new panel starts on the left whatever the platform's preference.
  profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", true);
  EXPECT_FALSE(ZelkoSidePanel(browser).IsRightAligned());
  profile()->GetPrefs()->SetBoolean("side_panel.is_right_aligned", false);
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  Settle(browser);
  views::View* content = panel->content_view();
  ASSERT_TRUE(content);
  // The coordinator marked the ready content.
  EXPECT_EQ(*content->GetProperty(kSidePanelContentStateKey), 0);
  ASSERT_TRUE(panel->GetVisible());
  views::Widget* handle = panel->resize_widget()->widget();
  struct Step {
    views::View* on;
    int state;
    bool visible;
  } steps[] = {
      {content, 1, false}, {content, 0, true}, {content, 0, true},
      {content, 3, false}, {panel, 0, true},   {panel, 2, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.state);
    step.on->SetProperty(kSidePanelContentStateKey, step.state);
    EXPECT_EQ(panel->GetVisible(), step.visible);
    EXPECT_EQ(handle->IsVisible(), step.visible);
  }
  // Any child counts while it is one, not after it left.
  panel->SetProperty(kSidePanelContentStateKey, 0);
  views::View* extra = panel->AddChildView(std::make_unique<views::View>());
  extra->SetProperty(kSidePanelContentStateKey, 1);
  EXPECT_FALSE(panel->GetVisible());
  extra->SetProperty(kSidePanelContentStateKey, 0);
  std::unique_ptr<views::View> gone = panel->RemoveChildViewT(extra);
  gone->SetProperty(kSidePanelContentStateKey, 1);
  EXPECT_TRUE(panel->GetVisible());
}

TEST_F(SidebarContainerViewTest, PanelEntriesAndItemsStayInStep) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  // Without an entry: the default panel item (the reading list).
  coordinator->Show();
  EXPECT_EQ(coordinator->GetCurrentEntryId(), sidebar::SidePanelEntryId::kReadingList);
  EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kLastUsedBuiltInItemType), 4);
  coordinator->Show(sidebar::SidePanelEntryId::kBookmarks);
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  coordinator->Close();
  EXPECT_FALSE(ModelOf(browser)->active_index());
  // The last used entry wins over the default.
  coordinator->Show();
  EXPECT_EQ(coordinator->GetCurrentEntryId(), sidebar::SidePanelEntryId::kBookmarks);
  coordinator->Close();
  // The bookmarks item removed: opening its entry adds it back, active.
  service()->RemoveItemAt(*ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  coordinator->Show(sidebar::SidePanelEntryId::kBookmarks);
  ASSERT_TRUE(ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  // Pressing the active item closes its panel.
  Click(ItemsOf(browser)->item_view_at(*ModelOf(browser)->active_index()));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  // Closing with "never" hides the whole sidebar; with "always" the strip stays.
  coordinator->Show(sidebar::SidePanelEntryId::kReadingList);
  profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 3);
  Settle(browser);
  EXPECT_TRUE(ContainerOf(browser)->sidebar_control_view()->GetVisible());
  coordinator->Close();
  Settle(browser);
  EXPECT_FALSE(ContainerOf(browser)->sidebar_control_view()->GetVisible());
}

TEST_F(SidebarContainerViewTest, ToolbarSidePanelButtonTogglesThePanelAndHidesWithoutPanelItems) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  auto* button = ViewOf(browser)->toolbar()->side_panel_button();
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->GetVisible());
  EXPECT_EQ(u"Show side panel", button->GetTooltipText());
  // A press opens the default panel item's entry and activates its item.
  Click(button);
  Settle(browser);
  EXPECT_EQ(coordinator->GetCurrentEntryId(), sidebar::SidePanelEntryId::kReadingList);
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kReadingList));
  EXPECT_TRUE(ViewOf(browser)->side_panel()->GetVisible());
  EXPECT_EQ(u"Hide side panel", button->GetTooltipText());
  Click(button);
  Settle(browser);
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  EXPECT_FALSE(ModelOf(browser)->active_index());
  EXPECT_EQ(u"Show side panel", button->GetTooltipText());
  // The preference hides and shows it.
  profile()->GetPrefs()->SetBoolean("zelko.show_side_panel_button", false);
  EXPECT_FALSE(button->GetVisible());
  profile()->GetPrefs()->SetBoolean("zelko.show_side_panel_button", true);
  EXPECT_TRUE(button->GetVisible());
  // Without an item that opens in the panel there is nothing to show.
  for (BuiltIn type : {BuiltIn::kReadingList, BuiltIn::kBookmarks, BuiltIn::kPlaylist,
                       BuiltIn::kMirvelChat}) {
    if (std::optional<size_t> index = ModelOf(browser)->GetIndexOf(type)) {
      service()->RemoveItemAt(*index);
    }
  }
  Settle(browser);
  EXPECT_FALSE(button->GetVisible());
  Click(button);
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
}

TEST_F(SidebarContainerViewTest, ReadingListPanelShowsItsPageUnderItsHeaderAndClosesItself) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  coordinator->Show(sidebar::SidePanelEntryId::kReadingList);
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ASSERT_TRUE(panel->content_view());
  auto* content = static_cast<ZelkoReadLaterSidePanelView*>(panel->content_view());
  ASSERT_TRUE(content->IsViewClass<ZelkoReadLaterSidePanelView>());
  EXPECT_EQ(content->GetClassMetaData()->parent_class_meta_data()->type_name(), "ZelkoSidePanelViewBase");
  // Header: icon, title, the spare width, close at the right end.
  EXPECT_EQ(content->header()->GetClassName(), "ReadLaterSidePanelHeaderView");
  EXPECT_EQ(content->header_icon()->x(), 16);
  EXPECT_EQ(content->close_button()->bounds().right(), content->header()->width() - 16);
  // The page under it; no renderer runs it here, so it stays hidden and
  // the content unavailable (the page's own test runs it).
  ASSERT_TRUE(content->web_view()->page());
  EXPECT_FALSE(content->web_view()->GetVisible());
  EXPECT_FALSE(content->content_available());
  // The close button closes the window's panel.
  Click(content->close_button());
  Settle(browser);
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  EXPECT_FALSE(panel->GetVisible());
  // Another entry replaces the content.
  coordinator->Show(sidebar::SidePanelEntryId::kBookmarks);
  ASSERT_TRUE(panel->content_view());
  EXPECT_TRUE(panel->content_view()->IsViewClass<ZelkoBookmarksSidePanelView>());
}

TEST_F(SidebarContainerViewTest, StripMenuChoosesShowOptionAndSideAndTheEdgesFollow) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  SidebarControlView* control = ContainerOf(browser)->sidebar_control_view();
  PrefService* prefs = profile()->GetPrefs();
  prefs->SetInteger(sidebar::kSidebarShowOption, 1);
  control->ShowContextMenu(gfx::Point(10, 100));
  ui::SimpleMenuModel* menu = control->context_menu_model();
  control->ShowContextMenu(gfx::Point(10, 100));  // one menu only
  ASSERT_EQ(control->context_menu_model(), menu);
  std::string rows;
  for (size_t i = 0; i < menu->GetItemCount(); ++i) {
    rows += std::to_string(menu->GetCommandIdAt(i)) + (menu->IsItemCheckedAt(i) ? "*" : "") + ",";
  }
  // Headings, the three options (1 checked), a separator, the side.
  EXPECT_EQ(rows.substr(0, rows.find(",3,") + 3), "1000,0,1*,3,");
  EXPECT_EQ(menu->GetLabelAt(menu->GetItemCount() - 1), u"Move sidebar to right");
  control->ExecuteCommand(SidebarControlView::kShowNever, 0);
  EXPECT_EQ(prefs->GetInteger(sidebar::kSidebarShowOption), 3);
  EXPECT_EQ(ContainerOf(browser)->show_option(), Option::kShowNever);

  // The side: the strip moves to the right edge, the panel to its left,
  // its line towards the page; the hover strip is the rightmost 7 px.
  prefs->SetInteger(sidebar::kSidebarShowOption, 0);
  control->ExecuteCommand(SidebarControlView::kToggleSidePanelSideCommand, 0);
  EXPECT_TRUE(prefs->GetBoolean("side_panel.is_right_aligned"));
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  Settle(browser);
  SidebarContainerView* container = ContainerOf(browser);
  EXPECT_FALSE(container->sidebar_on_left());
  EXPECT_EQ(control->bounds().right(), container->width());
  EXPECT_EQ(container->zelko_side_panel()->x(), 0);
  EXPECT_TRUE(container->zelko_side_panel()->IsRightAligned());
  EXPECT_EQ(container->zelko_side_panel()->GetInsets().left(), 1);
  EXPECT_EQ(container->zelko_side_panel()->GetInsets().right(), 0);
  EXPECT_EQ(container->zelko_side_panel()->GetInsets().top(), -1);
  EXPECT_EQ(container->zelko_side_panel()->GetResizeHandleBounds().x(), 0);
  ASSERT_TRUE(container->event_detect_widget());
  container->event_detect_widget()->AdjustWidgetBounds();
  const gfx::Rect strip = container->event_detect_widget()->widget()->GetWindowBoundsInScreen();
  const gfx::Rect page = ViewOf(browser)->contents_container()->GetBoundsInScreen();
  EXPECT_EQ(strip.width(), SidebarEventDetectWidget::kWidth);
  EXPECT_EQ(strip.right(), page.right());
  control->ShowContextMenu(gfx::Point(10, 100));
  Draw(browser, "sidebar_right_with_menu.png");
}

// Timers and animations under mock time.
class SidebarTimingTest : public SidebarContainerViewTest {
 protected:
  SidebarTimingTest()
      : SidebarContainerViewTest(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {}

  // Time passes with the window laid out as its frames would.
  void Wait(Browser* browser, base::TimeDelta delta) {
    task_environment_.FastForwardBy(delta);
    ViewOf(browser)->GetWidget()->LayoutRootViewIfNecessary();
  }
};

TEST_F(SidebarTimingTest, WidthAnimatesOver150msAndMouseOverHidesAfter400ms) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  SidebarContainerView* container = ContainerOf(browser);
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kReadingList);
  EXPECT_TRUE(container->IsWidthAnimating());
  Wait(browser, base::Milliseconds(75));
  const int halfway = container->GetPreferredSize().width();
  EXPECT_GT(halfway, SidebarControlView::kWidth);
  EXPECT_LT(halfway, SidebarControlView::kWidth + 320);
  Wait(browser, base::Milliseconds(100));
  EXPECT_FALSE(container->IsWidthAnimating());
  EXPECT_EQ(container->GetPreferredSize().width(), SidebarControlView::kWidth + 320);
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Close();
  Wait(browser, base::Milliseconds(200));

  // On mouse over: leaving starts a 400 ms hide; coming back stops it.
  profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 1);
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(container->sidebar_control_view()->GetVisible());
  ASSERT_TRUE(container->event_detect_widget());
  container->event_detect_widget()->detect_view()->OnMouseEntered(
      ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(), 0));
  Wait(browser, base::Milliseconds(200));
  EXPECT_TRUE(container->sidebar_control_view()->GetVisible());
  const ui::MouseEvent move(ui::EventType::kMouseMoved, gfx::Point(), 0);
  container->OnMouseEntered(move);
  container->OnMouseExited(move);
  Wait(browser, base::Milliseconds(399));
  EXPECT_TRUE(container->sidebar_control_view()->GetVisible());
  container->OnMouseEntered(move);  // back within 400 ms
  Wait(browser, base::Seconds(1));
  EXPECT_TRUE(container->sidebar_control_view()->GetVisible());
  container->OnMouseExited(move);
  Wait(browser, base::Milliseconds(401));
  EXPECT_TRUE(container->IsWidthAnimating());
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(container->sidebar_control_view()->GetVisible());
  EXPECT_TRUE(container->event_detect_widget()->widget()->IsVisible());
}

// On mouse over, leaving while the add-item bubble is open keeps the
// sidebar and watches the window's mouse instead (the bubble has the
// pointer): moves over the strip or while the bubble is open change
// nothing; the first one outside once it closed hides the sidebar and
// ends the watch.
TEST_F(SidebarTimingTest, LeavingWhileABubbleIsOpenWatchesTheWindowUntilItCloses) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  // A built-in item to add again: the add button takes presses.
  service()->RemoveItemAt(*ModelOf(browser)->GetIndexOf(BuiltIn::kReadingList));
  profile()->GetPrefs()->SetInteger(sidebar::kSidebarShowOption, 1);
  Settle(browser);
  SidebarContainerView* container = ContainerOf(browser);
  ASSERT_TRUE(container->event_detect_widget());
  container->event_detect_widget()->detect_view()->OnMouseEntered(
      ui::MouseEvent(ui::EventType::kMouseEntered, gfx::Point(), 0));
  Wait(browser, base::Milliseconds(200));
  SidebarControlView* control = container->sidebar_control_view();
  ASSERT_TRUE(control->GetVisible());
  control->add_button()->OpenAddItemBubble();
  ASSERT_TRUE(control->IsBubbleWidgetVisible());
  const ui::MouseEvent move(ui::EventType::kMouseMoved, gfx::Point(), 0);
  container->OnMouseEntered(move);
  container->OnMouseExited(move);
  EXPECT_FALSE(container->hide_timer_running());
  EXPECT_TRUE(container->has_event_monitor());
  views::Widget* window = ViewOf(browser)->GetWidget();
  auto move_to = [window](const gfx::Point& at) {
    ui::MouseEvent event(ui::EventType::kMouseMoved, at, 0);
    window->OnMouseEvent(&event);
  };
  const gfx::Point on_strip = views::View::ConvertPointToWidget(control, gfx::Point(10, 10));
  const gfx::Point on_page =
      views::View::ConvertPointToWidget(ViewOf(browser)->contents_container(), gfx::Point(300, 300));
  move_to(on_page);
  Wait(browser, base::Milliseconds(500));
  EXPECT_TRUE(control->GetVisible()) << "the bubble keeps it";
  control->add_button()->bubble_widget()->Close();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(control->IsBubbleWidgetVisible());
  move_to(on_strip);
  Wait(browser, base::Milliseconds(500));
  EXPECT_TRUE(control->GetVisible()) << "over the strip";
  EXPECT_TRUE(container->has_event_monitor());
  move_to(on_page);
  EXPECT_FALSE(container->has_event_monitor());
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(control->GetVisible());
  EXPECT_TRUE(container->event_detect_widget()->widget()->IsVisible());
}

TEST_F(SidebarTimingTest, ItemAddedBubbleStaysFadesAndShowsAtMostThreeTimes) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  SidebarItemsContentsView* items = ItemsOf(browser);
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://one.test/"), u"One"));
  views::Widget* bubble = items->observed_bubble_for_testing();
  ASSERT_TRUE(bubble);
  auto* feedback =
      bubble->GetRootView()->GetViewsOfClass<SidebarItemAddedFeedbackBubble>()[0];
  Draw(browser, "sidebar_item_added_bubble.png");
  task_environment_.FastForwardBy(base::Milliseconds(1000));
  bubble->Show();  // showing again does not restart the stay
  task_environment_.FastForwardBy(base::Milliseconds(1499));
  EXPECT_EQ(feedback->opacity(), 1);
  bubble->LayoutRootViewIfNecessary();
  const gfx::Point middle(bubble->GetRootView()->width() / 2, bubble->GetRootView()->height() / 2);
  const uint32_t opaque_alpha = bubble->Paint()->GetPixel(middle.x, middle.y) >> 24;
  EXPECT_EQ(opaque_alpha, 255u);
  task_environment_.FastForwardBy(base::Milliseconds(250));
  EXPECT_GT(feedback->opacity(), 0);
  EXPECT_LT(feedback->opacity(), 1);
  // The whole bubble is drawn that transparent.
  EXPECT_FLOAT_EQ(bubble->GetRootView()->GetOpacity(), static_cast<float>(feedback->opacity()));
  EXPECT_NEAR(bubble->Paint()->GetPixel(middle.x, middle.y) >> 24,
              std::lround(feedback->opacity() * 255), 2);
  task_environment_.FastForwardBy(base::Milliseconds(300));
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(items->observed_bubble_for_testing());
  for (const char* url : {"https://two.test/", "https://three.test/", "https://four.test/"}) {
    service()->AddItem(SidebarItem::CreateWebItem(GURL(url), u"x"));
    const bool shown = items->observed_bubble_for_testing();
    EXPECT_EQ(shown, std::string(url) != "https://four.test/") << url;
    task_environment_.FastForwardBy(base::Seconds(4));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ(profile()->GetPrefs()->GetInteger(sidebar::kSidebarItemAddedFeedbackBubbleShowCount),
            3);
}

TEST_F(SidebarTimingTest, FaviconFromTheLoopbackSiteTwoSecondsAfterAVisit) {
  net::test_server::EmbeddedTestServer server;
  int icon_requests = 0;
  SkColor served = 0xFF2B8A3E;
  server.RegisterRequestHandler(base::BindRepeating(
      [](int* requests, SkColor* color, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        if (request.relative_url != "/favicon.ico") {
          return nullptr;
        }
        ++*requests;
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("image/png");
        response->set_content(SolidPng(*color));
        return response;
      },
      &icon_requests, &served));
  ASSERT_TRUE(server.Start());
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  RecordingModelObserver observer;
  ModelOf(browser)->AddObserver(&observer);
  auto wait_for_icons = [&](int count) {
    for (int i = 0; i < 500 && observer.favicons < count; ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(5));
      base::RunLoop().RunUntilIdle();
    }
  };
  // A page with no stored icon: its site's "/favicon.ico".
  const GURL page = server.GetURL("/page?q=1#top");
  service()->AddItem(SidebarItem::CreateWebItem(page, u"Local"));
  wait_for_icons(1);
  EXPECT_EQ(observer.favicons, 1);
  EXPECT_EQ(icon_requests, 1);
  EXPECT_EQ(observer.favicon_color, served);

  // A visit refreshes it two seconds later, not at once; the stored icon
  // of the page wins over the site's.
  favicon::FaviconService* favicons = FaviconServiceFactory::GetForProfile(profile());
  favicons->SetFavicons(page, server.GetURL("/icon.png"), favicon_base::kFavicon,
                        SolidPng(0xFF1971C2));
  HistoryServiceFactory::GetForBrowserContext(profile())->AddPage(page, base::Time::Now());
  task_environment_.FastForwardBy(base::Milliseconds(1900));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(observer.favicons, 1);
  task_environment_.FastForwardBy(base::Milliseconds(150));
  wait_for_icons(2);
  EXPECT_EQ(observer.favicons, 2);
  EXPECT_EQ(observer.favicon_color, 0xFF1971C2u);
  EXPECT_EQ(icon_requests, 1);
  // The item's button shows it.
  EXPECT_TRUE(ItemsOf(browser)->item_view_at(3)->has_bitmap());
  ModelOf(browser)->RemoveObserver(&observer);
}

// Side-panel entries of the tabs themselves (contextual registries) in a
// real window with several tabs.
class RecordingEntryObserver : public SidePanelEntryObserver {
 public:
  explicit RecordingEntryObserver(SidebarContainerView* container) : container_(container) {}
  void OnEntryShown(SidePanelEntry* entry) override {
    log += "shown " + base::UTF16ToUTF8(entry->name()) +
           (container_->operation_from_active_tab_change() ? " (tab switch);" : ";");
  }
  void OnEntryHidden(SidePanelEntry* entry) override {
    log += "hidden " + base::UTF16ToUTF8(entry->name()) + ";";
  }
  std::string log;

 private:
  SidebarContainerView* const container_;
};

// The tab's own entry, with an action so that it may show.
SidePanelEntry* RegisterTabEntry(Browser* browser, int tab, const std::u16string& name,
                                 SidePanelEntryId id = SidePanelEntryId::kAboutThisSite) {
  content::WebContents* contents = browser->tab_strip_model()->GetWebContentsAt(tab);
  SidePanelRegistry* registry = SidePanelRegistry::GetContextualRegistry(contents);
  EXPECT_TRUE(registry) << "every tab has its registry from the tab helpers";
  if (!registry) {
    return nullptr;
  }
  EXPECT_TRUE(registry->Register(
      std::make_unique<SidePanelEntry>(id, name, SidePanelEntry::CreateContentCallback())));
  return registry->GetEntryForKey(SidePanelEntry::Key(id));
}

// Counts dumps taken without crashing.
int g_dumps = 0;
void CountDump() {
  ++g_dumps;
}

class SidePanelTabsTest : public SidebarTimingTest {
 protected:
  SidePanelTabsTest() {
    base::debug::ClearMapsForTesting();
    base::debug::SetDumpWithoutCrashingFunction(&CountDump);
    g_dumps = 0;
  }
  ~SidePanelTabsTest() override { base::debug::SetDumpWithoutCrashingFunction(nullptr); }

  // A window with tabs a, b and c, whose own "about this site" entries may
  // show (the window has an action for them).
  ZelkoBrowser* OpenTabsWithTheirPanels() {
    ZelkoBrowser* browser =
        Open(profile(), {"https://a.test/", "https://b.test/", "https://c.test/"});
    Wait(browser, base::Milliseconds(200));
    ZelkoSidePanelCoordinator::FromBrowser(browser)->AddActionItem(
        SidePanelEntryId::kAboutThisSite, 900);
    return browser;
  }
};

TEST_F(SidePanelTabsTest, EachTabShowsItsOwnEntryAndTheWindowsEntryElsewhere) {
  ZelkoBrowser* browser = OpenTabsWithTheirPanels();
  SidebarContainerView* container = ContainerOf(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  TabStripModel* tabs = browser->tab_strip_model();
  SidePanelEntry* about_a = RegisterTabEntry(browser, 0, u"About a");
  SidePanelEntry* about_b = RegisterTabEntry(browser, 1, u"About b");
  ASSERT_TRUE(about_a && about_b);
  // Entries registered after the window was built are observed too.
  EXPECT_TRUE(container->IsObservingEntry(about_a));
  EXPECT_TRUE(container->IsObservingEntry(about_b));
  RecordingEntryObserver observer(container);
  about_a->AddObserver(&observer);
  about_b->AddObserver(&observer);
  SidePanelEntry* bookmarks =
      coordinator->global_registry()->GetEntryForKey(SidePanelEntry::Key(SidePanelEntryId::kBookmarks));
  bookmarks->AddObserver(&observer);

  // Tab c shows the window's bookmarks panel; its item is active.
  tabs->ActivateTabAt(2);
  coordinator->Show(SidePanelEntryId::kBookmarks);
  EXPECT_TRUE(container->IsWidthAnimating()) << "opened by the user: animated";
  Wait(browser, base::Milliseconds(200));
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  // Tab a opens its own entry.
  tabs->ActivateTabAt(0);
  EXPECT_EQ(coordinator->current_entry(), bookmarks) << "a has no entry shown yet";
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  EXPECT_EQ(coordinator->current_entry(), about_a);
  EXPECT_FALSE(ModelOf(browser)->active_index()) << "no item opens the tab's entry";
  Wait(browser, base::Milliseconds(200));
  // Tab b opens its own too; back to a shows a's, to c the window's.
  tabs->ActivateTabAt(1);
  EXPECT_EQ(coordinator->current_entry(), bookmarks);
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  EXPECT_EQ(coordinator->current_entry(), about_b);
  observer.log.clear();
  tabs->ActivateTabAt(0);
  EXPECT_EQ(coordinator->current_entry(), about_a);
  EXPECT_FALSE(container->IsWidthAnimating()) << "a tab switch does not animate";
  EXPECT_FALSE(container->operation_from_active_tab_change());
  tabs->ActivateTabAt(2);
  EXPECT_EQ(coordinator->current_entry(), bookmarks);
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kBookmarks));
  EXPECT_EQ(observer.log,
            "hidden About b;shown About a (tab switch);hidden About a;shown Bookmarks (tab switch);");
  EXPECT_TRUE(ViewOf(browser)->side_panel()->GetVisible());
  // Selecting the active tab again changes nothing.
  observer.log.clear();
  tabs->ActivateTabAt(2);
  EXPECT_EQ(observer.log, "");
  // Closed from tab c: tab a keeps its own entry, tab b shows nothing.
  coordinator->Close();
  Wait(browser, base::Milliseconds(200));
  tabs->ActivateTabAt(1);
  EXPECT_EQ(coordinator->current_entry(), about_b);
  coordinator->Close();
  tabs->ActivateTabAt(2);
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  tabs->ActivateTabAt(0);
  EXPECT_EQ(coordinator->current_entry(), about_a);
  Wait(browser, base::Milliseconds(200));
  Draw(browser, "sidebar_panel_tab_entry.png");

  // The header is made once, kept by the panel and never shown.
  ASSERT_TRUE(coordinator->header());
  EXPECT_FALSE(coordinator->header()->GetVisible());
  EXPECT_EQ(coordinator->header()->GetText(), u"About a");
  EXPECT_EQ(ContainerOf(browser)->zelko_side_panel()->header_view(), coordinator->header());
  EXPECT_FALSE(coordinator->header()->parent());
  EXPECT_EQ(g_dumps, 0);
  about_a->RemoveObserver(&observer);
  about_b->RemoveObserver(&observer);
  bookmarks->RemoveObserver(&observer);
}

TEST_F(SidePanelTabsTest, ClosingTabsAndEntriesWhileTheyShowLeavesNothingBehind) {
  ZelkoBrowser* browser = OpenTabsWithTheirPanels();
  SidebarContainerView* container = ContainerOf(browser);
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  TabStripModel* tabs = browser->tab_strip_model();
  SidePanelEntry* about_a = RegisterTabEntry(browser, 0, u"About a");
  SidePanelEntry* about_b = RegisterTabEntry(browser, 1, u"About b");
  SidePanelEntry* about_c = RegisterTabEntry(browser, 2, u"About c");
  SidePanelRegistry* registry_b =
      SidePanelRegistry::GetContextualRegistry(tabs->GetWebContentsAt(1));
  // b's entry stays b's active one in the background.
  tabs->ActivateTabAt(1);
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  tabs->ActivateTabAt(0);
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(coordinator->current_entry(), about_a);
  ASSERT_EQ(registry_b->active_entry(), about_b);

  // Closing the background tab with an active entry: a's still shows.
  ASSERT_TRUE(tabs->CloseWebContentsAt(1, 0));
  EXPECT_EQ(coordinator->current_entry(), about_a);
  EXPECT_FALSE(container->IsObservingRegistry(registry_b));
  // Closing the tab whose entry shows: the next tab (c) shows nothing of its
  // own, and nothing of the window was open, so the panel closes.
  ASSERT_TRUE(tabs->CloseWebContentsAt(0, 0));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(ViewOf(browser)->side_panel()->GetVisible());

  // With the window's reading list open under it, the tab's entry closing
  // falls back on the reading list.
  coordinator->Show(SidePanelEntryId::kReadingList);
  browser->AddTabAt(GURL("https://d.test/"), -1, /*foreground=*/true);
  SidePanelEntry* about_d = RegisterTabEntry(browser, 1, u"About d");
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(coordinator->current_entry(), about_d);
  ASSERT_TRUE(tabs->CloseWebContentsAt(1, 0));
  ASSERT_TRUE(coordinator->current_entry());
  EXPECT_EQ(coordinator->GetCurrentEntryId(), SidePanelEntryId::kReadingList);
  EXPECT_EQ(ModelOf(browser)->active_index(), ModelOf(browser)->GetIndexOf(BuiltIn::kReadingList));
  Wait(browser, base::Milliseconds(200));

  // An entry deregistered while it shows closes the panel.
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(coordinator->current_entry(), about_c);
  SidePanelRegistry* registry_c =
      SidePanelRegistry::GetContextualRegistry(tabs->GetActiveWebContents());
  coordinator->global_registry()->ResetActiveEntry();
  EXPECT_TRUE(registry_c->Deregister(SidePanelEntry::Key(SidePanelEntryId::kAboutThisSite)));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  EXPECT_FALSE(container->IsObservingEntry(about_c));
  Wait(browser, base::Milliseconds(200));

  // The reading list shown, the window's last tab closes and the window with it.
  coordinator->Show(SidePanelEntryId::kReadingList);
  Wait(browser, base::Milliseconds(200));
  tabs->CloseAllTabs();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(g_dumps, 0);
}

TEST_F(SidePanelTabsTest, AnEntryWithoutAnActionIsRefusedWithADumpOnceADay) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Wait(browser, base::Milliseconds(200));
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  coordinator->Show(SidePanelEntryId::kBookmarks);
  Wait(browser, base::Milliseconds(200));
  SidePanelEntry* customize =
      RegisterTabEntry(browser, 0, u"Customize", SidePanelEntryId::kCustomizeRedoze);
  ASSERT_TRUE(customize);
  coordinator->Show(SidePanelEntryId::kCustomizeRedoze);
  // The panel keeps what it showed.
  EXPECT_EQ(coordinator->GetCurrentEntryId(), SidePanelEntryId::kBookmarks);
  EXPECT_EQ(base::debug::GetCrashKeyValue("SidePanel-entry_id"), "kCustomizeRedoze");
  EXPECT_EQ(g_dumps, 1);
  // Again within the day: refused, no second dump; a day later, a dump.
  coordinator->Show(SidePanelEntryId::kCustomizeRedoze);
  EXPECT_EQ(g_dumps, 1);
  task_environment_.FastForwardBy(base::Days(1) + base::Seconds(1));
  coordinator->Show(SidePanelEntryId::kCustomizeRedoze);
  EXPECT_EQ(g_dumps, 2);
  EXPECT_EQ(coordinator->GetCurrentEntryId(), SidePanelEntryId::kBookmarks);
  // With an action it shows.
  coordinator->AddActionItem(SidePanelEntryId::kCustomizeRedoze, 901);
  coordinator->Show(SidePanelEntryId::kCustomizeRedoze);
  EXPECT_EQ(coordinator->current_entry(), customize);
}

TEST_F(SidePanelTabsTest, ATabRegistryMadeLateIsObservedWhenItsTabIsLeft) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Wait(browser, base::Milliseconds(200));
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  coordinator->AddActionItem(SidePanelEntryId::kAboutThisSite, 900);
  TabStripModel* tabs = browser->tab_strip_model();
  // Tab b's registry replaced behind the window's back.
  content::WebContents* b = tabs->GetWebContentsAt(1);
  b->RemoveUserData(SidePanelRegistry::kContextualUserDataKey);
  SidePanelRegistry* late = SidePanelRegistry::GetOrCreateContextualRegistry(b);
  tabs->ActivateTabAt(1);
  EXPECT_EQ(g_dumps, 0);
  tabs->ActivateTabAt(0);
  EXPECT_EQ(g_dumps, 1) << "the left tab's registry was not observed";
  // Observed from now on: its entry, shown and then deregistered, is let go.
  tabs->ActivateTabAt(1);
  SidePanelEntry* about_b = RegisterTabEntry(browser, 1, u"About b");
  coordinator->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(coordinator->current_entry(), about_b);
  late->Deregister(SidePanelEntry::Key(SidePanelEntryId::kAboutThisSite));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  tabs->ActivateTabAt(0);
  EXPECT_EQ(g_dumps, 1);
}

TEST_F(SidebarContainerViewTest, AnItemDraggedIntoAnotherWindowIsRefusedThere) {
  ZelkoBrowser* first = Open(profile(), {"https://a.test/"});
  service()->AddItem(SidebarItem::CreateWebItem(GURL("https://a.test/"), u"A"));
  ZelkoBrowser* second = Open(profile(), {"https://b.test/"});
  Settle(first);
  Settle(second);
  ASSERT_EQ(Describe(), "2,3,4,a.test");
  const int h = SidebarButtonView::kHeight;
  auto mouse = [](Browser* browser, ui::EventType type, const gfx::Point& point) {
    ui::MouseEvent event(type, point, ui::EF_LEFT_MOUSE_BUTTON);
    ViewOf(browser)->GetWidget()->OnMouseEvent(&event);
  };
  auto item_point = [](Browser* browser, size_t index, int y) {
    return views::View::ConvertPointToWidget(ItemsOf(browser)->item_view_at(index),
                                             gfx::Point(10, y));
  };
  // The first window's item 0 dragged over the second window's last item.
  mouse(first, ui::EventType::kMousePressed, item_point(first, 0, h / 2));
  mouse(first, ui::EventType::kMouseDragged, item_point(first, 0, h / 2 + 20));
  ASSERT_TRUE(views::Widget::IsDragging());
  const auto* session = views::internal::DragSession::Current();
  ASSERT_TRUE(session);
  EXPECT_TRUE(session->data().HasCustomFormat(
      ui::ClipboardFormatType::CustomPlatformType("zelko/sidebar-item")));
  EXPECT_EQ(*session->data().GetPickledData(
                ui::ClipboardFormatType::CustomPlatformType("zelko/sidebar-item")),
            std::string(4, '\0'));
  SidebarItemsScrollView* second_scroll =
      ContainerOf(second)->sidebar_control_view()->items_view();
  mouse(second, ui::EventType::kMouseDragged, item_point(second, 3, h / 2 + 4));
  EXPECT_NE(session->target(), second_scroll);
  EXPECT_EQ(session->current_operation(), ui::DragDropTypes::DRAG_NONE);
  mouse(second, ui::EventType::kMouseReleased, item_point(second, 3, h / 2 + 4));
  Settle(first);
  EXPECT_EQ(Describe(), "2,3,4,a.test");
  EXPECT_FALSE(views::Widget::IsDragging());

  // The same drag dropped in its own window moves the item there (and
  // the other window follows the service).
  mouse(first, ui::EventType::kMousePressed, item_point(first, 0, h / 2));
  mouse(first, ui::EventType::kMouseDragged, item_point(first, 0, h / 2 + 20));
  mouse(first, ui::EventType::kMouseDragged, item_point(first, 3, h / 2 + 4));
  EXPECT_EQ(views::internal::DragSession::Current()->current_operation(),
            ui::DragDropTypes::DRAG_MOVE);
  mouse(first, ui::EventType::kMouseReleased, item_point(first, 3, h / 2 + 4));
  Settle(first);
  Settle(second);
  EXPECT_EQ(Describe(), "3,4,a.test,2");
  EXPECT_EQ(ItemsOf(second)->item_view_at(3)->GetTooltipText(),
            ItemsOf(first)->item_view_at(3)->GetTooltipText());
}

// A site whose "/favicon.ico" is a Windows icon file (one 16 px picture of
// 32 bits a pixel, as most sites serve): the item shows its colour.
TEST_F(SidebarContainerViewTest, AWindowsIconFileFromTheSiteBecomesTheItemsIcon) {
  auto icon_file = [](uint32_t argb) {
    std::string ico("\0\0\1\0\1\0", 6);
    auto put32 = [](std::string& out, uint32_t v) {
      for (int b = 0; b < 4; ++b) {
        out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
      }
    };
    std::string dib;
    put32(dib, 40);
    put32(dib, 16);
    put32(dib, 32);  // twice the height: colours, then the mask
    dib += std::string("\1\0\x20\0", 4);
    dib += std::string(24, '\0');
    for (int i = 0; i < 16 * 16; ++i) {
      put32(dib, argb);
    }
    dib += std::string(16 * 4, '\0');
    ico += std::string("\x10\x10\0\0\1\0\x20\0", 8);
    put32(ico, static_cast<uint32_t>(dib.size()));
    put32(ico, 22);
    return ico + dib;
  };
  net::test_server::EmbeddedTestServer server;
  const std::string served = icon_file(0xFFE8590C);
  server.RegisterRequestHandler(base::BindRepeating(
      [](const std::string* body, const net::test_server::HttpRequest& request)
          -> std::unique_ptr<net::test_server::HttpResponse> {
        if (request.relative_url != "/favicon.ico") {
          return nullptr;
        }
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("image/x-icon");
        response->set_content(*body);
        return response;
      },
      &served));
  ASSERT_TRUE(server.Start());
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  RecordingModelObserver observer;
  ModelOf(browser)->AddObserver(&observer);
  service()->AddItem(SidebarItem::CreateWebItem(server.GetURL("/"), u"Icon"));
  for (int i = 0; i < 500 && observer.favicons < 1; ++i) {
    base::PlatformThread::Sleep(base::Milliseconds(5));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ(observer.favicons, 1);
  EXPECT_EQ(observer.favicon_color, 0xFFE8590Cu);
  ModelOf(browser)->RemoveObserver(&observer);
}

// A shared pinned tab whose own panel is open moves into another window
// when that window's placeholder is selected: its panel opens there.
TEST_F(SidePanelTabsTest, ASharedPinnedTabBringsItsOpenPanelToTheOtherWindow) {
  base::test::ScopedFeatureList shared;
  shared.InitAndEnableFeature(zelko::features::kZelkoSharedPinnedTabs);
  // The service's factory is built with the feature on; the service
  // follows the windows opened after it.
  zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
  ASSERT_TRUE(SharedPinnedTabService::GetForProfile(profile()));
  ZelkoBrowser* first = OpenTabsWithTheirPanels();
  first->tab_strip_model()->SetTabPinned(0, true);
  Wait(first, base::Milliseconds(10));
  content::WebContents* pinned = first->tab_strip_model()->GetWebContentsAt(0);
  ASSERT_TRUE(SharedPinnedTabService::IsSharedContents(pinned));
  first->tab_strip_model()->ActivateTabAt(0);
  SidePanelEntry* about = RegisterTabEntry(first, 0, u"About a");
  ASSERT_TRUE(about);
  ZelkoSidePanelCoordinator::FromBrowser(first)->Show(SidePanelEntryId::kAboutThisSite);
  ASSERT_EQ(ZelkoSidePanelCoordinator::FromBrowser(first)->current_entry(), about);

  ZelkoBrowser* second = Open(profile(), {"https://x.test/"});
  Wait(second, base::Milliseconds(200));
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(second);
  coordinator->AddActionItem(SidePanelEntryId::kAboutThisSite, 900);
  TabStripModel* tabs = second->tab_strip_model();
  ASSERT_GE(tabs->count(), 2);
  ASSERT_TRUE(SharedPinnedTabService::IsDummyContents(tabs->GetWebContentsAt(0)));
  tabs->ActivateTabAt(0);
  Wait(second, base::Milliseconds(200));
  Wait(first, base::Milliseconds(200));
  // The page itself is in the second window now, with its panel open.
  ASSERT_EQ(tabs->GetWebContentsAt(0), pinned);
  EXPECT_EQ(coordinator->current_entry(), about);
  EXPECT_TRUE(ContainerOf(second)->IsObservingEntry(about));
  EXPECT_TRUE(ViewOf(second)->side_panel()->GetVisible());
  // The first window lets go of it.
  EXPECT_FALSE(ContainerOf(first)->IsObservingEntry(about));
  EXPECT_NE(ZelkoSidePanelCoordinator::FromBrowser(first)->current_entry(), about);
}

}  // namespace

namespace {

void TypeInto(views::View* field, const std::u16string& text) {
  for (char16_t c : text) {
    field->OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_UNKNOWN, 0, c));
  }
  field->OnKeyPressed(ui::KeyEvent(ui::EventType::kKeyPressed, ui::VKEY_RETURN, 0));
}

}  // namespace

// The assistant's panel is each tab's own: opened (as the one-shot panel
// or the toolbar's button open it) it shows the active tab's
// conversation, another tab has its own, and a tab closed while its
// conversation shows takes it along. The sidebar has no assistant item
// to follow it.
TEST_F(SidePanelTabsTest, EachTabHasItsOwnAssistantConversation) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Wait(browser, base::Milliseconds(200));
  ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser);
  TabStripModel* tabs = browser->tab_strip_model();
  // As the product's tab helpers do for every regular tab (this fixture's
  // tabs get the platform's helpers alone); registered once only.
  for (int i = 0; i < tabs->count(); ++i) {
    EXPECT_TRUE(RegisterMirvelChatEntryForTab(tabs->GetWebContentsAt(i)));
    EXPECT_FALSE(RegisterMirvelChatEntryForTab(tabs->GetWebContentsAt(i)));
  }
  const SidePanelEntry::Key chat(SidePanelEntryId::kChatUI);
  EXPECT_FALSE(coordinator->global_registry()->GetEntryForKey(chat)) << "no window-wide chat";
  SidePanelEntry* chat_a =
      SidePanelRegistry::GetContextualRegistry(tabs->GetWebContentsAt(0))->GetEntryForKey(chat);
  SidePanelEntry* chat_b =
      SidePanelRegistry::GetContextualRegistry(tabs->GetWebContentsAt(1))->GetEntryForKey(chat);
  ASSERT_TRUE(chat_a && chat_b);
  EXPECT_NE(chat_a, chat_b);
  EXPECT_FALSE(ModelOf(browser)->GetIndexOf(BuiltIn::kMirvelChat));
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  auto chat_view = [&] {
    views::View* content = panel->content_view();
    return content && content->IsViewClass<MirvelChatSidePanelView>()
               ? static_cast<MirvelChatSidePanelView*>(content)
               : nullptr;
  };

  // Tab b is active: b's conversation opens, the sidebar shows with it.
  tabs->ActivateTabAt(1);
  coordinator->Show(SidePanelEntryId::kChatUI);
  Wait(browser, base::Milliseconds(200));
  EXPECT_EQ(coordinator->current_entry(), chat_b);
  EXPECT_TRUE(ContainerOf(browser)->GetVisible());
  EXPECT_TRUE(panel->GetVisible());
  ASSERT_TRUE(chat_view());
  EXPECT_TRUE(chat_view()->content_available());
  TypeInto(chat_view()->question_field(), u"  What is b about?  ");
  TypeInto(chat_view()->question_field(), u"   ");
  EXPECT_EQ(chat_view()->question_field()->GetText(), u"   ") << "a blank question is not sent";
  MirvelTabConversation* conversation_b =
      MirvelTabConversation::FromWebContents(tabs->GetWebContentsAt(1));
  ASSERT_TRUE(conversation_b);
  ASSERT_EQ(conversation_b->turns().size(), 2u);
  EXPECT_TRUE(conversation_b->turns()[0].from_user);
  EXPECT_EQ(conversation_b->turns()[0].text, u"What is b about?");
  EXPECT_FALSE(conversation_b->turns()[1].from_user);
  tabs->GetWebContentsAt(1)->SetTitle(u"All about bees");
  EXPECT_EQ(conversation_b->PageTitle(), u"All about bees") << "the tab's page as it is now";
  Draw(browser, "sidebar_assistant_tab_panel.png");

  // Tab a has no conversation open: the panel closes; a's own opens
  // empty.
  tabs->ActivateTabAt(0);
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  coordinator->Show(SidePanelEntryId::kChatUI);
  EXPECT_EQ(coordinator->current_entry(), chat_a);
  EXPECT_FALSE(MirvelTabConversation::FromWebContents(tabs->GetWebContentsAt(0))->turns().size());
  // Back to b: b's conversation, kept.
  tabs->ActivateTabAt(1);
  Wait(browser, base::Milliseconds(200));
  EXPECT_EQ(coordinator->current_entry(), chat_b);
  ASSERT_TRUE(chat_view());
  EXPECT_EQ(conversation_b->turns().size(), 2u);
  // Its close button closes the window's panel.
  Click(chat_view()->close_button());
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(coordinator->IsSidePanelShowing());
  // Closing tab a while its conversation shows leaves the window sound.
  tabs->ActivateTabAt(0);
  Wait(browser, base::Milliseconds(200));
  EXPECT_EQ(coordinator->current_entry(), chat_a);
  tabs->CloseWebContentsAt(0, 0);
  Wait(browser, base::Milliseconds(200));
  EXPECT_NE(coordinator->current_entry(), chat_a);
  EXPECT_EQ(tabs->count(), 1);
  EXPECT_EQ(g_dumps, 0);
}

// Private, Tor and guest windows' tabs have no assistant entry, as their
// sidebar has no assistant item.
TEST_F(SidePanelTabsTest, PrivateTorAndGuestTabsHaveNoAssistantEntry) {
  for (Profile* off_the_record : {incognito(), tor(), guest()}) {
  ZelkoBrowser* browser = Open(off_the_record, {"https://a.test/"});
  Wait(browser, base::Milliseconds(200));
  EXPECT_FALSE(RegisterMirvelChatEntryForTab(browser->tab_strip_model()->GetActiveWebContents()));
  SidePanelRegistry* registry = SidePanelRegistry::GetContextualRegistry(
      browser->tab_strip_model()->GetActiveWebContents());
  ASSERT_TRUE(registry);
  EXPECT_FALSE(registry->GetEntryForKey(SidePanelEntry::Key(SidePanelEntryId::kChatUI)));
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(SidePanelEntryId::kChatUI);
  EXPECT_FALSE(ZelkoSidePanelCoordinator::FromBrowser(browser)->IsSidePanelShowing());
  }
}

// The bookmarks panel lists the profile's bookmarks: the top level, then
// the folders, folded until clicked; a click opens a page in the active
// tab, a middle click in a new one; a bookmark added shows at once; a
// script address bookmarked is not opened.
TEST_F(SidebarContainerViewTest, BookmarksPanelListsTheProfilesFoldersAndOpensPages) {
  net::test_server::EmbeddedTestServer server;
  server.RegisterRequestHandler(base::BindRepeating(
      [](const net::test_server::HttpRequest&) -> std::unique_ptr<net::test_server::HttpResponse> {
        auto response = std::make_unique<net::test_server::BasicHttpResponse>();
        response->set_content_type("text/html");
        response->set_content("<title>page</title><p>page");
        return response;
      }));
  ASSERT_TRUE(server.Start());
  bookmarks::BookmarkModel* model = BookmarkModelFactory::GetForProfile(profile());
  ASSERT_TRUE(model);
  base::RunLoop loaded;
  model->RunWhenLoaded(loaded.QuitClosure());
  loaded.Run();
  const GURL tracker = server.GetURL("/tracker");
  const GURL wiki = server.GetURL("/wiki");
  ASSERT_TRUE(model->AddURLInFolder(u"Work", u"Issue tracker", tracker));
  ASSERT_TRUE(model->AddURL(u"News of the day", server.GetURL("/news")));
  ASSERT_TRUE(model->AddURLInFolder(u"Recipes", u"Winter soup", server.GetURL("/soup")));
  ASSERT_TRUE(model->AddURLInFolder(u"Work", u"Team wiki", wiki));
  ASSERT_TRUE(model->AddURLInFolder(u"Work", u"Bookmarklet", GURL("javascript:alert(1)")));

  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kBookmarks);
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ASSERT_TRUE(panel->content_view() &&
              panel->content_view()->IsViewClass<ZelkoBookmarksSidePanelView>());
  auto* content = static_cast<ZelkoBookmarksSidePanelView*>(panel->content_view());
  EXPECT_TRUE(content->content_available());
  auto describe = [&] {
    std::string out;
    for (const ZelkoBookmarksSidePanelView::Row& row : content->rows()) {
      out += (out.empty() ? "" : "|") +
             (row.is_folder ? (row.expanded ? "v " : "> ") + base::UTF16ToUTF8(row.folder)
                            : (row.folder.empty() ? "" : "  ") + base::UTF16ToUTF8(row.bookmark.title));
    }
    return out;
  };
  EXPECT_EQ(describe(), "News of the day|> Work|> Recipes");
  // A click on the row opens the folder where it is, a second one folds it.
  auto click_row = [&](size_t row, int flags = ui::EF_LEFT_MOUSE_BUTTON) {
    views::View* list = content->list_view();
    const gfx::Point at(40, static_cast<int>(row) * ZelkoBookmarksSidePanelView::kRowHeight + 10);
    list->OnMousePressed(ui::MouseEvent(ui::EventType::kMousePressed, at, flags));
    list->OnMouseReleased(ui::MouseEvent(ui::EventType::kMouseReleased, at, flags));
  };
  click_row(1);
  EXPECT_EQ(describe(), "News of the day|v Work|  Issue tracker|  Team wiki|  Bookmarklet|> Recipes");
  Draw(browser, "sidebar_bookmarks_panel.png");
  click_row(1);
  EXPECT_EQ(describe(), "News of the day|> Work|> Recipes");
  click_row(1);

  // A page opens in the active tab.
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  auto wait_for = [&](content::WebContents* contents, const GURL& url) {
    for (int i = 0; i < 500 && contents->GetLastCommittedURL() != url; ++i) {
      base::PlatformThread::Sleep(base::Milliseconds(5));
      base::RunLoop().RunUntilIdle();
    }
    return contents->GetLastCommittedURL() == url;
  };
  click_row(2);
  EXPECT_TRUE(wait_for(tab, tracker));
  EXPECT_EQ(browser->tab_strip_model()->count(), 1);
  // A middle click opens one behind it.
  click_row(3, ui::EF_MIDDLE_MOUSE_BUTTON);
  ASSERT_EQ(browser->tab_strip_model()->count(), 2);
  EXPECT_EQ(browser->tab_strip_model()->GetActiveWebContents(), tab);
  EXPECT_TRUE(wait_for(browser->tab_strip_model()->GetWebContentsAt(1), wiki));
  // The bookmarklet opens nothing.
  click_row(4);
  click_row(4, ui::EF_MIDDLE_MOUSE_BUTTON);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(browser->tab_strip_model()->count(), 2);
  EXPECT_EQ(tab->GetLastCommittedURL(), tracker);
  // Below the last row nothing happens.
  click_row(40);
  EXPECT_EQ(content->rows().size(), 6u);

  // Bookmarked meanwhile: shown at once.
  ASSERT_TRUE(model->AddURL(u"Later", server.GetURL("/later")));
  EXPECT_EQ(describe(),
            "News of the day|Later|v Work|  Issue tracker|  Team wiki|  Bookmarklet|> Recipes");
}

// With the rounded-corners look the panel has its shadow: under the panel
// among its siblings once the panel is in its window, following its
// bounds and visibility. The shadow, the panel and their parent may go in
// any order.
TEST_F(SidebarContainerViewTest, PanelShadowFollowsThePanelAndGoesInAnyOrder) {
  base::test::ScopedFeatureList rounded(zelko::features::kZelkoWebViewRoundedCorners);
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Settle(browser);
  ZelkoSidePanel* panel = ContainerOf(browser)->zelko_side_panel();
  ASSERT_TRUE(panel->shadow());
  views::View* shadow = panel->shadow()->shadow_view();
  ASSERT_TRUE(shadow) << "placed once the panel joined its window";
  ASSERT_EQ(shadow->parent(), panel->parent());
  EXPECT_EQ(*panel->parent()->GetIndexOf(shadow) + 1, *panel->parent()->GetIndexOf(panel));
  EXPECT_FALSE(shadow->GetVisible());
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Show(sidebar::SidePanelEntryId::kReadingList);
  Settle(browser);
  ASSERT_TRUE(panel->GetVisible());
  const gfx::Insets margin = panel->shadow()->GetShadowMargin();
  const gfx::Rect expected(panel->x() - margin.left(), panel->y() - margin.top(),
                           panel->width() + margin.width(), panel->height() + margin.height());
  EXPECT_EQ(shadow->bounds(), expected);
  EXPECT_TRUE(shadow->GetVisible());
  Draw(browser, "sidebar_panel_rounded_with_shadow.png");
  ZelkoSidePanelCoordinator::FromBrowser(browser)->Close();
  Settle(browser);
  EXPECT_FALSE(shadow->GetVisible());
  // A popup window's panel has none.
  ZelkoBrowser* popup = Open(profile(), {"https://a.test/"}, Browser::TYPE_POPUP);
  ZelkoBrowserView* popup_view = ViewOf(popup);
  if (popup_view && popup_view->sidebar_container_view()) {
    EXPECT_FALSE(popup_view->sidebar_container_view()->zelko_side_panel()->shadow());
  }

  // The orders of going, on a plain tree: the parent first (taking the
  // shadowed view and the shadow's view), the shadow first, the view first.
  for (int order = 0; order < 3; ++order) {
    SCOPED_TRACE(order);
    auto parent = std::make_unique<views::View>();
    views::View* view = parent->AddChildView(std::make_unique<views::View>());
    view->SetBounds(10, 10, 100, 50);
    auto owned_shadow = CreateContentsShadow(view);
    ASSERT_TRUE(owned_shadow->shadow_view());
    EXPECT_EQ(parent->children().size(), 2u);
    if (order == 0) {
      parent.reset();
      EXPECT_FALSE(owned_shadow->shadow_view());
      EXPECT_FALSE(owned_shadow->view());
      owned_shadow.reset();
    } else if (order == 1) {
      owned_shadow.reset();
      EXPECT_EQ(parent->children().size(), 1u);
    } else {
      std::unique_ptr<views::View> gone = parent->RemoveChildViewT(view);
      gone.reset();
      EXPECT_FALSE(owned_shadow->view());
      owned_shadow.reset();
      EXPECT_EQ(parent->children().size(), 0u) << "the shadow's view goes with the view";
    }
  }
}
