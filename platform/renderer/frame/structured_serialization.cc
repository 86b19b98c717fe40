/*
 * Turns a JS value into a flat byte message plus message pipes, and builds the value again from
 * them in another world. StructuredSerialize runs three steps in a fixed order: the transfer list
 * is marked in the memory map, the value is written depth first into a side buffer, and only then
 * are the transfers moved and the message assembled. StructuredDeserialize checks the header,
 * recreates the transferred buffers, takes the ports given to it, and reads one value. Both sides
 * number objects in the order they are first met, and back references rest on those numbers
 * agreeing.
 */
#include "renderer/frame/structured_serialization.h"

#include <jsapi.h>
#include <jsfriendapi.h>
#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/BigInt.h>
#include <js/Date.h>
#include <js/MapAndSet.h>
#include <js/Object.h>
#include <js/Wrapper.h>
#include <js/RegExp.h>
#include <js/RegExpFlags.h>
#include <js/SharedArrayBuffer.h>
#include <js/String.h>
#include <js/experimental/TypedData.h>

#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "renderer/bindings/proxy_kinds.h"
#include "renderer/bindings/dom_exception.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/canvas_binding.h"
#include "renderer/frame/image_bitmap.h"
#include "renderer/frame/message_port_pipe.h"

namespace content {
namespace {

// Where a world's blob.js keeps its two hooks ({write, read}).
constexpr char kBlobSerializationKey[] = "serialization.blobs";

// The wire format: a header (two magic bytes and the version), the
// transferred buffers (a count, then each one's length and bytes), the
// count of transferred ports, then one value. Numbers are little-endian.
constexpr uint8_t kMagic[2] = {'T', 'v'};
// Read refuses every other version. The smallest message, undefined with no transfers, is 3 header
// bytes, 4 for the buffer count, 4 for the port count and 1 tag: 12 bytes.
constexpr uint8_t kVersion = 1;

// These numbers go on the wire, so inserting or reordering entries changes the meaning of bytes
// already written; a new tag belongs just before kTagCount, which the reader uses as its upper
// bound. kTrue and kFalse also serve as the one-byte flags inside errors, geometry and Boolean
// objects, where the reader accepts only those two values.
enum Tag : uint8_t {
  kEnd = 0,  // of an object's, an array's, a map's or a set's entries
  kUndefined,
  kNull,
  kFalse,
  kTrue,
  kInt32,
  kDouble,
  kString,
  kBigInt,
  kBackReference,  // an object already written: its index in write order
  kObject,
  kArray,
  kDate,
  kRegExp,
  kBooleanObject,
  kNumberObject,
  kStringObject,
  kBigIntObject,
  kArrayBuffer,
  kArrayBufferView,
  kMap,
  kSet,
  kError,
  kDomException,
  kBlob,
  kFile,
  kTransferredBuffer,
  kTransferredPort,
  kGeometry,   // a point, rectangle or matrix: its interface and numbers
  kImageData,  // its width, height and pixels (a Uint8ClampedArray)
  kImageBitmap,  // its width, height and premultiplied pixels
  kPickedFile,   // a file the user picked: its id with the chooser, size, type, name, time
  kFileList,     // its length, then each of its files
  kTagCount,
};

// A string's characters: one byte each when all fit, else two.
enum StringEncoding : uint8_t { kLatin1 = 0, kTwoByte = 1 };

// The views, by our own numbering (not the engine's).
enum ViewKind : uint8_t {
  // These values are written to the wire and also index kViewTypes, so the order here and the
  // order of the rows there have to change together.
  kInt8Array = 0,
  kUint8Array,
  kUint8ClampedArray,
  kInt16Array,
  kUint16Array,
  kInt32Array,
  kUint32Array,
  kFloat32Array,
  kFloat64Array,
  kBigInt64Array,
  kBigUint64Array,
  kDataView,
  kViewKindCount,
};

// The element size turns a length in elements into bytes when ReadView checks that a view lies
// within its buffer.
struct ViewType {
  JS::Scalar::Type scalar;
  size_t element_size;
};
// Indexed by ViewKind. The last row is the DataView's: it has no scalar type of its own, and its
// size of 1 means that any offset is aligned and that its length is counted in bytes.
constexpr ViewType kViewTypes[] = {
    {JS::Scalar::Int8, 1},    {JS::Scalar::Uint8, 1},     {JS::Scalar::Uint8Clamped, 1},
    {JS::Scalar::Int16, 2},   {JS::Scalar::Uint16, 2},    {JS::Scalar::Int32, 4},
    {JS::Scalar::Uint32, 4},  {JS::Scalar::Float32, 4},   {JS::Scalar::Float64, 8},
    {JS::Scalar::BigInt64, 8}, {JS::Scalar::BigUint64, 8}, {JS::Scalar::MaxTypedArrayViewType, 1},
};
// Catches a missing or extra row, but not two rows swapped.
static_assert(std::size(kViewTypes) == kViewKindCount);

// The search stops before the DataView's row, whose scalar is only a filler. A typed array whose
// type is not in the table gives nullopt, and WriteView then refuses it.
std::optional<ViewKind> ViewKindOf(JS::Scalar::Type type) {
  for (uint8_t i = 0; i < kDataView; ++i) {
    if (kViewTypes[i].scalar == type) {
      return static_cast<ViewKind>(i);
    }
  }
  return std::nullopt;
}

// The standard errors an Error is copied as (any other name is Error's).
struct ErrorKind {
  std::string_view name;
  JSProtoKey key;
};
// An error's kind on the wire is its position here, so the order is part of the format. Position 0
// doubles as the fallback: an error named "MyError" is written as kind 0 and arrives as a plain
// Error.
constexpr ErrorKind kErrorKinds[] = {
    {"Error", JSProto_Error},           {"EvalError", JSProto_EvalError},
    {"RangeError", JSProto_RangeError}, {"ReferenceError", JSProto_ReferenceError},
    {"SyntaxError", JSProto_SyntaxError}, {"TypeError", JSProto_TypeError},
    {"URIError", JSProto_URIError}};

// How many numbers an object of the geometry interface holds.
size_t NumbersOf(GeometryInterface interface) {
  // The writer and the reader both take the count from here and no count is written, so a change
  // alters the format. A matrix takes 3 + 16 * 8 = 131 bytes with its tag, interface and flag,
  // another interface 3 + 4 * 8 = 35.
  return interface == GeometryInterface::kDOMMatrix ||
                 interface == GeometryInterface::kDOMMatrixReadOnly
             ? 16
             : 4;
}

// The callback a map's or set's forEach calls: it appends what it is given
// (a map's key and value, a set's value) to the array in its slot 0.
bool CollectEntry(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject list(cx, &js::GetFunctionNativeReserved(&args.callee(), 0).toObject());
  const bool of_map = js::GetFunctionNativeReserved(&args.callee(), 1).toBoolean();
  uint32_t length = 0;
  if (!JS::GetArrayLength(cx, list, &length)) {
    return false;
  }
  // forEach passes the value first and the key second, so a map's key is argument 1. With 4
  // elements in the list, the key goes to index 4 and the value, after the increment, to index 5.
  if (of_map && !JS_DefineElement(cx, list, length++, args.get(1), JSPROP_ENUMERATE)) {
    return false;
  }
  args.rval().setUndefined();
  return JS_DefineElement(cx, list, length, args.get(0), JSPROP_ENUMERATE);
}

// The entries of a map (key, value, key, value...) or a set, as the
// engine's own iteration walks them (a page's replaced forEach or
// iterator is not consulted).
JSObject* EntriesOf(JSContext* cx, JS::HandleObject collection, bool of_map) {
  // The entries are copied out before any of them is written. Writing a value can run a page's
  // getter that adds to or deletes from the collection, and the snapshot keeps such a change out
  // of the walk.
  JS::RootedObject list(cx, JS::NewArrayObject(cx, 0));
  JSFunction* function = list ? js::NewFunctionWithReserved(cx, &CollectEntry, 2, 0, nullptr)
                              : nullptr;
  if (!function) {
    return nullptr;
  }
  JS::RootedObject callback(cx, JS_GetFunctionObject(function));
  js::SetFunctionNativeReserved(callback, 0, JS::ObjectValue(*list));
  js::SetFunctionNativeReserved(callback, 1, JS::BooleanValue(of_map));
  JS::RootedValue callback_value(cx, JS::ObjectValue(*callback));
  const bool ok = of_map ? JS::MapForEach(cx, collection, callback_value, JS::UndefinedHandleValue)
                         : JS::SetForEach(cx, collection, callback_value, JS::UndefinedHandleValue);
  return ok ? list.get() : nullptr;
}

// hook(object) into `result`.
bool CallHook(JSContext* cx, JS::HandleValue hook, JSObject* object,
              JS::MutableHandleValue result) {
  JS::RootedValueArray<1> argv(cx);
  argv[0].setObject(*object);
  return JS::Call(cx, JS::UndefinedHandleValue, hook, argv, result);
}

// The hook `name` of those a world's script keeps under `key` (of no
// prototype), or undefined in a world without them.
bool HookOf(JSContext* cx, const char* key, const char* name, JS::MutableHandleValue hook) {
  hook.setUndefined();
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  JS::RootedValue hooks(cx);
  if (!context || !context->GetPrivate(key, &hooks)) {
    return false;
  }
  // Having no hooks is not a failure: the result is true with `hook` undefined, and the callers
  // test isObject() and choose their own refusal. False is kept for a realm without a context or a
  // failed lookup.
  if (!hooks.isObject()) {
    return true;
  }
  JS::RootedObject object(cx, &hooks.toObject());
  return JS_GetProperty(cx, object, name, hook);
}
bool PortHook(JSContext* cx, const char* name, JS::MutableHandleValue hook) {
  return HookOf(cx, kMessagePortHooksKey, name, hook);
}

// --- writing -------------------------------------------------------------

class Serializer {
 public:
  Serializer(JSContext* cx, const SerializeRequest& request)
      : cx_(cx),
        request_(request),
        memory_(cx, JS::NewMapObject(cx)),
        moved_bitmaps_(cx, JS::NewMapObject(cx)),
        bitmaps_(cx),
        buffers_(cx),
        ports_(cx) {}

