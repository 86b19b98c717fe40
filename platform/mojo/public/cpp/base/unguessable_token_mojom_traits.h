// base::UnguessableToken <-> mojo_base.mojom.UnguessableToken. An all-zero
// token is refused.
#ifndef MOJO_PUBLIC_CPP_BASE_UNGUESSABLE_TOKEN_MOJOM_TRAITS_H_
#define MOJO_PUBLIC_CPP_BASE_UNGUESSABLE_TOKEN_MOJOM_TRAITS_H_

#include <optional>

#include "base/unguessable_token.h"
#include "mojo/public/mojom/base/unguessable_token.mojom.h"

namespace mojo {

// Carries the token as two halves, high then low. Both directions must keep that order, or a token
// would come back as a different one.
template <>
struct TypemapTraits<mojo_base::mojom::UnguessableToken, base::UnguessableToken> {
  static mojo_base::mojom::UnguessableTokenPtr ToMojom(const base::UnguessableToken& in) {
    return mojo_base::mojom::UnguessableToken::New(in.GetHighForSerialization(),
                                                   in.GetLowForSerialization());
  }
  static bool FromMojom(mojo_base::mojom::UnguessableTokenPtr in, base::UnguessableToken* out) {
    std::optional<base::UnguessableToken> token =
        base::UnguessableToken::Deserialize(in->high, in->low);
    // Deserialize gives no token for halves it does not accept. Returning false here reports the
    // refusal and leaves `out` as it was.
    if (!token)
      return false;
    *out = *token;
    return true;
  }
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BASE_UNGUESSABLE_TOKEN_MOJOM_TRAITS_H_
