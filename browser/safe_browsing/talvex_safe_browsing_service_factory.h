// The product's maker of the browser-wide safe-browsing service, registered
// with the platform by the browser-process object when no other factory is.
#ifndef BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_FACTORY_H_
#define BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_FACTORY_H_

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "redoze/browser/safe_browsing/safe_browsing_service.h"

namespace network {
class SharedURLLoaderFactory;
}

namespace safe_browsing {

class TalvexSafeBrowsingServiceFactory : public SafeBrowsingServiceFactory {
 public:
  // Lives until the process ends.
  static TalvexSafeBrowsingServiceFactory* GetInstance();

  // Where the next service keeps its database and how it reaches the
  // network; set by the browser process before it asks for the service.
  void SetUserDataDir(const base::FilePath& user_data_dir) { user_data_dir_ = user_data_dir; }
  void SetURLLoaderFactory(scoped_refptr<network::SharedURLLoaderFactory> factory);

  SafeBrowsingService* CreateSafeBrowsingService() override;

 private:
  TalvexSafeBrowsingServiceFactory();
  ~TalvexSafeBrowsingServiceFactory() override;

  base::FilePath user_data_dir_;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
};

// Stops `service` for the browser's shutdown.
void ShutDownSafeBrowsingService(SafeBrowsingService* service);

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_FACTORY_H_
