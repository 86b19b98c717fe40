#include "renderer/frame/compression_natives.h"

#include <js/ArrayBuffer.h>
#include <js/MemoryFunctions.h>
#include <js/Object.h>
#include <js/experimental/TypedData.h>
#include <jsapi.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "renderer/bindings/script_context.h"

namespace content {
namespace {

// One zlib stream and the input it has not consumed yet.
class Compressor {
 public:
  // Copying is deleted: zlib's state points into itself.
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  // None for a format zlib cannot be set up for (or out of memory).
  static std::unique_ptr<Compressor> Create(int window_bits, bool decompress) {
    std::unique_ptr<Compressor> compressor(new Compressor(decompress));
    const int status =
        decompress ? inflateInit2(&compressor->stream_, window_bits)
                   : deflateInit2(&compressor->stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                                  window_bits, 8, Z_DEFAULT_STRATEGY);
    if (status != Z_OK) {
      return nullptr;
    }
    compressor->initialized_ = true;
    return compressor;
  }
  ~Compressor() {
    if (initialized_) {
      decompress_ ? inflateEnd(&stream_) : deflateEnd(&stream_);
    }
  }

  // Refused while earlier input is still unread, or after a failure.
  [[nodiscard]] bool Write(std::string_view bytes) {
    if (failed_ || stream_.avail_in > 0) {
      return false;
    }
    input_.assign(bytes);
    stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
    stream_.avail_in = static_cast<uInt>(input_.size());
    return true;
  }

  // Output into `out` (at most kMaxCompressorPiece bytes); an empty one
  // when nothing more comes before more input (or, with `finish`, the
  // end). None when the input is corrupt, goes on past a compressed
  // stream's end, or (with `finish`) ends before it.
  [[nodiscard]] std::optional<std::string> Read(bool finish) {
    if (failed_) {
      return std::nullopt;
    }
    std::string out(kMaxCompressorPiece, '\0');
    stream_.next_out = reinterpret_cast<Bytef*>(out.data());
    stream_.avail_out = static_cast<uInt>(out.size());
    const int status = decompress_ ? Inflate() : Deflate(finish);
    const size_t produced = out.size() - stream_.avail_out;
    out.resize(produced);
    if (status == Z_STREAM_END) {
      ended_ = true;
    }
    const bool refused = status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR ||
                         status == Z_STREAM_ERROR ||
                         // Bytes after the end of a compressed stream.
                         (decompress_ && ended_ && stream_.avail_in > 0) ||
                         // Cut short: no more comes, and the stream did not end.
                         (decompress_ && finish && produced == 0 && !ended_);
    if (refused) {
      failed_ = true;
      return std::nullopt;
    }
    if (stream_.avail_in == 0 && produced == 0) {
      input_.clear();
    }
    return out;
  }

 private:
  explicit Compressor(bool decompress) : decompress_(decompress) {}

  int Deflate(bool finish) {
    if (ended_) {
      return Z_STREAM_END;
    }
    const int status = deflate(&stream_, finish ? Z_FINISH : Z_NO_FLUSH);
    return status == Z_BUF_ERROR ? Z_OK : status;
  }
  int Inflate() {
    if (ended_) {
      return Z_STREAM_END;
    }
    const int status = inflate(&stream_, Z_NO_FLUSH);
    // No progress for want of input (or of room): not a failure.
    return status == Z_BUF_ERROR ? Z_OK : status;
  }

