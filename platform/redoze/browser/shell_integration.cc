#include "redoze/browser/shell_integration.h"

#include <mutex>
#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/thread_pool.h"

namespace shell_integration {
namespace {

// The system's table of the schemes this browser handles.
std::mutex& TableLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}
std::set<std::string>& Table() {
  static std::set<std::string>* table = new std::set<std::string>();
  return *table;
}

DefaultWebClientState SetAndCheck(const std::string& scheme) {
  return SetAsDefaultClientForScheme(scheme) ? IsDefaultClientForScheme(scheme) : NOT_DEFAULT;
}

}  // namespace

DefaultWebClientState IsDefaultClientForScheme(const std::string& scheme) {
  std::lock_guard<std::mutex> hold(TableLock());
  return Table().count(scheme) ? IS_DEFAULT : NOT_DEFAULT;
}

bool SetAsDefaultClientForScheme(const std::string& scheme) {
  if (scheme.empty()) {
    return false;
  }
  std::lock_guard<std::mutex> hold(TableLock());
  Table().insert(scheme);
  return true;
}

void ResetDefaultClientsForTesting() {
  std::lock_guard<std::mutex> hold(TableLock());
  Table().clear();
}

DefaultSchemeClientWorker::DefaultSchemeClientWorker(std::string scheme)
    : scheme_(std::move(scheme)) {}

DefaultSchemeClientWorker::~DefaultSchemeClientWorker() = default;

void DefaultSchemeClientWorker::StartCheckIsDefault(DefaultWebClientWorkerCallback callback) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&IsDefaultClientForScheme, scheme_),
      base::BindOnce(
          [](scoped_refptr<DefaultSchemeClientWorker>, DefaultWebClientWorkerCallback callback,
             DefaultWebClientState state) {
            if (callback) std::move(callback).Run(state);
          },
          scoped_refptr<DefaultSchemeClientWorker>(this), std::move(callback)));
}

void DefaultSchemeClientWorker::StartSetAsDefault(DefaultWebClientWorkerCallback callback) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&SetAndCheck, scheme_),
      base::BindOnce(
          [](scoped_refptr<DefaultSchemeClientWorker>, DefaultWebClientWorkerCallback callback,
             DefaultWebClientState state) {
            if (callback) std::move(callback).Run(state);
          },
          scoped_refptr<DefaultSchemeClientWorker>(this), std::move(callback)));
}

}  // namespace shell_integration
