#include "browser/keyed_services/url_sanitizer_service_factory.h"

#include <memory>

#include "browser/zelko_browser_process.h"
#include "components/url_sanitizer/browser/url_sanitizer_service.h"
#include "components/local_data_rules/local_data_file_consumer.h"

namespace zelko {
namespace {

// A new service observing the process's consumer (made on first ask), so it
// hears every rule list the consumer reads.
std::unique_ptr<KeyedService> BuildURLSanitizerService(content::BrowserContext*) {
  return std::make_unique<url_sanitizer::URLSanitizerService>(
      g_zelko_browser_process ? g_zelko_browser_process->GetURLSanitizerComponent() : nullptr);
}

}  // namespace

const ProductServiceSpec& URLSanitizerServiceSpec() {
  static const ProductServiceSpec kSpec{"URLSanitizerService", false,
                                        OffTheRecordRule::kRedirected, nullptr, {}, {},
                                        &BuildURLSanitizerService};
  return kSpec;
}

// static
ProductServiceFactory* URLSanitizerServiceFactory::GetInstance() {
  return ProductServiceFactory::GetInstance(URLSanitizerServiceSpec());
}

// static
url_sanitizer::URLSanitizerService* URLSanitizerServiceFactory::GetForBrowserContext(
    content::BrowserContext* context) {
  return static_cast<url_sanitizer::URLSanitizerService*>(
      GetInstance()->GetForBrowserContext(context));
}

}  // namespace zelko