  // 1.-2. The transfer list checked and its objects put in memory.
  bool TakeTransferList() {
    // The constructor cannot report a failed allocation, so the two maps are checked here. This
    // method therefore has to run before Write, even when there is no transfer list.
    if (!memory_ || !moved_bitmaps_) {
      return false;
    }
    if (!request_.transfer.isObject()) {
      return true;
    }
    JS::RootedObject list(cx_, &request_.transfer.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx_, list, &length)) {
      return false;
    }
    JS::RootedValue item(cx_), can_transfer(cx_), answer(cx_);
    if (!PortHook(cx_, "canTransfer", &can_transfer)) {
      return false;
    }
    for (uint32_t i = 0; i < length; ++i) {
      if (!JS_GetElement(cx_, list, i, &item)) {
        return false;
      }
      if (!item.isObject()) {
        return Refuse("A value in the transfer list cannot be transferred.");
      }
      JS::RootedObject object(cx_, &item.toObject());
      bool seen = false;
      // Both maps are asked, since a listed bitmap is kept in moved_bitmaps_ and everything else
      // in memory_. Identity decides: the same buffer listed twice is refused, two equal buffers
      // are not.
      if (!JS::MapHas(cx_, memory_, item, &seen) ||
          (!seen && !JS::MapHas(cx_, moved_bitmaps_, item, &seen))) {
        return false;
      }
      if (seen) {
        return Refuse("A value appears twice in the transfer list.");
      }
      // A bitmap is written where the value holds it, then closed here.
      if (ImageBitmapState* bitmap = ImageBitmapOf(object)) {
        if (!bitmap->pixels) {
          return Refuse("An ImageBitmap is detached and could not be transferred.");
        }
        if (!bitmap->origin_clean) {
          return Refuse("An ImageBitmap of another origin could not be transferred.");
        }
        JS::RootedValue none(cx_, JS::BooleanValue(false));
        // Kept out of memory_ on purpose. A mark there would make WriteValue emit a transfer tag,
        // while a bitmap has to be written by its pixels when it is met. Only the key matters; the
        // false stored with it is not read.
        if (!bitmaps_.append(object) || !JS::MapSet(cx_, moved_bitmaps_, item, none)) {
          return false;
        }
        continue;
      }
      Transferable transferable;
      if (JS::IsArrayBufferObject(object)) {
        if (JS::IsDetachedArrayBufferObject(object)) {
          return Refuse("An ArrayBuffer is detached and could not be transferred.");
        }
        // Buffers and ports are numbered apart, each from 0, because the reader keeps them in two
        // lists. For the list [port, buffer] the port is kTransferredPort 0 and the buffer
        // kTransferredBuffer 0.
        transferable = {kTransferredBuffer, static_cast<uint32_t>(buffers_.length())};
        if (!buffers_.append(object)) {
          return false;
        }
      } else {
        // What is not an ArrayBuffer or a bitmap can only be a port, and the world's hook decides
        // that. In a world without the hook the answer stays false and the item is refused.
        answer.setBoolean(false);
        if (can_transfer.isObject()) {
          if (!CallHook(cx_, can_transfer, object, &answer)) {
            return false;
          }
        }
        if (!answer.isTrue()) {
          return Refuse("A value in the transfer list cannot be transferred.");
        }
        if (request_.ports == PortTransfer::kRefuse) {
          return Refuse("A port cannot be transferred here.");
        }
        transferable = {kTransferredPort, static_cast<uint32_t>(ports_.length())};
        if (!ports_.append(object)) {
          return false;
        }
      }
      // Held in memory as (-1 - index into transferables_) until written.
      JS::RootedValue mark(cx_, JS::Int32Value(-1 - static_cast<int32_t>(transferables_.size())));
      // Pushed after the mark was computed from the size. The first transfer gets mark -1 and the
      // second -2, which WriteValue turns back into -1 - (-2) = 1. Negative marks cannot be
      // mistaken for write indexes, which start at 0.
      transferables_.push_back(transferable);
      if (!JS::MapSet(cx_, memory_, item, mark)) {
        return false;
      }
    }
    return true;
  }

  // Appends to out_ only and moves nothing. The transfer list must have been taken first, or a
  // listed object would be copied instead of moved.
  bool Write(JS::HandleValue value) { return WriteValue(value, 0); }

  // 3.-4. The transfers done (after a write that succeeded: a failed copy
  // moves nothing) and the message put together.
  std::optional<mojo::RawMessage> Finish() {
    // A page's getter may have moved one of them meanwhile.
    JS::RootedValue can_transfer(cx_), answer(cx_);
    if (!ports_.empty() && !PortHook(cx_, "canTransfer", &can_transfer)) {
      return std::nullopt;
    }
    for (size_t i = 0; i < ports_.length(); ++i) {
      if (!CallHook(cx_, can_transfer, ports_[i], &answer)) {
        return std::nullopt;
      }
      if (!answer.isTrue()) {
        Refuse("A port in the transfer list was moved while the message was copied.");
        return std::nullopt;
      }
    }
    // All of these checks come before the first detach or close, so finding one object already
    // moved leaves the others as they were.
    for (size_t i = 0; i < buffers_.length(); ++i) {
      if (JS::IsDetachedArrayBufferObject(buffers_[i])) {
        Refuse("An ArrayBuffer is detached and could not be transferred.");
        return std::nullopt;
      }
    }
    // A getter that ran during the write can also have closed a listed bitmap, even after its
    // pixels were copied.
    for (size_t i = 0; i < bitmaps_.length(); ++i) {
      ImageBitmapState* bitmap = ImageBitmapOf(bitmaps_[i]);
      if (!bitmap || !bitmap->pixels) {
        Refuse("An ImageBitmap is detached and could not be transferred.");
        return std::nullopt;
      }
    }
    std::vector<uint8_t> wire(std::begin(kMagic), std::end(kMagic));
    wire.push_back(kVersion);
    // Transferred buffers are not in out_, so their bytes count here along with an 8-byte length
    // each: a value of 20 bytes and one buffer of 100 make 128.
    size_t total = out_.size();
    for (size_t i = 0; i < buffers_.length(); ++i) {
      total += JS::GetArrayBufferByteLength(buffers_[i]) + 8;
    }
    if (total > request_.limits.max_bytes) {
      Refuse("The message is too large to be cloned.");
      return std::nullopt;
    }
    // The extra 16 bytes have room for the 3 header bytes and the two 4-byte counts, 11 in all, so
    // the vector does not grow while the buffers are appended.
    wire.reserve(total + 16);
    PutU32(wire, static_cast<uint32_t>(buffers_.length()));
    for (size_t i = 0; i < buffers_.length(); ++i) {
      JS::RootedObject buffer(cx_, buffers_[i]);
      {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        // The contents are read now and not when the value was written, so what a getter stored in
        // the buffer meanwhile travels too.
        const size_t length = JS::GetArrayBufferByteLength(buffer);
        const uint8_t* data = JS::GetArrayBufferData(buffer, &shared, nogc);
        PutU64(wire, length);
        if (length) {
          wire.insert(wire.end(), data, data + length);
        }
      }
      // Detaching takes the data away, so it has to follow the copy above. It also stands outside
      // the block with the no-GC guard, because it calls into the engine, which may collect.
      if (!JS::DetachArrayBuffer(cx_, buffer)) {
        return std::nullopt;
      }
    }
    PutU32(wire, static_cast<uint32_t>(ports_.length()));
    // The pixels of a bitmap the value holds are already in out_ by now. One that is listed but
    // not held by the value is closed all the same and is not sent.
    for (size_t i = 0; i < bitmaps_.length(); ++i) {
      CloseImageBitmap(bitmaps_[i]);
    }
    // Each port's pipe leaves with the message; the port stays, detached.
    std::vector<mojo::ScopedMessagePipeHandle> pipes;
    JS::RootedValue detach(cx_);
    if (!ports_.empty() && !PortHook(cx_, "detach", &detach)) {
      return std::nullopt;
    }
    for (size_t i = 0; i < ports_.length(); ++i) {
      JS::RootedValue pipe(cx_);
      if (!CallHook(cx_, detach, ports_[i], &pipe)) {
        return std::nullopt;
      }
      mojo::ScopedMessagePipeHandle end =
          pipe.isObject() ? TakePortPipe(&pipe.toObject()) : mojo::ScopedMessagePipeHandle();
      if (!end) {
        // A closed port arrives as one whose other end is gone.
        mojo::MessagePipe closed;
        end = std::move(closed.handle0);
      }
      // Pipes are added in the order of ports_, which is the order the kTransferredPort indexes
      // refer to.
      pipes.push_back(std::move(end));
    }
    // The value goes last because the reader needs the transferred buffers and ports in hand
    // before it meets a tag naming them.
    wire.insert(wire.end(), out_.begin(), out_.end());
    return mojo::RawMessage(std::move(wire), std::move(pipes));
  }

 private:
  struct Transferable {
    Tag tag = kTransferredBuffer;
    uint32_t index = 0;
  };

