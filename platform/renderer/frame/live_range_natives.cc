/*
 * Backs script's range objects with native functions over dom::LiveRange, each range held by an
 * opaque handle object that owns it. Script first gets a handle from liveRange and then passes it
 * as argument 0 to the other range functions, which go through OfHandle so that their bodies run
 * only with a checked handle and its range. The handle also carries the wrappers of the boundary
 * nodes, which the functions that take or return a container refresh. insertionError stands apart:
 * it needs no handle and answers from nodes alone.
 */
#include "renderer/frame/live_range_natives.h"

#include <js/Array.h>
#include <js/Class.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/String.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/node_wrapper_result.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/live_range.h"
#include "renderer/dom/node.h"
#include "renderer/frame/dom_rect.h"
#include "renderer/frame/fonts_binding.h"
#include "renderer/frame/frame_window.h"

namespace content {
namespace {

// Slot 0: the dom::LiveRange (owned); 1 and 2: the wrappers of the start's
// and end's nodes last handed out or in, kept so that a detached container
// keeps what the page set on it while the range holds it. Finalized on the
// main thread, as it releases nodes.
enum HandleSlot { kRangeSlot, kStartWrapperSlot, kEndWrapperSlot, kSlotCount };

// A handle collected before its range was stored has an undefined slot, which reads as null here,
// and deleting null does nothing.
void FinalizeHandle(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<dom::LiveRange>(object, kRangeSlot);
}

// The entries are positional and finalize is the seventh. No trace hook is needed: the engine
// traces the wrappers in the reserved slots itself, and the range pointer is a private value it
// does not follow.
constexpr JSClassOps kHandleOps = {nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, FinalizeHandle};
constexpr JSClass kHandleClass = {
    "LiveRange", JSCLASS_HAS_RESERVED_SLOTS(kSlotCount) | JSCLASS_FOREGROUND_FINALIZE,
    &kHandleOps};

// A missing argument reads as undefined, so it gives null just as a primitive does; callers decide
// whether that is an error.
dom::Node* NodeAt(script::ScriptArguments& args, unsigned index) {
  JS::HandleValue value = args.args().get(index);
  return value.isObject() ? script::DomWorld::UnwrapNode(&value.toObject()) : nullptr;
}

// A native of a handle (argument 0): `body` runs with the handle and its
// range once the argument is found to be one.
using RangeNative = bool (*)(script::ScriptArguments& args, JS::HandleObject handle,
                             dom::LiveRange& range);
// The body is a template argument, so each instantiation is a plain function of the one signature
// that DefineLiveRangeNatives binds.
template <RangeNative body>
bool OfHandle(script::ScriptArguments& args) {
  JS::HandleValue value = args.args().get(0);
  // The class is compared by address and before any slot is read, as the slot layout holds for
  // this class only.
  if (!value.isObject() || JS::GetClass(&value.toObject()) != &kHandleClass) {
    return args.ThrowTypeError("not a range handle");
  }
  // Bodies may allocate and so start a collection; the root keeps the handle, and with it the
  // range it owns, alive until the body returns.
  JS::RootedObject handle(args.cx(), &value.toObject());
  return body(args, handle, *JS::GetMaybePtrFromReservedSlot<dom::LiveRange>(handle, kRangeSlot));
}

// An offset the script has converted and checked: a whole number an
// unsigned long holds.
std::optional<uint32_t> OffsetAt(script::ScriptArguments& args, unsigned index) {
  JS::HandleValue value = args.args().get(index);
  if (!value.isNumber()) {
    return std::nullopt;
  }
  const double number = value.toNumber();
  // The range test is negated so that NaN, which fails both comparisons, is refused too.
  // 4294967295 passes, 4294967296 and 1.5 do not. The test has to precede the cast, which is
  // undefined for values out of range.
  if (!(number >= 0 && number <= UINT32_MAX) || std::trunc(number) != number) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(number);
}

bool LiveRangeNative(script::ScriptArguments& args) {
  dom::Node* node = NodeAt(args, 0);
  if (!node) {
    return args.ThrowTypeError("liveRange: not a node");
  }
  JSContext* cx = args.cx();
  JS::RootedObject handle(cx, JS_NewObject(cx, &kHandleClass));
  if (!handle) {
    return false;
  }
  // From here the handle owns the range and the finalizer deletes it. The handle is made first, so
  // a failed allocation leaves no range behind.
  JS::SetReservedSlot(handle, kRangeSlot, JS::PrivateValue(new dom::LiveRange(node)));
  JS::SetReservedSlot(handle, kStartWrapperSlot, args.args().get(0));
  JS::SetReservedSlot(handle, kEndWrapperSlot, args.args().get(0));
  args.ReturnObject(handle);
  return true;
}

bool RangeContainerNative(script::ScriptArguments& args, JS::HandleObject handle,
                          dom::LiveRange& range) {
  // Argument 1 picks the boundary: truthy for the end, falsy or missing for the start.
  const bool end = JS::ToBoolean(args.args().get(1));
  if (!script::ReturnNodeOrNull(args.cx(), args.args(),
                                end ? range.end_container() : range.start_container())) {
    return false;
  }
  // The wrapper just placed in the return value is stored, as the container may no longer be the
  // node whose wrapper the slot held.
  JS::SetReservedSlot(handle, end ? kEndWrapperSlot : kStartWrapperSlot, args.args().rval());
  return true;
}

bool RangeOffsetNative(script::ScriptArguments& args, JS::HandleObject handle,
                       dom::LiveRange& range) {
  // Returned as a double because offsets go up to 4294967295, beyond a 32-bit signed integer.
  args.Return(static_cast<double>(JS::ToBoolean(args.args().get(1)) ? range.end_offset()
                                                                     : range.start_offset()));
  return true;
}

bool SetRangeNative(script::ScriptArguments& args, JS::HandleObject handle,
                    dom::LiveRange& range) {
  dom::Node* start = NodeAt(args, 1);
  dom::Node* end = NodeAt(args, 3);
  const std::optional<uint32_t> start_offset = OffsetAt(args, 2);
  const std::optional<uint32_t> end_offset = OffsetAt(args, 4);
  // Everything is checked before Set, so a refused call leaves the range and its wrapper slots as
  // they were.
  if (!start || !end || !start_offset || !end_offset) {
    return args.ThrowTypeError("setRange: not two nodes and offsets");
  }
  range.Set(start, *start_offset, end, *end_offset);
  JS::SetReservedSlot(handle, kStartWrapperSlot, args.args().get(1));
  JS::SetReservedSlot(handle, kEndWrapperSlot, args.args().get(3));
  args.args().rval().setUndefined();
  return true;
}

// insertionError(parent, node, child): why `node` may not go into `parent`
// before `child` (null: at the end), as the name of the DOMException a
// pre-insertion throws, or "".
bool InsertionErrorNative(script::ScriptArguments& args) {
  dom::Node* parent = NodeAt(args, 0);
  dom::Node* node = NodeAt(args, 1);
  dom::Node* child = NodeAt(args, 2);
  // Only an explicit null means the end; an omitted child is undefined and throws, as does any
  // other value that is no node.
  if (!parent || !node || (!child && !args.args().get(2).isNull())) {
    return args.ThrowTypeError("insertionError: not nodes");
  }
  // A refused insertion is reported as a returned string, not thrown; only bad arguments throw
  // here.
  switch (parent->PreInsertionError(node, child)) {
    case dom::Node::TreeEditError::kNone:
      args.Return(std::string_view());
      break;
    case dom::Node::TreeEditError::kHierarchyRequest:
      args.Return(std::string_view("HierarchyRequestError"));
      break;
    case dom::Node::TreeEditError::kNotFound:
      args.Return(std::string_view("NotFoundError"));
      break;
  }
  return true;
}

bool RangeTextNative(script::ScriptArguments& args, JS::HandleObject handle,
                     dom::LiveRange& range) {
  const std::u16string text = range.Text();
  // Copied by length, so text with embedded null characters is kept whole.
  JSString* string = JS_NewUCStringCopyN(args.cx(), text.data(), text.size());
  if (!string) {
    return false;
  }
  args.args().rval().setString(string);
  return true;
}

// The client rectangles of what the range selects, in tree order: each
// element's border box and each selected run of text's box (none for what
// has no box), all at the origin, as nothing is laid out. With argument 1
// true, their bounding rectangle instead: the union of those not empty,
// else the first, else an empty one.
bool RangeRectsNative(script::ScriptArguments& args, JS::HandleObject handle,
                      dom::LiveRange& range) {
  JSContext* cx = args.cx();
  // Only the boolean true asks for the bounding rectangle; another truthy value such as 1 gets the
  // list.
  const bool bounding = args.args().get(1).isTrue();
  std::vector<canvas::TextRunSize> boxes;
  if (RenderFrame* frame = FrameOfCurrentWorld(cx)) {
    for (const dom::LiveRange::SelectedPiece& piece : range.SelectedPieces()) {
      std::optional<canvas::TextRunSize> box;
      if (piece.node->IsElement()) {
        if (std::optional<ElementBox> element_box =
                ElementBoxOf(frame, *piece.node->AsElement())) {
          box = element_box->border;
        }
      } else if (const dom::Node* parent = piece.node->parent(); parent && parent->IsElement()) {
        // The piece's offsets are applied to UTF-16 units while the node's data is UTF-8, so the
        // text is converted, cut and converted back.
        const std::u16string data = base::UTF8ToUTF16(piece.node->data());
        // Both ends are held within the data, with `from` never above `to`: for "hello", 2 to 9
        // becomes 2 to 5 ("llo"), and 7 to 9 becomes 5 to 5, an empty run.
        const size_t from = std::min<size_t>(piece.from, data.size());
        const size_t to = std::clamp<size_t>(piece.to, from, data.size());
        box = TextRunBoxIn(frame, *parent->AsElement(),
                           base::UTF16ToUTF8(std::u16string_view(data).substr(from, to - from)));
      }
      if (box) {
        boxes.push_back(*box);
      }
    }
  } else {
    // A world without a frame draws nothing.
    JS_ClearPendingException(cx);
  }
  if (bounding) {
    canvas::TextRunSize bounds = boxes.empty() ? canvas::TextRunSize{0, 0} : boxes.front();
    bool any_whole = false;
    for (const canvas::TextRunSize& box : boxes) {
      if (box.width > 0 && box.height > 0) {
        // With every box at the origin, the union is the larger width and the larger height. The
        // first non-empty box replaces the starting value instead of joining it: 0x50, 30x10 and
        // 20x40 give 30x40, where merging the empty box would give a height of 50.
        bounds = any_whole ? canvas::TextRunSize{std::max(bounds.width, box.width),
                                                 std::max(bounds.height, box.height)}
                           : box;
        any_whole = true;
      }
    }
    JSObject* rect = NewDomRectObject(cx, 0, 0, bounds.width, bounds.height);
    if (!rect) {
      return false;
    }
    // The unrooted pointer goes straight into the return value, with no allocation in between that
    // could move the object.
    args.args().rval().setObject(*rect);
    return true;
  }
  // Rooted because each rectangle made in the loop allocates and may trigger a collection.
  JS::RootedObject rects(cx, JS::NewArrayObject(cx, 0));
  if (!rects) {
    return false;
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    JS::RootedValue rect(cx);
    JSObject* made = NewDomRectObject(cx, 0, 0, boxes[i].width, boxes[i].height);
    if (!made) {
      return false;
    }
    rect.setObject(*made);
    // Defines an own element, so setters a page put on Array.prototype are not run.
    if (!JS_DefineElement(cx, rects, static_cast<uint32_t>(i), rect, JSPROP_ENUMERATE)) {
      return false;
    }
  }
  args.args().rval().setObject(*rects);
  return true;
}

}  // namespace

// Stops at the first definition that fails and returns false; the functions defined before it stay
// on `natives`. The counts include the handle: setRange's 5 are the handle, two nodes and two
// offsets. A function whose body expects a range must be bound through OfHandle.
bool DefineLiveRangeNatives(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(natives, "liveRange", 1, base::BindRepeating(&LiveRangeNative)) &&
         context->DefineFunction(natives, "rangeContainer", 2,
                                 base::BindRepeating(&OfHandle<&RangeContainerNative>)) &&
         context->DefineFunction(natives, "rangeOffset", 2,
                                 base::BindRepeating(&OfHandle<&RangeOffsetNative>)) &&
         context->DefineFunction(natives, "setRange", 5,
                                 base::BindRepeating(&OfHandle<&SetRangeNative>)) &&
         context->DefineFunction(natives, "rangeText", 1,
                                 base::BindRepeating(&OfHandle<&RangeTextNative>)) &&
         context->DefineFunction(natives, "rangeRects", 2,
                                 base::BindRepeating(&OfHandle<&RangeRectsNative>)) &&
         context->DefineFunction(natives, "insertionError", 3,
                                 base::BindRepeating(&InsertionErrorNative));
}

}  // namespace content
