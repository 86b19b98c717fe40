// Drag and drop between real views of real widgets: a drag starts past the
// threshold from a view that allows it, carries formats of the program's
// own, reaches only targets that name one of its formats (or take any),
// crosses into another widget, ends by a drop, Escape or the source's end,
// and forgets a source or target that leaves the tree mid-drag (run under
// ASan too). The exchange data bounds what it keeps.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "ui/base/dragdrop/os_exchange_data.h"
#include "ui/views/widget/drag_session.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

const ui::ClipboardFormatType& TabFormat() {
  static const ui::ClipboardFormatType* type =
      new ui::ClipboardFormatType(ui::ClipboardFormatType::CustomPlatformType("application/x-talvex-tab"));
  return *type;
}

// Drags its tab id in the tab format (and a title as text).
class TabSource : public View, public DragController {
  METADATA_HEADER(TabSource, View)

 public:
  explicit TabSource(std::string id) : id_(std::move(id)) { set_drag_controller(this); }
  ~TabSource() override { set_drag_controller(nullptr); }

  void WriteDragDataForView(View* sender, const gfx::Point& press_pt,
                            ui::OSExchangeData* data) override {
    data->SetPickledData(TabFormat(), id_);
    data->SetString(u"title of " + std::u16string(id_.begin(), id_.end()));
    press_points.push_back(press_pt);
  }
  int GetDragOperationsForView(View* sender, const gfx::Point& press_pt) override {
    return ui::DragDropTypes::DRAG_MOVE | ui::DragDropTypes::DRAG_COPY;
  }
  void OnDragDone() override { ++done; }

  std::vector<gfx::Point> press_points;
  int done = 0;

 private:
  std::string id_;
};
BEGIN_METADATA(TabSource, "ui/views/widget/drag_and_drop_unittest")

// A drop target that logs what it hears.
class Target : public View {
  METADATA_HEADER(Target, View)

 public:
  Target(int formats, std::set<ui::ClipboardFormatType> types, int operation)
      : formats_(formats), types_(std::move(types)), operation_(operation) {}

  bool GetDropFormats(int* formats, std::set<ui::ClipboardFormatType>* types) override {
    *formats = formats_;
    *types = types_;
    return formats_ || !types_.empty();
  }
  bool CanDrop(const ui::OSExchangeData& data) override { return true; }
  void OnDragEntered(const ui::DropTargetEvent& event) override {
    log.push_back("enter");
    if (on_enter) {
      on_enter();
    }
  }
  int OnDragUpdated(const ui::DropTargetEvent& event) override {
    log.push_back("update " + std::to_string(event.location().x) + "," +
                  std::to_string(event.location().y));
    return operation_;
  }
  void OnDragExited() override { log.push_back("exit"); }
  ui::mojom::DragOperation OnPerformDrop(const ui::DropTargetEvent& event) override {
    dropped = event.data().GetPickledData(TabFormat()).value_or("none");
    log.push_back("drop");
    return event.source_operations() & ui::DragDropTypes::DRAG_MOVE ? ui::mojom::DragOperation::kMove
                                                                      : ui::mojom::DragOperation::kCopy;
  }

  std::vector<std::string> log;
  std::string dropped;
  std::function<void()> on_enter;

 private:
  int formats_;
  std::set<ui::ClipboardFormatType> types_;
  int operation_;
};
BEGIN_METADATA(Target, "ui/views/widget/drag_and_drop_unittest")

