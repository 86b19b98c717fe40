// The natives CompressionStream and DecompressionStream's script
// implementation (js/text_streams.js) runs zlib through:
//   newCompressor(format, decompress): a compressor (or decompressor) of
//     "gzip", "deflate" (zlib's format) or "deflate-raw", an object of no
//     prototype that owns one zlib stream, freed with it;
//   compressorWrite(compressor, bytes): hands it a Uint8Array's bytes
//     (copied), to be read out before the next write;
//   compressorRead(compressor, finish): the next piece of output, a
//     Uint8Array of at most kMaxCompressorPiece bytes, or null once what
//     was written is all read out (with `finish`, once the stream is
//     ended: a compressor writes its trailer, a decompressor refuses a
//     stream cut short).
// A piece at a time, so a small input that inflates to gigabytes (a zip
// bomb) is never held whole: the script reads the next piece only when
// the stream's reader wants more. Corrupt input, bytes after a
// compressed stream's end and a stream cut short are TypeErrors (the
// decompressor then refuses everything after). They are called by the
// implementation only; they still refuse anything else with a TypeError.
#ifndef RENDERER_FRAME_COMPRESSION_NATIVES_H_
#define RENDERER_FRAME_COMPRESSION_NATIVES_H_

#include <cstddef>

#include <js/TypeDecls.h>

namespace script {
class ScriptContext;
}

namespace content {

inline constexpr size_t kMaxCompressorPiece = 64 * 1024;

[[nodiscard]] bool DefineCompressionNatives(script::ScriptContext* context,
                                            JS::HandleObject natives);

}  // namespace content

#endif  // RENDERER_FRAME_COMPRESSION_NATIVES_H_
