/*
 * Keeps one vertical scroll position for a frame's document and answers the script calls that read
 * or move it. The free functions first look up the viewport, either from the frame or from an
 * element that must be the document's scrolling element, and become no-ops or return a default
 * when there is none. Moves end in DocumentScroll::ScrollTo, which clamps against a height
 * estimated from the document and posts at most one pending scroll notification. The estimate uses
 * the body's pixel height or, failing that, a count of elements holding text.
 */
#include "renderer/frame/document_scroll.h"

#include <jsapi.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/dom/document.h"
#include "renderer/dom/element.h"
#include "renderer/dom/node.h"
#include "renderer/frame/element_geometry.h"
#include "renderer/frame/frame_window.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/screen_binding.h"
#include "renderer/frame/web_api_dictionaries.h"

namespace content {
namespace {

// Looks at direct text children only, so a wrapper whose text sits in a nested element does not
// count itself. Text made up of whitespace alone does not count either.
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

// Returns the first body directly under the root, or null when there is no root or no such child.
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
  // Rejects what does not parse, such as a bare "px", along with infinities, NaN and negative
  // lengths, so the caller falls back to counting lines.
  if (!base::StringToDouble(value.substr(0, value.size() - 2), &pixels) ||
      !std::isfinite(pixels) || pixels < 0) {
    return std::nullopt;
  }
  // The cap keeps the cast within int range; fractions are cut off, so "12.7px" gives 12.
  return static_cast<int>(std::min(pixels, 1e9));
}

// A coordinate a page gave: not finite is 0.
double Normalized(double value) {
  return std::isfinite(value) ? value : 0;
}

// The frame's document and its scroll position, or none (no document:
// nothing scrolls).
struct Viewport {
  DocumentScroll* scroll;
  const dom::Document* document;
};
// The single check for a usable frame: a returned Viewport has both pointers set, so callers
// dereference them without testing again. It borrows both, so it is meant for use within one call.
std::optional<Viewport> ViewportOf(RenderFrame* frame) {
  if (!frame || !frame->document_scroll() || !frame->document()) {
    return std::nullopt;
  }
  return Viewport{frame->document_scroll(), frame->document()};
}

// The element that scrolls the viewport: the root element, or the body in
// quirks mode (no element's box overflows where nothing is laid out).
const dom::Element* ScrollingElementOf(const dom::Document& document) {
  return document.quirks_mode() ? BodyOf(document) : document.DocumentElement();
}

// The frame's viewport when `element` is its document's scrolling
// element; none for any other element, which does not scroll.
std::optional<Viewport> ViewportOfElement(JSContext* cx, const dom::Element* element) {
  std::optional<Viewport> viewport = ViewportOf(FrameOfCurrentWorld(cx));
  if (!viewport) {
    // The lookup may leave an exception pending. Callers still return true with a plain result,
    // which must not happen with an exception set, so it is dropped here.
    JS_ClearPendingException(cx);
    return std::nullopt;
  }
  // An element of another document never matches, even if it is the scrolling element there.
  if (element->document() != viewport->document ||
      ScrollingElementOf(*viewport->document) != element) {
    return std::nullopt;
  }
  return viewport;
}

// Scrolls to the options' top, or by it (`kind`); a member left out keeps
// the position. Nothing scrolls sideways.
enum class ScrollKind { kTo, kBy };
void ScrollWithOptions(std::optional<Viewport> viewport, ScrollKind kind,
                       const script::ScrollToOptions& options) {
  if (!viewport) {
    return;
  }
  const double current = viewport->scroll->y();
  // Leaving out the top means no move at all, which differs from a top of 0: that scrolls to the
  // start under kTo.
  if (!options.top) {
    return;
  }
  const double top = Normalized(*options.top);
  // From position 100, a top of 50 leads to 150 under kBy and to 50 under kTo; ScrollTo then
  // clamps the result.
  viewport->scroll->ScrollTo(*viewport->document, kind == ScrollKind::kBy ? current + top : top);
}

void ScrollToY(std::optional<Viewport> viewport, ScrollKind kind, double y) {
  if (!viewport) {
    return;
  }
  // Normalizing before the sum matters: a NaN delta becomes 0 and keeps the position, where a NaN
  // sum would be turned into position 0 by ScrollTo.
  y = Normalized(y);
  viewport->scroll->ScrollTo(*viewport->document,
                             kind == ScrollKind::kBy ? viewport->scroll->y() + y : y);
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
  // A pixel height on the body takes precedence over its content, even when it is 0.
  if (std::optional<int> height = PixelLength(document.ResolvedValue(*body, "height"))) {
    return *height;
  }
  int lines = 0;
  // Each element with text of its own counts as one line, however long the text is. A body holding
  // "hi" and a p with "a" and a nested b with "b" gives three lines: body, p and b.
  for (const dom::Node* node = body; node; node = node->NextInTree(body)) {
    if (node->IsElement() && HoldsOwnText(*node)) {
      ++lines;
    }
  }
  return lines * kLineHeight;
}

// static
int DocumentScroll::MaxScrollY(const dom::Document& document) {
  // A document no taller than the viewport gives 0, so it cannot scroll; the result is never
  // negative, which the clamp in ScrollTo relies on.
  return std::max(0, DocumentHeight(document) - kViewportHeight);
}

void DocumentScroll::ScrollTo(const dom::Document& document, double y) {
  if (!std::isfinite(y)) {
    y = 0;
  }
  // The range comes from the document as it is at this call, so content added earlier in the same
  // script already counts.
  const double clamped = std::clamp(y, 0.0, static_cast<double>(MaxScrollY(document)));
  // Compared after clamping, so scrolling further down from the very end changes nothing and posts
  // no notification.
  if (clamped == y_) {
    return;
  }
  y_ = clamped;
  // The new position is already stored, so several moves before the task runs share one
  // notification, and its handler reads the latest position.
  if (scroll_pending_) {
    return;
  }
  scroll_pending_ = true;
  // The weak pointer drops the task if this object is destroyed or Reset() runs first.
  task_runner_->PostTask(FROM_HERE,
                         base::BindOnce(&DocumentScroll::FireScroll, weak_factory_.GetWeakPtr()));
}

// Returns whether the command is one of the two handled here, not whether the position changed:
// going to the start while already there still returns true.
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
  // Cancels a notification already posted. The pending flag has to be cleared along with it, or
  // later moves would wait for a task that never runs and post none of their own. The position
  // returns to 0 without a notification.
  weak_factory_.InvalidateWeakPtrs();
  scroll_pending_ = false;
  y_ = 0;
}

