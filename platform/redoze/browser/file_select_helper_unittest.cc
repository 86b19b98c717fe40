// The desktop's file chooser for a page's file input: its filters come from
// the input's accept list, one file or many as the input asks, and a tab
// that goes first ends the chooser with nothing picked.
#include "redoze/browser/file_select_helper.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace {

// Keeps what a page would be told. Picked files and a cancellation are recorded apart, so a test
// can check that one came and the other did not.
class RecordingListener : public content::FileSelectListener {
 public:
  void FileSelected(std::vector<base::FilePath> files,
                    content::mojom::FileChooserMode mode) override {
    picked = std::move(files);
  }
  void FileSelectionCanceled() override { cancelled = true; }

  std::optional<std::vector<base::FilePath>> picked;
  bool cancelled = false;

 private:
  // Private because the object is reference counted: the last reference deletes it, and a test
  // cannot put one on the stack.
  ~RecordingListener() override = default;
};

TEST(FileSelectHelperTest, TheAcceptListBecomesTheChoosersExtensions) {
  using Extensions = std::vector<base::FilePath::StringType>;
  const struct {
    std::vector<std::string> accept;
    Extensions extensions;
  } kCases[] = {
      {{}, {}},
      {{".json"}, {"json"}},
      {{".JSON", "application/json"}, {"json"}},
      {{"image/jpeg", ".png"}, {"jpg", "jpeg", "png"}},
      {{"image/*"}, {}},
      {{"."}, {}},
      {{"text/plain", ".txt", "TEXT/CSV"}, {"txt", "csv"}},
  };
  for (const auto& c : kCases) {
    // Labels a failure with the case's first accept entry; an empty list has no front() to read.
    SCOPED_TRACE(c.accept.empty() ? "(none)" : c.accept.front());
    EXPECT_EQ(FileSelectHelper::ExtensionsForAccept(c.accept), c.extensions);
  }
}

class FileSelectHelperRunTest : public testing::Test {
 protected:
  // The dialog's prepared answers are static and would otherwise carry over into the next test.
  ~FileSelectHelperRunTest() override { ui::SelectFileDialog::ClearAnswerForTesting(); }

  // Opens a chooser on the tab's main frame and returns its listener; the tests then run the loop
  // until idle so that the answer can arrive.
  scoped_refptr<RecordingListener> Run(content::mojom::FileChooserMode mode,
                                       std::vector<std::string> accept) {
    auto listener = base::MakeRefCounted<RecordingListener>();
    content::mojom::FileChooserParams params;
    params.mode = mode;
    params.accept_types = std::move(accept);
    FileSelectHelper::RunFileChooser(tab_->GetPrimaryMainFrame(), listener, params);
    return listener;
  }

  // Declaration order matters: members are destroyed in reverse, so the tab goes before the
  // context it was created with, and both go before the task environment.
  base::test::TaskEnvironment task_environment_;
  content::TestBrowserContext context_;
  std::unique_ptr<content::WebContents> tab_ =
      content::WebContents::Create(content::WebContents::CreateParams(&context_));
};

TEST_F(FileSelectHelperRunTest, OneFileOrManyAsTheInputAsks) {
  const std::vector<base::FilePath> files = {base::FilePath("/tmp/a.json"),
                                             base::FilePath("/tmp/b.json")};
  // Serves both runs below: the multiple-file chooser returns the two files, the single-file one
  // only the first.
  ui::SelectFileDialog::SetAnswersForTesting(files);
  auto many = Run(content::mojom::FileChooserMode::kOpenMultiple, {".json"});
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(many->picked, files);
  auto request = ui::SelectFileDialog::GetLastRequestForTesting();
  // Stops the test here, since the lines below dereference the request.
  ASSERT_TRUE(request);
  EXPECT_EQ(request->type, ui::SelectFileDialog::SELECT_OPEN_MULTI_FILE);
  // One filter group that holds one extension, with the dot of ".json" removed.
  EXPECT_EQ(request->extensions, (std::vector<std::vector<std::string>>{{"json"}}));
  EXPECT_EQ(request->owning_window, tab_.get());

  auto one = Run(content::mojom::FileChooserMode::kOpen, {});
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(one->picked, (std::vector<base::FilePath>{files[0]}));
  // An empty accept list yields no extensions, so Start passes a null pointer for the file types.
  EXPECT_FALSE(ui::SelectFileDialog::GetLastRequestForTesting()->has_file_types);

  // The user picks nothing.
  ui::SelectFileDialog::SetAnswersForTesting({});
  auto none = Run(content::mojom::FileChooserMode::kOpen, {});
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(none->cancelled);
  EXPECT_FALSE(none->picked);
}

TEST_F(FileSelectHelperRunTest, ATabThatGoesFirstEndsTheChooserCancelled) {
  ui::SelectFileDialog::SetAnswersForTesting({base::FilePath("/tmp/a.json")});
  auto listener = Run(content::mojom::FileChooserMode::kOpen, {});
  // The tab goes before the loop runs, so WebContentsDestroyed answers first. The file prepared
  // above must not reach the listener, which Answer has already given away.
  tab_.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(listener->cancelled);
  EXPECT_FALSE(listener->picked);
}

}  // namespace
