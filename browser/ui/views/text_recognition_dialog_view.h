// Reads the text in an image for the user: a dialog over the tab shows
// that reading is under way (for at least 400 ms, so it does not flicker),
// reads the image on a pool thread, then shows the lines it found in a
// scrollable, selectable label and puts them on the clipboard, or says it
// found none. One dialog per tab: a second image for the same tab starts
// the open dialog over.
//
// Owned by its widget (the window's widget keeps it); UI thread.
#ifndef BROWSER_UI_VIEWS_TEXT_RECOGNITION_DIALOG_VIEW_H_
#define BROWSER_UI_VIEWS_TEXT_RECOGNITION_DIALOG_VIEW_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/timer/timer.h"
#include "ui/gfx/bitmap.h"
#include "ui/views/window/dialog_delegate.h"

namespace content {
class WebContents;
}

namespace views {
class Label;
class ScrollView;
}

// Opens the tab's dialog for `image`, or hands the image to the open one.
void OpenTextRecognitionDialog(content::WebContents* web_contents, const gfx::Bitmap& image);

class TextRecognitionDialogView : public views::DialogDelegateView {
  METADATA_HEADER(TextRecognitionDialogView, views::DialogDelegateView)

 public:
  using Result = std::pair<bool, std::vector<std::string>>;
  static constexpr base::TimeDelta kMinimumDisplayTime = base::Milliseconds(400);
  static constexpr int kMaxResultHeight = 350;
  static constexpr char16_t kInProgressText[] = u"Reading the text in the image…";
  static constexpr char16_t kTextFoundText[] = u"Text copied to the clipboard";
  static constexpr char16_t kNoTextText[] = u"No text found in the image";

  explicit TextRecognitionDialogView(const gfx::Bitmap& image);
  ~TextRecognitionDialogView() override;

  // (Re)starts reading the current image.
  void StartExtractingText();
  void set_image(const gfx::Bitmap& image) { image_ = image; }

  views::Label* header_label() const { return header_label_; }
  views::ScrollView* result_scroll_view() const { return result_scroll_view_; }
  // Told each result once it is shown.
  void set_result_observer_for_testing(base::OnceCallback<void(const Result&)> observer) {
    result_observer_ = std::move(observer);
  }

 protected:
  // views::View:
  void AddedToWidget() override;

 private:
  void OnTextExtracted(const Result& result);
  void OnExtractingDelayElapsed();
  void ResizeWidget();

  views::Label* header_label_ = nullptr;
  views::ScrollView* result_scroll_view_ = nullptr;
  views::View* header_container_ = nullptr;
  gfx::Bitmap image_;
  std::optional<std::vector<std::string>> pending_result_;
  base::RetainingOneShotTimer minimum_display_timer_;
  base::OnceCallback<void(const Result&)> result_observer_;
  base::WeakPtrFactory<TextRecognitionDialogView> weak_factory_{this};
};

#endif  // BROWSER_UI_VIEWS_TEXT_RECOGNITION_DIALOG_VIEW_H_
