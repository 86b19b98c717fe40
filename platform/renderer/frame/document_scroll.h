// Where a frame's document is scrolled to, where nothing is laid out: the
// viewport (kViewportWidth × kViewportHeight) over a document whose height
// is an estimate, so that the window's scrolling calls and the browser's
// scroll commands move a position a page can read.
//
//  - The document's height: the body's CSS height when it names one in
//    pixels, else kLineHeight for each element of the body that holds text
//    of its own (its own text nodes, not white space). Nothing scrolls
//    sideways.
//  - The page sees scrollX/scrollY (and pageXOffset/pageYOffset) and
//    scroll(), scrollTo() and scrollBy() (two numbers, or a ScrollToOptions
//    dictionary's left and top; a value that is not finite counts as 0),
//    declared in idl/scroll.idl with the elements' scrolling members: the
//    document's scrolling element (its root, or its body in quirks mode)
//    reads and moves the viewport, any other element stays at its origin.
//    A change of position fires one "scroll" at the document (it bubbles to
//    the window) in a task of its own, however many changes came first.
//  - The browser's edit commands "ScrollToBeginningOfDocument" and
//    "ScrollToEndOfDocument" move it to the top and the bottom.
//
// One per frame, reset with each document. Renderer main thread.
#ifndef RENDERER_FRAME_DOCUMENT_SCROLL_H_
#define RENDERER_FRAME_DOCUMENT_SCROLL_H_

#include <jsapi.h>

#include <string_view>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"

namespace dom {
class Document;
class Element;
class Node;
}  // namespace dom

namespace script {
struct BooleanOrScrollIntoViewOptions;
struct ScrollToOptions;
}  // namespace script

namespace content {

class RenderFrame;

class DocumentScroll {
 public:
  static constexpr int kLineHeight = 20;

  // `fire_scroll` runs in a task on `task_runner` after a change.
  DocumentScroll(scoped_refptr<base::SequencedTaskRunner> task_runner,
                 base::RepeatingClosure fire_scroll);
  DocumentScroll(const DocumentScroll&) = delete;
  DocumentScroll& operator=(const DocumentScroll&) = delete;
  ~DocumentScroll();

  // The estimated height of `document`, and how far it can scroll down.
  static int DocumentHeight(const dom::Document& document);
  static int MaxScrollY(const dom::Document& document);

  double x() const { return 0; }
  double y() const { return y_; }

  // Moves to `y`, clamped to [0, MaxScrollY]; non-finite is 0.
  void ScrollTo(const dom::Document& document, double y);
  // The browser's command `command`; false when it is none of the two.
  bool ExecuteEditCommand(const dom::Document& document, std::string_view command);
  // Back to the top without an event (a new document).
  void Reset();

 private:
  void FireScroll();

  scoped_refptr<base::SequencedTaskRunner> task_runner_;
  base::RepeatingClosure fire_scroll_;
  double y_ = 0;
  bool scroll_pending_ = false;
  base::WeakPtrFactory<DocumentScroll> weak_factory_{this};
};

// idl/scroll.idl's window members, over `frame`'s scroll position.
double WindowScrollX(RenderFrame* frame);
double WindowScrollY(RenderFrame* frame);
bool WindowScrollTo(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                    const script::ScrollToOptions& options);
bool WindowScrollToPosition(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, double x,
                            double y);
bool WindowScrollBy(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                    const script::ScrollToOptions& options);
bool WindowScrollByDelta(JSContext* cx, JS::CallArgs& args, RenderFrame* frame, double x,
                         double y);

// Its element members: the current world's frame's viewport when
// `element` is its document's scrolling element, else nothing moves.
bool ElementScrollIntoView(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                           const script::BooleanOrScrollIntoViewOptions& arg);
bool ElementScrollIntoViewIfNeeded(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                                   bool center_if_needed);
bool ElementScrollTo(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                     const script::ScrollToOptions& options);
bool ElementScrollToPosition(JSContext* cx, JS::CallArgs& args, dom::Element* element, double x,
                             double y);
bool ElementScrollBy(JSContext* cx, JS::CallArgs& args, dom::Element* element,
                     const script::ScrollToOptions& options);
bool ElementScrollByDelta(JSContext* cx, JS::CallArgs& args, dom::Element* element, double x,
                          double y);
bool ElementScrollTop(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool SetElementScrollTop(JSContext* cx, JS::CallArgs& args, dom::Element* element, double value);
bool ElementScrollLeft(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool SetElementScrollLeft(JSContext* cx, JS::CallArgs& args, dom::Element* element, double value);
// Whether `element` is the scrolling element of the frame's document (the
// one whose client box is the viewport's).
bool IsViewportElement(JSContext* cx, const dom::Element* element);
bool ElementScrollWidth(JSContext* cx, JS::CallArgs& args, dom::Element* element);
bool ElementScrollHeight(JSContext* cx, JS::CallArgs& args, dom::Element* element);
// The element that scrolls the document's viewport, as the members above
// have it (the root, or the body in quirks mode).
bool DocumentScrollingElement(JSContext* cx, JS::CallArgs& args, dom::Node* document);

}  // namespace content

#endif  // RENDERER_FRAME_DOCUMENT_SCROLL_H_
