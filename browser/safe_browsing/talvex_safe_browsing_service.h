// The product's browser-wide safe-browsing service: builds the V4 protocol
// configuration once, makes the local threat database under the user-data
// directory and runs it on its own sequence from start to stop.
#ifndef BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_H_
#define BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_H_

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "components/talvex_safe_browsing/core/browser/db/v4_local_database_manager.h"
#include "redoze/browser/safe_browsing/safe_browsing_service.h"

namespace network {
class SharedURLLoaderFactory;
}

namespace safe_browsing {

class TalvexSafeBrowsingService : public SafeBrowsingService {
 public:
  // The client name the server knows this browser by.
  static constexpr char kClientName[] = "durezevi";

  // `url_loader_factory` may be null: the database then loads but asks the
  // server nothing.
  TalvexSafeBrowsingService(const base::FilePath& user_data_dir,
                            scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory);

  // SafeBrowsingService:
  void Initialize() override;
  void Stop(bool shutdown) override;

  // The local database; null before Initialize and after Stop.
  talvex_safe_browsing::V4LocalDatabaseManager* database_manager() const {
    return database_manager_.get();
  }
  const base::FilePath& database_path() const { return database_path_; }

 protected:
  ~TalvexSafeBrowsingService() override;

 private:
  const base::FilePath database_path_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  scoped_refptr<talvex_safe_browsing::V4LocalDatabaseManager> database_manager_;
};

}  // namespace safe_browsing

#endif  // BROWSER_SAFE_BROWSING_TALVEX_SAFE_BROWSING_SERVICE_H_