class DragAndDropTest : public testing::Test {
 protected:
  DragAndDropTest() {
    for (Widget* widget : {&first_, &second_}) {
      Widget::InitParams params;
      params.bounds = gfx::Rect(0, 0, 400, 200);
      widget->Init(std::move(params));
      widget->SetContentsView(std::make_unique<View>());
    }
    View* contents = first_.GetContentsView();
    source_ = contents->AddChildView(std::make_unique<TabSource>("tab-7"));
    source_->SetBounds(0, 0, 100, 50);
    tabs_ = contents->AddChildView(
        std::make_unique<Target>(0, std::set<ui::ClipboardFormatType>{TabFormat()},
                                 ui::DragDropTypes::DRAG_MOVE));
    tabs_->SetBounds(200, 0, 100, 50);
    files_ = contents->AddChildView(std::make_unique<Target>(
        ui::OSExchangeData::FILE_NAME, std::set<ui::ClipboardFormatType>{}, ui::DragDropTypes::DRAG_COPY));
    files_->SetBounds(0, 100, 100, 50);
    other_strip_ = second_.GetContentsView()->AddChildView(
        std::make_unique<Target>(0, std::set<ui::ClipboardFormatType>{TabFormat()},
                                 ui::DragDropTypes::DRAG_COPY | ui::DragDropTypes::DRAG_LINK));
    other_strip_->SetBounds(0, 0, 400, 50);
  }
  ~DragAndDropTest() override { Widget::CancelShellDrag(); }

  void Mouse(Widget* widget, ui::EventType type, gfx::Point point) {
    ui::MouseEvent event(type, point, ui::EF_LEFT_MOUSE_BUTTON);
    widget->OnMouseEvent(&event);
  }
  void StartDrag() {
    Mouse(&first_, ui::EventType::kMousePressed, {10, 10});
    Mouse(&first_, ui::EventType::kMouseDragged, {30, 12});
  }

  base::test::TaskEnvironment env_;
  Widget first_;
  Widget second_;
  TabSource* source_ = nullptr;
  Target* tabs_ = nullptr;
  Target* files_ = nullptr;
  Target* other_strip_ = nullptr;
};

TEST_F(DragAndDropTest, ACustomFormatReachesOnlyTargetsThatNameIt) {
  Mouse(&first_, ui::EventType::kMousePressed, {10, 10});
  Mouse(&first_, ui::EventType::kMouseDragged, {15, 14});
  EXPECT_FALSE(Widget::IsDragging()) << "within the threshold";
  Mouse(&first_, ui::EventType::kMouseDragged, {30, 12});
  ASSERT_TRUE(Widget::IsDragging());
  EXPECT_EQ(std::vector<gfx::Point>{gfx::Point(10, 10)}, source_->press_points);

  // Over the file target: the tab data is in none of its formats.
  Mouse(&first_, ui::EventType::kMouseDragged, {50, 120});
  EXPECT_TRUE(files_->log.empty());
  // Over the tab target, then the drop there.
  Mouse(&first_, ui::EventType::kMouseDragged, {210, 20});
  Mouse(&first_, ui::EventType::kMouseDragged, {220, 25});
  Mouse(&first_, ui::EventType::kMouseReleased, {220, 25});
  EXPECT_EQ((std::vector<std::string>{"enter", "update 10,20", "update 20,25", "update 20,25", "drop"}),
            tabs_->log);
  EXPECT_EQ("tab-7", tabs_->dropped);
  EXPECT_EQ(1, source_->done);
  EXPECT_FALSE(Widget::IsDragging());

  // The same data as files would reach the file target.
  auto files = std::make_unique<ui::OSExchangeData>();
  ASSERT_TRUE(files->SetFilenames({base::FilePath("/tmp/a.txt")}));
  first_.RunShellDrag(nullptr, std::move(files), ui::DragDropTypes::DRAG_COPY);
  Mouse(&first_, ui::EventType::kMouseMoved, {50, 120});
  Mouse(&first_, ui::EventType::kMouseReleased, {50, 120});
  EXPECT_EQ((std::vector<std::string>{"enter", "update 50,20", "update 50,20", "drop"}), files_->log);
  EXPECT_EQ("none", files_->dropped);
}

