// What the update client asks of its embedder: timing, endpoints, the values
// its requests carry, and the network it uses.
#ifndef COMPONENTS_UPDATE_CLIENT_CONFIGURATOR_H_
#define COMPONENTS_UPDATE_CLIENT_CONFIGURATOR_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "base/version.h"
#include "url/gurl.h"

class PrefService;

namespace network {
class SharedURLLoaderFactory;
}

namespace update_client {

class PersistedData;

// Attributes of the updater installed on the machine, if any.
using UpdaterStateAttributes = std::map<std::string, std::string>;
using UpdaterStateProvider = base::RepeatingCallback<UpdaterStateAttributes(bool is_machine)>;

class Configurator : public base::RefCountedThreadSafe<Configurator> {
 public:
  virtual base::TimeDelta InitialDelay() const = 0;
  virtual base::TimeDelta NextCheckDelay() const = 0;
  virtual base::TimeDelta OnDemandDelay() const = 0;
  virtual base::TimeDelta UpdateDelay() const = 0;
  virtual std::vector<GURL> UpdateUrl() const = 0;
  virtual std::vector<GURL> PingUrl() const = 0;
  virtual std::string GetProdId() const = 0;
  virtual base::Version GetBrowserVersion() const = 0;
  virtual std::string GetChannel() const = 0;
  virtual std::string GetLang() const = 0;
  virtual std::string GetOSLongName() const = 0;
  virtual std::map<std::string, std::string> ExtraRequestParams() const = 0;
  // Headers every update check carries besides the client's own.
  virtual std::map<std::string, std::string> ExtraRequestHeaders() const = 0;
  virtual std::string GetDownloadPreference() const = 0;
  // The network the checks and downloads go through; cookies are never
  // sent.
  virtual scoped_refptr<network::SharedURLLoaderFactory> GetURLLoaderFactory() = 0;
  virtual bool EnabledDeltas() const = 0;
  virtual bool EnabledBackgroundDownloader() const = 0;
  virtual bool EnabledCupSigning() const = 0;
  virtual PrefService* GetPrefService() const = 0;
  virtual PersistedData* GetPersistedData() const = 0;
  virtual bool IsPerUserInstall() const = 0;
  virtual std::optional<bool> IsMachineExternallyManaged() const = 0;
  virtual UpdaterStateProvider GetUpdaterStateProvider() const = 0;
  virtual std::optional<base::FilePath> GetCrxCachePath() const = 0;
  virtual bool IsConnectionMetered() const = 0;

 protected:
  friend class base::RefCountedThreadSafe<Configurator>;
  virtual ~Configurator() = default;
};

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_CONFIGURATOR_H_
