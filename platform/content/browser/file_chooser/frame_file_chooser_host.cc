/*
 * Runs a frame's file choosers and serves reads of what was picked. OpenFileChooser() checks the
 * request, stores the callback and hands the window a Listener. The Listener's one answer passes
 * through OnFilesSelected(), a thread-pool inspection and OnFilesInspected() to Finish(), which
 * answers the page. Files that pass become entries in grants_, keyed by random id, and
 * ReadChosenFile() serves only those. Request ids weed out late answers, and navigation ids tie
 * picks and grants to one document.
 */
#include "content/browser/file_chooser/frame_file_chooser_host.h"

#include <sys/stat.h>

#include <optional>
#include <string_view>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "base/unguessable_token.h"
#include "content/public/browser/file_select_listener.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"

namespace content {
namespace {

// The types a page may learn from a file's extension (lower case).
constexpr struct {
  // With its leading dot, as FinalExtension() returns it.
  std::string_view extension;
  std::string_view mime_type;
} kMimeTypes[] = {
    {".csv", "text/csv"},          {".gif", "image/gif"},         {".htm", "text/html"},
    {".html", "text/html"},        {".jpeg", "image/jpeg"},       {".jpg", "image/jpeg"},
    {".js", "text/javascript"},    {".json", "application/json"}, {".pdf", "application/pdf"},
    {".png", "image/png"},         {".svg", "image/svg+xml"},     {".txt", "text/plain"},
    {".webp", "image/webp"},       {".xml", "text/xml"},          {".zip", "application/zip"},
};

// Goes by the last extension only, in any letter case: "A.JPG" is "image/jpeg". An extension not
// in the table gives an empty string.
std::string MimeTypeOf(const base::FilePath& path) {
  const std::string extension = base::ToLowerASCII(path.FinalExtension());
  for (const auto& entry : kMimeTypes) {
    if (extension == entry.extension) {
      return std::string(entry.mime_type);
    }
  }
  return std::string();
}

// A regular file as it is now; none for anything else or on failure.
std::optional<FrameFileChooserHost::PickedFile> Inspect(const base::FilePath& path) {
  struct stat info;
  // stat() follows symbolic links, so a link to a regular file counts as one, while a folder or a
  // device does not.
  if (path.empty() || stat(path.value().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  FrameFileChooserHost::PickedFile file;
  file.path = path;
  file.size = static_cast<uint64_t>(info.st_size);
  // Two precisions of one time: 2 s and 3456789 ns give 2003456789 here, for spotting changes, and
  // 2003 in last_modified_ms, for the page.
  file.modified_ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  file.last_modified_ms = static_cast<double>(info.st_mtim.tv_sec) * 1000.0 +
                          static_cast<double>(info.st_mtim.tv_nsec / 1000000);
  return file;
}

// Gives one entry per path, in the same order, with an empty one for a failure, so that
// OnFilesInspected() can pair entries with paths by index. Runs on the thread pool because stat()
// may block.
std::vector<std::optional<FrameFileChooserHost::PickedFile>> InspectAll(
    std::vector<base::FilePath> paths) {
  std::vector<std::optional<FrameFileChooserHost::PickedFile>> files;
  files.reserve(paths.size());
  for (const base::FilePath& path : paths) {
    files.push_back(Inspect(path));
  }
  return files;
}

struct ReadResult {
  // Starts as a failure, so each early return in ReadPicked() reports kNotReadable with no bytes.
  mojom::ReadChosenFileStatus status = mojom::ReadChosenFileStatus::kNotReadable;
  std::vector<uint8_t> bytes;
};

// The file's bytes, only while it is still what was picked.
ReadResult ReadPicked(FrameFileChooserHost::PickedFile picked) {
  ReadResult result;
  std::optional<FrameFileChooserHost::PickedFile> now = Inspect(picked.path);
  // Size and nanosecond time must both match the pick, so a rewrite of the same length is refused
  // when its time differs.
  if (!now || now->size != picked.size || now->modified_ns != picked.modified_ns) {
    return result;
  }
  std::string contents;
  // The file may still change between the check above and this read. The read is capped at the
  // picked size and must yield exactly that many bytes, so one that grew or shrank meanwhile is
  // refused.
  if (!base::ReadFileToStringWithMaxSize(picked.path, &contents,
                                         static_cast<size_t>(picked.size)) ||
      contents.size() != picked.size) {
    return result;
  }
  result.status = mojom::ReadChosenFileStatus::kOk;
  result.bytes.assign(contents.begin(), contents.end());
  return result;
}

}  // namespace

// Answers the host once, whatever the window's chooser does; the host
// may be gone by then.
class FrameFileChooserHost::Listener : public FileSelectListener {
 public:
  Listener(base::WeakPtr<FrameFileChooserHost> host, uint64_t request_id)
      : host_(std::move(host)), request_id_(request_id) {}

  // The first answer wins. The flag is set before the host is called, so the cancel from the
  // destructor does nothing after a real answer.
  void FileSelected(std::vector<base::FilePath> files, mojom::FileChooserMode mode) override {
    if (answered_) {
      return;
    }
    answered_ = true;
    if (host_) {
      host_->OnFilesSelected(request_id_, std::move(files), mode);
    }
  }
  // The mode is of no account here, since the list is empty.
  void FileSelectionCanceled() override { FileSelected({}, mojom::FileChooserMode::kOpen); }

 private:
  // A window that drops its last reference without answering cancels the request, which would
  // otherwise block further choosers.
  ~Listener() override { FileSelectionCanceled(); }

  base::WeakPtr<FrameFileChooserHost> host_;
  const uint64_t request_id_;
  bool answered_ = false;
};

FrameFileChooserHost::FrameFileChooserHost(RenderFrameHost* frame) : frame_(frame) {}

FrameFileChooserHost::~FrameFileChooserHost() {
  // The page's callback is still answered, with no files, when the frame's host goes while a
  // chooser is open.
  if (pending_open_) {
    std::move(pending_open_).Run({});
  }
}

void FrameFileChooserHost::Bind(mojo::PendingReceiver<mojom::FileChooserHost> receiver) {
  receivers_.Add(this, std::move(receiver));
}

// static
std::string FrameFileChooserHost::CheckParams(const mojom::FileChooserParams& params) {
  if (params.accept_types.size() > kMaxAcceptTypes) {
    return "too many accepted types";
  }
  for (const std::string& type : params.accept_types) {
    if (type.empty() || type.size() > kMaxAcceptTypeLength) {
      return "an accepted type of a bad length";
    }
    // Leaves '!' to '~' without the comma. A byte above 127 fails whether char is signed
    // (negative, so below the space) or unsigned (above '~').
    for (const char c : type) {
      // Printable ASCII but the list's own separators and spaces.
      if (c <= ' ' || c > '~' || c == ',') {
        return "an accepted type with a bad character";
      }
    }
  }
  return std::string();
}

// Refusals are ordered so that the user's act is consumed last: bad filters, a missing window or a
// chooser already open leave it unspent. Each refusal answers at once with an empty list.
void FrameFileChooserHost::OpenFileChooser(mojom::FileChooserParamsPtr params,
                                           OpenFileChooserCallback callback) {
  WebContents* contents = frame_->GetWebContents();
  WebContentsDelegate* delegate = contents ? contents->GetDelegate() : nullptr;
  const std::string refusal = params ? CheckParams(*params) : "no parameters";
  if (!refusal.empty()) {
    VLOG(1) << "FrameFileChooserHost refused a chooser: " << refusal;
    std::move(callback).Run({});
    return;
  }
  // One chooser at a time, and only for the user's act.
  if (pending_open_ || !delegate || frame_->GetLastCommittedURL().is_empty() ||
      !frame_->ConsumeTransientUserActivation()) {
    VLOG(1) << "FrameFileChooserHost refused a chooser without the user's act";
    std::move(callback).Run({});
    return;
  }
  // The request's state is stored before the window is asked, because the window may answer from
  // inside RunFileChooser().
  pending_open_ = std::move(callback);
  pending_request_id_ = next_request_id_++;
  pending_navigation_id_ = frame_->GetLastCommittedNavigationId();
  delegate->RunFileChooser(
      frame_, base::MakeRefCounted<Listener>(weak_factory_.GetWeakPtr(), pending_request_id_),
      *params);
}

void FrameFileChooserHost::OnFilesSelected(uint64_t request_id,
                                           std::vector<base::FilePath> files,
                                           mojom::FileChooserMode mode) {
  // Drops an answer to a request that has already ended.
  if (request_id != pending_request_id_ || !pending_open_) {
    return;
  }
  // The window's answer is not taken at its word: a single-file mode keeps only the first path.
  // The cut comes before inspection, so if that path is a folder the page gets nothing.
  if (mode == mojom::FileChooserMode::kOpen && files.size() > 1) {
    files.resize(1);
  }
  if (files.size() > kMaxFilesPerPick) {
    files.resize(kMaxFilesPerPick);
  }
  if (files.empty()) {
    Finish(request_id, {});
    return;
  }
  // The inspection takes the list itself; this copy supplies names and extensions afterwards.
  std::vector<base::FilePath> paths = files;
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&InspectAll, std::move(files)),
      base::BindOnce(&FrameFileChooserHost::OnFilesInspected, weak_factory_.GetWeakPtr(),
                     request_id, std::move(paths)));
}

void FrameFileChooserHost::OnFilesInspected(uint64_t request_id,
                                            std::vector<base::FilePath> paths,
                                            std::vector<std::optional<PickedFile>> files) {
  if (request_id != pending_request_id_ || !pending_open_) {
    return;
  }
  // The document that asked went while the user chose: it gets nothing.
  if (frame_->GetLastCommittedNavigationId() != pending_navigation_id_) {
    Finish(request_id, {});
    return;
  }
  // Must precede the new grants. It moves grants_navigation_id_ to this document; otherwise the
  // first read would see an old id and clear what is granted below.
  DropStaleGrants();
  std::vector<mojom::ChosenFilePtr> chosen;
  for (size_t i = 0; i < files.size() && i < paths.size(); ++i) {
    // What is no regular file (a folder, a file gone since) is left out.
    if (!files[i] || grants_.size() >= kMaxFilesPerDocument) {
      continue;
    }
    auto file = mojom::ChosenFile::New();
    file->id = base::UnguessableToken::Create().ToString();
    // Only the last part of the path goes to the page; the full path stays in the grant.
    file->name = paths[i].BaseName().value();
    file->size = files[i]->size;
    file->mime_type = MimeTypeOf(paths[i]);
    file->last_modified = files[i]->last_modified_ms;
    grants_[file->id] = *files[i];
    chosen.push_back(std::move(file));
  }
  Finish(request_id, std::move(chosen));
}

void FrameFileChooserHost::Finish(uint64_t request_id, std::vector<mojom::ChosenFilePtr> files) {
  if (request_id != pending_request_id_ || !pending_open_) {
    return;
  }
  // Ids start at 1, so 0 matches no request. Running the callback empties pending_open_, which
  // lets the next chooser open.
  pending_request_id_ = 0;
  std::move(pending_open_).Run(std::move(files));
}

void FrameFileChooserHost::DropStaleGrants() {
  const int64_t navigation_id = frame_->GetLastCommittedNavigationId();
  if (grants_navigation_id_ != navigation_id) {
    grants_.clear();
    grants_navigation_id_ = navigation_id;
  }
}

void FrameFileChooserHost::ReadChosenFile(const std::string& id,
                                          ReadChosenFileCallback callback) {
  // Comes before the lookup, so that an id from an earlier document is already gone and is
  // answered as not found.
  DropStaleGrants();
  auto it = grants_.find(id);
  if (it == grants_.end()) {
    VLOG(1) << "FrameFileChooserHost refused to read a file the user did not pick";
    std::move(callback).Run(mojom::ReadChosenFileStatus::kNotFound, {});
    return;
  }
  // Exactly 64 MiB, 67108864 bytes, is still readable; one byte more is not. The size is the one
  // seen at the pick.
  if (it->second.size > kMaxReadableFileSize) {
    std::move(callback).Run(mojom::ReadChosenFileStatus::kTooLarge, {});
    return;
  }
  // The task gets its own copy of the grant, so clearing grants_ meanwhile does not disturb it.
  // The reply holds only the callback and does not need the host.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadPicked, it->second),
      base::BindOnce(
          [](ReadChosenFileCallback callback, ReadResult result) {
            std::move(callback).Run(result.status, std::move(result.bytes));
          },
          std::move(callback)));
}

}  // namespace content
