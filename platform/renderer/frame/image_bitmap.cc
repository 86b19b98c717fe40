/*
 * Crops, scales and flips bitmaps, and wraps pixels in script objects whose memory is counted
 * against a limit per world. CropImageBitmap works on pixels alone and touches no script state.
 * NewImageBitmap finds the world's running byte count, refuses what would exceed the limit, then
 * ties an OwnedState to a new object through its reserved slot. The other functions reach that
 * state again through the slot, after a check of the object's class. Closing and finalizing both
 * return the bytes, and closing first leaves the finalizer nothing more to return.
 */
#include "renderer/frame/image_bitmap.h"

#include <cairo.h>
#include <jsfriendapi.h>
#include <js/MemoryFunctions.h>

#include <algorithm>
#include <utility>

#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"

namespace content {
namespace {

// The bytes a world's live bitmaps hold: shared by the world's holder
// object (its private "imageBitmap.liveBytes") and each bitmap, so that a
// bitmap outliving its world's holder still gives its bytes back.
constexpr char kLiveBytesKey[] = "imageBitmap.liveBytes";
struct LiveBytesHolder {
  std::shared_ptr<size_t> bytes = std::make_shared<size_t>(0);
};
void FreeLiveBytesHolder(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<LiveBytesHolder>(object, 0);
}
constexpr JSClassOps kLiveBytesHolderOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, FreeLiveBytesHolder};
// Foreground finalization keeps the finalizer off the collector's background threads. The count is
// a plain size_t behind a shared_ptr, with no lock or atomic, so it relies on this; the bitmap
// class has the same flag.
constexpr JSClass kLiveBytesHolderClass = {
    "ImageBitmapLiveBytes", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kLiveBytesHolderOps};

// The world's count, made on its first bitmap; null when the engine failed.
std::shared_ptr<size_t> LiveBytesOf(JSContext* cx, script::ScriptContext* context) {
  JS::RootedValue holder(cx);
  // The class is compared before the slot is read, because the slot's pointer is cast to
  // LiveBytesHolder unchecked.
  if (context->GetPrivate(kLiveBytesKey, &holder) && holder.isObject() &&
      JS::GetClass(&holder.toObject()) == &kLiveBytesHolderClass) {
    return JS::GetMaybePtrFromReservedSlot<LiveBytesHolder>(&holder.toObject(), 0)->bytes;
  }
  JS::RootedObject object(cx, JS_NewObject(cx, &kLiveBytesHolderClass));
  if (!object) {
    return nullptr;
  }
  auto* made = new LiveBytesHolder;
  JS::SetReservedSlot(object, 0, JS::PrivateValue(made));
  JS::RootedValue value(cx, JS::ObjectValue(*object));
  // On failure nothing is deleted here: the object already owns the holder through its slot, and
  // its finalizer frees it.
  if (!context->SetPrivate(kLiveBytesKey, value)) {
    return nullptr;
  }
  return made->bytes;
}

// Owned by its object: the bytes it counted are given back when it goes.
struct OwnedState {
  ImageBitmapState state;
  std::shared_ptr<size_t> live_bytes;
  size_t counted = 0;
  void Release() {
    *live_bytes -= counted;
    // Zeroing the count makes a second Release subtract nothing, so close() followed by the
    // destructor returns the bytes once.
    counted = 0;
    state.pixels.reset();
  }
  ~OwnedState() { Release(); }
};

void FreeImageBitmap(JS::GCContext*, JSObject* object) {
  // The slot has no pointer if the object was made but never given its state. After a close,
  // counted is 0, so no associated memory is removed twice.
  if (auto* owned = JS::GetMaybePtrFromReservedSlot<OwnedState>(object, 0)) {
    JS::RemoveAssociatedMemory(object, owned->counted, JS::MemoryUse::Embedding1);
    delete owned;
  }
}
constexpr JSClassOps kImageBitmapOps = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, FreeImageBitmap};
// Slot 0 holds the OwnedState.
constexpr JSClass kImageBitmapClass = {
    "ImageBitmap", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kImageBitmapOps};

OwnedState* OwnedOf(JSObject* object) {
  return object && JS::GetClass(object) == &kImageBitmapClass
             ? JS::GetMaybePtrFromReservedSlot<OwnedState>(object, 0)
             : nullptr;
}

}  // namespace

