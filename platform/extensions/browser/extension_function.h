// One call of an extension function: the base of every function class. The
// dispatcher makes a fresh object per call (reference-counted), hands it the
// caller and the arguments and runs it; Run() answers at once
// (RespondNow), or later (RespondLater, then Respond from a callback that
// holds a reference to the object). A call answers exactly once: with
// arguments, with an error text (the caller's last error), or as a bad
// message, which closes the caller's connection.
//
// UI thread.
#ifndef EXTENSIONS_BROWSER_EXTENSION_FUNCTION_H_
#define EXTENSIONS_BROWSER_EXTENSION_FUNCTION_H_

#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "extensions/common/extension.h"
#include "extensions/common/features/feature.h"
#include "url/gurl.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ExtensionFunctionDispatcher;

class ExtensionFunction : public base::RefCounted<ExtensionFunction> {
 public:
  enum class ResponseType { kSucceeded, kFailed, kBadMessage };

  struct ResponseValue {
    ResponseType type = ResponseType::kSucceeded;
    base::Value::List arguments;
    std::string error;
  };

  // What Run() returns: an answer now, or a promise to Respond() later.
  class ResponseAction {
   public:
    bool responds_now() const { return value_.has_value(); }

   private:
    friend class ExtensionFunction;
    explicit ResponseAction(std::optional<ResponseValue> value) : value_(std::move(value)) {}
    std::optional<ResponseValue> value_;
  };

  using ResponseCallback =
      base::OnceCallback<void(ResponseType type, base::Value::List arguments,
                              const std::string& error)>;

  ExtensionFunction();
  ExtensionFunction(const ExtensionFunction&) = delete;
  ExtensionFunction& operator=(const ExtensionFunction&) = delete;

  // Set by the dispatcher before Run.
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }
  void set_histogram_value(int value) { histogram_value_ = value; }
  int histogram_value() const { return histogram_value_; }
  void set_args(base::Value::List args) { args_ = std::move(args); }
  // The caller's context, for as long as its dispatcher (the context's own
  // data) lives: a function answering after the context has gone sees none.
  void set_browser_context(content::BrowserContext* context,
                           base::WeakPtr<ExtensionFunctionDispatcher> dispatcher) {
    browser_context_ = context;
    dispatcher_ = std::move(dispatcher);
  }
  void set_extension(scoped_refptr<const Extension> extension) {
    extension_ = std::move(extension);
  }
  void set_source_url(GURL url) { source_url_ = std::move(url); }
  void set_source_context_type(ContextType type) { source_context_type_ = type; }
  // Whether the user had just acted on the calling frame when the call
  // arrived (the browser's own record of its input; false for a caller
  // that is no frame's).
  void set_user_gesture(bool user_gesture) { user_gesture_ = user_gesture; }
  bool user_gesture() const { return user_gesture_; }
  void set_response_callback(ResponseCallback callback) {
    response_callback_ = std::move(callback);
  }

  // Runs the function; an immediate answer is delivered before it returns.
  void RunWithValidation();

  bool did_respond() const { return did_respond_; }
  bool bad_message() const { return bad_message_; }

 protected:
  friend class base::RefCounted<ExtensionFunction>;
  virtual ~ExtensionFunction();

  virtual ResponseAction Run() = 0;

  static ResponseValue NoArguments();
  static ResponseValue WithArguments(base::Value::List arguments);
  template <typename... Args>
  static ResponseValue WithArguments(Args&&... args) {
    base::Value::List list;
    (list.Append(std::forward<Args>(args)), ...);
    return WithArguments(std::move(list));
  }
  static ResponseValue Error(std::string error);
  static ResponseValue BadMessage();

  ResponseAction RespondNow(ResponseValue value);
  ResponseAction RespondLater();
  // The answer of a RespondLater call.
  void Respond(ResponseValue value);

  const base::Value::List& args() const { return args_; }
  // Null once the context is gone (and for a function run without one).
  content::BrowserContext* browser_context() const {
    return dispatcher_ ? browser_context_ : nullptr;
  }
  const Extension* extension() const { return extension_.get(); }
  const GURL& source_url() const { return source_url_; }
  ContextType source_context_type() const { return source_context_type_; }

 private:
  std::string name_;
  int histogram_value_ = 0;
  base::Value::List args_;
  content::BrowserContext* browser_context_ = nullptr;
  base::WeakPtr<ExtensionFunctionDispatcher> dispatcher_;
  scoped_refptr<const Extension> extension_;
  GURL source_url_;
  ContextType source_context_type_ = ContextType::kWebPage;
  bool user_gesture_ = false;
  ResponseCallback response_callback_;
  bool did_respond_ = false;
  bool bad_message_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
};

// Inside a function class: its full name and histogram value, for the
// registry.
#define DECLARE_EXTENSION_FUNCTION(name, histogram_value)       \
 public:                                                        \
  static constexpr const char* static_function_name() {        \
    return name;                                                \
  }                                                             \
  static constexpr int static_histogram_value() {              \
    return histogram_value;                                     \
  }

// Ends Run() with a bad message unless `test` holds.
#define EXTENSION_FUNCTION_VALIDATE(test) \
  do {                                    \
    if (!(test)) {                        \
      return RespondNow(BadMessage());    \
    }                                     \
  } while (0)

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_FUNCTION_H_
