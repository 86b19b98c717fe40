/*
 * Fetches URLs into files, saves pages with their resources, and keeps the list of the resulting
 * items. DownloadUrl starts with a given target, while DownloadForPage first has a free name
 * chosen on the thread pool; both then meet in StartUrlDownload, which makes a UrlDownload. That
 * object streams the body into a partial file, lets the delegate check it, moves it into place and
 * reports back through OnUrlDownloadDone. Disk work runs on pool threads, and its replies come
 * back through weak pointers. Items outlive their transfers and stay until the manager is
 * destroyed.
 */
#include "content/public/browser/download_manager.h"

#include <algorithm>
#include <set>

#include "base/files/file_util.h"
#include "components/download/public/common/download_file_name.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/is_potentially_trustworthy.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "services/network/public/cpp/simple_url_loader_stream_consumer.h"
#include "services/network/public/cpp/url_response_head.h"
#include "net/http/http_response_headers.h"

namespace content {
namespace {

// A file name for a resource: the last piece of its path with only plain
// characters, made unique in the folder; never a path of its own.
std::string ResourceFileName(const GURL& url, std::set<std::string>* taken) {
  std::string name = url.ExtractFileName();
  for (char& c : name) {
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) && c != '.' && c != '-' && c != '_') {
      c = '_';
    }
  }
  // A name of dots alone, such as "..", would point at a folder instead of a file.
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) {
    name = "resource";
  }
  std::string unique = name;
  // The number goes before the last dot and is added to the unnumbered name, so it does not pile
  // up: logo.png, logo(1).png, logo(2).png. A name without a dot, or with its sole dot in front,
  // gets it at the end: .css becomes .css(1).
  for (int i = 1; !taken->insert(unique).second; ++i) {
    const size_t dot = name.rfind('.');
    unique = dot == std::string::npos || dot == 0
                 ? name + "(" + base::NumberToString(i) + ")"
                 : name.substr(0, dot) + "(" + base::NumberToString(i) + ")" + name.substr(dot);
  }
  return unique;
}

// Runs on a pool thread, so it takes plain values and touches no manager state. The first failed
// write ends the work and makes the whole save count as failed.
bool WritePage(const base::FilePath& main_file, const base::FilePath& resources_dir,
               const std::string& document,
               const std::vector<DownloadManager::PageResource>& resources) {
  if (!base::WriteFile(main_file, document)) {
    return false;
  }
  if (resources_dir.empty() || resources.empty()) {
    return true;
  }
  if (!base::CreateDirectory(resources_dir)) {
    return false;
  }
  std::set<std::string> taken;
  for (const auto& [url, body] : resources) {
    if (!base::WriteFile(resources_dir.Append(ResourceFileName(url, &taken)), body)) {
      return false;
    }
  }
  return true;
}

constexpr net::NetworkTrafficAnnotationTag kDownloadAnnotation =
    net::DefineNetworkTrafficAnnotation("download_manager_url", R"(
      semantics { sender: "Downloads" description: "A file the user asked to download." }
      policy { cookies_allowed: NO })");

}  // namespace

