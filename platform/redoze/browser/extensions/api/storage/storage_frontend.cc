/*
 * Hands callers a value store for an extension's local area, on a sequence where file access may
 * block. RunWithStorage posts from the frontend's own sequence to Backend::Run, which opens the
 * store on first use, keeps it open and passes it to the callback. The stores are touched only
 * there, and the Backend is deleted there too. The factory ties one frontend to each profile it
 * serves.
 */
#include "redoze/browser/extensions/api/storage/storage_frontend.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "components/value_store/value_store.h"
#include "content/public/browser/browser_context.h"
#include "redoze/browser/profiles/profile_selections.h"

namespace extensions {

// The open stores, by extension id.
class StorageFrontend::Backend {
 public:
  explicit Backend(base::FilePath local_dir) : local_dir_(std::move(local_dir)) {
    // Made on the frontend's sequence but used on the backend's, so the checker must bind at the
    // first Run instead of here.
    DETACH_FROM_SEQUENCE(sequence_checker_);
  }

  void Run(std::string extension_id, settings_namespace::Namespace settings,
           StorageCallback callback) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // The id becomes a directory name below, so it is checked before any path is built. The
    // callback still runs, with null, so a caller waiting for it is not left hanging.
    if (settings != settings_namespace::Namespace::kLocal || !Extension::IdIsValid(extension_id)) {
      std::move(callback).Run(nullptr);
      return;
    }
    // The first request inserts an empty slot, filled just below; later requests get the same open
    // store, so one Backend never has two stores on the same file.
    std::unique_ptr<value_store::ValueStore>& store = local_stores_[extension_id];
    if (!store) {
      store = std::make_unique<value_store::ValueStore>(
          local_dir_.AppendASCII(extension_id).AppendASCII("store.json"),
          "extension storage " + extension_id);
    }
    // The pointer belongs to the Backend. The callback may use it while it runs, but must not keep
    // it or take it to another sequence.
    std::move(callback).Run(store.get());
  }

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const base::FilePath local_dir_;
  std::map<std::string, std::unique_ptr<value_store::ValueStore>> local_stores_;
};

// static
StorageFrontend* StorageFrontend::Get(content::BrowserContext* context) {
  return StorageFrontendFactory::GetForBrowserContext(context);
}

StorageFrontend::StorageFrontend(const base::FilePath& profile_path)
    : backend_task_runner_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})),
      backend_(new Backend(profile_path.AppendASCII(kLocalExtensionSettingsDirectoryName))) {}

StorageFrontend::~StorageFrontend() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Queued after every pending task, so those still run.
  backend_task_runner_->DeleteSoon(FROM_HERE, backend_);
}

void StorageFrontend::RunWithStorage(scoped_refptr<const Extension> extension,
                                     settings_namespace::Namespace settings,
                                     StorageCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(extension);
  // Unretained holds because the destructor queues the Backend's deletion on this same runner,
  // behind this task. The id is copied into the task, so the extension itself need not stay alive.
  backend_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&Backend::Run, base::Unretained(backend_), extension->id(),
                                settings, std::move(callback)));
}

// static
StorageFrontendFactory* StorageFrontendFactory::GetInstance() {
  static StorageFrontendFactory* const instance = new StorageFrontendFactory();
  return instance;
}

// static
StorageFrontend* StorageFrontendFactory::GetForBrowserContext(content::BrowserContext* context) {
  // The cast relies on BuildServiceInstanceForBrowserContext making nothing but StorageFrontend
  // objects.
  return static_cast<StorageFrontend*>(
      GetInstance()->GetServiceForBrowserContext(context, true));
}

StorageFrontendFactory::StorageFrontendFactory()
    : ProfileKeyedServiceFactory("StorageFrontend",
                                 ProfileSelections::BuildRedirectedToOriginal()) {}

StorageFrontendFactory::~StorageFrontendFactory() = default;

std::unique_ptr<KeyedService> StorageFrontendFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<StorageFrontend>(context->GetPath());
}

}  // namespace extensions