  // Low byte first whatever the machine's own order: 258 becomes 02 01 00 00.
  static void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
  }
  static void PutU64(std::vector<uint8_t>& out, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
  }

  // Returns false so that a bool method can write `return Refuse(...)`; Finish has to return
  // nullopt itself. The request's prefix goes in front of the text.
  bool Refuse(std::string_view what) {
    script::idl::ThrowDomException(cx_, script::idl::DomExceptionName::kDataCloneError,
                                   request_.error_prefix + std::string(what));
    return false;
  }
  // Whether `more` bytes still fit; false with the DataCloneError thrown.
  bool Fits(size_t more) {
    // Written as a subtraction so that a huge `more` cannot wrap the sum, which is why it is
    // compared with the limit first. With a limit of 100 and 90 bytes written, 10 more fit (90 >
    // 90 is false) and 11 do not (90 > 89).
    if (more > request_.limits.max_bytes || out_.size() > request_.limits.max_bytes - more) {
      return Refuse("The message is too large to be cloned.");
    }
    return true;
  }
  bool Tagged(Tag tag) {
    if (!Fits(1)) {
      return false;
    }
    out_.push_back(tag);
    return true;
  }
  bool U8(uint8_t value) {
    if (!Fits(1)) {
      return false;
    }
    out_.push_back(value);
    return true;
  }
  bool U32(uint32_t value) {
    if (!Fits(4)) {
      return false;
    }
    PutU32(out_, value);
    return true;
  }
  bool U64(uint64_t value) {
    if (!Fits(8)) {
      return false;
    }
    PutU64(out_, value);
    return true;
  }
  bool Double(double value) {
    uint64_t bits = 0;
    // The bits are copied and not a rounded or textual form, so fractions and -0 keep their exact
    // value.
    std::memcpy(&bits, &value, sizeof bits);
    return U64(bits);
  }
  bool Bytes(const uint8_t* data, size_t length) {
    if (!U64(length) || !Fits(length)) {
      return false;
    }
    out_.insert(out_.end(), data, data + length);
    return true;
  }

  // A string's length is checked before its characters are copied.
  bool String(JSString* string) {
    JS::RootedString rooted(cx_, string);
    // The wire holds the length, in characters and not bytes, in 32 bits.
    const size_t length = JS_GetStringLength(rooted);
    if (length > std::numeric_limits<uint32_t>::max()) {
      return Refuse("The message is too large to be cloned.");
    }
    const bool latin1 = JS::StringHasLatin1Chars(rooted);
    // The 5 bytes are the encoding and the length. "abc" takes 5 + 3 = 8 bytes when stored as
    // Latin-1 and 5 + 6 = 11 otherwise. The pushes below skip U8 and U32 because the whole size
    // has been checked here.
    if (!Fits(5) || !Fits(5 + length * (latin1 ? 1 : 2))) {
      return false;
    }
    out_.push_back(latin1 ? kLatin1 : kTwoByte);
    PutU32(out_, static_cast<uint32_t>(length));
    if (latin1) {
      // A string built by concatenation may be held in pieces; this joins them so that there is
      // one run of characters to copy. It can allocate, so it comes before the no-GC guard.
      JSLinearString* linear = JS_EnsureLinearString(cx_, rooted);
      if (!linear) {
        return false;
      }
      JS::AutoCheckCannotGC nogc;
      const JS::Latin1Char* chars = JS::GetLatin1LinearStringChars(nogc, linear);
      out_.insert(out_.end(), chars, chars + length);
      return true;
    }
    std::u16string chars(length, u'\0');
    if (!JS_CopyStringChars(cx_, mozilla::Range<char16_t>(chars.data(), length), rooted)) {
      return false;
    }
    const size_t at = out_.size();
    out_.resize(at + 2 * length);
    // Low byte first, as for numbers: the character 0x20AC becomes AC 20.
    for (size_t i = 0; i < length; ++i) {
      out_[at + 2 * i] = static_cast<uint8_t>(chars[i]);
      out_[at + 2 * i + 1] = static_cast<uint8_t>(chars[i] >> 8);
    }
    return true;
  }
  bool StringOf(std::string_view utf8) {
    JSString* string = script::NewString(cx_, utf8);
    return string && String(string);
  }
  bool BigInt(JS::BigInt* bigint) {
    JS::Rooted<JS::BigInt*> rooted(cx_, bigint);
    // Written as decimal text, which has no size limit of its own and no word order to agree on.
    // The reader accepts only this form: digits with an optional minus sign.
    JSString* text = JS::BigIntToString(cx_, rooted, 10);
    return text && String(text);
  }

  // Primitives come first and take no index. An object is then looked up in memory_, checked
  // against the depth limit, refused if it is a function or a proxy, given its index, and written
  // according to its class. Any refusal ends the whole copy, so bytes already in out_ need no
  // undoing.
  bool WriteValue(JS::HandleValue value, uint32_t depth) {
    if (value.isUndefined()) {
      return Tagged(kUndefined);
    }
    if (value.isNull()) {
      return Tagged(kNull);
    }
    if (value.isBoolean()) {
      return Tagged(value.toBoolean() ? kTrue : kFalse);
    }
    if (value.isInt32()) {
      return Tagged(kInt32) && U32(static_cast<uint32_t>(value.toInt32()));
    }
    if (value.isDouble()) {
      return Tagged(kDouble) && Double(value.toDouble());
    }
    if (value.isString()) {
      return Tagged(kString) && String(value.toString());
    }
    if (value.isBigInt()) {
      return Tagged(kBigInt) && BigInt(value.toBigInt());
    }
    if (!value.isObject()) {
      return Refuse("A symbol could not be cloned.");
    }
    // An object already written (or moved by the transfer list).
    JS::RootedValue known(cx_);
    if (!JS::MapGet(cx_, memory_, value, &known)) {
      return false;
    }
    if (known.isInt32()) {
      const int32_t index = known.toInt32();
      // A back reference keeps identity and ends cycles. For an object whose only property `self`
      // is itself, the value is kObject, the key, kBackReference 0 and kEnd: 17 bytes with a
      // one-byte-per-character key.
      if (index >= 0) {
        return Tagged(kBackReference) && U32(static_cast<uint32_t>(index));
      }
      const Transferable& moved = transferables_[static_cast<size_t>(-1 - index)];
      // The first meeting with a transferred object. Remember replaces its negative mark with a
      // write index, so a second place holding it gets a back reference; the reader refuses a
      // transfer that is named twice.
      return Remember(value) && Tagged(moved.tag) && U32(moved.index);
    }
    // Only an object about to be written counts here; primitives, back references and transfers at
    // the same depth pass. With a limit of 2, [[1]] is accepted (arrays at depths 0 and 1) and
    // [[[]]] is refused at depth 2. ReadValue draws the line at the same place.
    if (depth >= request_.limits.max_depth) {
      return Refuse("The message is nested too deeply to be cloned.");
    }
    JS::RootedObject object(cx_, &value.toObject());
    if (JS::IsCallable(object)) {
      return Refuse("A function could not be cloned.");
    }
    if (script::IsScriptedProxy(object)) {
      return Refuse("A proxy could not be cloned.");
    }
    // The index is taken before the contents are written, so that an object within can refer back
    // to this one. The reader must reserve exactly one slot for every call here, in the same
    // order; a type that does otherwise on one side shifts every later back reference.
    if (!Remember(value)) {
      return false;
    }
    if (script::IsDomException(object)) {
      std::optional<script::DomExceptionFields> fields =
          script::DomExceptionFieldsOf(cx_, object);
      return fields && Tagged(kDomException) && StringOf(fields->name) &&
             StringOf(fields->message);
    }
    js::ESClass builtin = js::ESClass::Other;
    if (!JS::GetBuiltinClass(cx_, object, &builtin)) {
      return false;
    }
    switch (builtin) {
      case js::ESClass::Object:
      // An arguments object arrives as a plain object with its index keys. Its length is not
      // enumerable, so it is left behind.
      case js::ESClass::Arguments:
        return WriteOrdinaryOrPlatformObject(object, depth);
      case js::ESClass::Array:
        return WriteArray(object, depth);
      case js::ESClass::Boolean:
      case js::ESClass::Number:
      case js::ESClass::String:
      case js::ESClass::BigInt: {
        JS::RootedValue primitive(cx_);
        if (!Unboxed(object, builtin, &primitive)) {
          return false;
        }
        if (builtin == js::ESClass::Boolean) {
          return Tagged(kBooleanObject) && U8(primitive.toBoolean() ? kTrue : kFalse);
        }
        if (builtin == js::ESClass::Number) {
          return Tagged(kNumberObject) && Double(primitive.toNumber());
        }
        if (builtin == js::ESClass::String) {
          return Tagged(kStringObject) && String(primitive.toString());
        }
        return Tagged(kBigIntObject) && BigInt(primitive.toBigInt());
      }
      case js::ESClass::Date: {
        double time = 0;
        return js::DateGetMsecSinceEpoch(cx_, object, &time) && Tagged(kDate) && Double(time);
      }
      case js::ESClass::RegExp: {
        JS::RootedString source(cx_, JS::GetRegExpSource(cx_, object));
        if (!source) {
          return false;
        }
        // Only the source and flags travel; lastIndex does not, and the copy starts at 0.
        const JS::RegExpFlags flags = JS::GetRegExpFlags(cx_, object);
        return Tagged(kRegExp) && String(source) && U8(flags.value());
      }
      case js::ESClass::ArrayBuffer:
        return WriteArrayBuffer(object);
      case js::ESClass::Map:
      case js::ESClass::Set:
        return WriteCollection(object, builtin == js::ESClass::Map, depth);
      case js::ESClass::Error:
        return WriteError(object);
      default:
        break;
    }
    // The engine has no class of its own in the switch for what is left, so each remaining kind is
    // tested in turn. The final refusal covers whatever none of them recognises.
    if (JS_IsArrayBufferViewObject(object)) {
      return WriteView(object, depth);
    }
    if (ImageBitmapState* bitmap = ImageBitmapOf(object)) {
      return WriteImageBitmap(*bitmap);
    }
    if (std::optional<GeometryValue> geometry = GeometryValueOf(object)) {
      return WriteGeometry(*geometry);
    }
    if (std::optional<ImageDataParts> image = ImageDataPartsOf(object)) {
      // The pixel array is written as an ordinary value. If the page also holds that array
      // elsewhere in the message, both places lead to one array in the copy.
      JS::RootedValue data(cx_, JS::ObjectValue(*image->data));
      return Tagged(kImageData) && U32(image->width) && U32(image->height) &&
             WriteValue(data, depth + 1);
    }
    if (JS::IsSharedArrayBufferObject(object)) {
      return Refuse("A SharedArrayBuffer could not be cloned.");
    }
    return Refuse("The object could not be cloned.");
  }

