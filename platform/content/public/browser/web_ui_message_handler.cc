/*
 * Gates a handler's calls into its page behind one flag: replies and events all end in
 * CallJavascriptFunctionWithList, which passes them to the WebUI or drops them.
 */
#include "content/public/browser/web_ui_message_handler.h"

#include "base/logging.h"
#include "content/public/browser/web_ui.h"

namespace content {

void WebUIMessageHandler::AllowJavascript() {
  if (javascript_allowed_) {
    return;
  }
  // Set before the hook runs, so OnJavascriptAllowed can already call into the page.
  javascript_allowed_ = true;
  OnJavascriptAllowed();
}

void WebUIMessageHandler::DisallowJavascript() {
  if (!javascript_allowed_) {
    return;
  }
  // Cleared before the hook, so calls made from OnJavascriptDisallowed are dropped.
  javascript_allowed_ = false;
  OnJavascriptDisallowed();
}

void WebUIMessageHandler::ResolveJavascriptCallback(const base::Value& callback_id,
                                                    const base::Value& response) {
  // The boolean tells the page's function whether to resolve or reject; the id picks the promise.
  CallJavascriptFunction("cr.webUIResponse", callback_id, base::Value(true), response);
}

void WebUIMessageHandler::RejectJavascriptCallback(const base::Value& callback_id,
                                                   const base::Value& response) {
  CallJavascriptFunction("cr.webUIResponse", callback_id, base::Value(false), response);
}

void WebUIMessageHandler::CallJavascriptFunctionWithList(std::string_view function_name,
                                                         base::Value::List arguments) {
  // A late answer (a reply that came back after the page reloaded) has no
  // page to go to.
  if (!javascript_allowed_ || !web_ui_) {
    VLOG(1) << "A message handler's call of " << function_name
            << " was dropped: calls into the page are not allowed";
    return;
  }
  web_ui_->CallJavascriptFunctionUnsafe(function_name, std::move(arguments));
}

}  // namespace content
