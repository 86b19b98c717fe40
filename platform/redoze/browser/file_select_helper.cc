/*
 * Turns a page's file request into a desktop dialog and gives the page's listener one answer.
 * RunFileChooser makes a helper, and Start makes it hold a reference to itself while the dialog is
 * open. The dialog's callbacks and the tab's destruction all end in Answer, which gives the
 * listener away, so the first of them decides and later ones do nothing. Answer then drops the
 * helper's reference to itself, which may delete it.
 */
#include "redoze/browser/file_select_helper.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/strings/string_util.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace {

// The extensions the chooser offers for a MIME type of an accept list.
constexpr struct {
  std::string_view mime_type;
  // Unused slots are empty views, which ExtensionsForAccept skips. A type with more than three
  // extensions needs a larger array.
  std::string_view extensions[3];
} kExtensionsOfType[] = {
    {"application/json", {"json"}},
    {"application/pdf", {"pdf"}},
    {"image/gif", {"gif"}},
    {"image/jpeg", {"jpg", "jpeg"}},
    {"image/png", {"png"}},
    {"image/svg+xml", {"svg"}},
    {"image/webp", {"webp"}},
    {"text/csv", {"csv"}},
    {"text/html", {"html", "htm"}},
    {"text/plain", {"txt"}},
};

}  // namespace

// static
void FileSelectHelper::RunFileChooser(content::RenderFrameHost* render_frame_host,
                                      scoped_refptr<content::FileSelectListener> listener,
                                      const content::mojom::FileChooserParams& params) {
  content::WebContents* contents =
      render_frame_host ? render_frame_host->GetWebContents() : nullptr;
  // Without a tab no helper is made, so the listener is answered from here.
  if (!contents) {
    listener->FileSelectionCanceled();
    return;
  }
  scoped_refptr<FileSelectHelper> helper(
      new FileSelectHelper(contents, std::move(listener), params.mode));
  helper->Start(params);
}

// static
std::vector<base::FilePath::StringType> FileSelectHelper::ExtensionsForAccept(
    const std::vector<std::string>& accept_types) {
  std::vector<base::FilePath::StringType> extensions;
  auto add = [&](std::string_view extension) {
    // Lowered before the search, so ".JSON" and "application/json" together give one "json", kept
    // at the place of its first mention.
    std::string lower = base::ToLowerASCII(extension);
    if (!lower.empty() && std::find(extensions.begin(), extensions.end(), lower) == extensions.end()) {
      extensions.push_back(std::move(lower));
    }
  };
  for (const std::string& type : accept_types) {
    // A lone "." carries no extension; it goes on to the table and matches nothing there.
    if (type.size() > 1 && type[0] == '.') {
      add(std::string_view(type).substr(1));
      continue;
    }
    for (const auto& entry : kExtensionsOfType) {
      if (base::EqualsCaseInsensitiveASCII(type, entry.mime_type)) {
        for (std::string_view extension : entry.extensions) {
          add(extension);
        }
      }
    }
  }
  return extensions;
}

FileSelectHelper::FileSelectHelper(content::WebContents* contents,
                                   scoped_refptr<content::FileSelectListener> listener,
                                   content::mojom::FileChooserMode mode)
    : content::WebContentsObserver(contents), listener_(std::move(listener)), mode_(mode) {}

FileSelectHelper::~FileSelectHelper() {
  // The dialog is reference counted and may outlive this helper, whose plain pointer it was given,
  // so it is told to stop calling it.
  if (dialog_) {
    dialog_->ListenerDestroyed();
  }
}

void FileSelectHelper::Start(const content::mojom::FileChooserParams& params) {
  // Must be set before RunFileChooser returns and drops its own reference, or the helper would be
  // deleted with its dialog open.
  self_ = this;
  dialog_ = ui::SelectFileDialog::Create(this, nullptr);
  ui::SelectFileDialog::FileTypeInfo file_types;
  std::vector<base::FilePath::StringType> extensions = ExtensionsForAccept(params.accept_types);
  if (!extensions.empty()) {
    // All extensions go into one group, so "jpg", "jpeg" and "png" form a single filter, not
    // three.
    file_types.extensions.push_back(std::move(extensions));
  }
  dialog_->SelectFile(mode_ == content::mojom::FileChooserMode::kOpenMultiple
                          ? ui::SelectFileDialog::SELECT_OPEN_MULTI_FILE
                          : ui::SelectFileDialog::SELECT_OPEN_FILE,
                      std::u16string(), base::FilePath(),
                      file_types.extensions.empty() ? nullptr : &file_types, 0,
                      base::FilePath::StringType(), web_contents());
}

void FileSelectHelper::FileSelected(const base::FilePath& path, int index) {
  Answer({path});
}

void FileSelectHelper::MultiFilesSelected(const std::vector<base::FilePath>& files) {
  Answer(files);
}

void FileSelectHelper::FileSelectionCanceled() {
  Answer({});
}

void FileSelectHelper::WebContentsDestroyed() {
  Answer({});
}

void FileSelectHelper::Answer(std::vector<base::FilePath> files) {
  if (!listener_) {
    return;
  }
  // Moved out before the listener runs, so a call that comes back into Answer meanwhile finds it
  // null and returns.
  scoped_refptr<content::FileSelectListener> listener = std::move(listener_);
  if (files.empty()) {
    listener->FileSelectionCanceled();
  } else {
    listener->FileSelected(std::move(files), mode_);
  }
  // Ends the tab's notifications while the helper is still certain to exist.
  Observe(nullptr);
  // The last reference may be this one: nothing of this helper is used
  // after it goes.
  scoped_refptr<FileSelectHelper> self = std::move(self_);
}
