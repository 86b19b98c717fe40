// The browser-wide safe-browsing service: set up once (Initialize), stopped
// at shutdown. Other threads hold references to it, so it is counted with
// thread-safe counts; it is always deleted on the UI thread. The embedder
// supplies its service through a factory registered before the first one is
// made.
#ifndef REDOZE_BROWSER_SAFE_BROWSING_SAFE_BROWSING_SERVICE_H_
#define REDOZE_BROWSER_SAFE_BROWSING_SAFE_BROWSING_SERVICE_H_

#include "base/memory/ref_counted.h"

namespace safe_browsing {

class SafeBrowsingService;

class SafeBrowsingServiceFactory {
 public:
  virtual ~SafeBrowsingServiceFactory() = default;
  // A new service, not yet initialised; the caller takes the first reference.
  virtual SafeBrowsingService* CreateSafeBrowsingService() = 0;
};

struct SafeBrowsingServiceTraits {
  // Deletes at once on the UI thread; from any other thread the deletion is
  // posted to it.
  static void Destruct(const SafeBrowsingService* service);
};

class SafeBrowsingService
    : public base::RefCountedThreadSafe<SafeBrowsingService,
                                        SafeBrowsingServiceTraits> {
 public:
  // The registered factory outlives every service it makes; null unregisters.
  static void RegisterFactory(SafeBrowsingServiceFactory* factory);
  // Null while none is registered.
  static SafeBrowsingServiceFactory* GetRegisteredFactory();

  SafeBrowsingService();
  SafeBrowsingService(const SafeBrowsingService&) = delete;
  SafeBrowsingService& operator=(const SafeBrowsingService&) = delete;

  // UI thread. Once, after creation.
  virtual void Initialize();
  // UI thread. Stops every check; `shutdown` is true when the browser is
  // going away. Stopping twice changes nothing.
  virtual void Stop(bool shutdown);

  bool initialized() const { return initialized_; }
  bool stopped() const { return stopped_; }

 protected:
  virtual ~SafeBrowsingService();

 private:
  friend struct SafeBrowsingServiceTraits;

  bool initialized_ = false;
  bool stopped_ = false;
};

}  // namespace safe_browsing

#endif  // REDOZE_BROWSER_SAFE_BROWSING_SAFE_BROWSING_SERVICE_H_
