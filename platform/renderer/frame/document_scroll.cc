#include "renderer/frame/document_scroll.h"

#include <jsapi.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/node.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/screen_binding.h"

namespace content {
namespace {

bool HoldsOwnText(const dom::Node& node) {
  for (const dom::Node* child = node.FirstChild(); child; child = child->NextSibling()) {
    if (child->type() != dom::Node::Type::kText) {
      continue;
    }
    for (char c : child->data()) {
      if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != '\f') {
        return true;
      }
    }
  }
  return false;
}

const dom::Element* BodyOf(const dom::Document& document) {
  const dom::Element* root = document.DocumentElement();
  if (!root) {
    return nullptr;
  }
  for (const dom::Node* child = root->FirstChild(); child; child = child->NextSibling()) {
    if (const dom::Element* element = child->AsElement(); element && element->HasTag("body")) {
      return element;
    }
  }
  return nullptr;
}

// A pixel length ("5000px"), or none.
std::optional<int> PixelLength(const std::string& value) {
  if (!value.ends_with("px")) {
    return std::nullopt;
  }
  double pixels = 0;
  if (!base::StringToDouble(value.substr(0, value.size() - 2), &pixels) ||
      !std::isfinite(pixels) || pixels < 0) {
    return std::nullopt;
  }
  return static_cast<int>(std::min(pixels, 1e9));
}

// A scroll() argument's coordinate: a number, or the dictionary member
// `member`; absent is `current`, not finite is 0. None with an exception
// pending.
std::optional<double> Coordinate(script::ScriptArguments& args, double current,
                                 const char* member, size_t index) {
  JSContext* cx = args.cx();
  if (args.size() >= 2) {
    std::optional<double> value = args.UnrestrictedDoubleAt(index);
    if (!value) {
      return std::nullopt;
    }
    return std::isfinite(*value) ? *value : 0;
  }
  if (args.size() == 0 || args.args()[0].isNullOrUndefined()) {
    return current;
  }
  if (!args.args()[0].isObject()) {
    script::idl::ThrowTypeError(cx, "The provided value is not of type 'ScrollToOptions'.");
    return std::nullopt;
  }
  JS::RootedObject options(cx, &args.args()[0].toObject());
  JS::RootedValue value(cx);
  if (!JS_GetProperty(cx, options, member, &value)) {
    return std::nullopt;
  }
  if (value.isUndefined()) {
    return current;
  }
  std::optional<double> number = script::idl::ToUnrestrictedDouble(cx, value);
  if (!number) {
    return std::nullopt;
  }
  return std::isfinite(*number) ? *number : 0;
}

enum class ScrollKind { kTo, kBy };

bool Scroll(RenderFrame* frame, ScrollKind kind, script::ScriptArguments& args) {
  DocumentScroll* scroll = frame->document_scroll();
  const dom::Document* document = frame->document();
  if (!scroll || !document) {
    args.args().rval().setUndefined();
    return true;
  }
  const double base = kind == ScrollKind::kBy ? 0 : scroll->y();
  std::optional<double> left = Coordinate(args, 0, "left", 0);
  if (!left) {
    return false;
  }
  std::optional<double> top = Coordinate(args, base, "top", 1);
  if (!top) {
    return false;
  }
  scroll->ScrollTo(*document, kind == ScrollKind::kBy ? scroll->y() + *top : *top);
  args.args().rval().setUndefined();
  return true;
}

}  // namespace

DocumentScroll::DocumentScroll(scoped_refptr<base::SequencedTaskRunner> task_runner,
                               base::RepeatingClosure fire_scroll)
    : task_runner_(std::move(task_runner)), fire_scroll_(std::move(fire_scroll)) {}

DocumentScroll::~DocumentScroll() = default;

// static
int DocumentScroll::DocumentHeight(const dom::Document& document) {
  const dom::Element* body = BodyOf(document);
  if (!body) {
    return 0;
  }
  if (std::optional<int> height = PixelLength(document.ResolvedValue(*body, "height"))) {
    return *height;
  }
  int lines = 0;
  for (const dom::Node* node = body; node; node = node->NextInTree(body)) {
    if (node->IsElement() && HoldsOwnText(*node)) {
      ++lines;
    }
  }
  return lines * kLineHeight;
}

// static
int DocumentScroll::MaxScrollY(const dom::Document& document) {
  return std::max(0, DocumentHeight(document) - kViewportHeight);
}

void DocumentScroll::ScrollTo(const dom::Document& document, double y) {
  if (!std::isfinite(y)) {
    y = 0;
  }
  const double clamped = std::clamp(y, 0.0, static_cast<double>(MaxScrollY(document)));
  if (clamped == y_) {
    return;
  }
  y_ = clamped;
  if (scroll_pending_) {
    return;
  }
  scroll_pending_ = true;
  task_runner_->PostTask(FROM_HERE,
                         base::BindOnce(&DocumentScroll::FireScroll, weak_factory_.GetWeakPtr()));
}

bool DocumentScroll::ExecuteEditCommand(const dom::Document& document, std::string_view command) {
  if (command == "ScrollToBeginningOfDocument") {
    ScrollTo(document, 0);
    return true;
  }
  if (command == "ScrollToEndOfDocument") {
    ScrollTo(document, MaxScrollY(document));
    return true;
  }
  return false;
}

void DocumentScroll::Reset() {
  weak_factory_.InvalidateWeakPtrs();
  scroll_pending_ = false;
  y_ = 0;
}

void DocumentScroll::FireScroll() {
  scroll_pending_ = false;
  fire_scroll_.Run();
}

bool InstallScroll(RenderFrame* frame, script::ScriptContext* context) {
  script::ContextScope scope(context);
  JSContext* cx = context->cx();
  JS::RootedObject global(cx, context->global());
  const auto position = [frame](bool vertical, script::ScriptArguments& args) {
    DocumentScroll* scroll = frame->document_scroll();
    args.Return(scroll && vertical ? scroll->y() : 0.0);
    return true;
  };
  for (const char* name : {"scrollX", "pageXOffset"}) {
    if (!context->DefineAccessor(global, name, base::BindRepeating(position, false))) {
      return false;
    }
  }
  for (const char* name : {"scrollY", "pageYOffset"}) {
    if (!context->DefineAccessor(global, name, base::BindRepeating(position, true))) {
      return false;
    }
  }
  return context->DefineFunction(global, "scroll", 0,
                                 base::BindRepeating(&Scroll, frame, ScrollKind::kTo)) &&
         context->DefineFunction(global, "scrollTo", 0,
                                 base::BindRepeating(&Scroll, frame, ScrollKind::kTo)) &&
         context->DefineFunction(global, "scrollBy", 0,
                                 base::BindRepeating(&Scroll, frame, ScrollKind::kBy));
}

}  // namespace content
