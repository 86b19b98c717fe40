#include "content/public/browser/download_manager.h"

#include <algorithm>
#include <set>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"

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
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) {
    name = "resource";
  }
  std::string unique = name;
  for (int i = 1; !taken->insert(unique).second; ++i) {
    const size_t dot = name.rfind('.');
    unique = dot == std::string::npos || dot == 0
                 ? name + "(" + base::NumberToString(i) + ")"
                 : name.substr(0, dot) + "(" + base::NumberToString(i) + ")" + name.substr(dot);
  }
  return unique;
}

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

}  // namespace

DownloadManager::DownloadManager() = default;

DownloadManager::~DownloadManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (Observer& observer : observers_) {
    observer.ManagerGoingDown(this);
  }
  items_.clear();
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

download::DownloadItem* DownloadManager::SavePage(const GURL& url,
                                                  const base::FilePath& main_file,
                                                  const base::FilePath& resources_dir,
                                                  std::string document,
                                                  std::vector<PageResource> resources) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  items_.push_back(std::make_unique<download::DownloadItem>(std::vector<GURL>{url}, main_file,
                                                            /*is_save_package=*/true));
  download::DownloadItem* item = items_.back().get();
  for (Observer& observer : observers_) {
    observer.OnDownloadCreated(this, item);
  }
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
  item->SetState(written ? download::DownloadItem::COMPLETE
                         : download::DownloadItem::INTERRUPTED);
}

}  // namespace content
