#include "components/update_client/update_context.h"

#include <cstdio>

#include "base/rand_util.h"
#include "components/update_client/configurator.h"

namespace update_client {
namespace {

// "{xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx}", a random (version 4) UUID.
std::string NewSessionId() {
  uint8_t b[16];
  base::RandBytes(b, sizeof(b));
  b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);
  char text[40];
  std::snprintf(text, sizeof(text),
                "{%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x}", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                b[14], b[15]);
  return text;
}

}  // namespace

Component::Component(const std::string& id) : id(id) {}
Component::~Component() = default;

CrxUpdateItem Component::GetCrxUpdateItem() const {
  CrxUpdateItem item;
  item.state = state;
  item.id = id;
  item.component = crx_component;
  item.next_version = next_version;
  item.error_category = error_category;
  item.error_code = error_code;
  item.extra_code1 = extra_code1;
  return item;
}

UpdateContext::UpdateContext(scoped_refptr<Configurator> config,
                             std::optional<base::FilePath> crx_cache, bool is_foreground,
                             bool is_install, const std::vector<std::string>& ids,
                             UpdateClient::CrxStateChangeCallback crx_state_change_callback,
                             NotifyObserversCallback notify_observers_callback, Callback callback,
                             PersistedData* persisted_data, bool is_update_check_only)
    : config(std::move(config)),
      crx_cache(std::move(crx_cache)),
      is_foreground(is_foreground),
      is_install(is_install),
      ids(ids),
      crx_state_change_callback(std::move(crx_state_change_callback)),
      notify_observers_callback(std::move(notify_observers_callback)),
      callback(std::move(callback)),
      persisted_data(persisted_data),
      is_update_check_only(is_update_check_only),
      session_id(NewSessionId()) {
  for (const std::string& id : ids) {
    components.emplace(id, std::make_unique<Component>(id));
  }
}

UpdateContext::~UpdateContext() = default;

}  // namespace update_client
