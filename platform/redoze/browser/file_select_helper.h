// Runs the desktop's file chooser (ui::SelectFileDialog) for a page's file
// input and hands what the user picked to the page's listener: one file or
// many as the input asks, filtered by the extensions of its accept list.
// The chooser ends cancelled when the frame's tab goes first.
//
// Keeps itself alive while its chooser runs; UI thread.
#ifndef REDOZE_BROWSER_FILE_SELECT_HELPER_H_
#define REDOZE_BROWSER_FILE_SELECT_HELPER_H_

#include <vector>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "content/common/file_chooser.mojom.h"
#include "content/public/browser/file_select_listener.h"
#include "content/public/browser/web_contents_observer.h"
#include "ui/shell_dialogs/select_file_dialog.h"

namespace content {
class RenderFrameHost;
}

class FileSelectHelper : public base::RefCounted<FileSelectHelper>,
                         public ui::SelectFileDialog::Listener,
                         public content::WebContentsObserver {
 public:
  static void RunFileChooser(content::RenderFrameHost* render_frame_host,
                             scoped_refptr<content::FileSelectListener> listener,
                             const content::mojom::FileChooserParams& params);

  // The chooser's filters for an accept list: its extensions (".json" as
  // "json"), and those of the MIME types it knows; none when the list
  // names no extension it knows (every file may then be picked).
  static std::vector<base::FilePath::StringType> ExtensionsForAccept(
      const std::vector<std::string>& accept_types);

  FileSelectHelper(const FileSelectHelper&) = delete;
  FileSelectHelper& operator=(const FileSelectHelper&) = delete;

  // ui::SelectFileDialog::Listener:
  void FileSelected(const base::FilePath& path, int index) override;
  void MultiFilesSelected(const std::vector<base::FilePath>& files) override;
  void FileSelectionCanceled() override;

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;

 private:
  friend class base::RefCounted<FileSelectHelper>;
  FileSelectHelper(content::WebContents* contents,
                   scoped_refptr<content::FileSelectListener> listener,
                   content::mojom::FileChooserMode mode);
  ~FileSelectHelper() override;

  void Start(const content::mojom::FileChooserParams& params);
  void Answer(std::vector<base::FilePath> files);

  scoped_refptr<content::FileSelectListener> listener_;
  const content::mojom::FileChooserMode mode_;
  scoped_refptr<ui::SelectFileDialog> dialog_;
  // Holds this helper until the chooser answers.
  scoped_refptr<FileSelectHelper> self_;
};

#endif  // REDOZE_BROWSER_FILE_SELECT_HELPER_H_
