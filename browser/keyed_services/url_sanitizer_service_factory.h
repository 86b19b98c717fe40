// The factory of every profile's URL sanitizer: "URLSanitizerService", made
// on first request, an off-the-record profile using its regular profile's.
// Each service follows the one browser-wide rule list of the process's
// URL-sanitizer consumer. Lives on the UI thread.
#ifndef BROWSER_KEYED_SERVICES_URL_SANITIZER_SERVICE_FACTORY_H_
#define BROWSER_KEYED_SERVICES_URL_SANITIZER_SERVICE_FACTORY_H_

#include "browser/keyed_services/product_service_factory.h"

namespace content {
class BrowserContext;
}

namespace url_sanitizer {
class URLSanitizerService;
}

namespace zelko {

// The description start-up builds the factory from.
const ProductServiceSpec& URLSanitizerServiceSpec();

class URLSanitizerServiceFactory {
 public:
  // The factory, made (and registered) on the first call.
  static ProductServiceFactory* GetInstance();
  // The context's service, made on first request; null where there is none.
  static url_sanitizer::URLSanitizerService* GetForBrowserContext(
      content::BrowserContext* context);
};

}  // namespace zelko

#endif  // BROWSER_KEYED_SERVICES_URL_SANITIZER_SERVICE_FACTORY_H_
