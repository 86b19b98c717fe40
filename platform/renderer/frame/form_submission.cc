#include "renderer/frame/form_submission.h"

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "content/common/renderer.mojom.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "url/gurl.h"

namespace content {
namespace {

// submitForm(url, method, contentType, body, target): false when the
// submission was refused (nothing is sent), true when it went out.
bool SubmitForm(RenderFrame* frame, script::ScriptArguments& args) {
  const GURL url(args.StringAt(0).value_or(""));
  const std::string method = base::ToUpperASCII(args.StringAt(1).value_or(""));
  auto params = mojom::FormSubmissionParams::New();
  params->url = url.spec();
  params->method = method;
  params->content_type = args.StringAt(2).value_or("");
  params->body = args.StringAt(3).value_or("");
  params->target = args.StringAt(4).value_or("");
  // The script's own checks hold here too: the web's schemes, the two
  // methods a form has, a body only for a POST and within bounds.
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS() || (method != "GET" && method != "POST") ||
      (method == "GET" && !params->body.empty()) || params->body.size() > kMaxFormBodySize ||
      params->content_type.size() > 256 || params->target.size() > 256) {
    args.Return(false);
    return true;
  }
  args.Return(frame->SubmitForm(std::move(params)));
  return true;
}

}  // namespace

bool DefineFormSubmissionNatives(RenderFrame* frame, script::ScriptContext* context,
                                 JS::HandleObject natives) {
  return context->DefineFunction(natives, "submitForm", 5,
                                 base::BindRepeating(&SubmitForm, frame));
}

}  // namespace content
