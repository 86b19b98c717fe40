// The browser's end of a frame's file inputs (content.mojom
// .FileChooserHost). A page's request for a chooser counts only with the
// user's act as the browser saw it (and uses it up), one chooser at a time,
// with filters of a sane size; the tab's window (its WebContentsDelegate)
// then runs the chooser. What the user picked becomes readable by the
// document it was picked for, file by file under an unguessable id, and by
// nothing else: a read of any other id, of a file picked for an earlier
// document, or of a file that changed since it was picked is refused.
//
// One per frame host, bound on the renderer's first request; UI thread.
// File system work runs on the thread pool.
#ifndef CONTENT_BROWSER_FILE_CHOOSER_FRAME_FILE_CHOOSER_HOST_H_
#define CONTENT_BROWSER_FILE_CHOOSER_FRAME_FILE_CHOOSER_HOST_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "content/common/file_chooser.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"

namespace content {

class RenderFrameHost;

class FrameFileChooserHost : public mojom::FileChooserHost {
 public:
  // Limits on what a renderer may ask; a request past them is refused.
  static constexpr size_t kMaxAcceptTypes = 64;
  static constexpr size_t kMaxAcceptTypeLength = 255;
  // Files one pick may hand the page (the rest are dropped), and files a
  // document may hold at once (a pick past that is refused).
  static constexpr size_t kMaxFilesPerPick = 256;
  static constexpr size_t kMaxFilesPerDocument = 1024;
  // The largest file a page may read; larger ones it sees but cannot read.
  static constexpr uint64_t kMaxReadableFileSize = 64u << 20;

  explicit FrameFileChooserHost(RenderFrameHost* frame);
  FrameFileChooserHost(const FrameFileChooserHost&) = delete;
  FrameFileChooserHost& operator=(const FrameFileChooserHost&) = delete;
  ~FrameFileChooserHost() override;

  void Bind(mojo::PendingReceiver<mojom::FileChooserHost> receiver);
  bool chooser_running() const { return !pending_open_.is_null(); }

  // The page's request checked as the browser checks it: "" when it may
  // be run, else why not.
  static std::string CheckParams(const mojom::FileChooserParams& params);

  // mojom::FileChooserHost:
  void OpenFileChooser(mojom::FileChooserParamsPtr params,
                       OpenFileChooserCallback callback) override;
  void ReadChosenFile(const std::string& id, ReadChosenFileCallback callback) override;

  // What a chosen file was when it was picked.
  struct PickedFile {
    base::FilePath path;
    uint64_t size = 0;
    int64_t modified_ns = 0;
    double last_modified_ms = 0;
  };

 private:
  class Listener;

  // The listener's answer, for the request started at `request_id`.
  void OnFilesSelected(uint64_t request_id, std::vector<base::FilePath> files,
                       mojom::FileChooserMode mode);
  void OnFilesInspected(uint64_t request_id, std::vector<base::FilePath> paths,
                        std::vector<std::optional<PickedFile>> files);
  void Finish(uint64_t request_id, std::vector<mojom::ChosenFilePtr> files);
  // Grants of an earlier document are gone.
  void DropStaleGrants();

  RenderFrameHost* const frame_;
  mojo::ReceiverSet<mojom::FileChooserHost> receivers_;
  // The request the window's chooser is running, and its document.
  OpenFileChooserCallback pending_open_;
  uint64_t pending_request_id_ = 0;
  uint64_t next_request_id_ = 1;
  int64_t pending_navigation_id_ = 0;
  // What the current document may read, by id.
  std::map<std::string, PickedFile> grants_;
  int64_t grants_navigation_id_ = 0;
  base::WeakPtrFactory<FrameFileChooserHost> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_FILE_CHOOSER_FRAME_FILE_CHOOSER_HOST_H_