  // The primitive a Boolean, Number, String or BigInt object holds: its
  // first reserved slot (of the object itself, seen through another
  // frame's wrapper too), never its valueOf, which a page can replace.
  bool Unboxed(JS::HandleObject object, js::ESClass builtin, JS::MutableHandleValue primitive) {
    JSObject* box = js::CheckedUnwrapStatic(object);
    if (!box) {
      return Refuse("The object could not be cloned.");
    }
    primitive.set(JS::GetReservedSlot(box, 0));
    // The slot is read raw, so its type is checked against the class before the caller uses
    // toBoolean, toNumber, toString or toBigInt, each of which requires the right type.
    const bool fits = builtin == js::ESClass::Boolean  ? primitive.isBoolean()
                      : builtin == js::ESClass::Number ? primitive.isNumber()
                      : builtin == js::ESClass::String ? primitive.isString()
                                                       : primitive.isBigInt();
    if (!fits) {
      return Refuse("The object could not be cloned.");
    }
    // A string or BigInt taken from another frame's object belongs to that frame's compartment and
    // has to be brought into the current one before use.
    return JS_WrapValue(cx_, primitive);
  }

  // memory[value]: its index in write order.
  bool Remember(JS::HandleValue value) {
    JS::RootedValue index(cx_, JS::Int32Value(next_index_++));
    return JS::MapSet(cx_, memory_, value, index);
  }

  // An ordinary object is its own enumerable string keys; an object the
  // platform's script made (branded) is what its interface allows.
  bool WriteOrdinaryOrPlatformObject(JS::HandleObject object, uint32_t depth) {
    if (std::optional<std::string> brand = script::ScriptImplementationBrand(cx_, object)) {
      if (*brand == "Blob" || *brand == "File") {
        return WriteBlob(object);
      }
      if (*brand == "FileList") {
        return WriteFileList(object, depth);
      }
      return Refuse(*brand + " object could not be cloned.");
    }
    // Neither the prototype nor the class is written, so an instance of a page's class arrives as
    // a plain object with its own enumerable properties.
    return Tagged(kObject) && WriteProperties(object, depth) && Tagged(kEnd);
  }

  // Each own enumerable string key that is still there when its turn
  // comes, and the value a Get gives (a getter runs).
  bool WriteProperties(JS::HandleObject object, uint32_t depth) {
    JS::Rooted<JS::IdVector> keys(cx_, JS::IdVector(cx_));
    if (!JS_Enumerate(cx_, object, &keys)) {
      return false;
    }
    JS::RootedId key(cx_);
    JS::RootedValue property(cx_);
    for (size_t i = 0; i < keys.length(); ++i) {
      key = keys[i];
      if (key.isSymbol()) {
        continue;
      }
      bool present = false;
      // The keys were listed up front, but an earlier getter may have deleted a later one. If
      // reading `a` deletes `b`, only `a` is written.
      if (!JS_HasOwnPropertyById(cx_, object, key, &present)) {
        return false;
      }
      if (!present) {
        continue;
      }
      if (!JS_GetPropertyById(cx_, object, key, &property) || !Key(key) ||
          !WriteValue(property, depth + 1)) {
        return false;
      }
    }
    return true;
  }

  // A key: an index as a number, another as its string.
  bool Key(JS::HandleId key) {
    // The key "7" has an integer id and goes as the number 7; an index too large for such an id
    // goes as its string. The reader turns both into the same property key.
    if (key.isInt()) {
      return Tagged(kInt32) && U32(static_cast<uint32_t>(key.toInt()));
    }
    return Tagged(kString) && String(key.toString());
  }

  // The length is written apart from the elements because holes have no key: [1, , 3] gives length
  // 3 and the keys 0 and 2, and the copy has the same hole. Extra named properties on the array
  // travel as well.
  bool WriteArray(JS::HandleObject array, uint32_t depth) {
    uint32_t length = 0;
    return JS::GetArrayLength(cx_, array, &length) && Tagged(kArray) && U32(length) &&
           WriteProperties(array, depth) && Tagged(kEnd);
  }

  bool WriteArrayBuffer(JS::HandleObject buffer) {
    if (JS::IsDetachedArrayBufferObject(buffer)) {
      return Refuse("An ArrayBuffer is detached and could not be cloned.");
    }
    const size_t length = JS::GetArrayBufferByteLength(buffer);
    // The length and the limit are settled before the data pointer is taken, since a refusal
    // creates an exception and could collect, which the guard below does not allow.
    if (!Tagged(kArrayBuffer) || !U64(length) || !Fits(length)) {
      return false;
    }
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    const uint8_t* data = JS::GetArrayBufferData(buffer, &shared, nogc);
    if (length) {
      out_.insert(out_.end(), data, data + length);
    }
    return true;
  }

  // The whole buffer is written and not just the part the view covers: a view of 2 elements on a
  // 1024-byte buffer sends 1024 bytes. That lets several views of one buffer still share it after
  // the copy.
  bool WriteView(JS::HandleObject view, uint32_t depth) {
    bool shared = false;
    JS::RootedObject buffer(cx_, JS_GetArrayBufferViewBuffer(cx_, view, &shared));
    if (!buffer) {
      return false;
    }
    if (shared) {
      return Refuse("A view of a SharedArrayBuffer could not be cloned.");
    }
    ViewKind kind = kDataView;
    // A DataView's length is in bytes and a typed array's in elements; the branch below replaces
    // one with the other. ReadView uses the element size of the kind to tell them apart.
    uint64_t length = JS_GetArrayBufferViewByteLength(view);
    if (JS_IsTypedArrayObject(view)) {
      std::optional<ViewKind> typed = ViewKindOf(JS_GetArrayBufferViewType(view));
      if (!typed) {
        return Refuse("The object could not be cloned.");
      }
      kind = *typed;
      length = JS_GetTypedArrayLength(view);
    }
    JS::RootedValue buffer_value(cx_, JS::ObjectValue(*buffer));
    // Through WriteValue the buffer may come out in full, as a back reference, or as a transfer,
    // in which case the copied view sits on the moved buffer. A detached buffer is refused there
    // too.
    return Tagged(kArrayBufferView) && U8(kind) &&
           U64(JS_GetArrayBufferViewByteOffset(view)) && U64(length) &&
           WriteValue(buffer_value, depth + 1);
  }

  bool WriteCollection(JS::HandleObject collection, bool of_map, uint32_t depth) {
    JS::RootedObject entries(cx_, EntriesOf(cx_, collection, of_map));
    uint32_t length = 0;
    if (!entries || !JS::GetArrayLength(cx_, entries, &length) ||
        !Tagged(of_map ? kMap : kSet)) {
      return false;
    }
    JS::RootedValue entry(cx_);
    // No count is written; kEnd closes the run. For a map the snapshot alternates key and value,
    // and the reader relies on that pairing.
    for (uint32_t i = 0; i < length; ++i) {
      if (!JS_GetElement(cx_, entries, i, &entry) || !WriteValue(entry, depth + 1)) {
        return false;
      }
    }
    return Tagged(kEnd);
  }

  // Its kind (a standard error's name, else Error) and its own message
  // when that is a data property.
  bool WriteError(JS::HandleObject error) {
    // This is an ordinary Get, so it may find the name on the prototype and may run a page's
    // getter. A name that is not a string leaves the kind at 0.
    JS::RootedValue name(cx_);
    if (!JS_GetProperty(cx_, error, "name", &name)) {
      return false;
    }
    uint8_t kind = 0;
    if (name.isString()) {
      const std::string text = script::ToUtf8(cx_, name.toString());
      for (uint8_t i = 0; i < std::size(kErrorKinds); ++i) {
        if (text == kErrorKinds[i].name) {
          kind = i;
        }
      }
    }
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> message_property(cx_);
    if (!JS_GetOwnPropertyDescriptor(cx_, error, "message", &message_property)) {
      return false;
    }
    JS::RootedString message(cx_);
    // An accessor is not called and counts as no message. A data value is converted to a string,
    // which can run the page's toString and fail.
    if (message_property.isSome() && message_property->isDataDescriptor()) {
      JS::RootedValue value(cx_, message_property->value());
      message = JS::ToString(cx_, value);
      if (!message) {
        return false;
      }
    }
    return Tagged(kError) && U8(kind) && U8(message ? kTrue : kFalse) &&
           (!message || String(message));
  }

