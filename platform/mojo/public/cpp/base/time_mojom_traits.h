// base::Time and base::TimeDelta <-> mojo_base.mojom.Time and TimeDelta.
#ifndef MOJO_PUBLIC_CPP_BASE_TIME_MOJOM_TRAITS_H_
#define MOJO_PUBLIC_CPP_BASE_TIME_MOJOM_TRAITS_H_

#include "base/time/time.h"
#include "mojo/public/mojom/base/time.mojom.h"

namespace mojo {

// Both directions count microseconds from the Windows epoch. They must keep the same origin and
// unit, or times would shift between sender and receiver. No value is refused.
template <>
struct TypemapTraits<mojo_base::mojom::Time, base::Time> {
  static mojo_base::mojom::TimePtr ToMojom(const base::Time& in) {
    return mojo_base::mojom::Time::New(in.ToDeltaSinceWindowsEpoch().InMicroseconds());
  }
  static bool FromMojom(mojo_base::mojom::TimePtr in, base::Time* out) {
    *out = base::Time::FromDeltaSinceWindowsEpoch(
        base::TimeDelta::FromMicroseconds(in->internal_value));
    return true;
  }
};

// A span has no origin, only a signed count of microseconds: -1500 milliseconds travels as
// -1500000. As with times, reading accepts whatever number arrives.
template <>
struct TypemapTraits<mojo_base::mojom::TimeDelta, base::TimeDelta> {
  static mojo_base::mojom::TimeDeltaPtr ToMojom(const base::TimeDelta& in) {
    return mojo_base::mojom::TimeDelta::New(in.InMicroseconds());
  }
  static bool FromMojom(mojo_base::mojom::TimeDeltaPtr in, base::TimeDelta* out) {
    *out = base::TimeDelta::FromMicroseconds(in->microseconds);
    return true;
  }
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BASE_TIME_MOJOM_TRAITS_H_
