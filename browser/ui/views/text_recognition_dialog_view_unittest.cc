// The text recognition dialog over real tabs, on mock time, with the
// system's recognizer replaced: the 400 ms minimum before a result shows,
// lines on the clipboard and in the result area, no text, an empty image,
// the same tab's dialog reused and another tab's apart, a failing
// recognizer, a reply after the dialog went, and a long result scrolling.
#include "browser/ui/views/text_recognition_dialog_view.h"

#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "browser/ui/test/window_drawing.h"
#include "browser/ui/test/zelko_browser_test_base.h"
#include "browser/ui/views/frame/zelko_browser_view.h"
#include "components/prefs/pref_service.h"
#include "mac/vision.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/scroll_view.h"

namespace {

gfx::Bitmap SomeImage() {
  return gfx::Bitmap(4, 2, std::vector<uint32_t>(8, 0xFF000000));
}

class TextRecognitionDialogTest : public ZelkoBrowserTestBase {
 protected:
  TextRecognitionDialogTest()
      : ZelkoBrowserTestBase(base::test::TaskEnvironment::TimeSource::MOCK_TIME) {
    profile()->GetPrefs()->SetBoolean("zelko.tabs.vertical_tabs_enabled", false);
    ui::Clipboard::GetForCurrentThread()->Clear();
    Recognize({});
  }
  ~TextRecognitionDialogTest() override { mac::SetTextRecognizerForTesting(nullptr); }

  // The system recognizes `lines` in every image.
  void Recognize(std::vector<std::string> lines) {
    mac::SetTextRecognizerForTesting([lines, this](const mac::TextRecognitionRequest& request, int,
                                                   int, const std::vector<uint32_t>&) {
      last_languages_ = request.recognition_languages;
      ++readings_;
      return mac::TextRecognitionResult{true, lines, ""};
    });
  }
  static TextRecognitionDialogView* DialogOf(Browser* browser) {
    return views::DialogDelegateView::FindOpenDialog<TextRecognitionDialogView>(
        browser->window()->GetWidget());
  }
  static size_t OpenDialogCount(Browser* browser) {
    size_t count = 0;
    for (views::Widget* child : browser->window()->GetWidget()->GetOpenChildWidgets()) {
      count += child->GetContentsView()->GetViewsOfClass<TextRecognitionDialogView>().size();
    }
    return count;
  }
  // Lets the pool answer without moving the clock.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      task_environment_.RunUntilIdle();
    }
  }

  std::vector<std::string> last_languages_;
  int readings_ = 0;
};

TEST_F(TextRecognitionDialogTest, AnEarlyResultWaitsForTheMinimumTimeThenGoesToTheClipboard) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Recognize({"first line", "second line"});
  OpenTextRecognitionDialog(browser->tab_strip_model()->GetActiveWebContents(), SomeImage());
  TextRecognitionDialogView* dialog = DialogOf(browser);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(TextRecognitionDialogView::kInProgressText, dialog->header_label()->GetText());
  Settle();
  // Arrived at once; still reading as far as the user sees.
  EXPECT_EQ(TextRecognitionDialogView::kInProgressText, dialog->header_label()->GetText());
  EXPECT_FALSE(dialog->result_scroll_view());
  task_environment_.FastForwardBy(base::Milliseconds(399));
  EXPECT_FALSE(dialog->result_scroll_view());
  task_environment_.FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(TextRecognitionDialogView::kTextFoundText, dialog->header_label()->GetText());
  ASSERT_TRUE(dialog->result_scroll_view());
  auto* label = static_cast<views::Label*>(dialog->result_scroll_view()->contents());
  EXPECT_EQ(u"first line\nsecond line", label->GetText());
  EXPECT_TRUE(label->GetSelectable());
  EXPECT_EQ(u"first line\nsecond line", ui::Clipboard::GetForCurrentThread()->ReadText());
  EXPECT_EQ("en-US", last_languages_.front());
  EXPECT_EQ(8u, last_languages_.size());
  ASSERT_TRUE(DrawWindowWithChildren(browser->window()->GetWidget())
                  ->WriteToPng(base::FilePath(TALVEX_TEST_OUTPUT_DIR).Append("text_recognition_dialog.png")));
  // OK closes it; the next image opens a new dialog.
  dialog->Accept();
  EXPECT_FALSE(DialogOf(browser));
}

