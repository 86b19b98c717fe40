// Network traffic annotations: every request the product makes names the
// feature that sends it, what it sends and why, in a tag made at compile
// time from a unique id and a description.
//
//   constexpr net::NetworkTrafficAnnotationTag kTag =
//       net::DefineNetworkTrafficAnnotation("wallet_rpc", R"(
//         semantics { sender: "Wallet" description: "..." }
//         policy { setting: "..." })");
//
// Only the hash of the unique id travels with a request; the description is
// for reviewers and audit tools.
#ifndef NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_
#define NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_

#include <cstddef>
#include <cstdint>

namespace net {

namespace internal {

// A 31-bit hash of the unique id, stable across builds (FNV-1a, folded).
template <size_t N>
constexpr int32_t ComputeAnnotationHash(const char (&unique_id)[N]) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i + 1 < N; ++i) {
    hash ^= static_cast<uint8_t>(unique_id[i]);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash & 0x7FFFFFFF);
}

inline constexpr int32_t kMissingAnnotationHash = -1;

}  // namespace internal

struct NetworkTrafficAnnotationTag {
  bool is_valid() const { return unique_id_hash_code != internal::kMissingAnnotationHash; }
  friend bool operator==(const NetworkTrafficAnnotationTag&,
                         const NetworkTrafficAnnotationTag&) = default;

  int32_t unique_id_hash_code = internal::kMissingAnnotationHash;
};

// A tag whose semantics are finished by a second part at the call site.
struct PartialNetworkTrafficAnnotationTag {
  int32_t unique_id_hash_code = internal::kMissingAnnotationHash;
  int32_t completing_id_hash_code = internal::kMissingAnnotationHash;
};

// A tag that can be set after construction (for members).
struct MutableNetworkTrafficAnnotationTag {
  MutableNetworkTrafficAnnotationTag() = default;
  explicit MutableNetworkTrafficAnnotationTag(const NetworkTrafficAnnotationTag& tag)
      : unique_id_hash_code(tag.unique_id_hash_code) {}
  explicit operator NetworkTrafficAnnotationTag() const {
    return NetworkTrafficAnnotationTag{unique_id_hash_code};
  }
  bool is_valid() const { return unique_id_hash_code != internal::kMissingAnnotationHash; }

  int32_t unique_id_hash_code = internal::kMissingAnnotationHash;
};

template <size_t N1, size_t N2>
constexpr NetworkTrafficAnnotationTag DefineNetworkTrafficAnnotation(
    const char (&unique_id)[N1], const char (&proto)[N2]) {
  return NetworkTrafficAnnotationTag{internal::ComputeAnnotationHash(unique_id)};
}

// A tag whose hash code was assigned elsewhere (an audited annotation whose
// unique id is not ours to hash): the code travels as given.
template <size_t N>
constexpr NetworkTrafficAnnotationTag DefineNetworkTrafficAnnotationWithHashCode(
    int32_t hash_code, const char (&proto)[N]) {
  return NetworkTrafficAnnotationTag{hash_code};
}

template <size_t N1, size_t N2, size_t N3>
constexpr PartialNetworkTrafficAnnotationTag DefinePartialNetworkTrafficAnnotation(
    const char (&unique_id)[N1], const char (&completing_id)[N2],
    const char (&proto)[N3]) {
  return PartialNetworkTrafficAnnotationTag{
      internal::ComputeAnnotationHash(unique_id),
      internal::ComputeAnnotationHash(completing_id)};
}

template <size_t N1, size_t N2>
constexpr NetworkTrafficAnnotationTag CompleteNetworkTrafficAnnotation(
    const char (&unique_id)[N1], const PartialNetworkTrafficAnnotationTag& partial,
    const char (&proto)[N2]) {
  return NetworkTrafficAnnotationTag{partial.unique_id_hash_code};
}

}  // namespace net

// For tests only.
#define TRAFFIC_ANNOTATION_FOR_TESTS \
  ::net::DefineNetworkTrafficAnnotation("test", "Traffic annotation for unit, browser and other tests")

// Requests whose annotation has not been written yet; never valid.
#define MISSING_TRAFFIC_ANNOTATION ::net::NetworkTrafficAnnotationTag()

#endif  // NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_