// One URL fetched into a file: the body goes piece by piece into a partial
// file beside the target (written on a blocking sequence, in order), which
// replaces the target once the whole body is there. Owned by the manager.
class DownloadManager::UrlDownload : public network::SimpleURLLoaderStreamConsumer,
                                     public download::DownloadItem::Observer {
 public:
  // The partial file keeps the full target name: report.pdf is written as report.pdf.part in the
  // same folder. The item is held by plain pointer and must outlive this object, whose destructor
  // still calls it.
  UrlDownload(DownloadManager* manager, download::DownloadItem* item, int64_t max_bytes,
              bool secure_initiator)
      : manager_(manager),
        item_(item),
        max_bytes_(max_bytes),
        secure_initiator_(secure_initiator),
        part_file_(item->GetTargetFilePath().AddExtension(".part")),
        file_runner_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})) {
    item_->AddObserver(this);
  }
  ~UrlDownload() override { item_->RemoveObserver(this); }

  void Start(std::unique_ptr<network::ResourceRequest> request,
             scoped_refptr<network::SharedURLLoaderFactory> factory, base::TimeDelta timeout) {
    // Whatever hops the answer takes are followed (and checked) here.
    request->redirect_mode = network::mojom::RedirectMode::kFollow;
    loader_ = network::SimpleURLLoader::Create(std::move(request), kDownloadAnnotation);
    loader_->SetTimeoutDuration(timeout);
    // Unretained holds because loader_ belongs to this object and goes with it, taking the
    // callback along.
    loader_->SetOnResponseStartedCallback(
        base::BindOnce(&UrlDownload::OnResponseStarted, base::Unretained(this)));
    factory_ = std::move(factory);
    // A stale partial file of an earlier try must not be appended to.
    file_runner_->PostTask(FROM_HERE, base::BindOnce(
                                          [](const base::FilePath& part) {
                                            (void)base::DeleteFile(part);
                                          },
                                          part_file_));
    loader_->DownloadAsStream(factory_.get(), this);
  }

  download::DownloadItem* item() const { return item_; }

  // download::DownloadItem::Observer: a cancel from the list stops the
  // transfer, and the partial file goes.
  void OnDownloadUpdated(download::DownloadItem* item) override {
    // Finish itself sets the state, which can bring a notification back here; finished_ is set by
    // then, so the second call does nothing.
    if (item->GetState() == download::DownloadItem::CANCELLED) {
      Finish(download::DownloadItem::CANCELLED);
    }
  }

  // network::SimpleURLLoaderStreamConsumer:
  void OnDataReceived(std::string_view piece, base::OnceClosure resume) override {
    if (finished_) {
      return;
    }
    // Compared with the room left instead of adding first, so the sum cannot overflow. With a
    // limit of 10 and 8 received, a piece of 2 passes and one of 3 ends the transfer.
    if (static_cast<int64_t>(piece.size()) > max_bytes_ - received_) {
      Finish(download::DownloadItem::INTERRUPTED);
      return;
    }
    received_ += static_cast<int64_t>(piece.size());
    // The piece is copied because the write happens after this call, when the view may be gone.
    // resume travels with the reply, so the loader is asked for more once this piece is on disk,
    // which keeps unwritten data from piling up in memory.
    file_runner_->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(
            [](const base::FilePath& part, std::string data) {
              return base::AppendToFile(part, data);
            },
            part_file_, std::string(piece)),
        base::BindOnce(&UrlDownload::OnPieceWritten, weak_factory_.GetWeakPtr(), received_,
                       std::move(resume)));
  }

  void OnComplete(bool success) override {
    if (finished_) {
      return;
    }
    if (!success) {
      Finish(download::DownloadItem::INTERRUPTED);
      return;
    }
    // After the last piece (the sequence keeps the order), the embedder may
    // check the whole file before it takes its name.
    file_runner_->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(
            [](const base::FilePath& part) {
              // An empty body writes no piece: the file is made here.
              return base::PathExists(part) || base::WriteFile(part, std::string_view());
            },
            part_file_),
        base::BindOnce(&UrlDownload::OnAllBytesWritten, weak_factory_.GetWeakPtr()));
  }

  void OnAllBytesWritten(bool ok) {
    if (finished_) {
      return;
    }
    if (!ok) {
      Finish(download::DownloadItem::INTERRUPTED);
      return;
    }
    // When the delegate answers false, the transfer waits with the whole body in the partial file
    // until the callback reaches OnCompletionChecked. With no delegate, or on true, the move
    // follows at once.
    DownloadManagerDelegate* delegate = manager_->delegate();
    if (delegate &&
        !delegate->ShouldCompleteDownload(
            item_, part_file_,
            base::BindOnce(&UrlDownload::OnCompletionChecked, weak_factory_.GetWeakPtr()))) {
      return;
    }
    MoveIntoPlace();
  }

  void OnCompletionChecked(bool complete) {
    if (finished_) {
      return;
    }
    if (!complete) {
      Finish(download::DownloadItem::CANCELLED);
      return;
    }
    MoveIntoPlace();
  }

  void MoveIntoPlace() {
    // Queued behind the writes on the same sequence. The target is first touched here, so a
    // transfer that fails earlier leaves an existing file at that path as it was.
    file_runner_->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(
            [](const base::FilePath& part, const base::FilePath& target) {
              return base::ReplaceFile(part, target);
            },
            part_file_, item_->GetTargetFilePath()),
        base::BindOnce(&UrlDownload::OnFileMoved, weak_factory_.GetWeakPtr()));
  }

  void OnRetry(base::OnceClosure start_retry) override {
    // Retries are not asked for; a retry would append to what is there.
    Finish(download::DownloadItem::INTERRUPTED);
  }

 private:
  void OnResponseStarted(const GURL& final_url, const network::mojom::URLResponseHead& head) {
    // The announced length counts the bytes on the wire: with a content
    // coding (the body arrives decoded) the file's size is not known.
    const std::optional<std::string> coding =
        head.headers ? head.headers->GetNormalizedHeader("Content-Encoding") : std::nullopt;
    const bool encoded = coding && !coding->empty() && *coding != "identity";
    // A gzip answer announcing 300 bytes gives -1, since 300 is its compressed size; the same
    // length without a coding gives 300. A negative length, meaning none was announced, becomes -1
    // too.
    total_ = head.content_length >= 0 && !encoded ? head.content_length : -1;
    // Where the bytes come from after redirects decides.
    item_->SetInsecureDownloadStatus(
        secure_initiator_ && !network::IsUrlPotentiallyTrustworthy(final_url)
            ? download::DownloadItem::InsecureDownloadStatus::WARN
            : download::DownloadItem::InsecureDownloadStatus::SAFE);
    // Refuses an oversized file by its announcement, before a byte of it is stored. An unknown
    // size of -1 passes, and OnDataReceived then enforces the limit piece by piece.
    if (total_ > max_bytes_) {
      Finish(download::DownloadItem::INTERRUPTED);
      return;
    }
    item_->SetProgress(0, total_);
  }

  // written is the running total from when this piece was queued, so the progress shown covers
  // bytes on disk. With 100 announced and 120 written, the total is shown as 120; an unknown total
  // stays -1.
  void OnPieceWritten(int64_t written, base::OnceClosure resume, bool ok) {
    if (finished_) {
      return;
    }
    if (!ok) {
      Finish(download::DownloadItem::INTERRUPTED);
      return;
    }
    // A server that sends more than it announced: the size grows with it.
    item_->SetProgress(written, total_ >= 0 ? std::max(total_, written) : int64_t{-1});
    std::move(resume).Run();
  }

  void OnFileMoved(bool ok) {
    if (finished_) {
      return;
    }
    if (ok) {
      item_->SetProgress(received_, received_);
    }
    Finish(ok ? download::DownloadItem::COMPLETE : download::DownloadItem::INTERRUPTED);
  }

  // Ends the transfer once; the manager then destroys this.
  void Finish(download::DownloadItem::DownloadState state) {
    if (finished_) {
      return;
    }
    // The object lives on until the manager drops it, and replies arriving in the meantime find
    // this set and return early.
    finished_ = true;
    loader_.reset();
    if (state != download::DownloadItem::COMPLETE) {
      // On the same sequence as the writes, so it runs after appends already queued. The task
      // holds its own copy of the path and does not need this object to survive.
      file_runner_->PostTask(FROM_HERE, base::BindOnce(
                                            [](const base::FilePath& part) {
                                              (void)base::DeleteFile(part);
                                            },
                                            part_file_));
    }
    item_->SetState(state);
    // Not inside the loader's own call stack: the manager drops this later.
    // Bound to this download, not the manager: a manager that shuts down
    // destroys its downloads (which cancels them, landing here) before the
    // task runs, and the task must then find nothing to drop.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&UrlDownload::TellManagerDone, weak_factory_.GetWeakPtr()));
  }

  // Destroys this.
  void TellManagerDone() { manager_->OnUrlDownloadDone(this); }

  DownloadManager* const manager_;
  download::DownloadItem* const item_;
  const int64_t max_bytes_;
  const bool secure_initiator_;
  const base::FilePath part_file_;
  scoped_refptr<base::SequencedTaskRunner> file_runner_;
  scoped_refptr<network::SharedURLLoaderFactory> factory_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  // Bytes accepted so far, some perhaps still waiting to be written; stays at or below max_bytes_.
  int64_t received_ = 0;
  int64_t total_ = -1;
  bool finished_ = false;
  base::WeakPtrFactory<UrlDownload> weak_factory_{this};
};

