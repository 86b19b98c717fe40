/*
 * Reads the text of a tab's image on a pool thread and presents it in a dialog.
 * OpenTextRecognitionDialog looks up the tab's dialog through a holder attached to the web
 * contents, then restarts it or builds a new one, whose reading starts when the view joins its
 * widget. OnTextExtracted parks a result that comes before the minimum time is up, and the timer's
 * callback feeds it back in. The reply is bound to a weak pointer, so it is dropped once the view
 * is gone.
 */
#include "browser/ui/views/text_recognition_dialog_view.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/scoped_observation.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "components/text_recognition/browser/text_recognition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_user_data.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/scroll_view.h"
#include "ui/views/layout/box_layout.h"

namespace {

// The tab's open dialog, forgotten when its widget goes.
class TextRecognitionDialogHolder : public content::WebContentsUserData<TextRecognitionDialogHolder>,
                                    public views::WidgetObserver {
 public:
  explicit TextRecognitionDialogHolder(content::WebContents* contents)
      : content::WebContentsUserData<TextRecognitionDialogHolder>(*contents) {}
  ~TextRecognitionDialogHolder() override = default;

  views::Widget* widget() const { return widget_; }
  void SetWidget(views::Widget* widget) {
    widget_ = widget;
    observation_.Reset();
    observation_.Observe(widget);
  }

  // views::WidgetObserver:
  void OnWidgetClosing(views::Widget* widget) override { Forget(); }
  // Reached when the widget goes without a closing notice; after such a notice the observation is
  // already reset.
  void OnWidgetDestroying(views::Widget* widget) override { Forget(); }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  // Clearing the pointer at closing, not just at destruction, lets the next image open a new
  // dialog while the closed widget still exists.
  void Forget() {
    observation_.Reset();
    widget_ = nullptr;
  }

  views::Widget* widget_ = nullptr;
  base::ScopedObservation<views::Widget, views::WidgetObserver> observation_{this};
};

// Puts a newline between lines and none after the last: "a" and "b" give "a\nb", and an empty list
// gives an empty string.
std::u16string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) {
      joined += '\n';
    }
    joined += lines[i];
  }
  return base::UTF8ToUTF16(joined);
}

}  // namespace

void OpenTextRecognitionDialog(content::WebContents* web_contents, const gfx::Bitmap& image) {
  // The tab may have left its window (or closed) before the image came.
  Browser* browser = web_contents ? FindBrowserWithTab(web_contents) : nullptr;
  views::Widget* window = browser && browser->window() ? browser->window()->GetWidget() : nullptr;
  if (!window || window->IsClosed()) {
    return;
  }
  // 1.
  TextRecognitionDialogHolder::CreateForWebContents(web_contents);
  TextRecognitionDialogHolder* holder = TextRecognitionDialogHolder::FromWebContents(web_contents);
  // 2. The open dialog starts over with the new image.
  if (views::Widget* open = holder->widget()) {
    // front() relies on the holder being given only widgets built below, whose contents hold this
    // view.
    auto* dialog = static_cast<TextRecognitionDialogView*>(open->GetContentsView()->GetViewsOfClass<
                                                            TextRecognitionDialogView>()
                                                            .front());
    dialog->set_image(image);
    dialog->StartExtractingText();
    return;
  }
  // 3. Modal to the tab: over its window, centred on it.
  std::unique_ptr<views::Widget> widget = views::DialogDelegateView::CreateDialogWidget(
      std::make_unique<TextRecognitionDialogView>(image), window);
  const gfx::Rect bounds = window->GetWindowBoundsInScreen();
  const gfx::Size size = widget->GetWindowBoundsInScreen().size();
  // Centred across, but a third of the spare height down: a 1000 by 900 window and a 400 by 300
  // dialog give offsets of 300 and 200.
  widget->SetBounds(gfx::Rect(bounds.x() + (bounds.width() - size.width()) / 2,
                              bounds.y() + (bounds.height() - size.height()) / 3, size.width(),
                              size.height()));
  views::Widget* shown = window->AddOwnedChildWidget(std::move(widget));
  holder->SetWidget(shown);
  shown->Show();
}

TextRecognitionDialogView::TextRecognitionDialogView(const gfx::Bitmap& image) : image_(image) {
  // 1.
  SetButtons(kOk);
  SetButtonLabel(kOk, u"OK");
  // 2.
  SetLayoutManager(std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kVertical,
                                                      gfx::Insets::TLBR(24, 26, 0, 26)));
  // 3.
  header_container_ = AddChildView(std::make_unique<views::View>());
  header_container_->SetLayoutManager(
      std::make_unique<views::BoxLayout>(views::BoxLayout::Orientation::kHorizontal));
  header_label_ = header_container_->AddChildView(std::make_unique<views::Label>(std::u16string()));
  // Derive takes a change in size, not a size: a default of 12 gives 2, so the label comes out at
  // 14.
  header_label_->SetFontList(gfx::FontList().Derive(14 - gfx::FontList().GetFontSize(),
                                                    gfx::FontList::Weight::kSemibold));
  header_label_->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
  header_label_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(0, 0, 10, 0));
}