void DocumentScroll::FireScroll() {
  // Cleared before the callback, so a scroll made while it runs posts another notification.
  scroll_pending_ = false;
  fire_scroll_.Run();
}

double WindowScrollX(RenderFrame* frame) {
  std::optional<Viewport> viewport = ViewportOf(frame);
  return viewport ? viewport->scroll->x() : 0;
}

double WindowScrollY(RenderFrame* frame) {
  std::optional<Viewport> viewport = ViewportOf(frame);
  return viewport ? viewport->scroll->y() : 0;
}

bool WindowScrollTo(JSContext*, JS::CallArgs& args, RenderFrame* frame,
                    const script::ScrollToOptions& options) {
  ScrollWithOptions(ViewportOf(frame), ScrollKind::kTo, options);
  args.rval().setUndefined();
  return true;
}

// The unnamed double is the horizontal coordinate, which is accepted and ignored; the same holds
// for the other overloads taking two numbers.
bool WindowScrollToPosition(JSContext*, JS::CallArgs& args, RenderFrame* frame, double,
                            double y) {
  ScrollToY(ViewportOf(frame), ScrollKind::kTo, y);
  args.rval().setUndefined();
  return true;
}

bool WindowScrollBy(JSContext*, JS::CallArgs& args, RenderFrame* frame,
                    const script::ScrollToOptions& options) {
  ScrollWithOptions(ViewportOf(frame), ScrollKind::kBy, options);
  args.rval().setUndefined();
  return true;
}

bool WindowScrollByDelta(JSContext*, JS::CallArgs& args, RenderFrame* frame, double,
                         double y) {
  ScrollToY(ViewportOf(frame), ScrollKind::kBy, y);
  args.rval().setUndefined();
  return true;
}

