/*
 * Builds the answers a function may give and delivers the one it settles on. Run() returns either
 * a value, which RunWithValidation passes straight to Respond, or an empty action, after which the
 * function calls Respond itself. Both paths end in Respond, so the rule of one answer is kept in
 * that single place.
 */
#include "extensions/browser/extension_function.h"

#include "base/logging.h"

namespace extensions {

ExtensionFunction::ExtensionFunction() = default;
ExtensionFunction::~ExtensionFunction() = default;

// static
ExtensionFunction::ResponseValue ExtensionFunction::NoArguments() {
  return ResponseValue();
}

// static
ExtensionFunction::ResponseValue ExtensionFunction::WithArguments(base::Value::List arguments) {
  ResponseValue value;
  value.arguments = std::move(arguments);
  return value;
}

// static
ExtensionFunction::ResponseValue ExtensionFunction::Error(std::string error) {
  ResponseValue value;
  value.type = ResponseType::kFailed;
  value.error = std::move(error);
  return value;
}

// static
ExtensionFunction::ResponseValue ExtensionFunction::BadMessage() {
  ResponseValue value;
  value.type = ResponseType::kBadMessage;
  return value;
}

ExtensionFunction::ResponseAction ExtensionFunction::RespondNow(ResponseValue value) {
  return ResponseAction(std::move(value));
}

ExtensionFunction::ResponseAction ExtensionFunction::RespondLater() {
  return ResponseAction(std::nullopt);
}

void ExtensionFunction::RunWithValidation() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The object stays alive while it answers, whoever else holds it.
  scoped_refptr<ExtensionFunction> self(this);
  ResponseAction action = Run();
  if (action.value_) {
    Respond(std::move(*action.value_));
  }
}

void ExtensionFunction::Respond(ResponseValue value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A second answer is logged and dropped, since the one-shot callback has already been consumed.
  if (did_respond_) {
    LOG(ERROR) << "Extension function " << name_ << " answered twice";
    return;
  }
  // Both flags are set before the callback runs, so code reached from it sees them; the dispatcher
  // reads bad_message_ once RunWithValidation returns.
  did_respond_ = true;
  bad_message_ = value.type == ResponseType::kBadMessage;
  if (response_callback_) {
    std::move(response_callback_).Run(value.type, std::move(value.arguments), value.error);
  }
}

}  // namespace extensions
