// The update client: checks components for updates, downloads, verifies,
// unpacks and installs new versions, and tells observers what happens.
#ifndef COMPONENTS_UPDATE_CLIENT_UPDATE_CLIENT_H_
#define COMPONENTS_UPDATE_CLIENT_UPDATE_CLIENT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/version.h"
#include "components/update_client/update_client_errors.h"

namespace update_client {

class Configurator;
class UpdateChecker;
class PersistedData;

// Installs an unpacked, verified package. Install() runs on a sequence that
// may block.
class CrxInstaller : public base::RefCountedThreadSafe<CrxInstaller> {
 public:
  struct Result {
    Result() = default;
    explicit Result(int error, int extended_error = 0)
        : error(error), extended_error(extended_error) {}
    explicit Result(InstallError error) : error(static_cast<int>(error)) {}
    int error = 0;
    int extended_error = 0;
  };
  using Callback = base::OnceCallback<void(const Result& result)>;

  virtual void OnUpdateError(int error) = 0;
  // `unpack_path` is a staging directory that the installer may move
  // away; `public_key` is base64 DER.
  virtual void Install(const base::FilePath& unpack_path, const std::string& public_key,
                       Callback callback) = 0;
  // Whether the component is one of the product's own data components.
  virtual bool IsZelkoComponent() const = 0;
  // The path of `file` in the installed version, if there is one.
  virtual std::optional<base::FilePath> GetInstalledFile(const std::string& file) = 0;
  virtual bool Uninstall() = 0;

 protected:
  friend class base::RefCountedThreadSafe<CrxInstaller>;
  virtual ~CrxInstaller() = default;
};

struct CrxComponent {
  CrxComponent();
  CrxComponent(const CrxComponent&);
  CrxComponent& operator=(const CrxComponent&);
  ~CrxComponent();

  std::string app_id;
  // SHA-256 of the DER key that must sign every package.
  std::vector<uint8_t> pk_hash;
  scoped_refptr<CrxInstaller> installer;
  base::Version version;
  std::string fingerprint;
  std::string name;
  std::map<std::string, std::string> installer_attributes;
  bool requires_network_encryption = false;
  bool allows_background_download = true;
  bool updates_enabled = true;
};

enum class ComponentState {
  kNew,
  kChecking,
  kCanUpdate,
  kDownloading,
  kUpdating,
  kUpdated,
  kUpToDate,
  kUpdateError,
};

struct CrxUpdateItem {
  CrxUpdateItem();
  CrxUpdateItem(const CrxUpdateItem&);
  CrxUpdateItem& operator=(const CrxUpdateItem&);
  ~CrxUpdateItem();

  ComponentState state = ComponentState::kNew;
  std::string id;
  std::optional<CrxComponent> component;
  base::Version next_version;
  ErrorCategory error_category = ErrorCategory::kNone;
  int error_code = 0;
  int extra_code1 = 0;
};

using Callback = base::OnceCallback<void(Error error)>;

class UpdateClient : public base::RefCounted<UpdateClient> {
 public:
  using CrxDataCallback = base::OnceCallback<std::vector<std::optional<CrxComponent>>(
      const std::vector<std::string>& ids)>;
  using CrxStateChangeCallback = base::RepeatingCallback<void(const CrxUpdateItem& item)>;

  class Observer {
   public:
    enum class Events {
      COMPONENT_CHECKING_FOR_UPDATES = 1,
      COMPONENT_WAIT,
      COMPONENT_UPDATE_FOUND,
      COMPONENT_UPDATE_READY,
      COMPONENT_UPDATED,
      COMPONENT_NOT_UPDATED,
      COMPONENT_UPDATE_DOWNLOADING,
      COMPONENT_UPDATE_UPDATING,
      COMPONENT_UPDATE_ERROR,
    };
    virtual ~Observer() = default;
    virtual void OnEvent(Events event, const std::string& id) = 0;
  };

  virtual void AddObserver(Observer* observer) = 0;
  virtual void RemoveObserver(Observer* observer) = 0;

  // Checks `ids` (data from `crx_data_callback`) and installs what the
  // server offers; `callback` runs once, on a later turn. Calls made while
  // another runs wait for it.
  virtual void Update(const std::vector<std::string>& ids, CrxDataCallback crx_data_callback,
                      CrxStateChangeCallback crx_state_change_callback, bool is_foreground,
                      Callback callback) = 0;
  virtual bool IsUpdating(const std::string& id) const = 0;
  virtual bool GetCrxUpdateState(const std::string& id, CrxUpdateItem* update_item) const = 0;
  // Drops queued updates; the one in flight finishes.
  virtual void Stop() = 0;

 protected:
  friend class base::RefCounted<UpdateClient>;
  virtual ~UpdateClient() = default;
};

using UpdateCheckerFactory = base::RepeatingCallback<std::unique_ptr<UpdateChecker>(
    scoped_refptr<Configurator> config, PersistedData* persisted_data)>;

// With the platform's update checker.
scoped_refptr<UpdateClient> UpdateClientFactory(scoped_refptr<Configurator> config);
// With another checker.
scoped_refptr<UpdateClient> UpdateClientFactory(scoped_refptr<Configurator> config,
                                                UpdateCheckerFactory update_checker_factory);

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_UPDATE_CLIENT_H_
