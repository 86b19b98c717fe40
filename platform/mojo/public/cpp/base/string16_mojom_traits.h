// std::u16string <-> mojo_base.mojom.String16 (its UTF-16 code units).
#ifndef MOJO_PUBLIC_CPP_BASE_STRING16_MOJOM_TRAITS_H_
#define MOJO_PUBLIC_CPP_BASE_STRING16_MOJOM_TRAITS_H_

#include <string>

#include "mojo/public/mojom/base/string16.mojom.h"

namespace mojo {

// Copies unit by unit without checking surrogate pairs: U+1F600 travels as 0xD83D, 0xDE00, and a
// lone surrogate passes through unchanged. Reading therefore refuses nothing, and it replaces
// whatever `out` held.
template <>
struct TypemapTraits<mojo_base::mojom::String16, std::u16string> {
  static mojo_base::mojom::String16Ptr ToMojom(const std::u16string& in) {
    return mojo_base::mojom::String16::New(std::vector<uint16_t>(in.begin(), in.end()));
  }
  static bool FromMojom(mojo_base::mojom::String16Ptr in, std::u16string* out) {
    out->assign(in->data.begin(), in->data.end());
    return true;
  }
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BASE_STRING16_MOJOM_TRAITS_H_
