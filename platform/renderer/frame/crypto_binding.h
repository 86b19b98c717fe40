// crypto for a frame's documents and for workers (declared in
// idl/crypto.idl): one Crypto per global, made when its script first reads
// it, whose random numbers come from the platform's random source.
//
// On the thread of the global (the renderer's main thread, or a worker's).
#ifndef RENDERER_FRAME_CRYPTO_BINDING_H_
#define RENDERER_FRAME_CRYPTO_BINDING_H_

#include <jsapi.h>

#include <cstddef>

namespace content {

class RenderFrame;

// The most bytes one getRandomValues() call fills.
inline constexpr size_t kMaxRandomValuesBytes = 65536;

// The current global's Crypto into args.rval(), made on first use: a
// window's world's or a worker's. False when out of memory.
bool ReturnCryptoOfGlobal(JSContext* cx, JS::CallArgs& args);
// window.crypto: the world's Crypto into args.rval().
bool WindowCrypto(JSContext* cx, JS::CallArgs& args, RenderFrame* frame);
// `this` a Crypto, else null with a TypeError thrown.
JSObject* ThisCrypto(JSContext* cx, const JS::CallArgs& args);
// Fills `array` (an integer typed array, already unwrapped by the glue)
// and answers the argument itself; a float or DataView is a
// TypeMismatchError, more than kMaxRandomValuesBytes a QuotaExceededError.
bool CryptoGetRandomValues(JSContext* cx, JS::CallArgs& args, JSObject* self,
                           JS::HandleObject array);
// A version 4 UUID, lower-case hex in its 8-4-4-4-12 groups.
bool CryptoRandomUUID(JSContext* cx, JS::CallArgs& args, JSObject* self);

}  // namespace content

#endif  // RENDERER_FRAME_CRYPTO_BINDING_H_
