// Wire encoding of handles and interface endpoints. A handle slot holds the
// index of the handle in the message's handle list (0xFFFFFFFF: none);
// pending remotes add their version (8 bytes), pending receivers are the
// index alone (4 bytes). Associated endpoints index the message's list of
// associated interface ids the same way.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_HANDLE_SERIALIZATION_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_HANDLE_SERIALIZATION_H_

#include "mojo/public/cpp/bindings/lib/serialization.h"
#include "mojo/public/cpp/bindings/pending_associated_receiver.h"
#include "mojo/public/cpp/bindings/pending_associated_remote.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {
namespace internal {

// Reserved as the "none" marker, so it is tested before a slot's value is used as an index.
inline constexpr uint32_t kEncodedInvalidHandle = 0xFFFFFFFF;

// The kinds are empty tags: they carry no data and just select a Serializer specialization, whose
// Native names the C++ type that is really stored.
struct MessagePipeKind {};
template <typename I>
struct PendingRemoteKind {};
template <typename I>
struct PendingReceiverKind {};
template <typename I>
struct PendingAssociatedRemoteKind {};
template <typename I>
struct PendingAssociatedReceiverKind {};

// Shared by the five serializers below. It checks the index and claims it, so it has side effects
// on the context and must run once per slot, in field order.
inline bool ValidateHandleSlot(ValidationContext& context, size_t slot, bool nullable,
                               const NullContext& where, bool associated) {
  uint32_t index = context.Get<uint32_t>(slot);
  // An absent handle is fine in a nullable slot. In a required one the failure is recorded with
  // `where`, which supplies details such as "invalid field 1".
  if (index == kEncodedInvalidHandle)
    return nullable || context.FailInvalidHandle(where, associated);
  // Pipes and associated endpoints have separate lists, so index 0 can appear once in each without
  // a clash.
  return associated ? context.ClaimAssociatedEndpoint(index) : context.ClaimHandle(index);
}

// kNullable affects Validate alone. Write puts the "none" marker into a required slot too, and it
// is the receiving side that refuses it.
template <bool kNullable>
struct Serializer<MessagePipeKind, kNullable> {
  using Native = ScopedMessagePipeHandle;
  static constexpr size_t kSlotSize = 4;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfHandles;
  // Takes the value by non-const reference because a valid handle is moved into the encoder; the
  // caller is left without it.
  static void Write(Native& value, Encoder& encoder, size_t slot) {
    encoder.Put<uint32_t>(slot, value.is_valid() ? encoder.AttachHandle(std::move(value))
                                                 : kEncodedInvalidHandle);
  }
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    return ValidateHandleSlot(context, slot, kNullable, where, false);
  }
  // Returns true in each case, since validation has already decided whether "none" is allowed. An
  // index outside the list gives an invalid handle.
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    uint32_t index = decoder.Get<uint32_t>(slot);
    *out = index == kEncodedInvalidHandle ? ScopedMessagePipeHandle() : decoder.TakeHandle(index);
    return true;
  }
};

// The slot is two 32-bit words: index at slot, version at slot + 4. With the slot at 56, the
// version is at 60.
template <typename I, bool kNullable>
struct Serializer<PendingRemoteKind<I>, kNullable> {
  using Native = PendingRemote<I>;
  static constexpr size_t kSlotSize = 8;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfHandles;
  static void Write(Native& value, Encoder& encoder, size_t slot) {
    // Read before PassPipe() takes the pipe away, so the version does not depend on what the
    // remote holds afterwards.
    uint32_t version = value.version();
    encoder.Put<uint32_t>(slot, value.is_valid() ? encoder.AttachHandle(value.PassPipe())
                                                 : kEncodedInvalidHandle);
    encoder.Put<uint32_t>(slot + 4, version);
  }
  // Looks at the index word only; the version is not checked, so the reader gets whatever number
  // was sent.
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    return ValidateHandleSlot(context, slot, kNullable, where, false);
  }
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    uint32_t index = decoder.Get<uint32_t>(slot);
    // Clears what `out` held before and ignores the version word, which Write fills in even for an
    // invalid remote.
    if (index == kEncodedInvalidHandle) {
      out->reset();
      return true;
    }
    *out = Native(decoder.TakeHandle(index), decoder.Get<uint32_t>(slot + 4));
    return true;
  }
};

