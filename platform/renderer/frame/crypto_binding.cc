/*
 * Implements the Crypto object of a global: its lazy creation, the check of its receiver and its
 * two random methods. The object carries no data, so its class pointer alone identifies it, and
 * the methods draw fresh bytes from base on each call. The one thing kept between calls is the
 * object itself, stored as a private of the global's script context.
 */
#include "renderer/frame/crypto_binding.h"

#include <jsfriendapi.h>
#include <js/Object.h>
#include <js/experimental/TypedData.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/rand_util.h"
#include "renderer/bindings/generated_glue.h"
#include "renderer/bindings/idl_conversions.h"
#include "renderer/bindings/script_context.h"

namespace content {
namespace {

constexpr char kCryptoKey[] = "window.crypto";
// A global's crypto: it holds no state (the random source is the
// platform's).
constexpr JSClass kCryptoClass = {"Crypto", 0};
constexpr char kPrefix[] = "Failed to execute 'getRandomValues' on 'Crypto': ";

bool IsIntegerArray(js::Scalar::Type type) {
  switch (type) {
    case js::Scalar::Int8:
    case js::Scalar::Uint8:
    case js::Scalar::Uint8Clamped:
    case js::Scalar::Int16:
    case js::Scalar::Uint16:
    case js::Scalar::Int32:
    case js::Scalar::Uint32:
    case js::Scalar::BigInt64:
    case js::Scalar::BigUint64:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ReturnCryptoOfGlobal(JSContext* cx, JS::CallArgs& args) {
  script::ScriptContext* context = script::ScriptContext::FromCurrentRealm(cx);
  if (!context) {
    return script::ThrowError(cx, JSEXN_TYPEERR, "Crypto has no global here.");
  }
  JS::RootedValue kept(cx);
  if (!context->GetPrivate(kCryptoKey, &kept)) {
    return false;
  }
  // Not an object on the first read only. Storing the new one before returning it makes later
  // reads in the same global give the identical object.
  if (!kept.isObject()) {
    JSObject* made = script::NewPlatformObjectOfGlobal(cx, "Crypto", &kCryptoClass);
    if (!made) {
      return false;
    }
    kept.setObject(*made);
    if (!context->SetPrivate(kCryptoKey, kept)) {
      return false;
    }
  }
  args.rval().set(kept);
  return true;
}

bool WindowCrypto(JSContext* cx, JS::CallArgs& args, RenderFrame*) {
  return ReturnCryptoOfGlobal(cx, args);
}

JSObject* ThisCrypto(JSContext* cx, const JS::CallArgs& args) {
  // Compares the class by address, so a plain object that merely inherits from a Crypto is
  // refused.
  if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != &kCryptoClass) {
    script::ThrowError(cx, JSEXN_TYPEERR, "Illegal invocation");
    return nullptr;
  }
  return &args.thisv().toObject();
}

bool CryptoGetRandomValues(JSContext* cx, JS::CallArgs& args, JSObject*,
                           JS::HandleObject array) {
  // 1. Only an integer typed array (a DataView has no type of its own).
  if (!JS_IsTypedArrayObject(array) || !IsIntegerArray(JS_GetArrayBufferViewType(array))) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kTypeMismatchError,
        std::string(kPrefix) + "The provided ArrayBufferView is not an integer array type.");
  }
  // 2. At most 64 KiB at once.
  const size_t length = JS_GetArrayBufferViewByteLength(array);
  // Counts bytes, not elements: a Uint32Array of 16384 elements is exactly 65536 bytes and passes,
  // while 16385 elements make 65540 and throw.
  if (length > kMaxRandomValuesBytes) {
    return script::idl::ThrowDomException(
        cx, script::idl::DomExceptionName::kQuotaExceededError,
        std::string(kPrefix) + "The ArrayBufferView's byte length (" + std::to_string(length) +
            ") exceeds the number of bytes of entropy available via this API (65536).");
  }
  // 3. Filled in place; the page gets its own array back.
  {
    // The raw pointer below is valid only while no collection can move the array's data, so this
    // scope must stay free of calls that may allocate script objects.
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    uint8_t* data = static_cast<uint8_t*>(JS_GetArrayBufferViewData(array, &shared, nogc));
    if (data && length) {
      base::RandBytes(std::span<uint8_t>(data, length));
    }
  }
  args.rval().set(args.get(0));
  return true;
}

bool CryptoRandomUUID(JSContext* cx, JS::CallArgs& args, JSObject*) {
  std::array<uint8_t, 16> bytes;
  base::RandBytes(bytes);
  // Version 4, variant 10.
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  // Keeps the low six bits and forces the top two to 10: 0xff becomes 0xbf, so this byte's first
  // hex digit is 8, 9, a or b.
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Dashes go before bytes 4, 6, 8 and 10; with 32 hex digits that gives the 36 characters
    // reserved above.
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      text.push_back('-');
    }
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 15]);
  }
  return script::ReturnString(cx, args, text);
}

}  // namespace content
