/*
 * Streams a URL into a file inside a fresh temporary folder, with disk work on a blocking sequence
 * and everything else on the owner's sequence. Start() has the file made, and only then is the
 * loader created; its pieces gather in pending_ and Flush() appends them. A full batch holds back
 * the loader's `resume` until it is written, so a slow disk slows the download. Success ends in
 * OnCompleteWritten() and failure in Fail(). The destructor removes the folder, so the owner must
 * keep the object while the file is in use.
 */
#include "components/ipfs/import/link_download.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/ipfs/ipfs_network_utils.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace ipfs {
namespace {

// Held pieces are written once they reach this much.
constexpr size_t kWriteBatchSize = 1024 * 1024;

// Blocks, so it runs on the file runner. If the file cannot be created, the folder just made is
// removed again, so a nullopt result leaves nothing for the caller to clean up.
std::optional<base::FilePath> MakeDownloadFile() {
  base::FilePath folder;
  if (!base::CreateNewTempDirectory("zelko-ipfs-link", &folder)) return std::nullopt;
  const base::FilePath file = folder.Append("download");
  if (!base::WriteFile(file, "")) {
    (void)base::DeletePathRecursively(folder);
    return std::nullopt;
  }
  return file;
}

void RemoveDownloadFolder(const base::FilePath& folder) {
  (void)base::DeletePathRecursively(folder);
}

}  // namespace

LinkDownload::LinkDownload(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
                           const GURL& url, int64_t max_size, base::TimeDelta timeout)
    : url_loader_factory_(std::move(url_loader_factory)),
      url_(url),
      max_size_(max_size),
      timeout_(timeout),
      file_runner_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})) {}

LinkDownload::~LinkDownload() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  loader_.reset();
  if (!file_.empty()) {
    // Posted to the same sequence as the writes, so an append already queued finishes before the
    // folder is removed. While file_ is still empty there is nothing to remove here;
    // OnFileMadeFor() deals with a file that arrives later.
    file_runner_->PostTask(FROM_HERE, base::BindOnce(&RemoveDownloadFolder, file_.DirName()));
  }
}

void LinkDownload::Start(DoneCallback done) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  done_ = std::move(done);
  // The reply is not bound to the object: one gone before the folder was
  // made still has the folder removed.
  file_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&MakeDownloadFile),
      base::BindOnce(&LinkDownload::OnFileMadeFor, weak_factory_.GetWeakPtr(), file_runner_));
}

// static
void LinkDownload::OnFileMadeFor(base::WeakPtr<LinkDownload> download,
                                 scoped_refptr<base::SequencedTaskRunner> file_runner,
                                 std::optional<base::FilePath> file) {
  if (download) {
    download->OnFileMade(std::move(file));
    return;
  }
  if (file) {
    file_runner->PostTask(FROM_HERE, base::BindOnce(&RemoveDownloadFolder, file->DirName()));
  }
}

void LinkDownload::OnFileMade(std::optional<base::FilePath> file) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!file) {
    Fail();
    return;
  }
  file_ = *file;
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url_;
  // The request carries no cookies or other stored credentials, so the link is fetched as an
  // anonymous visitor would see it.
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  loader_ = network::SimpleURLLoader::Create(std::move(request), kIpfsServiceTrafficAnnotation);
  loader_->SetTimeoutDuration(timeout_);
  loader_->DownloadAsStream(url_loader_factory_.get(), this);
}

void LinkDownload::OnDataReceived(std::string_view piece, base::OnceClosure resume) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Compares with the room left instead of adding first, so the sum cannot overflow. With a bound
  // of 10 and 8 received, a piece of 2 is accepted and a piece of 3 fails the download.
  if (static_cast<int64_t>(piece.size()) > max_size_ - received_) {
    Fail();
    return;
  }
  received_ += static_cast<int64_t>(piece.size());
  pending_.append(piece);
  if (pending_.size() < kWriteBatchSize) {
    std::move(resume).Run();
    return;
  }
  Flush(std::move(resume));
}

void LinkDownload::Flush(base::OnceClosure then) {
  std::string data;
  // The swap leaves pending_ empty for the pieces that follow, while the task owns the batch. An
  // empty batch takes the same route, so `then` still waits for the writes queued before it.
  data.swap(pending_);
  file_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce([](const base::FilePath& file,
                        const std::string& data) { return base::AppendToFile(file, data); },
                     file_, std::move(data)),
      base::BindOnce(&LinkDownload::OnWritten, weak_factory_.GetWeakPtr(), std::move(then)));
}

void LinkDownload::OnWritten(base::OnceClosure then, bool written) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!written) {
    Fail();
    return;
  }
  std::move(then).Run();
}

void LinkDownload::OnComplete(bool success) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Has to be read before the loader is reset, since the response head belongs to it. It is null
  // when no response came, and the media type then stays empty.
  if (const network::mojom::URLResponseHead* head = loader_->ResponseInfo()) {
    media_type_ = head->mime_type;
  }
  loader_.reset();
  if (!success) {
    Fail();
    return;
  }
  Flush(base::BindOnce(&LinkDownload::OnCompleteWritten, weak_factory_.GetWeakPtr()));
}

void LinkDownload::OnCompleteWritten() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The callback may destroy this object, so no member is touched after it runs.
  if (done_) std::move(done_).Run(Result{file_, received_, media_type_});
}

void LinkDownload::OnRetry(base::OnceClosure start_retry) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The load starts over: so does the file.
  pending_.clear();
  // Without this reset the bytes of the abandoned attempt would count against the bound and
  // inflate the reported size. The new attempt starts after the file has been emptied, so its
  // pieces cannot land behind old ones.
  received_ = 0;
  file_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce([](const base::FilePath& file) { return base::WriteFile(file, ""); }, file_),
      base::BindOnce(&LinkDownload::OnWritten, weak_factory_.GetWeakPtr(), std::move(start_retry)));
}

void LinkDownload::Fail() {
  loader_.reset();
  // Drops replies still on their way from the file runner, so a late OnWritten() cannot resume a
  // loader that is gone or report a second outcome. Running done_ comes last because it may
  // destroy the object.
  weak_factory_.InvalidateWeakPtrs();
  if (done_) std::move(done_).Run(std::nullopt);
}

}  // namespace ipfs