bool ElementScrollIntoView(JSContext*, JS::CallArgs& args, dom::Element*,
                           const script::BooleanOrScrollIntoViewOptions&) {
  // Where nothing is laid out an element has no place to bring into view.
  args.rval().setUndefined();
  return true;
}

// Accepts the call without moving the position or posting a notification.
bool ElementScrollIntoViewIfNeeded(JSContext*, JS::CallArgs& args, dom::Element*, bool) {
  args.rval().setUndefined();
  return true;
}

bool ElementScrollTo(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                     const script::ScrollToOptions& options) {
  ScrollWithOptions(ViewportOfElement(cx, element), ScrollKind::kTo, options);
  args.rval().setUndefined();
  return true;
}

bool ElementScrollToPosition(JSContext* cx, JS::CallArgs& args, dom::Element* element, double,
                             double y) {
  ScrollToY(ViewportOfElement(cx, element), ScrollKind::kTo, y);
  args.rval().setUndefined();
  return true;
}

bool ElementScrollBy(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                     const script::ScrollToOptions& options) {
  ScrollWithOptions(ViewportOfElement(cx, element), ScrollKind::kBy, options);
  args.rval().setUndefined();
  return true;
}

bool ElementScrollByDelta(JSContext* cx, JS::CallArgs& args, dom::Element* element, double,
                          double y) {
  ScrollToY(ViewportOfElement(cx, element), ScrollKind::kBy, y);
  args.rval().setUndefined();
  return true;
}

// Reads 0 for an element that is not the scrolling element, matching the setter, which ignores
// such elements.
bool ElementScrollTop(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  std::optional<Viewport> viewport = ViewportOfElement(cx, element);
  args.rval().setNumber(viewport ? viewport->scroll->y() : 0.0);
  return true;
}

bool SetElementScrollTop(JSContext* cx, JS::CallArgs& args, dom::Element* element, double value) {
  ScrollToY(ViewportOfElement(cx, element), ScrollKind::kTo, value);
  args.rval().setUndefined();
  return true;
}

bool ElementScrollLeft(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  std::optional<Viewport> viewport = ViewportOfElement(cx, element);
  args.rval().setNumber(viewport ? viewport->scroll->x() : 0.0);
  return true;
}

bool SetElementScrollLeft(JSContext*, JS::CallArgs& args, dom::Element*, double) {
  // Nothing scrolls sideways.
  args.rval().setUndefined();
  return true;
}

// Depends on the current world's frame, so the same element can give a different answer when asked
// from another frame's script.
bool IsViewportElement(JSContext* cx, const dom::Element* element) {
  return ViewportOfElement(cx, element).has_value();
}

// Nothing is placed inside an element's box, so nothing overflows it: the
// scrolling area of an element other than the viewport's is its padding box,
// its client width and height (0 where it has no box).
bool ElementScrollWidth(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  if (ViewportOfElement(cx, element)) {
    args.rval().setInt32(kViewportWidth);
    return true;
  }
  return ElementClientWidth(cx, args, element);
}

// Gives null for a node that is not a document, and for a document without the element its mode
// calls for, such as a quirks mode document with no body.
bool DocumentScrollingElement(JSContext* cx, JS::CallArgs& args, dom::Node* node) {
  dom::Document* document = node->IsDocument() ? static_cast<dom::Document*>(node) : nullptr;
  return script::ReturnNodeOrNull(
      cx, args, document ? const_cast<dom::Element*>(ScrollingElementOf(*document)) : nullptr);
}

bool ElementScrollHeight(JSContext* cx, JS::CallArgs& args, dom::Element* element) {
  std::optional<Viewport> viewport = ViewportOfElement(cx, element);
  if (viewport) {
    // Never less than the viewport height, so this value minus kViewportHeight equals
    // MaxScrollY(), the furthest position ScrollTo accepts.
    args.rval().setInt32(
        std::max(kViewportHeight, DocumentScroll::DocumentHeight(*viewport->document)));
    return true;
  }
  return ElementClientHeight(cx, args, element);
}

}  // namespace content
