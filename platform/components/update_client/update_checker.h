// Sends one update check for the components of a context and parses the
// answer.
#ifndef COMPONENTS_UPDATE_CLIENT_UPDATE_CHECKER_H_
#define COMPONENTS_UPDATE_CLIENT_UPDATE_CHECKER_H_

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "components/update_client/protocol_parser.h"
#include "components/update_client/update_client_errors.h"

namespace update_client {

class Configurator;
class PersistedData;
struct UpdateContext;

// The header names every update check carries.
inline constexpr char kHeaderUpdater[] = "X-Goog-Update-Updater";
inline constexpr char kHeaderInteractivity[] = "X-Goog-Update-Interactivity";
inline constexpr char kHeaderAppId[] = "X-Goog-Update-AppId";
// Ids named in kHeaderAppId.
inline constexpr size_t kMaxAppIdsInHeader = 30;

class UpdateChecker {
 public:
  // `error` 0 is success (then `results` is set); otherwise a network error
  // (negative), an HTTP status or a ProtocolError.
  using UpdateCheckCallback =
      base::OnceCallback<void(const std::optional<ProtocolParser::Results>& results,
                              ErrorCategory error_category, int error, int retry_after_sec)>;

  virtual ~UpdateChecker() = default;

  // Checks `context->components_to_check_for_updates`; `callback` runs once
  // on a later turn of the calling sequence.
  virtual void CheckForUpdates(scoped_refptr<UpdateContext> context,
                               const std::map<std::string, std::string>& additional_attributes,
                               UpdateCheckCallback callback) = 0;

  static std::unique_ptr<UpdateChecker> Create(scoped_refptr<Configurator> config,
                                               PersistedData* persisted_data);
};

// The request document for `context` (exposed for tests).
std::string BuildUpdateCheckRequest(const Configurator& config, const UpdateContext& context,
                                    const std::map<std::string, std::string>& additional_attributes);

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_UPDATE_CHECKER_H_
