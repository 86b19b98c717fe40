#include "renderer/frame/dialog_binding.h"

#include <jsapi.h>

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "content/common/renderer.mojom.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

// At most `limit` bytes of `text`, cut before a character that would not
// fit whole.
std::string CutUtf8(std::string text, size_t limit) {
  if (text.size() <= limit) {
    return text;
  }
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  text.resize(end);
  return text;
}

// The argument at `index` as a DOMString, "" when it is missing; nothing
// when its conversion threw.
std::optional<std::string> TextAt(script::ScriptArguments& args, size_t index) {
  if (index >= args.size() || args.args()[index].isUndefined()) {
    return std::string();
  }
  return args.DomStringAt(index);
}

bool RunDialog(RenderFrame* frame, mojom::JavaScriptDialogType type,
               script::ScriptArguments& args) {
  const std::optional<std::string> message = TextAt(args, 0);
  const std::optional<std::string> default_prompt =
      type == mojom::JavaScriptDialogType::kPrompt ? TextAt(args, 1) : std::string();
  if (!message || !default_prompt) {
    return false;
  }
  constexpr size_t kMaxTextBytes = 64 * 1024;
  bool success = false;
  std::string user_input;
  frame->RunJavaScriptDialog(type, CutUtf8(*message, kMaxTextBytes),
                             CutUtf8(*default_prompt, kMaxTextBytes), &success, &user_input);
  switch (type) {
    case mojom::JavaScriptDialogType::kAlert:
      args.args().rval().setUndefined();
      return true;
    case mojom::JavaScriptDialogType::kConfirm:
      args.Return(success);
      return true;
    case mojom::JavaScriptDialogType::kPrompt:
      if (!success) {
        args.args().rval().setNull();
        return true;
      }
      args.Return(std::string_view(user_input));
      return true;
  }
  return true;
}

}  // namespace

bool InstallDialogs(RenderFrame* frame, script::ScriptContext* context) {
  script::ContextScope scope(context);
  JS::RootedObject global(context->cx(), context->global());
  const auto dialog = [&](const char* name, unsigned nargs, mojom::JavaScriptDialogType type) {
    return context->DefineFunction(global, name, nargs,
                                   base::BindRepeating(&RunDialog, frame, type));
  };
  return dialog("alert", 0, mojom::JavaScriptDialogType::kAlert) &&
         dialog("confirm", 0, mojom::JavaScriptDialogType::kConfirm) &&
         dialog("prompt", 0, mojom::JavaScriptDialogType::kPrompt) &&
         context->DefineFunction(global, "print", 0,
                                 base::BindRepeating([](script::ScriptArguments& args) {
                                   args.args().rval().setUndefined();
                                   return true;
                                 }));
}

}  // namespace content