  // Its pixels as they are kept (premultiplied, 32 bits each).
  bool WriteImageBitmap(const ImageBitmapState& bitmap) {
    if (!bitmap.pixels) {
      return Refuse("An ImageBitmap is detached and could not be cloned.");
    }
    // The wire has no field for this flag. ReadImageBitmap makes its copy with origin_clean set to
    // true, and that holds only because such bitmaps are turned away here.
    if (!bitmap.origin_clean) {
      return Refuse("An ImageBitmap of another origin could not be cloned.");
    }
    const canvas::Bitmap& pixels = *bitmap.pixels;
    // All pixel bytes are checked against the limit at once, so the loop below can append without
    // asking again. A bitmap of 2 by 3 takes 1 + 4 + 4 + 8 + 6 * 4 = 41 bytes.
    if (!Tagged(kImageBitmap) || !U32(static_cast<uint32_t>(pixels.width)) ||
        !U32(static_cast<uint32_t>(pixels.height)) || !U64(pixels.pixels.size()) ||
        !Fits(pixels.bytes())) {
      return false;
    }
    for (uint32_t pixel : pixels.pixels) {
      PutU32(out_, pixel);
    }
    return true;
  }

  bool WriteGeometry(const GeometryValue& geometry) {
    if (!Tagged(kGeometry) || !U8(static_cast<uint8_t>(geometry.interface)) ||
        !U8(geometry.is_2d ? kTrue : kFalse)) {
      return false;
    }
    for (size_t i = 0; i < NumbersOf(geometry.interface); ++i) {
      if (!Double(geometry.numbers[i])) {
        return false;
      }
    }
    return true;
  }

  // A Blob or File, as blob.js's hook tells it.
  bool WriteBlob(JS::HandleObject blob) {
    JS::RootedValue write(cx_), parts(cx_);
    if (!HookOf(cx_, kBlobSerializationKey, "write", &write)) {
      return false;
    }
    if (!write.isObject()) {
      return Refuse("A Blob could not be cloned here.");
    }
    if (!CallHook(cx_, write, blob, &parts)) {
      return false;
    }
    if (!parts.isObject()) {
      return Refuse("A picked file could not be cloned.");
    }
    JS::RootedObject list(cx_, &parts.toObject());
    JS::RootedValue bytes(cx_), type(cx_), name(cx_), modified(cx_), picked(cx_), size(cx_);
    // The hook answers with a list in fixed places: bytes, type, name, modification time, chooser
    // id, size. A name that is a string is what makes it a File and not a Blob.
    if (!JS_GetElement(cx_, list, 0, &bytes) || !JS_GetElement(cx_, list, 1, &type) ||
        !JS_GetElement(cx_, list, 2, &name) || !JS_GetElement(cx_, list, 3, &modified) ||
        !JS_GetElement(cx_, list, 4, &picked) || !JS_GetElement(cx_, list, 5, &size)) {
      return false;
    }
    // A picked file goes as the chooser's id for it: the bytes stay with
    // the browser, which lets only the document it was picked for read them.
    if (bytes.isNull() && picked.isString() && type.isString() && name.isString() &&
        size.isNumber() && size.toNumber() >= 0) {
      return Tagged(kPickedFile) && String(picked.toString()) &&
             Double(size.toNumber()) && String(type.toString()) && String(name.toString()) &&
             Double(modified.isNumber() ? modified.toNumber() : 0);
    }
    if (!bytes.isString() || !type.isString()) {
      return Refuse("The Blob could not be cloned.");
    }
    const bool file = name.isString();
    if (!Tagged(file ? kFile : kBlob) || !ByteString(bytes.toString()) || !String(type.toString())) {
      return false;
    }
    return !file ||
           (String(name.toString()) && Double(modified.isNumber() ? modified.toNumber() : 0));
  }

  // A FileList: its own files in order (read as the list holds them, not
  // through members a page can replace).
  bool WriteFileList(JS::HandleObject list, uint32_t depth) {
    uint32_t length = 0;
    JS::RootedId index(cx_);
    // The list's length is found by asking for own indexes from 0 until one is missing: with three
    // files, 0, 1 and 2 are there, 3 is not, and the length is 3.
    for (bool has = true;; ++length) {
      if (!JS_IndexToId(cx_, length, &index) || !JS_HasOwnPropertyById(cx_, list, index, &has)) {
        return false;
      }
      if (!has) {
        break;
      }
    }
    if (!Tagged(kFileList) || !U32(length)) {
      return false;
    }
    JS::RootedValue file(cx_);
    for (uint32_t i = 0; i < length; ++i) {
      if (!JS_GetElement(cx_, list, i, &file) || !WriteValue(file, depth + 1)) {
        return false;
      }
    }
    return true;
  }

  // A byte string's bytes (each character one byte).
  bool ByteString(JSString* string) {
    JS::RootedString rooted(cx_, string);
    // The length is 64 bits here, unlike a string's 32, and no encoding byte is written; ReadBlob
    // reads it back with Length.
    const size_t length = JS_GetStringLength(rooted);
    if (!U64(length) || !Fits(length)) {
      return false;
    }
    JSLinearString* linear = JS_EnsureLinearString(cx_, rooted);
    if (!linear) {
      return false;
    }
    JS::AutoCheckCannotGC nogc;
    if (JS::LinearStringHasLatin1Chars(linear)) {
      const JS::Latin1Char* chars = JS::GetLatin1LinearStringChars(nogc, linear);
      out_.insert(out_.end(), chars, chars + length);
    } else {
      // A string may be stored with two bytes per character even when each value fits in one; only
      // the low byte is taken.
      const char16_t* chars = JS::GetTwoByteLinearStringChars(nogc, linear);
      for (size_t i = 0; i < length; ++i) {
        out_.push_back(static_cast<uint8_t>(chars[i]));
      }
    }
    return true;
  }

  JSContext* const cx_;
  // Borrowed, so the request must live as long as the serialiser.
  const SerializeRequest& request_;
  JS::RootedObject memory_;  // object -> its index, or its transfer's mark
  JS::RootedObject moved_bitmaps_;  // the transfer list's bitmaps, as keys
  JS::RootedObjectVector bitmaps_;
  // Counts the calls to Remember, transferred objects included, and so equals the length of the
  // reader's memory_ at the same point in the message.
  int32_t next_index_ = 0;
  std::vector<Transferable> transferables_;
  JS::RootedObjectVector buffers_;
  JS::RootedObjectVector ports_;
  // Holds the value only. The header, the transferred buffers and the counts are put in front of
  // it by Finish.
  std::vector<uint8_t> out_;
};

// --- reading -------------------------------------------------------------

class Deserializer {
 public:
  // The bytes are borrowed and not copied, so they must outlive this object; the limits are
  // copied.
  Deserializer(JSContext* cx, std::span<const uint8_t> wire, const SerializationLimits& limits)
      : cx_(cx), wire_(wire), limits_(limits), memory_(cx), buffers_(cx), ports_(cx) {}

  DeserializeResult Read(JS::HandleValue ports, JS::MutableHandleValue value) {
    if (wire_.size() > limits_.max_bytes || wire_.size() < 3 || wire_[0] != kMagic[0] ||
        wire_[1] != kMagic[1] || wire_[2] != kVersion) {
      return DeserializeResult::kMalformed;
    }
    at_ = 3;
    if (!ReadTransfers(ports) || !ReadValue(value, 0)) {
      return Failed();
    }
    // Nothing may follow the value.
    if (at_ != wire_.size()) {
      return DeserializeResult::kMalformed;
    }
    return DeserializeResult::kOk;
  }

 private:
  // A malformed message leaves nothing pending; the engine's own end does.
  DeserializeResult Failed() {
    // malformed_ is what separates the two kinds of failure. A method that returns false without
    // setting it reports the engine's own failure, and any pending exception is left for the
    // caller.
    if (!malformed_) {
      // Out of memory, or an uncatchable end (the budget's).
      return DeserializeResult::kException;
    }
    JS_ClearPendingException(cx_);
    return DeserializeResult::kMalformed;
  }
  bool Malformed() {
    malformed_ = true;
    return false;
  }
  // What the engine refused while making a value from the message's bytes
  // (a regular expression's source that does not parse) is the message's
  // fault, not an exception for the page.
  bool MalformedUnlessEnded() {
    // A failure with no exception pending is a forced end of the script. malformed_ then stays
    // false, and Read reports kException.
    if (JS_IsExceptionPending(cx_)) {
      malformed_ = true;
    }
    return false;
  }

  // at_ never passes the end of the message, so the subtraction cannot wrap, whereas at_ + count
  // could. Whoever advances at_ has to check with this or with Length first.
  bool Has(size_t count) const { return count <= wire_.size() - at_; }
  bool U8(uint8_t* value) {
    if (!Has(1)) {
      return Malformed();
    }
    *value = wire_[at_++];
    return true;
  }
  bool U32(uint32_t* value) {
    if (!Has(4)) {
      return Malformed();
    }
    *value = 0;
    for (int i = 0; i < 4; ++i) {
      *value |= static_cast<uint32_t>(wire_[at_++]) << (8 * i);
    }
    return true;
  }
  bool U64(uint64_t* value) {
    if (!Has(8)) {
      return Malformed();
    }
    *value = 0;
    for (int i = 0; i < 8; ++i) {
      *value |= static_cast<uint64_t>(wire_[at_++]) << (8 * i);
    }
    return true;
  }
  bool Double(double* value) {
    uint64_t bits = 0;
    if (!U64(&bits)) {
      return false;
    }
    std::memcpy(value, &bits, sizeof bits);
    return true;
  }
  // A length of bytes that follow: within the message.
  bool Length(size_t* length) {
    uint64_t value = 0;
    if (!U64(&value)) {
      return false;
    }
    // Checked before anything is allocated, so a message of 50 bytes cannot ask for a buffer of
    // gigabytes.
    if (value > wire_.size() - at_) {
      return Malformed();
    }
    *length = static_cast<size_t>(value);
    return true;
  }

