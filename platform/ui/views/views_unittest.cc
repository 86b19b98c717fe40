// The toolkit as a whole: a small window laid out, drawn to a PNG and
// driven by mouse, gesture and key events through its widget.
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "ui/color/color_provider.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/scroll_view.h"
#include "ui/views/controls/textfield.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"
#include "ui/views/window/dialog_delegate.h"

namespace views {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;

base::FilePath OutputPath(const std::string& name) {
  const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
  EXPECT_TRUE(base::CreateDirectory(dir)) << dir.value();
  return dir.AppendASCII(name);
}

// A browser-like window: a toolbar row of three buttons and a text field
// over a scroll view of twenty rows.
class ToolkitWindowTest : public testing::Test {
 protected:
  ToolkitWindowTest() {
    Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, kWidth, kHeight);
    params.name = "ToolkitWindow";
    widget_.Init(std::move(params));

    auto contents = std::make_unique<View>();
    auto* column = contents->SetLayoutManager(
        std::make_unique<BoxLayout>(BoxLayout::Orientation::kVertical));
    contents->SetBackground(CreateThemedSolidBackground(ui::kColorWindowBackground));

    auto toolbar = std::make_unique<View>();
    auto* row = toolbar->SetLayoutManager(std::make_unique<FlexLayout>());
    row->SetInteriorMargin(gfx::Insets(8)).SetBetweenChildSpacing(8).SetCrossAxisAlignment(
        LayoutAlignment::kCenter);
    toolbar->SetBackground(CreateThemedSolidBackground(ui::kColorToolbarBackground));
    for (const char16_t* label : {u"Back", u"Forward", u"Reload"}) {
      auto* button = toolbar->AddChildView(std::make_unique<MdTextButton>(
          base::BindRepeating(&ToolkitWindowTest::Pressed, base::Unretained(this),
                              std::u16string(label)),
          label));
      buttons_.push_back(button);
    }
    buttons_[2]->SetStyle(MdTextButton::Style::kProminent);
    textfield_ = toolbar->AddChildView(std::make_unique<Textfield>());
    textfield_->SetPlaceholderText(u"Search or type an address");
    row->SetFlexForView(textfield_, 1);
    toolbar_ = contents->AddChildView(std::move(toolbar));

    scroll_view_ = contents->AddChildView(std::make_unique<ScrollView>());
    auto list = std::make_unique<View>();
    list->SetLayoutManager(
        std::make_unique<BoxLayout>(BoxLayout::Orientation::kVertical, gfx::Insets(8), 4));
    for (int i = 1; i <= 20; ++i) {
      list->AddChildView(std::make_unique<Label>(u"Row " + std::u16string(1, u'0' + i / 10) +
                                                 std::u16string(1, u'0' + i % 10)));
    }
    scroll_view_->SetContents(std::move(list));
    column->SetFlexForView(scroll_view_, 1);
    widget_.SetContentsView(std::move(contents));
    widget_.Show();
  }

  void Pressed(std::u16string label) { pressed_.push_back(label); }

