// raw_ptr<T> marks a non-owning pointer member. Here it is a plain pointer;
// the alias keeps class layouts readable and says the pointer does not own.
#ifndef BASE_MEMORY_RAW_PTR_H_
#define BASE_MEMORY_RAW_PTR_H_

namespace base {

enum class RawPtrTraits : unsigned { kEmpty = 0, kMayDangle = 1 };

}  // namespace base

inline constexpr base::RawPtrTraits DanglingUntriaged = base::RawPtrTraits::kMayDangle;
inline constexpr base::RawPtrTraits DisableDanglingPtrDetection =
    base::RawPtrTraits::kMayDangle;

template <typename T, base::RawPtrTraits Traits = base::RawPtrTraits::kEmpty>
using raw_ptr = T*;

#endif  // BASE_MEMORY_RAW_PTR_H_