std::optional<canvas::Bitmap> CropImageBitmap(const canvas::Bitmap& source,
                                              const ImageBitmapCrop& crop) {
  // Each side is bounded before the two are multiplied, so the product stays within 2^52 and
  // cannot overflow int64_t. The bound also lets the sides be narrowed to int below.
  const auto fits = [](int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageBitmapPixels &&
           height <= kMaxImageBitmapPixels && width * height <= kMaxImageBitmapPixels;
  };
  if (!fits(crop.width, crop.height) || !fits(crop.output_width, crop.output_height)) {
    return std::nullopt;
  }
  // 1. The crop, pixel for pixel (past the source, transparent).
  canvas::Bitmap cropped;
  cropped.width = static_cast<int>(crop.width);
  cropped.height = static_cast<int>(crop.height);
  cropped.pixels.assign(static_cast<size_t>(cropped.width) * cropped.height, 0);
  // The copied columns are the overlap of crop and source. For a 2x2 source and a 2x2 crop at (1,
  // 1), from_x is 1 and to_x is min(3, 2) = 2, so one pixel is copied to the crop's top left and
  // the other three stay 0.
  const int64_t from_x = std::max<int64_t>(crop.x, 0);
  const int64_t to_x = std::min<int64_t>(crop.x + crop.width, source.width);
  // The from_x < to_x test stops a crop lying wholly left or right of the source from giving
  // std::copy a reversed range.
  for (int64_t y = std::max<int64_t>(crop.y, 0);
       y < std::min<int64_t>(crop.y + crop.height, source.height) && from_x < to_x; ++y) {
    std::copy(source.pixels.begin() + y * source.width + from_x,
              source.pixels.begin() + y * source.width + to_x,
              cropped.pixels.begin() + (y - crop.y) * cropped.width + (from_x - crop.x));
  }
  if (crop.output_width == crop.width && crop.output_height == crop.height && !crop.flip_y) {
    return cropped;
  }
  // 2. Scaled (its edges held, not faded into nothing) and turned.
  canvas::Bitmap out;
  out.width = static_cast<int>(crop.output_width);
  out.height = static_cast<int>(crop.output_height);
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  // Cairo draws straight into the vector's memory and doesn't own it, so the vectors must neither
  // be resized nor go away while the surfaces exist.
  cairo_surface_t* target = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(out.pixels.data()), CAIRO_FORMAT_ARGB32, out.width,
      out.height, out.width * 4);
  cairo_surface_t* from = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(cropped.pixels.data()), CAIRO_FORMAT_ARGB32,
      cropped.width, cropped.height, cropped.width * 4);
  cairo_t* cr = cairo_create(target);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(from);
  // From the output's pixels to the crop's.
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, static_cast<double>(crop.width) / crop.output_width,
                          static_cast<double>(crop.height) / crop.output_height);
  // Cairo applies the last call first: y is negated, moved down by the output height, then scaled.
  // With a crop 2 high and an output 4 high, the top row's center 0.5 becomes 3.5, then 1.75,
  // which lies in the crop's bottom row.
  if (crop.flip_y) {
    cairo_matrix_translate(&matrix, 0, static_cast<double>(crop.output_height));
    cairo_matrix_scale(&matrix, 1, -1);
  }
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_pattern_set_filter(pattern, crop.pixelated ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_pattern_destroy(pattern);
  cairo_destroy(cr);
  // Finishes any pending drawing, so that the pixels are complete when they are read directly from
  // the vector.
  cairo_surface_flush(target);
  cairo_surface_destroy(from);
  cairo_surface_destroy(target);
  return out;
}

JSObject* NewImageBitmap(JSContext* cx, std::shared_ptr<const canvas::Bitmap> pixels,
                         bool origin_clean) {
  // Taken before `pixels` is moved from below. Bitmaps that share the same pixels each count them
  // in full.
  const size_t bytes = pixels ? pixels->bytes() : 0;
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  std::shared_ptr<size_t> live_bytes = context ? LiveBytesOf(cx, context) : nullptr;
  if (!live_bytes) {
    return nullptr;
  }
  // Reaching the limit exactly is allowed: four bitmaps of 64 MiB fill the 256 MiB, and a fifth is
  // refused.
  if (*live_bytes + bytes > kMaxLiveImageBitmapBytes) {
    script::idl::ThrowDomException(cx, script::idl::DomExceptionName::kInvalidStateError,
                                   "Failed to execute 'createImageBitmap' on 'Window': the "
                                   "ImageBitmaps alive hold too many pixels.");
    return nullptr;
  }
  script::DomWorld* world = script::DomWorld::FromContext(context);
  JS::RootedObject proto(cx, world ? world->InterfacePrototype("ImageBitmap") : nullptr);
  if (!proto) {
    script::idl::ThrowTypeError(cx, "The world has no ImageBitmap interface.");
    return nullptr;
  }
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kImageBitmapClass, proto));
  if (!object) {
    return nullptr;
  }
  // The count is raised only once the object exists, so the failures above leave it unchanged.
  // From the slot's assignment on, the finalizer owns this state.
  auto* owned = new OwnedState;
  owned->state.pixels = std::move(pixels);
  owned->state.origin_clean = origin_clean;
  owned->live_bytes = std::move(live_bytes);
  owned->counted = bytes;
  *owned->live_bytes += bytes;
  JS::SetReservedSlot(object, 0, JS::PrivateValue(owned));
  // Tells the collector about memory it can't see. The removal must name the same size and use,
  // which is why the size is kept in `counted`.
  JS::AddAssociatedMemory(object, bytes, JS::MemoryUse::Embedding1);
  return object;
}

// The pointer belongs to the object, so it is valid only while the object is kept alive.
ImageBitmapState* ImageBitmapOf(JSObject* object) {
  OwnedState* owned = OwnedOf(object);
  return owned ? &owned->state : nullptr;
}

ImageBitmapState* ThisImageBitmap(JSContext* cx, const JS::CallArgs& args) {
  ImageBitmapState* state =
      ImageBitmapOf(args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
  if (!state) {
    script::idl::ThrowTypeError(cx, "Illegal invocation");
  }
  return state;
}

uint32_t ImageBitmapWidth(ImageBitmapState* state) {
  return state->pixels ? static_cast<uint32_t>(state->pixels->width) : 0;
}

uint32_t ImageBitmapHeight(ImageBitmapState* state) {
  return state->pixels ? static_cast<uint32_t>(state->pixels->height) : 0;
}

void CloseImageBitmap(JSObject* object) {
  if (OwnedState* owned = OwnedOf(object)) {
    // Must come before Release, which sets `counted` to 0; the collector would otherwise go on
    // charging the object for these bytes.
    JS::RemoveAssociatedMemory(object, owned->counted, JS::MemoryUse::Embedding1);
    owned->Release();
  }
}

bool ImageBitmapClose(JSContext*, JS::CallArgs& args, ImageBitmapState*) {
  // toObject() requires `this` to be an object, as ThisImageBitmap checks. Closing again is
  // harmless, since the count is 0 and the pixels are already null.
  CloseImageBitmap(&args.thisv().toObject());
  args.rval().setUndefined();
  return true;
}

}  // namespace content
