// window.crypto for a frame's documents (declared in idl/crypto.idl): one
// Crypto per world, made when the page first reads it, whose random
// numbers come from the platform's random source.
//
// Lives on the renderer's main thread.
#ifndef RENDERER_FRAME_CRYPTO_BINDING_H_
#define RENDERER_FRAME_CRYPTO_BINDING_H_

#include <jsapi.h>

#include <cstddef>

namespace content {

class RenderFrame;

// The most bytes one getRandomValues() call fills.
inline constexpr size_t kMaxRandomValuesBytes = 65536;

// window.crypto: the world's Crypto into args.rval().
bool WindowCrypto(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
// `this` a world's Crypto (its frame), else null with a TypeError thrown.
RenderFrame* ThisCrypto(JSContext* cx, const JS::CallArgs& args);
// Fills `array` (an integer typed array, already unwrapped by the glue)
// and answers the argument itself; a float or DataView is a
// TypeMismatchError, more than kMaxRandomValuesBytes a QuotaExceededError.
bool CryptoGetRandomValues(JSContext* cx, JS::CallArgs& args, RenderFrame* frame,
                           JS::HandleObject array);
// A version 4 UUID, lower-case hex in its 8-4-4-4-12 groups.
bool CryptoRandomUUID(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);

}  // namespace content

#endif  // RENDERER_FRAME_CRYPTO_BINDING_H_