TEST_F(DragAndDropTest, ADragCrossesIntoAnotherWidgetAndKeepsToAllowedOperations) {
  StartDrag();
  Mouse(&first_, ui::EventType::kMouseDragged, {210, 20});
  // The pointer leaves the first window for the second.
  Mouse(&second_, ui::EventType::kMouseMoved, {100, 30});
  EXPECT_EQ("exit", tabs_->log.back());
  EXPECT_EQ("enter", other_strip_->log[0]);
  // It asked for copy and link; the source allows move and copy.
  EXPECT_EQ(ui::DragDropTypes::DRAG_COPY, internal::DragSession::Current()->current_operation());
  Mouse(&second_, ui::EventType::kMouseReleased, {100, 30});
  EXPECT_EQ("tab-7", other_strip_->dropped);
  EXPECT_EQ(1, source_->done);
  // A target that refuses every operation here gets no drop.
  StartDrag();
  Target* refusing = second_.GetContentsView()->AddChildView(std::make_unique<Target>(
      0, std::set<ui::ClipboardFormatType>{TabFormat()}, ui::DragDropTypes::DRAG_LINK));
  refusing->SetBounds(0, 100, 400, 50);
  Mouse(&second_, ui::EventType::kMouseMoved, {100, 120});
  Mouse(&second_, ui::EventType::kMouseReleased, {100, 120});
  EXPECT_EQ((std::vector<std::string>{"enter", "update 100,20", "update 100,20", "exit"}), refusing->log);
  EXPECT_EQ(2, source_->done);
}

TEST_F(DragAndDropTest, EscapeEndsTheDragWithoutADrop) {
  StartDrag();
  Mouse(&first_, ui::EventType::kMouseDragged, {210, 20});
  ui::KeyEvent escape(ui::EventType::kKeyPressed, ui::VKEY_ESCAPE, 0);
  second_.OnKeyEvent(&escape);
  EXPECT_FALSE(Widget::IsDragging());
  EXPECT_EQ((std::vector<std::string>{"enter", "update 10,20", "exit"}), tabs_->log);
  EXPECT_EQ(1, source_->done);
  // The release that follows is an ordinary one.
  Mouse(&first_, ui::EventType::kMouseReleased, {210, 20});
  EXPECT_EQ(3u, tabs_->log.size());
}

TEST_F(DragAndDropTest, SourcesAndTargetsThatLeaveMidDragAreForgotten) {
  // The target destroys itself as the drag enters it; the source goes
  // before the drop; the drop lands in the other window.
  StartDrag();
  tabs_->on_enter = [this] { std::unique_ptr<View> gone = first_.GetContentsView()->RemoveChildViewT(tabs_); };
  Mouse(&first_, ui::EventType::kMouseDragged, {210, 20});
  EXPECT_EQ(nullptr, internal::DragSession::Current()->target());
  Mouse(&first_, ui::EventType::kMouseDragged, {220, 22});
  std::unique_ptr<View> source = first_.GetContentsView()->RemoveChildViewT(source_);
  EXPECT_EQ(nullptr, internal::DragSession::Current()->source());
  Mouse(&second_, ui::EventType::kMouseDragged, {10, 10});
  source.reset();
  Mouse(&second_, ui::EventType::kMouseReleased, {10, 10});
  EXPECT_EQ("tab-7", other_strip_->dropped);
  EXPECT_FALSE(Widget::IsDragging());

  // A source view under a press that goes before the drag starts.
  auto* again = first_.GetContentsView()->AddChildView(std::make_unique<TabSource>("tab-8"));
  again->SetBounds(0, 0, 100, 50);
  Mouse(&first_, ui::EventType::kMousePressed, {10, 10});
  std::unique_ptr<View> gone = first_.GetContentsView()->RemoveChildViewT(again);
  gone.reset();
  Mouse(&first_, ui::EventType::kMouseDragged, {60, 10});
  EXPECT_FALSE(Widget::IsDragging());
}