DownloadManager::DownloadManager(base::FilePath default_directory)
    : download_directory_(std::move(default_directory)) {}

DownloadManager::~DownloadManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (Observer& observer : observers_) {
    observer.ManagerGoingDown(this);
  }
  // Transfers go before items, because a UrlDownload's destructor takes itself off its item's
  // observer list.
  url_downloads_.clear();
  items_.clear();
}

// Later calls do nothing. The items stay in the list, and StartUrlDownload refuses new transfers
// from here on.
void DownloadManager::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shut_down_) {
    return;
  }
  shut_down_ = true;
  // Replies of names being chosen and of finished transfers are dropped.
  weak_factory_.InvalidateWeakPtrs();
  // Moved out first, so that code reached from Cancel cannot change the list under the loop. A
  // cancel comes back through OnDownloadUpdated to Finish, and clearing the local list then
  // destroys the transfers directly. OnUrlDownloadDone is not reached for them, so the reserved
  // names are cleared by hand.
  std::vector<std::unique_ptr<UrlDownload>> downloads = std::move(url_downloads_);
  url_downloads_.clear();
  for (const auto& download : downloads) {
    download->item()->Cancel();
  }
  downloads.clear();
  reserved_paths_.clear();
}

void DownloadManager::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void DownloadManager::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