  void Click(View* view) {
    const gfx::Point center = view->GetBoundsInRootView().CenterPoint();
    ui::MouseEvent press(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget_.OnMouseEvent(&press);
    ui::MouseEvent release(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget_.OnMouseEvent(&release);
  }

  void Type(ui::KeyboardCode key_code, char16_t character = 0, int flags = 0) {
    ui::KeyEvent event(ui::EventType::kKeyPressed, key_code, flags, character);
    widget_.OnKeyEvent(&event);
  }

  SkColor Color(ui::ColorId id) const { return widget_.GetColorProvider()->GetColor(id); }

  base::test::TaskEnvironment task_environment_;
  Widget widget_;
  View* toolbar_ = nullptr;
  std::vector<MdTextButton*> buttons_;
  Textfield* textfield_ = nullptr;
  ScrollView* scroll_view_ = nullptr;
  std::vector<std::u16string> pressed_;
};

TEST_F(ToolkitWindowTest, ToolbarRowAndScrollViewAreLaidOutAndDrawn) {
  std::unique_ptr<gfx::Canvas> canvas = widget_.Paint();
  ASSERT_TRUE(canvas->WriteToPng(OutputPath("toolkit_window.png")));

  // The toolbar spans the window at the top; its height is the tallest
  // child plus the margins.
  const int row_height = std::max(buttons_[0]->GetPreferredSize().height(),
                                  textfield_->GetPreferredSize().height());
  EXPECT_EQ(gfx::Rect(0, 0, kWidth, row_height + 16), toolbar_->bounds());
  // Buttons in order, each at its preferred width, eight apart.
  int x = 8;
  for (MdTextButton* button : buttons_) {
    SCOPED_TRACE(button->x());
    EXPECT_EQ(x, button->x());
    EXPECT_EQ(button->GetPreferredSize().width(), button->width());
    x = button->bounds().right() + 8;
  }
  // The text field takes the rest of the row.
  EXPECT_EQ(x, textfield_->x());
  EXPECT_EQ(kWidth - 8, textfield_->bounds().right());
  // The scroll view fills the window below the toolbar; the twenty rows
  // do not fit, so it has a scroll bar and can scroll.
  EXPECT_EQ(gfx::Rect(0, toolbar_->height(), kWidth, kHeight - toolbar_->height()),
            scroll_view_->bounds());
  EXPECT_TRUE(scroll_view_->IsVerticalScrollBarVisible());
  EXPECT_GT(scroll_view_->GetMaxScrollOffset(), 0);
  EXPECT_EQ(kWidth - ScrollView::kScrollBarWidth, scroll_view_->viewport()->width());

  // Pixels: the toolbar's colour in its margin, the prominent button's
  // fill, the window's colour right of the rows, and the scroll bar's thumb
  // at the top of its track.
  EXPECT_EQ(Color(ui::kColorToolbarBackground), canvas->GetPixel(2, 2));
  const gfx::Rect reload = buttons_[2]->GetBoundsInRootView();
  EXPECT_EQ(Color(ui::kColorButtonBackgroundProminent),
            canvas->GetPixel(reload.x() + 3, reload.CenterPoint().y));
  EXPECT_EQ(Color(ui::kColorWindowBackground),
            canvas->GetPixel(kWidth - 40, scroll_view_->y() + 20));
  EXPECT_EQ(Color(ui::kColorScrollbarThumb),
            canvas->GetPixel(kWidth - ScrollView::kScrollBarWidth / 2, scroll_view_->y() + 10));
  // Text is drawn: the first row's label has pixels darker than the window.
  const gfx::Rect first_row = scroll_view_->contents()->children()[0]->GetBoundsInRootView();
  bool dark = false;
  for (int px = first_row.x(); px < first_row.right() && !dark; ++px) {
    for (int py = first_row.y(); py < first_row.bottom() && !dark; ++py) {
      dark = SkColorGetR(canvas->GetPixel(px, py)) < 0x80;
    }
  }
  EXPECT_TRUE(dark);
}

TEST_F(ToolkitWindowTest, ClicksTapsAndKeysReachTheirViews) {
  Click(buttons_[1]);
  // A press that leaves the button before its release is given up.
  const gfx::Point inside = buttons_[0]->GetBoundsInRootView().CenterPoint();
  ui::MouseEvent press(ui::EventType::kMousePressed, inside, ui::EF_LEFT_MOUSE_BUTTON);
  widget_.OnMouseEvent(&press);
  ui::MouseEvent release(ui::EventType::kMouseReleased, {kWidth - 2, kHeight - 2},
                         ui::EF_LEFT_MOUSE_BUTTON);
  widget_.OnMouseEvent(&release);
  ui::GestureEvent tap(ui::EventType::kGestureTap,
                       buttons_[2]->GetBoundsInRootView().CenterPoint(), 0);
  widget_.OnGestureEvent(&tap);
  buttons_[0]->SetEnabled(false);
  Click(buttons_[0]);
  EXPECT_EQ((std::vector<std::u16string>{u"Forward", u"Reload"}), pressed_);

  // Tab walks the focusable views in order, skipping the disabled button.
  FocusManager* focus = widget_.GetFocusManager();
  Type(ui::VKEY_TAB);
  EXPECT_EQ(buttons_[1], focus->GetFocusedView());
  Type(ui::VKEY_TAB);
  Type(ui::VKEY_TAB);
  EXPECT_EQ(textfield_, focus->GetFocusedView());
  for (char16_t c : std::u16string(u"tavx")) {
    Type(ui::VKEY_A, c);
  }
  Type(ui::VKEY_LEFT);
  Type(ui::VKEY_BACK);
  EXPECT_EQ(u"tax", textfield_->GetText());
  Type(ui::VKEY_TAB, 0, ui::EF_SHIFT_DOWN);
  EXPECT_EQ(buttons_[2], focus->GetFocusedView());
  Type(ui::VKEY_SPACE, u' ');
  EXPECT_EQ(u"Reload", pressed_.back());

  // Scroll gestures move the rows, within bounds.
  ui::GestureEvent scroll(ui::EventType::kGestureScrollUpdate,
                          scroll_view_->GetBoundsInRootView().CenterPoint(), 0, 10000);
  widget_.OnGestureEvent(&scroll);
  EXPECT_EQ(scroll_view_->GetMaxScrollOffset(), scroll_view_->GetScrollOffset());
}

class CountingTarget : public ui::AcceleratorTarget {
 public:
  explicit CountingTarget(bool takes) : takes_(takes) {}
  bool AcceleratorPressed(const ui::Accelerator&) override {
    ++count;
    return takes_;
  }
  bool CanHandleAccelerators() const override { return true; }
  int count = 0;

 private:
  bool takes_;
};

TEST_F(ToolkitWindowTest, ShortcutsRunBeforeTheFocusedViewSeesTheKey) {
  CountingTarget older(true);
  CountingTarget newer(false);
  CountingTarget high(false);
  FocusManager* focus = widget_.GetFocusManager();
  const ui::Accelerator ctrl_l(ui::VKEY_L, ui::EF_CONTROL_DOWN);
  focus->RegisterAccelerator(ctrl_l, FocusManager::AcceleratorPriority::kNormal, &older);
  focus->RegisterAccelerator(ctrl_l, FocusManager::AcceleratorPriority::kNormal, &newer);
  focus->RegisterAccelerator(ctrl_l, FocusManager::AcceleratorPriority::kHigh, &high);
  textfield_->RequestFocus();
  Type(ui::VKEY_L, u'l', ui::EF_CONTROL_DOWN);
  // Every target that declined was asked, high priority first, then the
  // newest; the one that took it ended the walk.
  EXPECT_EQ(1, high.count);
  EXPECT_EQ(1, newer.count);
  EXPECT_EQ(1, older.count);
  EXPECT_EQ(u"", textfield_->GetText());
  focus->UnregisterAccelerators(&older);
  Type(ui::VKEY_L, u'l', ui::EF_CONTROL_DOWN);
  EXPECT_EQ(1, older.count);
  EXPECT_EQ(2, newer.count);
  // Unregistered shortcuts and plain keys reach the text field.
  Type(ui::VKEY_L, u'l');
  EXPECT_EQ(u"l", textfield_->GetText());
}

TEST(ColorProviderTest, LaterMixersReplaceAndBuildOnEarlierOnes) {
  ui::ColorProvider provider;
  ui::AddUiColorMixers(&provider, ui::ColorProvider::ColorMode::kLight);
  const SkColor accent = provider.GetColor(ui::kColorAccent);
  EXPECT_EQ(accent, provider.GetColor(ui::kColorButtonBackgroundProminent));
  ui::ColorMixer& product = provider.AddMixer();
  constexpr ui::ColorId kProductId = ui::kUiColorsEnd + 1;
  product.Set(ui::kColorAccent, ui::SetColor(0xFF123456));
  product.Set(kProductId, ui::Blend(ui::FromId(ui::kColorAccent), ui::SetColor(SK_ColorWHITE), 0));
  // The replaced accent is what later readers see; earlier mixers' results
  // that were computed from the old accent keep it.
  EXPECT_EQ(0xFF123456u, provider.GetColor(ui::kColorAccent));
  EXPECT_EQ(accent, provider.GetColor(ui::kColorButtonBackgroundProminent));
  EXPECT_EQ(SK_ColorWHITE, provider.GetColor(kProductId));
  EXPECT_FALSE(provider.HasColor(kProductId + 1));
  EXPECT_EQ(ui::ColorProvider::kPlaceholderColor, provider.GetColor(kProductId + 1));
}

// A theme that paints the toolbar in one colour and counts its calls.
class ToolbarTheme : public ui::ThemeSupplier {
 public:
  explicit ToolbarTheme(SkColor toolbar) : ui::ThemeSupplier(ThemeType::kCustom), toolbar_(toolbar) {}
  void AddColorMixers(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) const override {
    provider->AddMixer().Set(ui::kColorToolbarBackground, ui::SetColor(toolbar_));
    ++calls;
  }
  mutable int calls = 0;

 private:
  ~ToolbarTheme() override = default;
  const SkColor toolbar_;
};

void PaintToolbarGrey(ui::ColorProvider* provider, ui::ColorProvider::ColorMode) {
  provider->AddMixer().Set(ui::kColorToolbarBackground, ui::SetColor(0xFF888888));
}

TEST(WidgetThemeTest, TheCustomThemesMixersRunAfterTheEmbeddersHook) {
  Widget::SetColorMixerHook(&PaintToolbarGrey);
  auto theme = base::MakeRefCounted<ToolbarTheme>(0xFF2A0D58);
  Widget themed;
  Widget::InitParams params;
  params.custom_theme = theme;
  themed.Init(std::move(params));
  Widget plain;
  plain.Init(Widget::InitParams());
  Widget::SetColorMixerHook(nullptr);

  EXPECT_EQ(1, theme->calls);
  EXPECT_EQ(theme.get(), themed.GetCustomTheme());
  EXPECT_EQ(0xFF2A0D58u, themed.GetColorProvider()->GetColor(ui::kColorToolbarBackground));
  EXPECT_EQ(nullptr, plain.GetCustomTheme());
  EXPECT_EQ(0xFF888888u, plain.GetColorProvider()->GetColor(ui::kColorToolbarBackground));
  // The base's queries answer "none".
  EXPECT_FALSE(theme->GetColor(ui::kColorToolbarBackground).has_value());
  EXPECT_FALSE(theme->HasCustomImage(1));
}

TEST(ViewMetadataTest, ClassNamesAndParentsFollowTheClassTree) {
  MdTextButton button(Button::PressedCallback(), u"x");
  EXPECT_EQ("MdTextButton", button.GetClassName());
  std::vector<std::string> chain;
  for (const ui::metadata::ClassMetaData* data = button.GetClassMetaData(); data;
       data = data->parent_class_meta_data()) {
    chain.push_back(data->type_name());
  }
  EXPECT_EQ((std::vector<std::string>{"MdTextButton", "LabelButton", "Button", "View"}), chain);
  EXPECT_EQ("ui/views/controls/button/md_text_button", MdTextButton::MetaData()->file());
  EXPECT_TRUE(MdTextButton::MetaData()->IsSubclassOf(Button::MetaData()));
  EXPECT_FALSE(Label::MetaData()->IsSubclassOf(Button::MetaData()));
  // Built once.
  EXPECT_EQ(MdTextButton::MetaData(), button.GetClassMetaData());
}

TEST(DialogTest, AcceptRunsItsCallbackOnceAndClosesTheWidget) {
  base::test::TaskEnvironment task_environment;
  int accepted = 0;
  int cancelled = 0;
  auto dialog = std::make_unique<DialogDelegateView>();
  dialog->SetTitle(u"Report a broken site");
  dialog->SetAcceptCallback(base::BindOnce([](int* n) { ++*n; }, &accepted));
  dialog->SetCancelCallback(base::BindOnce([](int* n) { ++*n; }, &cancelled));
  DialogDelegateView* raw = dialog.get();
  std::unique_ptr<Widget> widget = DialogDelegateView::CreateDialogWidget(std::move(dialog), nullptr);
  EXPECT_FALSE(widget->GetWindowBoundsInScreen().IsEmpty());
  raw->Accept();
  raw->Cancel();
  EXPECT_EQ(1, accepted);
  EXPECT_EQ(0, cancelled);
  EXPECT_TRUE(widget->IsClosed());
}

}  // namespace
}  // namespace views