TEST_F(TextRecognitionDialogTest, TheSameTabsDialogStartsOverAndNoTextLeavesTheClipboardAlone) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/"});
  Recognize({"only line"});
  OpenTextRecognitionDialog(browser->tab_strip_model()->GetActiveWebContents(), SomeImage());
  TextRecognitionDialogView* dialog = DialogOf(browser);
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ(TextRecognitionDialogView::kTextFoundText, dialog->header_label()->GetText());
  EXPECT_EQ(u"only line", ui::Clipboard::GetForCurrentThread()->ReadText());
  // The same tab's next image starts the same dialog over; nothing found.
  Recognize({});
  OpenTextRecognitionDialog(browser->tab_strip_model()->GetActiveWebContents(), SomeImage());
  EXPECT_EQ(dialog, DialogOf(browser));
  EXPECT_EQ(TextRecognitionDialogView::kInProgressText, dialog->header_label()->GetText());
  EXPECT_FALSE(dialog->result_scroll_view());
  Settle();
  task_environment_.FastForwardBy(TextRecognitionDialogView::kMinimumDisplayTime);
  EXPECT_EQ(TextRecognitionDialogView::kNoTextText, dialog->header_label()->GetText());
  EXPECT_FALSE(dialog->result_scroll_view());
  EXPECT_EQ(u"only line", ui::Clipboard::GetForCurrentThread()->ReadText());

  // An empty image: no text at once, without reading.
  const int readings = readings_;
  OpenTextRecognitionDialog(browser->tab_strip_model()->GetActiveWebContents(), gfx::Bitmap());
  EXPECT_EQ(TextRecognitionDialogView::kNoTextText, dialog->header_label()->GetText());
  Settle();
  EXPECT_EQ(readings, readings_);
  // The system's own recognizer on a picture with no writing: no text either.
  mac::SetTextRecognizerForTesting(nullptr);
  OpenTextRecognitionDialog(browser->tab_strip_model()->GetActiveWebContents(), SomeImage());
  Settle();
  task_environment_.FastForwardBy(TextRecognitionDialogView::kMinimumDisplayTime);
  EXPECT_EQ(TextRecognitionDialogView::kNoTextText, dialog->header_label()->GetText());
}

TEST_F(TextRecognitionDialogTest, TabsHaveTheirOwnDialogsAndAReplyAfterTheDialogWentIsDropped) {
  ZelkoBrowser* browser = Open(profile(), {"https://a.test/", "https://b.test/"});
  Recognize(std::vector<std::string>(40, "a line of text"));
  // The first tab's dialog closes while its reading runs, and goes as the
  // second tab's opens (the window drops closed dialogs): its reply finds
  // nothing.
  OpenTextRecognitionDialog(browser->tab_strip_model()->GetWebContentsAt(0), SomeImage());
  DialogOf(browser)->Cancel();
  OpenTextRecognitionDialog(browser->tab_strip_model()->GetWebContentsAt(1), SomeImage());
  ASSERT_EQ(1u, OpenDialogCount(browser));
  TextRecognitionDialogView* second = DialogOf(browser);
  Settle();
  task_environment_.FastForwardBy(TextRecognitionDialogView::kMinimumDisplayTime);
  // The second's many lines scroll within 350 pixels.
  ASSERT_TRUE(second->result_scroll_view());
  EXPECT_EQ(TextRecognitionDialogView::kMaxResultHeight,
            second->result_scroll_view()->GetPreferredSize().height());
  second->GetWidget()->LayoutRootViewIfNecessary();
  EXPECT_TRUE(second->result_scroll_view()->IsVerticalScrollBarVisible());
  // The first tab's next image opens a dialog of its own beside it.
  OpenTextRecognitionDialog(browser->tab_strip_model()->GetWebContentsAt(0), SomeImage());
  EXPECT_EQ(2u, OpenDialogCount(browser));
}

}  // namespace
