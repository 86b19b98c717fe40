// Runs the extension function calls of a browser context's pages and
// extensions. Each connection is bound by the browser with the caller it
// stands for (the extension, its context type and page URL), so a caller
// cannot speak for another. A call is checked against the feature row that
// governs the function, then its arguments against the function's schema;
// arguments that do not match are a bad message that closes the caller's
// connection.
//
// The browser context's user data; UI thread.
#ifndef EXTENSIONS_BROWSER_EXTENSION_FUNCTION_DISPATCHER_H_
#define EXTENSIONS_BROWSER_EXTENSION_FUNCTION_DISPATCHER_H_

#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/supports_user_data.h"
#include "extensions/browser/extension_function.h"
#include "extensions/common/extension.h"
#include "extensions/common/features/feature.h"
#include "extensions/common/mojom/extension_function_dispatcher.mojom.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
}

namespace extensions {

// The error of a call that its feature rows do not allow, or of a function
// nobody registered.
inline constexpr char kAccessDeniedError[] = "Access to extension API denied.";

class ExtensionFunctionDispatcher : public mojom::ExtensionFunctionDispatcher,
                                    public base::SupportsUserData::Data {
 public:
  struct Caller {
    Caller();
    Caller(const Caller&);
    Caller& operator=(const Caller&);
    ~Caller();

    // Null for a page that is no extension's.
    scoped_refptr<const Extension> extension;
    ContextType context = ContextType::kWebPage;
    GURL url;
  };

  // The context's dispatcher, made on first use.
  static ExtensionFunctionDispatcher* ForBrowserContext(content::BrowserContext* context);

  ExtensionFunctionDispatcher(const ExtensionFunctionDispatcher&) = delete;
  ExtensionFunctionDispatcher& operator=(const ExtensionFunctionDispatcher&) = delete;
  ~ExtensionFunctionDispatcher() override;

  void Bind(mojo::PendingReceiver<mojom::ExtensionFunctionDispatcher> receiver, Caller caller);

  // mojom::ExtensionFunctionDispatcher:
  void Request(mojom::RequestParamsPtr params, RequestCallback callback) override;

 private:
  explicit ExtensionFunctionDispatcher(content::BrowserContext* context);
  static void OnResponse(RequestCallback callback, ExtensionFunction::ResponseType type,
                         base::Value::List arguments, const std::string& error);

  content::BrowserContext* const browser_context_;
  mojo::ReceiverSet<mojom::ExtensionFunctionDispatcher, Caller> receivers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ExtensionFunctionDispatcher> weak_factory_{this};
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_FUNCTION_DISPATCHER_H_
