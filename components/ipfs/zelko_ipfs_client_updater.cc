/*
 * Turns a component registration into a runnable node program path. Register() asks the delegate
 * for the component; when a version is ready, OnComponentReady() sends the folder scan to a
 * blocking sequence, and SetExecutablePath() takes the result back on the owning sequence, stores
 * it and tells the observers. Component events come in separately through OnEvent(), where an
 * update error opens the way for another registration. Members are touched only on the owning
 * sequence; the blocking tasks work on copied paths.
 */
#include "components/ipfs/zelko_ipfs_client_updater.h"

#include <re2/re2.h>

#include <utility>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/zelko_component_updater/zelko_component_updater_service_factory.h"

namespace ipfs {
namespace {

constexpr char kExecutablePattern[] = "go-ipfs_v*";
// The glob above only narrows the listing; this must match the whole name. Three numbers, an
// optional "-rcN" and a "system-architecture" ending are required, so "go-ipfs_v0.18.1.tar" passes
// the glob but fails here for want of an underscore after "0.18.1".
constexpr char kExecutableRegex[] = R"(go-ipfs_v(\d+\.\d+\.\d+)(-rc\d+)?\_\w+-\w+)";
constexpr int kExecutablePermissions = 0755;

}  // namespace

ZelkoIpfsClientUpdater::ZelkoIpfsClientUpdater(Delegate* delegate,
                                               const base::FilePath& user_data_dir)
    : ZelkoComponent(delegate),
      task_runner_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})),
      user_data_dir_(user_data_dir) {}

ZelkoIpfsClientUpdater::~ZelkoIpfsClientUpdater() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Without a Register() call this object never joined the delegate's observers, so there is
  // nothing to leave.
  if (observing_updater_) {
    delegate()->RemoveObserver(this);
  }
}

void ZelkoIpfsClientUpdater::Register() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (registered_) {
    return;
  }
  ZelkoComponent::Register(kIpfsClientComponentName, kIpfsClientComponentId,
                           kIpfsClientComponentBase64PublicKey);
  // Tracked apart from registered_, which an update error clears: registering again must not add
  // this observer to the delegate a second time.
  if (!observing_updater_) {
    delegate()->AddObserver(this);
    observing_updater_ = true;
  }
  registered_ = true;
}

void ZelkoIpfsClientUpdater::Cleanup() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The task owns a copy of the folder path and no pointer to this object, so the deletion can
  // still run after the updater is gone. It shares one sequence with the program scans, so the two
  // never overlap.
  task_runner_->PostTask(FROM_HERE, base::BindOnce(
                                        [](const base::FilePath& dir) {
                                          (void)base::DeletePathRecursively(dir);
                                        },
                                        GetComponentDirectory()));
}

base::FilePath ZelkoIpfsClientUpdater::GetExecutablePath() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return executable_path_;
}

base::FilePath ZelkoIpfsClientUpdater::GetComponentDirectory() const {
  return ComponentDirectoryFor(user_data_dir_);
}

// static
base::FilePath ZelkoIpfsClientUpdater::ComponentDirectoryFor(const base::FilePath& user_data_dir) {
  // The installer's layout: programs installed by earlier runs, and the
  // paths profiles stored to them, stay where they are.
  return zelko_component_updater::ComponentsDirForUserDataDir(user_data_dir)
      .AppendASCII(kIpfsClientComponentId);
}

void ZelkoIpfsClientUpdater::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK(!observers_.HasObserver(observer));
  observers_.AddObserver(observer);
}

void ZelkoIpfsClientUpdater::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void ZelkoIpfsClientUpdater::OnEvent(Events event, const std::string& id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (id != kIpfsClientComponentId) {
    return;
  }
  // Cleared before the observers are told, so an observer may call Register() from inside
  // OnInstallationEvent() and have it take effect.
  if (event == Events::COMPONENT_UPDATE_ERROR) {
    registered_ = false;  // The next request registers again.
  }
  for (Observer& observer : observers_) {
    observer.OnInstallationEvent(event);
  }
}

void ZelkoIpfsClientUpdater::OnComponentReady(const std::string& component_id,
                                              const base::FilePath& install_dir,
                                              const std::string& manifest) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The scan is static and needs no live updater; the weak pointer drops the reply if the updater
  // is destroyed meanwhile.
  task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&ZelkoIpfsClientUpdater::InitExecutablePath, install_dir),
      base::BindOnce(&ZelkoIpfsClientUpdater::SetExecutablePath, weak_factory_.GetWeakPtr()));
}

// static
base::FilePath ZelkoIpfsClientUpdater::InitExecutablePath(const base::FilePath& install_dir) {
  base::FilePath executable;
  base::FileEnumerator files(install_dir, /*recursive=*/false, base::FileEnumerator::FILES,
                             kExecutablePattern);
  // Next() gives an empty path at the end. The listing has no promised order, so with several
  // matching programs in one folder the choice among them is not by version.
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    if (RE2::FullMatch(path.BaseName().value(), kExecutableRegex)) {
      executable = path;
      break;
    }
  }
  if (executable.empty()) {
    LOG(ERROR) << "Failed to locate Ipfs client executable in " << install_dir.value();
    return base::FilePath();
  }
  if (!base::SetPosixFilePermissions(executable, kExecutablePermissions)) {
    LOG(ERROR) << "Failed to set executable permission on " << executable.value();
    return base::FilePath();
  }
  return executable;
}

void ZelkoIpfsClientUpdater::SetExecutablePath(const base::FilePath& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stored before the observers run, so GetExecutablePath() already agrees with the path they
  // receive. An empty result also replaces an earlier path, but is not announced.
  executable_path_ = path;
  if (path.empty()) {
    return;
  }
  for (Observer& observer : observers_) {
    observer.OnExecutableReady(path);
  }
}

}  // namespace ipfs
