// One part of an internal page's browser side that answers the page's
// plain messages: it registers its messages with its WebUI
// (RegisterMessages, through web_ui()->RegisterMessageCallback) and talks
// back to the page by calling named page functions, resolving or rejecting
// the page's promises (cr.sendWithPromise) and firing the page's listener
// events (cr.addWebUIListener).
//
// Calls into the page are possible only once the handler allowed them
// (AllowJavascript, usually on the page's first message that wants an
// answer): the first allowing runs OnJavascriptAllowed. The WebUI
// disallows them again when the page's document goes (a reload, a
// navigation, the renderer gone), running OnJavascriptDisallowed; a call
// while they are disallowed is dropped. Handlers hold what they observe
// between the two hooks, and bind their late answers to weak pointers.
//
// Owned by its WebUI; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_

#include <string_view>
#include <utility>

#include "base/values.h"

namespace content {

class WebUI;

class WebUIMessageHandler {
 public:
  WebUIMessageHandler() = default;
  WebUIMessageHandler(const WebUIMessageHandler&) = delete;
  WebUIMessageHandler& operator=(const WebUIMessageHandler&) = delete;
  virtual ~WebUIMessageHandler() = default;

  // Registers the handler's messages with web_ui(); run once, when the
  // handler is added to its WebUI.
  virtual void RegisterMessages() = 0;

  // Allows calls into the page; the first time since they were last
  // disallowed, OnJavascriptAllowed runs.
  void AllowJavascript();
  bool IsJavascriptAllowed() const { return javascript_allowed_; }
  // What the WebUI runs when the page's document goes.
  void DisallowJavascript();

  WebUI* web_ui() const { return web_ui_; }
  void set_web_ui(WebUI* web_ui) { web_ui_ = web_ui; }

 protected:
  virtual void OnJavascriptAllowed() {}
  virtual void OnJavascriptDisallowed() {}

  // Settles the page's promise of `callback_id` (cr.webUIResponse).
  void ResolveJavascriptCallback(const base::Value& callback_id, const base::Value& response);
  void RejectJavascriptCallback(const base::Value& callback_id, const base::Value& response);

  // Runs the page's listeners of `event_name` (cr.webUIListenerCallback)
  // with `values`.
  template <typename... Values>
  void FireWebUIListener(std::string_view event_name, const Values&... values) {
    base::Value::List arguments;
    arguments.Append(event_name);
    (arguments.Append(values.Clone()), ...);
    CallJavascriptFunctionWithList("cr.webUIListenerCallback", std::move(arguments));
  }

  // Calls the page function at `function_name` ("talvex_adblock.onGetCustomFilters")
  // with `values` (base::Values).
  template <typename... Values>
  void CallJavascriptFunction(std::string_view function_name, const Values&... values) {
    base::Value::List arguments;
    (arguments.Append(values.Clone()), ...);
    CallJavascriptFunctionWithList(function_name, std::move(arguments));
  }
  // Dropped (and logged) while calls into the page are disallowed.
  void CallJavascriptFunctionWithList(std::string_view function_name, base::Value::List arguments);

 private:
  WebUI* web_ui_ = nullptr;
  bool javascript_allowed_ = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_