  bool String(JS::MutableHandleString string) {
    uint8_t encoding = 0;
    uint32_t length = 0;
    if (!U8(&encoding) || !U32(&length) || encoding > kTwoByte) {
      return Malformed();
    }
    // The length counts characters, so a two-byte string of 4 needs 8 bytes in the message.
    const size_t bytes = static_cast<size_t>(length) * (encoding == kLatin1 ? 1 : 2);
    if (!Has(bytes)) {
      return Malformed();
    }
    const uint8_t* data = wire_.data() + at_;
    at_ += bytes;
    if (encoding == kLatin1) {
      string.set(JS_NewStringCopyN(cx_, reinterpret_cast<const char*>(data), length));
      return string != nullptr;
    }
    std::u16string chars(length, u'\0');
    for (size_t i = 0; i < length; ++i) {
      chars[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    string.set(JS_NewUCStringCopyN(cx_, chars.data(), length));
    return string != nullptr;
  }
  bool BigInt(JS::MutableHandleValue value) {
    JS::RootedString text(cx_);
    if (!String(&text)) {
      return false;
    }
    const size_t length = JS_GetStringLength(text);
    std::u16string chars(length, u'\0');
    if (!JS_CopyStringChars(cx_, mozilla::Range<char16_t>(chars.data(), length), text)) {
      return false;
    }
    // Only digits with an optional sign: nothing else the parser takes.
    for (size_t i = 0; i < length; ++i) {
      // "-12" passes; "-" alone fails on the length, "1-2" on the position of its sign, and the
      // empty string just below.
      if (!(chars[i] >= u'0' && chars[i] <= u'9') && !(i == 0 && chars[i] == u'-' && length > 1)) {
        return Malformed();
      }
    }
    if (length == 0) {
      return Malformed();
    }
    JS::BigInt* bigint =
        JS::StringToBigInt(cx_, mozilla::Range<const char16_t>(chars.data(), length));
    if (!bigint) {
      return MalformedUnlessEnded();
    }
    value.setBigInt(bigint);
    return true;
  }

  bool ReadTransfers(JS::HandleValue ports) {
    uint32_t count = 0;
    if (!U32(&count)) {
      return false;
    }
    // The count reserves nothing by itself. Each round needs at least the 8 bytes of a length, so
    // a count larger than the message holds fails at the first missing one.
    for (uint32_t i = 0; i < count; ++i) {
      size_t length = 0;
      if (!Length(&length)) {
        return false;
      }
      JS::RootedObject buffer(cx_, NewBuffer(wire_.data() + at_, length));
      at_ += length;
      if (!buffer || !buffers_.append(buffer)) {
        return false;
      }
    }
    uint32_t port_count = 0;
    if (!U32(&port_count)) {
      return false;
    }
    uint32_t given = 0;
    if (ports.isObject()) {
      JS::RootedObject list(cx_, &ports.toObject());
      if (!JS::GetArrayLength(cx_, list, &given)) {
        return false;
      }
      JS::RootedValue port(cx_);
      // Stops at the smaller of the two numbers; the final comparison then finds the mismatch.
      // With 2 ports given and 1 announced, one is added and 1 == 2 fails.
      for (uint32_t i = 0; i < given && i < port_count; ++i) {
        if (!JS_GetElement(cx_, list, i, &port) || !port.isObject() ||
            !ports_.append(&port.toObject())) {
          return false;
        }
      }
    }
    // Sized only now that both lists are complete; ReadValue indexes them with the same number as
    // the lists.
    buffers_taken_.assign(buffers_.length(), false);
    ports_taken_.assign(ports_.length(), false);
    // Exactly the ports that came: one more or less is no message of ours.
    return (port_count == given && port_count == ports_.length()) || Malformed();
  }

  JSObject* NewBuffer(const uint8_t* data, size_t length) {
    JS::RootedObject buffer(cx_, JS::NewArrayBuffer(cx_, length));
    if (!buffer) {
      return nullptr;
    }
    if (length) {
      JS::AutoCheckCannotGC nogc;
      bool shared = false;
      std::memcpy(JS::GetArrayBufferData(buffer, &shared, nogc), data, length);
    }
    return buffer;
  }

  // An object's slot in memory, taken before its contents are read (a
  // reference to it from within comes back to it).
  bool Reserve(size_t* slot) {
    *slot = memory_.length();
    // Null marks an object still being made, and a back reference to it is refused until Fill has
    // run.
    return memory_.append(nullptr);
  }
  // Takes the result of an engine call directly: a null object becomes a plain false, which
  // reports the engine's failure and not a malformed message.
  bool Fill(size_t slot, JSObject* object, JS::MutableHandleValue value) {
    if (!object) {
      return false;
    }
    memory_[slot].set(object);
    value.setObject(*object);
    return true;
  }
  // For objects whose contents cannot refer back to them, so reserving after they are made changes
  // nothing. Types that read nested values have to reserve before those values.
  bool Made(JSObject* object, JS::MutableHandleValue value) {
    size_t slot = 0;
    return Reserve(&slot) && Fill(slot, object, value);
  }

  bool ReadValue(JS::MutableHandleValue value, uint32_t depth) {
    uint8_t tag = 0;
    if (!U8(&tag)) {
      return false;
    }
    switch (tag) {
      case kUndefined:
        value.setUndefined();
        return true;
      case kNull:
        value.setNull();
        return true;
      case kFalse:
      case kTrue:
        value.setBoolean(tag == kTrue);
        return true;
      case kInt32: {
        uint32_t bits = 0;
        if (!U32(&bits)) {
          return false;
        }
        value.setInt32(static_cast<int32_t>(bits));
        return true;
      }
      case kDouble: {
        double number = 0;
        if (!Double(&number)) {
          return false;
        }
        value.setNumber(number);
        return true;
      }
      case kString: {
        JS::RootedString string(cx_);
        if (!String(&string)) {
          return false;
        }
        value.setString(string);
        return true;
      }
      case kBigInt:
        return BigInt(value);
      case kBackReference: {
        uint32_t index = 0;
        if (!U32(&index)) {
          return false;
        }
        // A null slot belongs to an object that cannot exist before its contents, such as a view
        // waiting for its buffer. The writer has no way to produce that reference.
        if (index >= memory_.length() || !memory_[index]) {
          return Malformed();
        }
        value.setObject(*memory_[index]);
        return true;
      }
      case kTransferredBuffer:
      case kTransferredPort: {
        uint32_t index = 0;
        if (!U32(&index)) {
          return false;
        }
        JS::RootedObjectVector& list = tag == kTransferredBuffer ? buffers_ : ports_;
        std::vector<bool>& taken = tag == kTransferredBuffer ? buffers_taken_ : ports_taken_;
        // A writer names each transferred object once (a second place
        // holding it is a back reference): an index past the list, or one
        // named again, is no message of ours.
        if (index >= list.length() || taken[index]) {
          return Malformed();
        }
        taken[index] = true;
        // Takes a slot as any other object does, matching the writer's Remember, so that later
        // places in the message can refer back to the moved object.
        return Made(list[index], value);
      }
      default:
        break;
    }
    if (tag >= kTagCount) {
      return Malformed();
    }
    // Comes after the primitives, back references and transfers have returned, as in WriteValue,
    // so what the writer accepts at a given limit the reader accepts at the same one. It also
    // bounds the recursion on a hostile depth of nesting.
    if (depth >= limits_.max_depth) {
      return Malformed();
    }
    return ReadObject(static_cast<Tag>(tag), value, depth);
  }

  bool ReadObject(Tag tag, JS::MutableHandleValue value, uint32_t depth) {
    switch (tag) {
      case kObject: {
        size_t slot = 0;
        JS::RootedObject object(cx_, JS_NewPlainObject(cx_));
        // The empty object is in its slot before its properties are read, which is how a property
        // can refer back to it.
        return Reserve(&slot) && Fill(slot, object, value) && ReadProperties(object, depth);
      }
      case kArray: {
        uint32_t length = 0;
        size_t slot = 0;
        if (!U32(&length)) {
          return false;
        }
        JS::RootedObject array(cx_, JS::NewArrayObject(cx_, 0));
        // The length is set first and only the keys present are defined afterwards, so holes
        // remain holes: length 3 with keys 0 and 2 leaves 1 absent.
        return Reserve(&slot) && Fill(slot, array, value) &&
               JS::SetArrayLength(cx_, array, length) && ReadProperties(array, depth);
      }
      case kDate: {
        double time = 0;
        // TimeClip turns a time outside the range of dates into NaN, which makes an invalid Date.
        return Double(&time) && Made(JS::NewDateObject(cx_, JS::TimeClip(time)), value);
      }
      case kRegExp: {
        JS::RootedString source(cx_);
        uint8_t flags = 0;
        if (!String(&source) || !U8(&flags)) {
          return false;
        }
        // Bits the engine does not know are refused before they are turned into a RegExpFlags.
        if (flags & ~JS::RegExpFlag::AllFlags) {
          return Malformed();
        }
        const size_t length = JS_GetStringLength(source);
        std::u16string chars(length, u'\0');
        if (!JS_CopyStringChars(cx_, mozilla::Range<char16_t>(chars.data(), length), source)) {
          return false;
        }
        JSObject* regexp =
            JS::NewUCRegExpObject(cx_, chars.data(), length, JS::RegExpFlags(flags));
        return regexp ? Made(regexp, value) : MalformedUnlessEnded();
      }
      case kBooleanObject:
      case kNumberObject:
      case kStringObject:
      case kBigIntObject:
        return ReadBoxed(tag, value);
      case kArrayBuffer: {
        size_t length = 0;
        if (!Length(&length)) {
          return false;
        }
        JSObject* buffer = NewBuffer(wire_.data() + at_, length);
        at_ += length;
        return Made(buffer, value);
      }
      case kArrayBufferView:
        return ReadView(value, depth);
      case kMap:
      case kSet:
        return ReadCollection(tag == kMap, value, depth);
      case kError:
        return ReadError(value);
      case kDomException: {
        JS::RootedString name(cx_), message(cx_);
        return String(&name) && String(&message) &&
               Made(script::NewDomException(cx_, name, message), value);
      }
      case kBlob:
      case kFile:
        return ReadBlob(tag == kFile, value);
      case kPickedFile:
        return ReadPickedFile(value);
      case kFileList:
        return ReadFileList(value, depth);
      case kGeometry:
        return ReadGeometry(value);
      case kImageData:
        return ReadImageData(value, depth);
      case kImageBitmap:
        return ReadImageBitmap(value);
      default:
        return Malformed();
    }
  }

  // Keys and values up to kEnd, each defined (not set: no setter of the
  // realm's prototypes runs).
  bool ReadProperties(JS::HandleObject object, uint32_t depth) {
    JS::RootedId id(cx_);
    JS::RootedValue property(cx_);
    for (;;) {
      if (!Has(1)) {
        return Malformed();
      }
      // Looks without consuming. A key starts with kInt32 or kString, so kEnd in this position
      // cannot be the start of one.
      if (wire_[at_] == kEnd) {
        ++at_;
        return true;
      }
      // Because the property is defined, a key "__proto__" becomes an ordinary own property and
      // leaves the object's prototype alone.
      if (!Key(&id) || !ReadValue(&property, depth + 1) ||
          !JS_DefinePropertyById(cx_, object, id, property, JSPROP_ENUMERATE)) {
        return false;
      }
    }
  }

  bool Key(JS::MutableHandleId id) {
    uint8_t tag = 0;
    if (!U8(&tag)) {
      return false;
    }
    if (tag == kInt32) {
      uint32_t index = 0;
      return U32(&index) && JS_IndexToId(cx_, index, id);
    }
    JS::RootedString key(cx_);
    return tag == kString ? String(&key) && JS_StringToId(cx_, key, id) : Malformed();
  }

  bool ReadBoxed(Tag tag, JS::MutableHandleValue value) {
    JS::RootedValue primitive(cx_);
    switch (tag) {
      case kBooleanObject: {
        uint8_t truth = 0;
        if (!U8(&truth) || (truth != kTrue && truth != kFalse)) {
          return Malformed();
        }
        primitive.setBoolean(truth == kTrue);
        break;
      }
      case kNumberObject: {
        double number = 0;
        if (!Double(&number)) {
          return false;
        }
        primitive.setNumber(number);
        break;
      }
      case kStringObject: {
        JS::RootedString string(cx_);
        if (!String(&string)) {
          return false;
        }
        primitive.setString(string);
        break;
      }
      // The only tag left of the four that ReadObject sends here is kBigIntObject.
      default:
        if (!BigInt(&primitive)) {
          return false;
        }
        break;
    }
    JS::RootedObject box(cx_);
    return JS_ValueToObject(cx_, primitive, &box) && Made(box, value);
  }

  bool ReadView(JS::MutableHandleValue value, uint32_t depth) {
    uint8_t kind = 0;
    uint64_t offset = 0, length = 0;
    size_t slot = 0;
    JS::RootedValue buffer_value(cx_);
    if (!U8(&kind) || !U64(&offset) || !U64(&length)) {
      return false;
    }
    if (kind >= kViewKindCount) {
      return Malformed();
    }
    // The view's slot comes before the buffer's, as the writer remembered them, though the view
    // can only be made once the buffer exists.
    if (!Reserve(&slot) || !ReadValue(&buffer_value, depth + 1)) {
      return false;
    }
    if (!buffer_value.isObject() || !JS::IsArrayBufferObject(&buffer_value.toObject())) {
      return Malformed();
    }
    JS::RootedObject buffer(cx_, &buffer_value.toObject());
    const uint64_t size = JS::GetArrayBufferByteLength(buffer);
    const uint64_t element = kViewTypes[kind].element_size;
    // The order matters: the first test keeps size - offset from wrapping, and dividing the rest
    // avoids multiplying the length. For a Float32Array at offset 4 of 16 bytes, (16 - 4) / 4 = 3,
    // so a length of 3 passes and 4 does not.
    if (offset > size || offset % element != 0 || length > (size - offset) / element) {
      return Malformed();
    }
    const size_t at = static_cast<size_t>(offset);
    const int64_t count = static_cast<int64_t>(length);
    JSObject* view = nullptr;
    switch (static_cast<ViewKind>(kind)) {
      case kInt8Array: view = JS_NewInt8ArrayWithBuffer(cx_, buffer, at, count); break;
      case kUint8Array: view = JS_NewUint8ArrayWithBuffer(cx_, buffer, at, count); break;
      case kUint8ClampedArray:
        view = JS_NewUint8ClampedArrayWithBuffer(cx_, buffer, at, count);
        break;
      case kInt16Array: view = JS_NewInt16ArrayWithBuffer(cx_, buffer, at, count); break;
      case kUint16Array: view = JS_NewUint16ArrayWithBuffer(cx_, buffer, at, count); break;
      case kInt32Array: view = JS_NewInt32ArrayWithBuffer(cx_, buffer, at, count); break;
      case kUint32Array: view = JS_NewUint32ArrayWithBuffer(cx_, buffer, at, count); break;
      case kFloat32Array: view = JS_NewFloat32ArrayWithBuffer(cx_, buffer, at, count); break;
      case kFloat64Array: view = JS_NewFloat64ArrayWithBuffer(cx_, buffer, at, count); break;
      case kBigInt64Array: view = JS_NewBigInt64ArrayWithBuffer(cx_, buffer, at, count); break;
      case kBigUint64Array: view = JS_NewBigUint64ArrayWithBuffer(cx_, buffer, at, count); break;
      case kDataView: view = JS_NewDataView(cx_, buffer, at, static_cast<size_t>(length)); break;
      case kViewKindCount: return Malformed();
    }
    return Fill(slot, view, value);
  }

  bool ReadCollection(bool of_map, JS::MutableHandleValue value, uint32_t depth) {
    size_t slot = 0;
    JS::RootedObject collection(cx_, of_map ? JS::NewMapObject(cx_) : JS::NewSetObject(cx_));
    if (!Reserve(&slot) || !Fill(slot, collection, value)) {
      return false;
    }
    JS::RootedValue key(cx_), entry(cx_);
    for (;;) {
      if (!Has(1)) {
        return Malformed();
      }
      // Looked for only where an entry starts. In the place of a map's value kEnd reaches
      // ReadObject, which has no case for it, and the message is malformed.
      if (wire_[at_] == kEnd) {
        ++at_;
        return true;
      }
      if (!ReadValue(&key, depth + 1)) {
        return false;
      }
      if (of_map) {
        if (!ReadValue(&entry, depth + 1) || !JS::MapSet(cx_, collection, key, entry)) {
          return false;
        }
      } else if (!JS::SetAdd(cx_, collection, key)) {
        return false;
      }
    }
  }

  bool ReadError(JS::MutableHandleValue value) {
    uint8_t kind = 0, has_message = 0;
    if (!U8(&kind) || !U8(&has_message) || kind >= std::size(kErrorKinds) ||
        (has_message != kTrue && has_message != kFalse)) {
      return Malformed();
    }
    JS::RootedValueArray<1> arguments(cx_);
    JS::RootedString message(cx_);
    // Without a message the constructor is called with no arguments, so the copy has no own
    // `message` property, just like the original.
    if (has_message == kTrue) {
      if (!String(&message)) {
        return false;
      }
      arguments[0].setString(message);
    }
    // The realm's own constructor, not what the page put on the global.
    JS::RootedObject constructor(cx_);
    if (!JS_GetClassObject(cx_, kErrorKinds[kind].key, &constructor)) {
      return false;
    }
    JS::RootedValue callee(cx_, JS::ObjectValue(*constructor));
    JS::RootedObject error(cx_);
    if (!JS::Construct(cx_, callee,
                       message ? JS::HandleValueArray(arguments) : JS::HandleValueArray::empty(),
                       &error)) {
      return false;
    }
    return Made(error, value);
  }

  // What this world cannot make (a worker has no geometry interfaces) is
  // the message's fault; running out of memory is not.
  bool MadeInThisWorld(JSObject* object, size_t slot, JS::MutableHandleValue value) {
    if (!object) {
      // The maker's null has two meanings, told apart by the exception: pending, the engine
      // failed; none, this world has no such interface.
      return JS_IsExceptionPending(cx_) ? false : Malformed();
    }
    return Fill(slot, object, value);
  }

  bool ReadGeometry(JS::MutableHandleValue value) {
    uint8_t interface = 0, is_2d = 0;
    if (!U8(&interface) || !U8(&is_2d)) {
      return false;
    }
    // Checked before the cast and before NumbersOf, so that only a known interface decides how
    // many numbers follow.
    if (interface >= static_cast<uint8_t>(GeometryInterface::kCount) ||
        (is_2d != kTrue && is_2d != kFalse)) {
      return Malformed();
    }
    GeometryValue geometry;
    geometry.interface = static_cast<GeometryInterface>(interface);
    geometry.is_2d = is_2d == kTrue;
    for (size_t i = 0; i < NumbersOf(geometry.interface); ++i) {
      if (!Double(&geometry.numbers[i])) {
        return false;
      }
    }
    size_t slot = 0;
    return Reserve(&slot) && MadeInThisWorld(NewGeometryObject(cx_, geometry), slot, value);
  }

  bool ReadImageBitmap(JS::MutableHandleValue value) {
    uint32_t width = 0, height = 0;
    uint64_t count = 0;
    if (!U32(&width) || !U32(&height) || !U64(&count)) {
      return false;
    }
    // The product is taken in 64 bits, where two 32-bit sides cannot overflow it, and it is held
    // to the pixel bound before count * 4 is computed. All of this comes before the pixels are
    // allocated.
    if (width == 0 || height == 0 || uint64_t{width} * height > uint64_t{kMaxImageBitmapPixels} ||
        count != uint64_t{width} * height || !Has(count * 4)) {
      return Malformed();
    }
    auto pixels = std::make_shared<canvas::Bitmap>();
    pixels->width = static_cast<int>(width);
    pixels->height = static_cast<int>(height);
    pixels->pixels.resize(count);
    for (uint64_t i = 0; i < count; ++i) {
      uint32_t pixel = 0;
      // The result is not tested because Has(count * 4) has already covered every pixel.
      U32(&pixel);
      pixels->pixels[i] = pixel;
    }
    size_t slot = 0;
    if (!Reserve(&slot)) {
      return false;
    }
    // A world without bitmaps, or past its bitmaps' bound, cannot take it.
    JSObject* bitmap = NewImageBitmap(cx_, std::move(pixels), /*origin_clean=*/true);
    return bitmap ? Fill(slot, bitmap, value) : MalformedUnlessEnded();
  }

  bool ReadImageData(JS::MutableHandleValue value, uint32_t depth) {
    uint32_t width = 0, height = 0;
    size_t slot = 0;
    JS::RootedValue data(cx_);
    // The slot is reserved after the two sizes but before the pixel array, which takes slots of
    // its own for itself and its buffer.
    if (!U32(&width) || !U32(&height) || !Reserve(&slot) || !ReadValue(&data, depth + 1)) {
      return false;
    }
    // Its pixels: a Uint8ClampedArray of exactly width * height * 4.
    if (width == 0 || height == 0 || !data.isObject() || !JS_IsTypedArrayObject(&data.toObject()) ||
        JS_GetArrayBufferViewType(&data.toObject()) != JS::Scalar::Uint8Clamped ||
        JS_GetTypedArrayLength(&data.toObject()) != uint64_t{width} * height * 4) {
      return Malformed();
    }
    JS::RootedObject pixels(cx_, &data.toObject());
    return MadeInThisWorld(NewImageDataObject(cx_, pixels, width, height), slot, value);
  }

  bool ReadBlob(bool file, JS::MutableHandleValue value) {
    size_t length = 0;
    if (!Length(&length)) {
      return false;
    }
    // The hook's arguments are bytes, type, name and modification time. For a Blob the last two
    // stay undefined.
    JS::RootedValueArray<4> parts(cx_);
    JSString* bytes =
        JS_NewStringCopyN(cx_, reinterpret_cast<const char*>(wire_.data() + at_), length);
    at_ += length;
    if (!bytes) {
      return false;
    }
    parts[0].setString(bytes);
    JS::RootedString type(cx_), name(cx_);
    double modified = 0;
    if (!String(&type) || (file && (!String(&name) || !Double(&modified)))) {
      return false;
    }
    parts[1].setString(type);
    if (file) {
      parts[2].setString(name);
      parts[3].setNumber(modified);
    }
    size_t slot = 0;
    JS::RootedValue read(cx_), blob(cx_);
    if (!Reserve(&slot) || !HookOf(cx_, kBlobSerializationKey, "read", &read)) {
      return false;
    }
    // A world without blobs (a worker's) cannot take one.
    if (!read.isObject()) {
      return Malformed();
    }
    if (!JS::Call(cx_, JS::UndefinedHandleValue, read, parts, &blob) || !blob.isObject()) {
      return false;
    }
    return Fill(slot, &blob.toObject(), value);
  }

  // Made by the file chooser's script of this world; a world without one
  // (a worker's) cannot take the file.
  bool ReadPickedFile(JS::MutableHandleValue value) {
    JS::RootedString id(cx_), type(cx_), name(cx_);
    double size = 0, modified = 0;
    if (!String(&id) || !Double(&size) || !String(&type) || !String(&name) || !Double(&modified)) {
      return false;
    }
    // Written as a negation so that NaN is refused along with negative sizes.
    if (!(size >= 0)) {
      return Malformed();
    }
    size_t slot = 0;
    if (!Reserve(&slot)) {
      return false;
    }
    if (!script::HasScriptImplementation(cx_, "FileList.pickedFile")) {
      return Malformed();
    }
    // The script takes id, name, size, type and time, which is not the order of the wire (id,
    // size, type, name, time).
    JS::RootedValueArray<5> parts(cx_);
    parts[0].setString(id);
    parts[1].setString(name);
    parts[2].setNumber(size);
    parts[3].setString(type);
    parts[4].setNumber(modified);
    JS::RootedValue file(cx_);
    if (!script::CallScriptImplementationOn(cx_, JS::UndefinedHandleValue, "FileList.pickedFile",
                                            parts, &file) ||
        !file.isObject()) {
      return false;
    }
    return Fill(slot, &file.toObject(), value);
  }

  bool ReadFileList(JS::MutableHandleValue value, uint32_t depth) {
    uint32_t length = 0;
    if (!U32(&length)) {
      return false;
    }
    // Each file takes a byte at least.
    if (length > wire_.size() - at_) {
      return Malformed();
    }
    // Reserved before the files, each of which takes its own slot. The list object itself can only
    // be made after all of them have been read.
    size_t slot = 0;
    if (!Reserve(&slot)) {
      return false;
    }
    JS::RootedObject files(cx_, JS::NewArrayObject(cx_, 0));
    if (!files) {
      return false;
    }
    JS::RootedValue file(cx_);
    for (uint32_t i = 0; i < length; ++i) {
      if (!ReadValue(&file, depth + 1)) {
        return false;
      }
      std::optional<std::string> brand =
          file.isObject() ? script::ScriptImplementationBrand(cx_, &file.toObject()) : std::nullopt;
      // A brand of "File" is required of each item, so a message cannot slip a Blob or a plain
      // object into the list. A file that appears twice arrives as a back reference and passes
      // too.
      if (!brand || *brand != "File") {
        return Malformed();
      }
      if (!JS_DefineElement(cx_, files, i, file, JSPROP_ENUMERATE)) {
        return false;
      }
    }
    if (!script::HasScriptImplementation(cx_, "FileList.fromFiles")) {
      return Malformed();
    }
    JS::RootedValueArray<1> argv(cx_);
    argv[0].setObject(*files);
    JS::RootedValue list(cx_);
    if (!script::CallScriptImplementationOn(cx_, JS::UndefinedHandleValue, "FileList.fromFiles",
                                            argv, &list) ||
        !list.isObject()) {
      return false;
    }
    return Fill(slot, &list.toObject(), value);
  }

  JSContext* const cx_;
  const std::span<const uint8_t> wire_;
  const SerializationLimits limits_;
  size_t at_ = 0;
  bool malformed_ = false;
  // Objects in the order they were met, the counterpart of the writer's next_index_.
  JS::RootedObjectVector memory_;
  JS::RootedObjectVector buffers_;
  JS::RootedObjectVector ports_;
  // Which transferred buffers and ports the value has named.
  std::vector<bool> buffers_taken_;
  std::vector<bool> ports_taken_;
};

}  // namespace

// Gives nullopt when any step fails. The order is fixed: the marks must be in memory before Write
// looks objects up, and Finish must not move anything until the whole value has been written.
std::optional<mojo::RawMessage> StructuredSerialize(JSContext* cx, const SerializeRequest& request) {
  Serializer serializer(cx, request);
  if (!serializer.TakeTransferList() || !serializer.Write(request.value)) {
    return std::nullopt;
  }
  return serializer.Finish();
}

// `value` is set as soon as an outer object exists, so after any result but kOk it may hold a
// half-read object and must not be used.
DeserializeResult StructuredDeserialize(JSContext* cx, std::span<const uint8_t> wire,
                                        JS::HandleValue ports, const SerializationLimits& limits,
                                        JS::MutableHandleValue value) {
  Deserializer deserializer(cx, wire, limits);
  return deserializer.Read(ports, value);
}

bool DefineBlobSerializationNative(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(
      natives, "keepBlobSerialization", 2, base::BindRepeating([](script::ScriptArguments& args) {
        if (args.size() < 2 || !args.args()[0].isObject() || !args.args()[1].isObject()) {
          return args.ThrowTypeError("keepBlobSerialization(write, read)");
        }
        // Without a prototype, looking up a hook finds only what is defined here, not something a
        // page has put on Object.prototype.
        JS::RootedObject hooks(args.cx(), JS_NewObjectWithGivenProto(args.cx(), nullptr, nullptr));
        if (!hooks || !JS_DefineProperty(args.cx(), hooks, "write", args.args()[0], 0) ||
            !JS_DefineProperty(args.cx(), hooks, "read", args.args()[1], 0)) {
          return false;
        }
        JS::RootedValue value(args.cx(), JS::ObjectValue(*hooks));
        args.args().rval().setUndefined();
        return args.context()->SetPrivate(kBlobSerializationKey, value);
      }));
}

}  // namespace content
