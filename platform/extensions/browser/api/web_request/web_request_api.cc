/*
 * Wraps a URL loader factory so that each request is described in a small record, posted to the UI
 * thread and then passed on unchanged. On the UI thread the record goes through the API client's
 * hiding check, becomes the event's details and is broadcast to the extensions that pass the host
 * check. The rest supplies the event's schema and the feature rows for the API and its permission.
 */
#include "extensions/browser/api/web_request/web_request_api.h"

#include <atomic>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "extensions/browser/api/extensions_api_client.h"
#include "extensions/browser/api/web_request/web_request_info.h"
#include "extensions/browser/extension_function_dispatcher.h"
#include "extensions/common/features/feature.h"
#include "extensions/common/features/feature_provider.h"
#include "services/network/public/cpp/resource_request.h"

namespace extensions {
namespace {

// The namespace and event name joined by a dot give kOnBeforeRequestEvent; a rename has to change
// both.
constexpr char kSchema[] = R"([{"namespace": "webRequest", "functions": [],
  "events": [{"name": "onBeforeRequest", "type": "function",
              "parameters": [{"name": "details", "type": "object"}]}]}])";

// Atomic because loaders may be created on several sequences at once. All proxies share it, so ids
// do not repeat across contexts.
std::atomic<uint64_t> g_next_request_id{1};

// The weak pointer is an ordinary argument, so the task runs even when the dispatcher is gone and
// the test inside decides. `context` must not be touched before that test, as it may dangle by
// then.
void ReportOnUIThread(base::WeakPtr<ExtensionFunctionDispatcher> dispatcher,
                      content::BrowserContext* context, WebRequestInfo request) {
  // The context is alive while its dispatcher (its user data) is.
  if (dispatcher) {
    DispatchOnBeforeRequest(context, request);
  }
}

class WebRequestProxyingURLLoaderFactory : public network::SharedURLLoaderFactory {
 public:
  // Must run on the UI thread: the task runner current here is the one every later report is
  // posted to.
  WebRequestProxyingURLLoaderFactory(content::BrowserContext* context,
                                     scoped_refptr<network::SharedURLLoaderFactory> next)
      : context_(context),
        dispatcher_(ExtensionFunctionDispatcher::ForBrowserContext(context)->GetWeakPtr()),
        ui_task_runner_(base::SequencedTaskRunner::GetCurrentDefault()),
        next_(std::move(next)) {}

  std::unique_ptr<network::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation,
      network::URLLoaderClient* client) override {
    WebRequestInfo info;
    info.id = g_next_request_id++;
    info.url = request.url;
    info.method = request.method;
    info.is_browser_initiated = true;
    // Posting returns at once, so the load starts without waiting for listeners. Even a request
    // made on the UI thread is reported in a later task.
    ui_task_runner_->PostTask(FROM_HERE,
                              base::BindOnce(&ReportOnUIThread, dispatcher_, context_,
                                             std::move(info)));
    return next_->CreateLoaderAndStart(request, traffic_annotation, client);
  }

 private:
  ~WebRequestProxyingURLLoaderFactory() override = default;

  content::BrowserContext* const context_;
  // Copied into tasks on any sequence but tested only on the UI thread.
  const base::WeakPtr<ExtensionFunctionDispatcher> dispatcher_;
  const scoped_refptr<base::SequencedTaskRunner> ui_task_runner_;
  const scoped_refptr<network::SharedURLLoaderFactory> next_;
};

}  // namespace

scoped_refptr<network::SharedURLLoaderFactory> ProxyBrowserProcessURLLoaderFactory(
    content::BrowserContext* context, scoped_refptr<network::SharedURLLoaderFactory> next) {
  return base::MakeRefCounted<WebRequestProxyingURLLoaderFactory>(context, std::move(next));
}

size_t DispatchOnBeforeRequest(content::BrowserContext* context, const WebRequestInfo& request) {
  ExtensionsAPIClient* api_client = ExtensionsAPIClient::Get();
  // Asked before anything is built, so a hidden request reaches no listener and counts as 0.
  // Without a client nothing is hidden.
  if (api_client && api_client->ShouldHideRequest(context, request)) {
    return 0;
  }
  base::Value::Dict details;
  // Sent as text because the id has 64 bits and base::Value's integers are plain ints: id 7
  // becomes "7".
  details.Set("requestId", base::NumberToString(request.id));
  details.Set("url", request.url.spec());
  details.Set("method", request.method);
  details.Set("type", "other");
  // The browser's own requests belong to no tab.
  details.Set("tabId", -1);
  // Listeners take a single parameter, so the dictionary is wrapped in a list of one.
  base::Value::List arguments;
  arguments.Append(std::move(details));
  // Only extensions that may reach every host hear of the browser's own
  // requests (which belong to no page the extension was given).
  return ExtensionFunctionDispatcher::ForBrowserContext(context)->BroadcastEvent(
      kOnBeforeRequestEvent, arguments, base::BindRepeating([](const Extension* extension) {
        // A listener that comes without an extension is refused.
        return extension && extension->HasAccessToAllHosts();
      }));
}

const char* WebRequestAPISchema() {
  return kSchema;
}

void AddWebRequestAPIFeatures(FeatureProvider* provider) {
  auto feature = std::make_unique<SimpleFeature>("webRequest");
  feature->set_contexts({ContextType::kPrivilegedExtension});
  // Ties the API to the permission row that AddWebRequestPermissionFeatures() adds under the same
  // name, so being a privileged extension context is not enough.
  feature->set_dependencies({"permission:webRequest"});
  provider->AddFeature(std::move(feature));
}

void AddWebRequestPermissionFeatures(FeatureProvider* provider) {
  auto feature = std::make_unique<SimpleFeature>("webRequest");
  feature->set_extension_types({Extension::Type::kExtension});
  provider->AddFeature(std::move(feature));
}

}  // namespace extensions
