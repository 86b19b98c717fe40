/*
 * Remembers the directory in which the catalog component was last installed and serves the catalog
 * text read from it. Each report of a ready component stores the directory, reads the file on the
 * thread pool and passes the text to the observers. A caller can also request a read of its own,
 * which answers only that caller. State and observers stay on one sequence; only the file read
 * leaves it.
 */
#include "components/talvex_shields/browser/ad_block_filter_list_catalog_provider.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/thread_pool.h"
#include "components/talvex_shields/browser/ad_block_component_installer.h"
#include "components/zelko_component_updater/dat_file_util.h"

namespace talvex_shields {
namespace {

void ReadCatalog(const base::FilePath& install_dir,
                 base::OnceCallback<void(const std::string&)> callback) {
  // The read may block, so it runs on the pool; the reply returns to the calling sequence, where
  // observers may be touched. The lambda only adapts the by-value string to the callback's const
  // reference.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&zelko_component_updater::GetDATFileAsString,
                     install_dir.Append(AdBlockFilterListCatalogProvider::kCatalogFile)),
      base::BindOnce([](base::OnceCallback<void(const std::string&)> callback,
                        std::string text) { std::move(callback).Run(text); },
                     std::move(callback)));
}

}  // namespace

AdBlockFilterListCatalogProvider::AdBlockFilterListCatalogProvider(
    component_updater::ComponentUpdateService* cus) {
  if (cus) {
    RegisterCatalogComponent(
        cus, base::BindRepeating(&AdBlockFilterListCatalogProvider::OnComponentReady,
                                 weak_factory_.GetWeakPtr()));
  }
}

AdBlockFilterListCatalogProvider::~AdBlockFilterListCatalogProvider() = default;

void AdBlockFilterListCatalogProvider::AddObserver(AdBlockFilterListCatalogObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void AdBlockFilterListCatalogProvider::RemoveObserver(
    AdBlockFilterListCatalogObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void AdBlockFilterListCatalogProvider::LoadFilterListCatalog(
    base::OnceCallback<void(const std::string&)> callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Before the first ready report, `callback` is dropped without running; the text then reaches
  // observers through OnComponentReady.
  if (install_dir_.empty()) {
    return;
  }
  ReadCatalog(install_dir_, std::move(callback));
}

void AdBlockFilterListCatalogProvider::OnComponentReady(const base::FilePath& install_dir) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  install_dir_ = install_dir;
  // The weak pointer cancels the notification if this object is destroyed during the read.
  ReadCatalog(install_dir_, base::BindOnce(&AdBlockFilterListCatalogProvider::NotifyObservers,
                                           weak_factory_.GetWeakPtr()));
}

void AdBlockFilterListCatalogProvider::NotifyObservers(const std::string& catalog_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (AdBlockFilterListCatalogObserver& observer : observers_) {
    observer.OnFilterListCatalogLoaded(catalog_json);
  }
}

}  // namespace talvex_shields