std::vector<download::DownloadItem*> DownloadManager::GetAllDownloads() const {
  std::vector<download::DownloadItem*> items;
  for (const auto& item : items_) {
    items.push_back(item.get());
  }
  return items;
}

// The list holds owning pointers, so the returned address stays good as the list grows, up to the
// manager's destructor.
download::DownloadItem* DownloadManager::AddItem(std::unique_ptr<download::DownloadItem> item) {
  items_.push_back(std::move(item));
  download::DownloadItem* added = items_.back().get();
  for (Observer& observer : observers_) {
    observer.OnDownloadCreated(this, added);
  }
  return added;
}

// Returns an item even when the transfer cannot start; StartUrlDownload has then already marked it
// interrupted. The target is used as given, without the search for a free name that page downloads
// get.
download::DownloadItem* DownloadManager::DownloadUrl(
    const GURL& url, const base::FilePath& target_file,
    scoped_refptr<network::SharedURLLoaderFactory> factory, int64_t max_bytes,
    base::TimeDelta timeout, const GURL& initiator) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  download::DownloadItem* item =
      AddItem(std::make_unique<download::DownloadItem>(std::vector<GURL>{url}, target_file));
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = url;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  StartUrlDownload(item, std::move(request), std::move(factory), max_bytes, timeout, initiator);
  return item;
}

void DownloadManager::StartUrlDownload(download::DownloadItem* item,
                                       std::unique_ptr<network::ResourceRequest> request,
                                       scoped_refptr<network::SharedURLLoaderFactory> factory,
                                       int64_t max_bytes, base::TimeDelta timeout,
                                       const GURL& initiator) {
  // No transfer is made in these cases, so OnUrlDownloadDone will not come to free the name, and
  // it is freed here.
  if (!request || !request->url.is_valid() || !request->url.SchemeIsHTTPOrHTTPS() || !factory ||
      item->GetTargetFilePath().empty() || shut_down_) {
    reserved_paths_.erase(item->GetTargetFilePath());
    item->SetState(download::DownloadItem::INTERRUPTED);
    return;
  }
  // Decides whether a warning is possible: for an https page whose file ends up coming from an
  // ordinary http host, OnResponseStarted sets WARN. An ordinary http page, or an empty initiator,
  // gives SAFE whatever the source.
  const bool secure_initiator =
      initiator.is_valid() && initiator.SchemeIsHTTPOrHTTPS() &&
      network::IsUrlPotentiallyTrustworthy(initiator);
  url_downloads_.push_back(std::make_unique<UrlDownload>(
      this, item, std::max<int64_t>(max_bytes, 0), secure_initiator));
  url_downloads_.back()->Start(std::move(request), std::move(factory), timeout);
}

// Reached from a task the transfer posted, not from inside its loader. The erase destroys
// download, so its path is read first.
void DownloadManager::OnUrlDownloadDone(UrlDownload* download) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  reserved_paths_.erase(download->item()->GetTargetFilePath());
  std::erase_if(url_downloads_, [download](const std::unique_ptr<UrlDownload>& each) {
    return each.get() == download;
  });
}