// Has no version word, so the slot is half the size of a remote's. Code that walks an array or
// struct has to use kSlotSize and not assume 8 bytes.
template <typename I, bool kNullable>
struct Serializer<PendingReceiverKind<I>, kNullable> {
  using Native = PendingReceiver<I>;
  static constexpr size_t kSlotSize = 4;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfHandles;
  static void Write(Native& value, Encoder& encoder, size_t slot) {
    encoder.Put<uint32_t>(slot, value.is_valid() ? encoder.AttachHandle(value.PassPipe())
                                                 : kEncodedInvalidHandle);
  }
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    return ValidateHandleSlot(context, slot, kNullable, where, false);
  }
  // Takes the handle out of the decoder's list, so reading the same slot again would not yield it
  // a second time.
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    uint32_t index = decoder.Get<uint32_t>(slot);
    *out = index == kEncodedInvalidHandle ? Native() : Native(decoder.TakeHandle(index));
    return true;
  }
};

// Laid out like a pending remote, but the index refers to the list of associated endpoints, and no
// pipe is attached to the message.
template <typename I, bool kNullable>
struct Serializer<PendingAssociatedRemoteKind<I>, kNullable> {
  using Native = PendingAssociatedRemote<I>;
  static constexpr size_t kSlotSize = 8;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfHandles;
  static void Write(Native& value, Encoder& encoder, size_t slot) {
    // As with the plain remote, the version is saved before PassHandle() empties the value.
    uint32_t version = value.version();
    encoder.Put<uint32_t>(slot, value.is_valid()
                                    ? encoder.AttachAssociatedEndpoint(value.PassHandle())
                                    : kEncodedInvalidHandle);
    encoder.Put<uint32_t>(slot + 4, version);
  }
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    // The final `true` selects the associated list. With false, the index would be checked against
    // the pipes and could claim one that belongs to another field.
    return ValidateHandleSlot(context, slot, kNullable, where, true);
  }
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    uint32_t index = decoder.Get<uint32_t>(slot);
    if (index == kEncodedInvalidHandle) {
      out->reset();
      return true;
    }
    *out = Native(decoder.TakeAssociatedEndpoint(index), decoder.Get<uint32_t>(slot + 4));
    return true;
  }
};

// The associated form of the 4-byte receiver slot: an index alone, written, validated and read
// against the associated endpoint list.
template <typename I, bool kNullable>
struct Serializer<PendingAssociatedReceiverKind<I>, kNullable> {
  using Native = PendingAssociatedReceiver<I>;
  static constexpr size_t kSlotSize = 4;
  static constexpr NullContext::Where kArrayWhere = NullContext::kArrayOfHandles;
  static void Write(Native& value, Encoder& encoder, size_t slot) {
    encoder.Put<uint32_t>(slot, value.is_valid()
                                    ? encoder.AttachAssociatedEndpoint(value.PassHandle())
                                    : kEncodedInvalidHandle);
  }
  static bool Validate(ValidationContext& context, size_t slot, const NullContext& where) {
    return ValidateHandleSlot(context, slot, kNullable, where, true);
  }
  // "None" gives a default-constructed receiver; otherwise the endpoint moves from the decoder
  // into the new receiver, which then owns it.
  static bool Read(Decoder& decoder, size_t slot, Native* out) {
    uint32_t index = decoder.Get<uint32_t>(slot);
    *out = index == kEncodedInvalidHandle ? Native() : Native(decoder.TakeAssociatedEndpoint(index));
    return true;
  }
};

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_HANDLE_SERIALIZATION_H_