TEST_F(DragAndDropTest, TheTargetsWidgetGoingEndsOnlyTheTargetsPart) {
  auto third = std::make_unique<Widget>();
  third->Init(Widget::InitParams());
  third->SetBounds({0, 0, 200, 100});
  third->SetContentsView(std::make_unique<View>());
  auto* target = third->GetContentsView()->AddChildView(std::make_unique<Target>(
      0, std::set<ui::ClipboardFormatType>{TabFormat()}, ui::DragDropTypes::DRAG_MOVE));
  target->SetBounds(0, 0, 200, 100);
  StartDrag();
  Mouse(third.get(), ui::EventType::kMouseDragged, {10, 10});
  EXPECT_EQ(target, internal::DragSession::Current()->target());
  third.reset();
  EXPECT_EQ(nullptr, internal::DragSession::Current()->target());
  Mouse(&first_, ui::EventType::kMouseReleased, {50, 190});
  EXPECT_EQ(1, source_->done);
}

TEST(OSExchangeDataTest, FormatsAndBounds) {
  ui::OSExchangeData data;
  EXPECT_FALSE(data.HasAnyFormat(ui::OSExchangeData::STRING | ui::OSExchangeData::URL, {TabFormat()}));
  data.SetURL(GURL("https://example.test/a"), u"A page");
  GURL url;
  std::u16string title;
  ASSERT_TRUE(data.GetURLAndTitle(&url, &title));
  EXPECT_EQ("https://example.test/a", url.spec());
  EXPECT_EQ(u"A page", title);
  // A URL drag reads as text too.
  EXPECT_EQ(u"https://example.test/a", data.GetString());
  EXPECT_TRUE(data.HasAnyFormat(ui::OSExchangeData::STRING, {}));

  ui::OSExchangeData bad;
  bad.SetURL(GURL("not a url"), u"x");
  EXPECT_FALSE(bad.GetURLAndTitle(&url, &title));

  // A custom value is bounded, and the standard formats' names are taken.
  EXPECT_TRUE(data.SetPickledData(TabFormat(), std::string(ui::OSExchangeData::kMaxCustomDataSize, 'x')));
  EXPECT_FALSE(data.SetPickledData(TabFormat(), std::string(ui::OSExchangeData::kMaxCustomDataSize + 1, 'y')));
  EXPECT_EQ(ui::OSExchangeData::kMaxCustomDataSize, data.GetPickledData(TabFormat())->size());
  EXPECT_FALSE(data.SetPickledData(ui::ClipboardFormatType::PlainTextType(), "x"));
  EXPECT_FALSE(data.HasCustomFormat(ui::ClipboardFormatType::CustomPlatformType("text/other")));
  EXPECT_FALSE(data.SetFilenames(std::vector<base::FilePath>(ui::OSExchangeData::kMaxFilenames + 1)));
  EXPECT_FALSE(data.HasFile());

  // The drag's picture: bounded, the pointer on it; a refused one keeps
  // the picture there was; copies share it.
  const int max = ui::OSExchangeData::kMaxDragImageSide;
  auto picture = [](int width, int height) {
    return gfx::Bitmap(width, height,
                       std::vector<uint32_t>(static_cast<size_t>(width) * height, 0xFF336699));
  };
  EXPECT_TRUE(data.drag_image().empty());
  const struct {
    int width, height, x, y;
    bool kept;
  } images[] = {
      {40, 32, 10, 8, true},      {40, 32, 40, 32, true},   {max, max, 0, 0, true},
      {max + 1, 10, 0, 0, false}, {10, max + 1, 0, 0, false}, {40, 32, 41, 0, false},
      {40, 32, -1, 0, false},     {40, 32, 0, 33, false},
  };
  for (const auto& c : images) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
    ui::OSExchangeData with_image;
    ASSERT_TRUE(with_image.SetDragImage(picture(5, 5), gfx::Vector2d(1, 2)));
    EXPECT_EQ(with_image.SetDragImage(picture(c.width, c.height), gfx::Vector2d(c.x, c.y)), c.kept);
    EXPECT_EQ(with_image.drag_image().width(), c.kept ? c.width : 5);
    EXPECT_EQ(with_image.drag_image_offset().x, c.kept ? c.x : 1);
    const ui::OSExchangeData copy = with_image;
    EXPECT_TRUE(copy.drag_image().SharesPixelsWith(with_image.drag_image()));
  }
}

}  // namespace
}  // namespace views