DownloadManager::PageDownloadParams::PageDownloadParams() = default;
DownloadManager::PageDownloadParams::PageDownloadParams(PageDownloadParams&&) = default;
DownloadManager::PageDownloadParams& DownloadManager::PageDownloadParams::operator=(
    PageDownloadParams&&) = default;
DownloadManager::PageDownloadParams::~PageDownloadParams() = default;

// Makes no item yet: the list shows the download once the path choice is back. The name is worked
// out before params is moved away.
void DownloadManager::DownloadForPage(PageDownloadParams params) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!params.request || shut_down_) {
    return;
  }
  if (params.url_chain.empty()) {
    params.url_chain.push_back(params.request->url);
  }
  const std::string name = download::GenerateFileName(
      params.request->url, params.content_disposition, params.suggested_name);
  ChoosePageDownloadPath(std::move(params), name, /*attempt=*/0);
}

// The pool thread gets copies of the folder and of the names reserved right now, so its answer can
// be out of date on return; OnPageDownloadPathChosen checks it again. An empty path means the
// folder is unset or could not be made.
void DownloadManager::ChoosePageDownloadPath(PageDownloadParams params, const std::string& name,
                                             int attempt) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(
          [](const base::FilePath& directory, const std::string& name,
             const std::set<base::FilePath>& taken) {
            if (directory.empty() || !base::CreateDirectory(directory)) {
              return base::FilePath();
            }
            return download::UniqueDownloadPath(directory, name, taken);
          },
          download_directory_, name, reserved_paths_),
      base::BindOnce(&DownloadManager::OnPageDownloadPathChosen, weak_factory_.GetWeakPtr(),
                     std::move(params), name, attempt));
}

void DownloadManager::OnPageDownloadPathChosen(PageDownloadParams params, const std::string& name,
                                               int attempt, const base::FilePath& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Another download took the name while the folder was read: choose again
  // with it taken.
  if (!path.empty() && reserved_paths_.count(path) && attempt < kMaxPathChoices) {
    ChoosePageDownloadPath(std::move(params), name, attempt + 1);
    return;
  }
  // The folder could not be made, or every variant of the name is taken:
  // the list shows the download as failed.
  const bool usable = !path.empty() && !reserved_paths_.count(path);
  download::DownloadItem* item = AddItem(std::make_unique<download::DownloadItem>(
      std::move(params.url_chain), usable ? path : download_directory_.Append(name)));
  if (!usable) {
    item->SetState(download::DownloadItem::INTERRUPTED);
    return;
  }
  // The target need not exist until the finished file is moved there, so the disk alone would not
  // show the name as taken. OnUrlDownloadDone gives it back.
  reserved_paths_.insert(path);
  StartUrlDownload(item, std::move(params.request), std::move(params.factory), params.max_bytes,
                   params.timeout, params.initiator);
}

download::DownloadItem* DownloadManager::SavePage(const GURL& url,
                                                  const base::FilePath& main_file,
                                                  const base::FilePath& resources_dir,
                                                  std::string document,
                                                  std::vector<PageResource> resources) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Counted before the contents are moved into the task: a document of 500 bytes with resources of
  // 200 and 300 gives a total of 1000.
  int64_t size = static_cast<int64_t>(document.size());
  for (const auto& resource : resources) {
    size += static_cast<int64_t>(resource.second.size());
  }
  download::DownloadItem* item = AddItem(std::make_unique<download::DownloadItem>(
      std::vector<GURL>{url}, main_file, /*is_save_package=*/true));
  item->SetProgress(0, size);
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&WritePage, main_file, resources_dir, std::move(document),
                     std::move(resources)),
      base::BindOnce(&DownloadManager::OnPageWritten, weak_factory_.GetWeakPtr(), item));
  return item;
}

void DownloadManager::OnPageWritten(download::DownloadItem* item, bool written) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The item lives as long as the manager; the weak pointer guards both.
  if (written && item->GetState() == download::DownloadItem::IN_PROGRESS) {
    // The write reports nothing on the way, so progress goes from 0 to full in one step.
    item->SetProgress(item->GetTotalBytes(), item->GetTotalBytes());
  }
  item->SetState(written ? download::DownloadItem::COMPLETE
                         : download::DownloadItem::INTERRUPTED);
}

}  // namespace content
