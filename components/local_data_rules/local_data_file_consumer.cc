/*
 * Reads one named file from each ready component version and passes its text on.
 * OnComponentReady() posts the blocking read, and OnFileRead() stores the text and notifies the
 * observers. The stored copy also serves observers that join later.
 */
#include "components/local_data_rules/local_data_file_consumer.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "components/zelko_component_updater/dat_file_util.h"

namespace local_data_rules {

LocalDataFileConsumer::LocalDataFileConsumer(
    https_upgrade_exceptions::LocalDataUpdaterService* service, std::string file_name)
    : LocalDataUpdaterObserver(service), file_name_(std::move(file_name)) {}

LocalDataFileConsumer::~LocalDataFileConsumer() = default;

void LocalDataFileConsumer::AddObserver(Observer* observer) {
  // Adding an observer twice is harmless, and the second call doesn't deliver the rules again.
  if (observers_.HasObserver(observer)) {
    return;
  }
  observers_.AddObserver(observer);
  if (rules_) {
    // Runs inside AddObserver(), so the observer must be ready for the call before it adds itself.
    observer->OnRulesReady(*rules_);
  }
}

void LocalDataFileConsumer::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

bool LocalDataFileConsumer::HasObserver(Observer* observer) const {
  return observers_.HasObserver(observer);
}

void LocalDataFileConsumer::OnComponentReady(const std::string& component_id,
                                             const base::FilePath& install_dir,
                                             const std::string& manifest) {
  const base::FilePath path =
      install_dir.AppendASCII(https_upgrade_exceptions::kLocalDataFilesVersion)
          .AppendASCII(file_name_);
  // The read uses only the bound path; the weak pointer drops the reply if this object is gone by
  // then.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&zelko_component_updater::GetDATFileAsString, path),
      base::BindOnce(&LocalDataFileConsumer::OnFileRead, weak_factory_.GetWeakPtr()));
}

void LocalDataFileConsumer::OnFileRead(std::string contents) {
  // A version without the file (or an unreadable one) keeps the last rules.
  if (contents.empty()) {
    return;
  }
  rules_ = std::move(contents);
  for (Observer& observer : observers_) {
    observer.OnRulesReady(*rules_);
  }
}

}  // namespace local_data_rules
