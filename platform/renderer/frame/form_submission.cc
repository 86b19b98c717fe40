#include "renderer/frame/form_submission.h"

#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "content/common/renderer.mojom.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "url/gurl.h"

namespace content {
namespace {

// The frame among `frame`'s descendants that `name` names: the nearest
// whose element in its parent's document (the iframe holding it) has that
// name, as a target chooses a child navigable by name; null when none
// does. A frame may navigate its own descendants, whatever their origin.
RenderFrame* NamedDescendant(RenderFrame* frame, const std::string& name) {
  std::vector<RenderFrame*> level = {frame};
  while (!level.empty()) {
    std::vector<RenderFrame*> next;
    for (RenderFrame* parent : level) {
      dom::Document* document = parent->document();
      for (RenderFrame* child : parent->render_thread()->ChildFramesOf(parent)) {
        for (dom::Node* node = document ? document->FirstChild() : nullptr; node;
             node = node->NextInTree(document)) {
          if (node->dom_node_id() != child->owner_element_id()) {
            continue;
          }
          const dom::Element* owner = node->AsElement();
          const std::string* owner_name = owner ? owner->GetAttribute("name") : nullptr;
          if (owner_name && *owner_name == name) {
            return child;
          }
          break;
        }
        next.push_back(child);
      }
    }
    level = std::move(next);
  }
  return nullptr;
}

// submitForm(url, method, contentType, body, target): false when the
// submission was refused (nothing is sent), true when it went out.
bool SubmitForm(RenderFrame* frame, script::ScriptArguments& args) {
  std::string texts[5];
  for (size_t i = 0; i < 5; ++i) {
    std::optional<std::string> text = args.OptionalDomStringAt(i, "");
    if (!text) {
      return false;
    }
    texts[i] = std::move(*text);
  }
  const GURL url(texts[0]);
  const std::string method = base::ToUpperASCII(texts[1]);
  auto params = mojom::FormSubmissionParams::New();
  params->url = url.spec();
  params->method = method;
  params->content_type = std::move(texts[2]);
  params->body = std::move(texts[3]);
  params->target = std::move(texts[4]);
  // The script's own checks hold here too: the web's schemes, the two
  // methods a form has, a body only for a POST and within bounds.
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS() || (method != "GET" && method != "POST") ||
      (method == "GET" && !params->body.empty()) || params->body.size() > kMaxFormBodySize ||
      params->content_type.size() > 256 || params->target.size() > 256) {
    args.Return(false);
    return true;
  }
  // A target naming a frame of the document's own (an iframe's name) is
  // that frame's to load: it submits as its own document would. Other
  // names, and the keywords, are the browser's to resolve.
  const std::string target = base::ToLowerASCII(params->target);
  if (!target.empty() && target != "_self" && target != "_parent" && target != "_top" &&
      target != "_blank") {
    if (RenderFrame* named = NamedDescendant(frame, params->target)) {
      params->target.clear();
      args.Return(named->SubmitForm(std::move(params)));
      return true;
    }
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
