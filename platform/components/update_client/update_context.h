// The state of one update operation: its components and its callbacks.
#ifndef COMPONENTS_UPDATE_CLIENT_UPDATE_CONTEXT_H_
#define COMPONENTS_UPDATE_CLIENT_UPDATE_CONTEXT_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "components/update_client/protocol_parser.h"
#include "components/update_client/update_client.h"

namespace update_client {

// Only pointers to these two are held here, so their names suffice; code that uses their members
// must include their own headers.
class Configurator;
class PersistedData;

// One component within an update operation.
struct Component {
  explicit Component(const std::string& id);
  ~Component();

  CrxUpdateItem GetCrxUpdateItem() const;

  std::string id;
  // Empty until a CrxComponent is assigned, so test it before dereferencing.
  std::optional<CrxComponent> crx_component;
  base::Version previous_version;
  std::string previous_fp;
  base::Version next_version;
  std::string next_fp;
  ComponentState state = ComponentState::kNew;
  ErrorCategory error_category = ErrorCategory::kNone;
  int error_code = 0;
  int extra_code1 = 0;
  // From the update check.
  std::vector<GURL> crx_urls;
  std::string package_name;
  std::string hash_sha256;
};

using NotifyObserversCallback =
    base::RepeatingCallback<void(UpdateClient::Observer::Events event, const std::string& id)>;

// The reference count is not atomic, so take and drop references on one sequence. The destructor
// is private: the context lives on the heap and dies with its last reference.
struct UpdateContext : public base::RefCounted<UpdateContext> {
  UpdateContext(scoped_refptr<Configurator> config, std::optional<base::FilePath> crx_cache,
                bool is_foreground, bool is_install, const std::vector<std::string>& ids,
                UpdateClient::CrxStateChangeCallback crx_state_change_callback,
                NotifyObserversCallback notify_observers_callback, Callback callback,
                PersistedData* persisted_data, bool is_update_check_only);
  UpdateContext(const UpdateContext&) = delete;
  UpdateContext& operator=(const UpdateContext&) = delete;

  // Holding this reference keeps the configurator alive at least as long as the context.
  scoped_refptr<Configurator> config;
  // No value is distinct from an empty path.
  std::optional<base::FilePath> crx_cache;
  bool is_foreground = false;
  bool is_install = false;
  // The vector keeps order and duplicates, while the `components` map has one entry per distinct
  // id, sorted by id.
  std::vector<std::string> ids;
  UpdateClient::CrxStateChangeCallback crx_state_change_callback;
  // A repeating callback, so it can run many times, once for each event and id reported.
  NotifyObserversCallback notify_observers_callback;
  Callback callback;
  // A raw pointer, unlike `config`: the context does not keep this object alive, so it must
  // outlive every use made through any remaining reference.
  PersistedData* persisted_data = nullptr;
  bool is_update_check_only = false;

  // One per id, created with the context.
  std::map<std::string, std::unique_ptr<Component>> components;
  // The ids sent in the update check, in order.
  std::vector<std::string> components_to_check_for_updates;
  // A new random id per context.
  std::string session_id;

 private:
  friend class base::RefCounted<UpdateContext>;
  ~UpdateContext();
};

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_UPDATE_CONTEXT_H_