TextRecognitionDialogView::~TextRecognitionDialogView() = default;

void TextRecognitionDialogView::AddedToWidget() {
  StartExtractingText();
}

void TextRecognitionDialogView::StartExtractingText() {
  // 1.-2.
  pending_result_.reset();
  // Starting a running timer begins the time again, so a second image gets its own full 400 ms.
  minimum_display_timer_.Start(FROM_HERE, kMinimumDisplayTime, this,
                               &TextRecognitionDialogView::OnExtractingDelayElapsed);
  // 3.
  if (image_.width() < 1 || image_.height() < 1) {
    // With the timer stopped, OnTextExtracted shows the no-text state at once instead of parking
    // it.
    minimum_display_timer_.Stop();
    OnTextExtracted({true, {}});
    return;
  }
  // 4.
  if (result_scroll_view_) {
    // The returned pointer owns the old result and destroys it at the end of this block, so the
    // member must be cleared too.
    std::unique_ptr<views::View> gone = RemoveChildViewT(result_scroll_view_);
    result_scroll_view_ = nullptr;
  }
  // 5.-6.
  header_label_->SetText(kInProgressText);
  ResizeWidget();
  // 7.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN},
      base::BindOnce(&text_recognition::GetTextFromImage, image_),
      base::BindOnce(&TextRecognitionDialogView::OnTextExtracted, weak_factory_.GetWeakPtr()));
}

// Takes the pool's reply, the empty image's result and a parked one. Only the lines decide what is
// shown; the flag in first goes no further than the observer.
void TextRecognitionDialogView::OnTextExtracted(const Result& result) {
  // 1. Too early: shown when the minimum time is up.
  if (minimum_display_timer_.IsRunning()) {
    // A reply after 50 ms waits here until 400 ms; one after 900 ms finds the timer stopped and is
    // shown directly.
    pending_result_ = result.second;
    return;
  }
  const std::vector<std::string>& lines = result.second;
  if (lines.empty()) {
    // 2.
    header_label_->SetText(kNoTextText);
    if (result_scroll_view_) {
      std::unique_ptr<views::View> gone = RemoveChildViewT(result_scroll_view_);
      result_scroll_view_ = nullptr;
    }
  } else {
    // 3. One result area at a time: a late reply replaces the one shown.
    header_label_->SetText(kTextFoundText);
    const std::u16string text = JoinLines(lines);
    {
      // The writer commits to the clipboard when it is destroyed, hence the scope of its own.
      ui::ScopedClipboardWriter writer;
      writer.WriteText(text);
    }
    if (result_scroll_view_) {
      std::unique_ptr<views::View> gone = RemoveChildViewT(result_scroll_view_);
    }
    result_scroll_view_ = AddChildView(std::make_unique<views::ScrollView>());
    result_scroll_view_->SetProperty(views::kMarginsKey, gfx::Insets::TLBR(0, 10, 0, 10));
    result_scroll_view_->ClipHeightTo(0, kMaxResultHeight);
    auto* label = result_scroll_view_->SetContents(std::make_unique<views::Label>(text));
    label->SetHorizontalAlignment(gfx::Canvas::TEXT_ALIGN_LEFT);
    label->SetSelectable(true);
    // Needed for the newlines from JoinLines to break the text into lines.
    label->SetMultiLine(true);
  }
  // 4.
  ResizeWidget();
  // 5.
  if (result_observer_) {
    // Running a OnceCallback uses it up, so an observer hears one result; a parked one returned
    // earlier and reaches it only when shown.
    std::move(result_observer_).Run(result);
  }
}

// The timer no longer counts as running here, so a parked result is not parked again. With nothing
// parked, the reading is still under way and its reply will show itself.
void TextRecognitionDialogView::OnExtractingDelayElapsed() {
  if (pending_result_) {
    OnTextExtracted({true, *pending_result_});
  }
}

void TextRecognitionDialogView::ResizeWidget() {
  views::Widget* widget = GetWidget();
  if (!widget || widget->IsClosed()) {
    return;
  }
  // Taken before SizeToContents, so the origin can be put back if that call moves the widget.
  const gfx::Rect bounds = widget->GetWindowBoundsInScreen();
  widget->SizeToContents();
  // Keeps its place; only the size follows the contents.
  widget->SetBounds(gfx::Rect(bounds.origin(), widget->GetWindowBoundsInScreen().size()));
}

BEGIN_METADATA(TextRecognitionDialogView, "browser/ui/views/text_recognition_dialog_view")
