/*
 * Reads the resources file of an installed component on the thread pool and hands its text to a
 * caller or to all observers. LoadResources answers a single request from the directory known so
 * far; OnComponentReady stores a new directory, reads it and notifies. Observers are touched on
 * the owning sequence only, to which the file reads reply.
 */
#include "components/talvex_shields/browser/ad_block_resource_provider.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/thread_pool.h"
#include "components/talvex_shields/browser/ad_block_component_installer.h"
#include "components/zelko_component_updater/dat_file_util.h"

namespace talvex_shields {
namespace {

// The path is put together before the task is posted, so the read uses the directory as it was at
// the call. The callback runs on the calling sequence and is not tied to the provider's lifetime.
void ReadResources(const base::FilePath& install_dir,
                   base::OnceCallback<void(const std::string&)> callback) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(
          [](base::FilePath path) { return zelko_component_updater::GetDATFileAsString(path); },
          install_dir.Append(AdBlockDefaultResourceProvider::kResourcesFile)),
      base::BindOnce(
          [](base::OnceCallback<void(const std::string&)> callback, std::string text) {
            std::move(callback).Run(text);
          },
          std::move(callback)));
}

}  // namespace

AdBlockResourceProvider::AdBlockResourceProvider() = default;
AdBlockResourceProvider::~AdBlockResourceProvider() = default;

void AdBlockResourceProvider::AddObserver(AdBlockResourceProviderObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Adding an observer twice is allowed and has no further effect, so it is notified once per
  // load.
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void AdBlockResourceProvider::RemoveObserver(AdBlockResourceProviderObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

bool AdBlockResourceProvider::HasObserver(
    const AdBlockResourceProviderObserver* observer) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return observers_.HasObserver(observer);
}

void AdBlockResourceProvider::NotifyResourcesLoaded(const std::string& resources_json) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (AdBlockResourceProviderObserver& observer : observers_) {
    observer.OnResourcesLoaded(resources_json);
  }
}

AdBlockDefaultResourceProvider::AdBlockDefaultResourceProvider(
    component_updater::ComponentUpdateService* cus) {
  if (cus) {
    // The weak pointer lets the component updater keep this callback longer than the provider
    // lives.
    RegisterResourcesComponent(
        cus, base::BindRepeating(&AdBlockDefaultResourceProvider::OnComponentReady,
                                 weak_factory_.GetWeakPtr()));
  }
}
AdBlockDefaultResourceProvider::~AdBlockDefaultResourceProvider() = default;

void AdBlockDefaultResourceProvider::LoadResources(
    base::OnceCallback<void(const std::string&)> callback) {
  // Here the callback runs before LoadResources returns, while the other path replies later;
  // callers must cope with both. "[]" is an empty JSON list, so there is valid text to parse
  // before any component arrives.
  if (install_dir_.empty()) {
    std::move(callback).Run("[]");
    return;
  }
  ReadResources(install_dir_, std::move(callback));
}

void AdBlockDefaultResourceProvider::OnComponentReady(const base::FilePath& install_dir) {
  // Stored before the read, so that a LoadResources call made meanwhile already uses the new
  // directory.
  install_dir_ = install_dir;
  ReadResources(install_dir_,
                base::BindOnce(
                    [](base::WeakPtr<AdBlockDefaultResourceProvider> self,
                       const std::string& text) {
                      // The provider may be gone by the time the file is read; the text is then
                      // dropped.
                      if (self) {
                        self->NotifyResourcesLoaded(text);
                      }
                    },
                    weak_factory_.GetWeakPtr()));
}

}  // namespace talvex_shields
