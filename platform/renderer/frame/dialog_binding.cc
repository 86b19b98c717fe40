/*
 * Answers a page's alert, confirm, prompt and print calls. The first three go through Ask, which
 * limits the texts, passes them to the frame with the dialog's type and returns the answer; each
 * caller then takes from it what its own return value needs. Print returns undefined without
 * asking.
 */
#include "renderer/frame/dialog_binding.h"

#include <string>

#include "content/common/renderer.mojom.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/frame/render_frame.h"

namespace content {
namespace {

// At most `limit` bytes of `text`, cut before a character that would not
// fit whole.
std::string CutUtf8(std::string text, size_t limit) {
  if (text.size() <= limit) {
    return text;
  }
  // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a byte that starts
  // one. With bytes 61 C3 A9 and a limit of 2, byte 2 is A9, so `end` drops to 1 and only 61 is
  // kept.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  text.resize(end);
  return text;
}

// The browser's answer to a dialog: whether the user accepted it, and the
// text they gave a prompt.
struct DialogAnswer {
  bool success = false;
  std::string user_input;
};

DialogAnswer Ask(RenderFrame* frame, mojom::JavaScriptDialogType type, const std::string& message,
                 const std::string& default_prompt) {
  constexpr size_t kMaxTextBytes = 64 * 1024;
  // Starts as not accepted, so an answer that is never filled in reads as a dismissal.
  DialogAnswer answer;
  frame->RunJavaScriptDialog(type, CutUtf8(message, kMaxTextBytes),
                             CutUtf8(default_prompt, kMaxTextBytes), &answer.success,
                             &answer.user_input);
  return answer;
}

}  // namespace

bool WindowAlert(JSContext*, JS::CallArgs& args, RenderFrame* frame, const std::string& message) {
  Ask(frame, mojom::JavaScriptDialogType::kAlert, message, std::string());
  args.rval().setUndefined();
  return true;
}

bool WindowConfirm(JSContext*, JS::CallArgs& args, RenderFrame* frame,
                   const std::string& message) {
  args.rval().setBoolean(
      Ask(frame, mojom::JavaScriptDialogType::kConfirm, message, std::string()).success);
  return true;
}

bool WindowPrompt(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                  const std::string& message, const std::string& default_value) {
  const DialogAnswer answer =
      Ask(frame, mojom::JavaScriptDialogType::kPrompt, message, default_value);
  // Script can tell null, a dismissal, from an empty string, which is an accepted prompt with no
  // text.
  if (!answer.success) {
    args.rval().setNull();
    return true;
  }
  return script::ReturnString(cx, args, answer.user_input);
}

bool WindowPrint(JSContext*, JS::CallArgs& args, RenderFrame*) {
  args.rval().setUndefined();
  return true;
}

}  // namespace content
