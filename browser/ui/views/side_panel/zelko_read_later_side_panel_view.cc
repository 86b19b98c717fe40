#include "browser/ui/views/side_panel/zelko_read_later_side_panel_view.h"

#include <memory>
#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "browser/ui/color/zelko_color_id.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "components/prefs/pref_service.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/reading_list/reading_list_model_factory.h"
#include "redoze/browser/ui/browser.h"
#include "ui/gfx/canvas.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/controls/label.h"

namespace {

constexpr int kHeaderHeight = 56;
constexpr int kRowHeight = 44;

class CloseButton : public views::Button {
 public:
  explicit CloseButton(PressedCallback callback) : views::Button(std::move(callback)) {
    SetTooltipText(u"Close");
  }
  gfx::Size CalculatePreferredSize() const override { return {24, 24}; }
  void OnPaint(gfx::Canvas* canvas) override {
    const SkColor color = GetColor(GetState() == ButtonState::kHovered
                                       ? kColorSidebarPanelHeaderButtonHovered
                                       : kColorSidebarPanelHeaderButton,
                                   0xFF495057);
    canvas->StrokePolyline({{6, 6}, {18, 18}}, 2, color);
    canvas->StrokePolyline({{18, 6}, {6, 18}}, 2, color);
  }
};

// The reading list's page: one row per entry, newest first; unread ones
// with a dot.
class ReadingListPage : public views::View {
 public:
  explicit ReadingListPage(ReadingListModel* model) : model_(model) {}
  void OnPaint(gfx::Canvas* canvas) override {
    const SkColor text = GetColor(kColorSidebarPanelHeaderTitle, 0xFF1D1F25);
    if (!model_ || model_->entries().empty()) {
      canvas->DrawStringRect(u"Pages you save to read later show here",
                             gfx::FontList(), 0xFF868E96,
                             gfx::Rect(16, 16, width() - 32, 20));
      return;
    }
    int y = 8;
    for (const ReadingListModel::Entry& entry : model_->entries()) {
      if (y + kRowHeight > height()) {
        break;
      }
      canvas->FillRoundRect(gfx::Rect(16, y + 6, 32, 32), 6, 0xFFE9ECEF);
      canvas->DrawStringRect(base::UTF8ToUTF16(entry.url.host().substr(0, 1)),
                             gfx::FontList().Derive(2, gfx::FontList::Weight::kSemibold),
                             0xFF495057, gfx::Rect(16, y + 6, 32, 32),
                             gfx::Canvas::TEXT_ALIGN_CENTER);
      canvas->DrawStringRect(base::UTF8ToUTF16(entry.title),
                             gfx::FontList().Derive(0, gfx::FontList::Weight::kSemibold), text,
                             gfx::Rect(58, y + 4, width() - 74, 18));
      canvas->DrawStringRect(base::UTF8ToUTF16(entry.url.host()), gfx::FontList(), 0xFF868E96,
                             gfx::Rect(58, y + 22, width() - 74, 16));
      if (!entry.read) {
        canvas->FillCircle(gfx::Point(width() - 14, y + 22), 3, 0xFF4C54D2);
      }
      y += kRowHeight;
    }
  }

 private:
  ReadingListModel* const model_;
};

}  // namespace

ZelkoSidePanelViewBase::ZelkoSidePanelViewBase() {
  SetBackground(views::CreateThemedSolidBackground(kColorSidebarPanelHeaderBackground));
}

ZelkoSidePanelViewBase::~ZelkoSidePanelViewBase() {
  web_view_observation_.Reset();
}

void ZelkoSidePanelViewBase::SetAvailableCallback(base::OnceClosure callback) {
  if (available_) {
    std::move(callback).Run();
    return;
  }
  available_callback_ = std::move(callback);
}

void ZelkoSidePanelViewBase::StartObservingWebViewVisibilityChange(views::View* web_view) {
  web_view_observation_.Observe(web_view);
}

void ZelkoSidePanelViewBase::AddPanelHeader(const std::u16string& title_text,
                                            base::RepeatingClosure close_callback) {
  header_ = AddChildView(std::make_unique<views::View>());
  auto* title = header_->AddChildView(std::make_unique<views::Label>(title_text));
  title->SetFontList(gfx::FontList("Poppins", 16, gfx::FontList::Weight::kSemibold));
  title->SetEnabledColorId(kColorSidebarPanelHeaderTitle);
  title->SetAutoColorReadabilityEnabled(false);
  title->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  close_button_ = header_->AddChildView(std::make_unique<CloseButton>(std::move(close_callback)));
  separator_ = AddChildView(std::make_unique<views::View>());
  separator_->SetBackground(views::CreateThemedSolidBackground(kColorSidebarPanelHeaderSeparator));
}

int ZelkoSidePanelViewBase::LayoutPanelHeader() {
  if (!header_) {
    return 0;
  }
  header_->SetBounds(0, 0, width(), kHeaderHeight);
  header_->children()[0]->SetBounds(16, 16, std::max(0, width() - 32 - 24 - 8), 24);
  close_button_->SetBounds(width() - 16 - 24, 16, 24, 24);
  separator_->SetBounds(0, kHeaderHeight, width(), 1);
  return kHeaderHeight + 1;
}

void ZelkoSidePanelViewBase::OnViewVisibilityChanged(views::View* observed_view,
                                                     views::View* starting_view) {
  if (!observed_view->GetVisible()) {
    return;
  }
  available_ = true;
  web_view_observation_.Reset();
  if (available_callback_) {
    std::move(available_callback_).Run();
  }
}

BEGIN_METADATA(ZelkoSidePanelViewBase, "browser/ui/views/side_panel/zelko_read_later_side_panel_view")

ZelkoReadLaterSidePanelView::ZelkoReadLaterSidePanelView(Browser* browser,
                                                         base::RepeatingClosure close_callback)
    : browser_(browser) {
  // A profile made before the list's factory has no list.
  ReadingListModel* model =
      browser->profile()->GetPrefs()->FindPreference(ReadingListModel::kEntriesPref)
          ? ReadingListModelFactory::GetForProfile(browser->profile())
          : nullptr;
  AddPanelHeader(sidebar::SidebarString(sidebar::kReadingListTitleMessage),
                 std::move(close_callback));
  web_view_ = AddChildView(std::make_unique<ReadingListPage>(model));
  // The page shows once the panel lays it out.
  web_view_->SetVisible(false);
  StartObservingWebViewVisibilityChange(web_view_);
  if (model) {
    model_observation_.Observe(model);
  }
}

ZelkoReadLaterSidePanelView::~ZelkoReadLaterSidePanelView() {
  model_observation_.Reset();
}

void ZelkoReadLaterSidePanelView::ReadingListDidApplyChanges(ReadingListModel* model) {
  web_view_->SchedulePaint();
}

void ZelkoReadLaterSidePanelView::Layout() {
  const int top = LayoutPanelHeader();
  web_view_->SetBounds(0, top, width(), std::max(0, height() - top));
  if (!web_view_->GetVisible() && width() > 0) {
    web_view_->SetVisible(true);
  }
}

BEGIN_METADATA(ZelkoReadLaterSidePanelView,
               "browser/ui/views/side_panel/zelko_read_later_side_panel_view")
