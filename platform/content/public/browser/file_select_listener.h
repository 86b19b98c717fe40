// Hears what the user picked in a file chooser the tab's window ran for a
// page (WebContentsDelegate::RunFileChooser): the files, or that there
// were none. Exactly one answer counts; later ones are ignored, and a
// listener let go without an answer counts as cancelled.
//
// Shared by whoever runs the chooser until it answers; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_FILE_SELECT_LISTENER_H_
#define CONTENT_PUBLIC_BROWSER_FILE_SELECT_LISTENER_H_

#include <vector>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "content/common/file_chooser.mojom.h"

namespace content {

class FileSelectListener : public base::RefCounted<FileSelectListener> {
 public:
  FileSelectListener(const FileSelectListener&) = delete;
  FileSelectListener& operator=(const FileSelectListener&) = delete;

  // `files` as the user picked them, in their order (for kOpen, the first
  // counts).
  virtual void FileSelected(std::vector<base::FilePath> files, mojom::FileChooserMode mode) = 0;
  virtual void FileSelectionCanceled() = 0;

 protected:
  friend class base::RefCounted<FileSelectListener>;
  FileSelectListener() = default;
  virtual ~FileSelectListener() = default;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_FILE_SELECT_LISTENER_H_