  const bool decompress_;
  bool initialized_ = false;
  bool ended_ = false;
  bool failed_ = false;
  std::string input_;
  z_stream stream_ = {};
};

// A compressor object: slot 0 its Compressor (owned, freed with it).
constexpr int kCompressorSlot = 0;
// What the collector is told one holds: zlib's state (a deflater's window
// and hash tables, an inflater's window) and a piece of input.
constexpr size_t kCompressorBytes = 300 * 1024;

void FinalizeCompressor(JS::GCContext*, JSObject* object) {
  auto* compressor = JS::GetMaybePtrFromReservedSlot<Compressor>(object, kCompressorSlot);
  if (compressor) {
    JS::RemoveAssociatedMemory(object, kCompressorBytes, JS::MemoryUse::Embedding1);
    delete compressor;
  }
}
constexpr JSClassOps kCompressorOps = {nullptr, nullptr, nullptr,            nullptr, nullptr,
                                       nullptr, FinalizeCompressor, nullptr, nullptr, nullptr};
constexpr JSClass kCompressorClass = {
    "Compressor", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kCompressorOps};

Compressor* CompressorAt(script::ScriptArguments& args) {
  if (args.size() < 1 || !args.args()[0].isObject()) {
    return nullptr;
  }
  JSObject* holder = &args.args()[0].toObject();
  return JS::GetClass(holder) == &kCompressorClass
             ? JS::GetMaybePtrFromReservedSlot<Compressor>(holder, kCompressorSlot)
             : nullptr;
}

bool NewCompressorNative(script::ScriptArguments& args) {
  if (args.size() < 2 || !args.args()[0].isString() || !args.args()[1].isBoolean()) {
    return args.ThrowTypeError("newCompressor takes a format and a flag");
  }
  std::optional<std::string> format = args.DomStringAt(0);
  if (!format) {
    return false;
  }
  // zlib's window bits: 15 (a 32 KiB window), negated for no header,
  // plus 16 for gzip's.
  const int window_bits = *format == "gzip" ? 31 : *format == "deflate" ? 15
                          : *format == "deflate-raw"                     ? -15
                                                                         : 0;
  if (window_bits == 0) {
    return args.ThrowTypeError("newCompressor: no such format");
  }
  std::unique_ptr<Compressor> compressor =
      Compressor::Create(window_bits, args.args()[1].toBoolean());
  if (!compressor) {
    return args.ThrowTypeError("newCompressor: zlib could not start");
  }
  JSContext* cx = args.cx();
  JS::RootedObject object(cx, JS_NewObjectWithGivenProto(cx, &kCompressorClass, nullptr));
  if (!object) {
    return false;
  }
  JS::SetReservedSlot(object, kCompressorSlot, JS::PrivateValue(compressor.release()));
  JS::AddAssociatedMemory(object, kCompressorBytes, JS::MemoryUse::Embedding1);
  args.ReturnObject(object);
  return true;
}

bool CompressorWriteNative(script::ScriptArguments& args) {
  Compressor* compressor = CompressorAt(args);
  if (!compressor || args.size() < 2 || !args.args()[1].isObject() ||
      !JS_IsUint8Array(&args.args()[1].toObject())) {
    return args.ThrowTypeError("compressorWrite takes a compressor and a Uint8Array");
  }
  JSObject* array = &args.args()[1].toObject();
  bool accepted = false;
  {
    // (Copying runs no script and makes no object.)
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    const size_t length = JS_GetArrayBufferViewByteLength(array);
    const uint8_t* data = JS_GetUint8ArrayData(array, &shared, nogc);
    accepted = compressor->Write(
        data ? std::string_view(reinterpret_cast<const char*>(data), length) : std::string_view());
  }
  if (!accepted) {
    return args.ThrowTypeError("The compressed data was not valid.");
  }
  args.args().rval().setUndefined();
  return true;
}

bool CompressorReadNative(script::ScriptArguments& args) {
  Compressor* compressor = CompressorAt(args);
  if (!compressor || args.size() < 2 || !args.args()[1].isBoolean()) {
    return args.ThrowTypeError("compressorRead takes a compressor and a flag");
  }
  std::optional<std::string> piece = compressor->Read(args.args()[1].toBoolean());
  if (!piece) {
    return args.ThrowTypeError("The compressed data was not valid.");
  }
  if (piece->empty()) {
    args.args().rval().setNull();
    return true;
  }
  JSContext* cx = args.cx();
  JS::RootedObject array(cx, JS_NewUint8Array(cx, piece->size()));
  if (!array) {
    return false;
  }
  {
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    uint8_t* data = JS_GetUint8ArrayData(array, &shared, nogc);
    std::copy(piece->begin(), piece->end(), data);
  }
  args.ReturnObject(array);
  return true;
}

}  // namespace

bool DefineCompressionNatives(script::ScriptContext* context, JS::HandleObject natives) {
  return context->DefineFunction(natives, "newCompressor", 2,
                                 base::BindRepeating(&NewCompressorNative)) &&
         context->DefineFunction(natives, "compressorWrite", 2,
                                 base::BindRepeating(&CompressorWriteNative)) &&
         context->DefineFunction(natives, "compressorRead", 2,
                                 base::BindRepeating(&CompressorReadNative));
}

}  // namespace content
