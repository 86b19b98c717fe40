// The storage areas extensions keep their data in ("redoze.storage.local"
// and its siblings). Each extension's local area is a value store of its
// own in the profile directory, "Local Extension Settings/<extension id>";
// the stores are used only on the frontend's backend sequence, where file
// access may block. An extension keeps its data while it is unloaded.
//
// One per profile (an off-the-record profile uses its regular profile's);
// the frontend lives on the UI thread.
#ifndef REDOZE_BROWSER_EXTENSIONS_API_STORAGE_STORAGE_FRONTEND_H_
#define REDOZE_BROWSER_EXTENSIONS_API_STORAGE_STORAGE_FRONTEND_H_

#include <map>
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "components/keyed_service/core/keyed_service.h"
#include "extensions/common/extension.h"
#include "redoze/browser/profiles/profile_keyed_service_factory.h"

namespace content {
class BrowserContext;
}

namespace value_store {
class ValueStore;
}

namespace extensions {

namespace settings_namespace {
enum class Namespace { kLocal, kSync, kManaged };
}  // namespace settings_namespace

// The directory below the profile that holds the local areas.
inline constexpr char kLocalExtensionSettingsDirectoryName[] = "Local Extension Settings";

class StorageFrontend : public KeyedService {
 public:
  // Runs on the backend sequence; the store is null for an area this
  // browser does not keep (sync and managed areas).
  using StorageCallback = base::OnceCallback<void(value_store::ValueStore* store)>;

  // The profile's frontend, made on first request; null where it has none.
  static StorageFrontend* Get(content::BrowserContext* context);

  explicit StorageFrontend(const base::FilePath& profile_path);
  StorageFrontend(const StorageFrontend&) = delete;
  StorageFrontend& operator=(const StorageFrontend&) = delete;
  ~StorageFrontend() override;

  // Posts `callback` to the backend sequence with the area `settings` of
  // `extension`.
  void RunWithStorage(scoped_refptr<const Extension> extension,
                      settings_namespace::Namespace settings,
                      StorageCallback callback);

  scoped_refptr<base::SequencedTaskRunner> backend_task_runner() const {
    return backend_task_runner_;
  }

 private:
  class Backend;

  SEQUENCE_CHECKER(sequence_checker_);
  scoped_refptr<base::SequencedTaskRunner> backend_task_runner_;
  // Lives on the backend sequence; deleted there.
  Backend* backend_;
};

class StorageFrontendFactory : public ProfileKeyedServiceFactory {
 public:
  static StorageFrontendFactory* GetInstance();
  static StorageFrontend* GetForBrowserContext(content::BrowserContext* context);

 private:
  StorageFrontendFactory();
  ~StorageFrontendFactory() override;

  // BrowserContextKeyedServiceFactory:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override;
};

}  // namespace extensions

#endif  // REDOZE_BROWSER_EXTENSIONS_API_STORAGE_STORAGE_FRONTEND_H_
