/*
 * Gives script three native functions over a streaming text decoder: one turns a label into an
 * encoding's name, one makes a decoder object, and one feeds that object bytes. The object keeps a
 * heap TextStreamDecoder in a reserved slot and owns it until the collector finalizes it. A
 * character cut at the end of one call's bytes can therefore be finished by the next call.
 * Arguments are checked before use, and a mismatch becomes a TypeError.
 */
#include "renderer/frame/text_decoder_natives.h"

#include <js/ArrayBuffer.h>
#include <js/MemoryFunctions.h>
#include <js/Object.h>
#include <js/experimental/TypedData.h>
#include <jsapi.h>

#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/values.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/text_decoding.h"

namespace content {
namespace {

// A decoder object: slot 0 its TextStreamDecoder (owned, freed with it).
constexpr int kDecoderSlot = 0;
// What the collector is told a decoder holds: the object's state and,
// for the encodings ICU reads, about a converter's own state (its tables
// are shared by all).
constexpr size_t kDecoderBytes = sizeof(TextStreamDecoder) + 1024;

// A slot that was never filled gives null, and then no memory was associated either. The size and
// use given here must match those in NewDecoderNative, or the collector's count for the object
// goes wrong.
void FinalizeDecoder(JS::GCContext*, JSObject* object) {
  auto* decoder = JS::GetMaybePtrFromReservedSlot<TextStreamDecoder>(object, kDecoderSlot);
  if (decoder) {
    JS::RemoveAssociatedMemory(object, kDecoderBytes, JS::MemoryUse::Embedding1);
    delete decoder;
  }
}
// The entries go by position, and the seventh is the finalizer.
constexpr JSClassOps kDecoderOps = {nullptr, nullptr, nullptr,         nullptr, nullptr,
                                    nullptr, FinalizeDecoder, nullptr, nullptr, nullptr};
constexpr JSClass kDecoderClass = {
    "TextStreamDecoder", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kDecoderOps};

// The encoding whose name (any case) or label `name` is.
std::optional<TextEncoding> EncodingNamed(script::ScriptArguments& args) {
  std::optional<std::string> name = args.DomStringAt(0);
  return name ? TextEncodingForLabel(*name) : std::nullopt;
}

bool EncodingForLabelNative(script::ScriptArguments& args) {
  if (args.size() < 1 || !args.args()[0].isString()) {
    return args.ThrowTypeError("encodingForLabel takes a string");
  }
  std::optional<TextEncoding> encoding = EncodingNamed(args);
  if (!encoding) {
    // An unknown label is an ordinary answer here, while newDecoder throws for it.
    args.args().rval().setNull();
    return true;
  }
  args.Return(TextEncodingName(*encoding));
  return true;
}

bool NewDecoderNative(script::ScriptArguments& args) {
  if (args.size() < 2 || !args.args()[0].isString() || !args.args()[1].isBoolean()) {
    return args.ThrowTypeError("newDecoder takes a name and a flag");
  }
  std::optional<TextEncoding> encoding = EncodingNamed(args);
  if (!encoding) {
    return args.ThrowTypeError("newDecoder: no such encoding");
  }
  JSContext* cx = args.cx();
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kDecoderClass, nullptr));
  if (!object) {
    return false;
  }
  // Made only once the object exists, so a failed object allocation leaves no decoder to free.
  // release() then passes ownership to the slot.
  auto decoder = std::make_unique<TextStreamDecoder>(
      *encoding, args.args()[1].toBoolean() ? TextStreamDecoder::BomHandling::kKeep
                                            : TextStreamDecoder::BomHandling::kDropAtStart);
  JS::SetReservedSlot(object, kDecoderSlot, JS::PrivateValue(decoder.release()));
  JS::AddAssociatedMemory(object, kDecoderBytes, JS::MemoryUse::Embedding1);
  args.ReturnObject(object);
  return true;
}

bool DecodeBytesNative(script::ScriptArguments& args) {
  if (args.size() < 4 || !args.args()[0].isObject() || !args.args()[1].isObject() ||
      !args.args()[2].isBoolean() || !args.args()[3].isBoolean()) {
    return args.ThrowTypeError("decodeBytes takes a decoder, a Uint8Array and two flags");
  }
  JSObject* holder = &args.args()[0].toObject();
  // The class is compared before the slot is read, because slot 0 of some other class's object
  // could hold anything.
  TextStreamDecoder* decoder =
      JS::GetClass(holder) == &kDecoderClass
          ? JS::GetMaybePtrFromReservedSlot<TextStreamDecoder>(holder, kDecoderSlot)
          : nullptr;
  if (!decoder) {
    return args.ThrowTypeError("decodeBytes takes a decoder of newDecoder");
  }
  JSObject* array = &args.args()[1].toObject();
  if (!JS_IsUint8Array(array)) {
    return args.ThrowTypeError("decodeBytes takes a Uint8Array");
  }
  // The old stream is dropped only after the argument checks, so a refused call leaves the
  // decoder's state as it was.
  if (args.args()[3].toBoolean()) {
    decoder->Reset();
  }
  std::string text;
  bool had_errors = false;
  {
    // (Decoding runs no script and makes no object.)
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    const size_t length = JS_GetArrayBufferViewByteLength(array);
    const uint8_t* data = JS_GetUint8ArrayData(array, &shared, nogc);
    // Without a data pointer the call decodes an empty view, which can still flush what the
    // decoder holds.
    const std::string_view bytes =
        data ? std::string_view(reinterpret_cast<const char*>(data), length) : std::string_view();
    text.reserve(bytes.size());
    had_errors = decoder->Decode(
        bytes, args.args()[2].toBoolean() ? DecodeEnd::kStream : DecodeEnd::kFlush, &text);
  }
  base::Value::List out;
  out.Append(std::move(text));
  out.Append(had_errors);
  return args.ReturnValue(base::Value(std::move(out)));
}

}  // namespace

// The chain stops at the first definition that fails, leaving the earlier ones on `natives`.
bool DefineTextDecoderNatives(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(natives, "encodingForLabel", 1,
                                 base::BindRepeating(&EncodingForLabelNative)) &&
         context->DefineFunction(natives, "newDecoder", 2,
                                 base::BindRepeating(&NewDecoderNative)) &&
         context->DefineFunction(natives, "decodeBytes", 4,
                                 base::BindRepeating(&DecodeBytesNative));
}

}  // namespace content
