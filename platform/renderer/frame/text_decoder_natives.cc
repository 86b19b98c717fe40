#include "renderer/frame/text_decoder_natives.h"

#include <js/ArrayBuffer.h>
#include <js/experimental/TypedData.h>

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/values.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/text_decoding.h"

namespace content {
namespace {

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
    args.args().rval().setNull();
    return true;
  }
  args.Return(TextEncodingName(*encoding));
  return true;
}

bool DecodeBytesNative(script::ScriptArguments& args) {
  if (args.size() < 3 || !args.args()[0].isString() || !args.args()[1].isObject()) {
    return args.ThrowTypeError("decodeBytes takes a name, a Uint8Array and a flag");
  }
  std::optional<TextEncoding> encoding = EncodingNamed(args);
  if (!encoding) {
    return args.ThrowTypeError("decodeBytes: no such encoding");
  }
  JSObject* array = &args.args()[1].toObject();
  if (!JS_IsUint8Array(array)) {
    return args.ThrowTypeError("decodeBytes takes a Uint8Array");
  }
  std::string bytes;
  {
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    const size_t length = JS_GetArrayBufferViewByteLength(array);
    const uint8_t* data = JS_GetUint8ArrayData(array, &shared, nogc);
    if (data && length) {
      bytes.assign(reinterpret_cast<const char*>(data), length);
    }
  }
  DecodedText decoded = DecodeText(bytes, *encoding,
                                   args.args()[2].toBoolean() ? DecodeEnd::kStream
                                                              : DecodeEnd::kFlush);
  base::Value::List out;
  out.Append(std::move(decoded.text));
  out.Append(static_cast<int>(decoded.pending));
  out.Append(decoded.had_errors);
  return args.ReturnValue(base::Value(std::move(out)));
}

}  // namespace

bool DefineTextDecoderNatives(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(natives, "encodingForLabel", 1,
                                 base::BindRepeating(&EncodingForLabelNative)) &&
         context->DefineFunction(natives, "decodeBytes", 3,
                                 base::BindRepeating(&DecodeBytesNative));
}

}  // namespace content
