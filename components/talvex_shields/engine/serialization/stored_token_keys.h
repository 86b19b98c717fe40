// The serialized engine keys a bucket that URL tokens find by the SeaHash of
// the token's text, while a filter list keys it by token_hash() of that text
// (host and domain keys are SeaHash values in both). These convert the
// token keys of stored buckets between the two forms, finding each bucket's
// token among the tokens of its filters' texts.
//
// Pure functions: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_STORED_TOKEN_KEYS_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_STORED_TOKEN_KEYS_H_

#include "components/talvex_shields/engine/network_filter_list.h"

namespace adblock {

// Turns the buckets as read from the serialized form into the form a list
// is made from. A bucket whose key is the SeaHash of a token of one of its
// filters is filed under that token's token_hash(); where the key is also
// an included domain of one of its filters (a single-label domain with the
// token's text), the bucket stays under it as well. Every other key (the
// fallback 0, domain keys) stays as it is.
void token_keys_from_stored_form(StoredBuckets& buckets);

// The converse, for a writer of the serialized form: a bucket whose key is
// token_hash() of a token of one of its filters is filed under the SeaHash
// of its text, and a bucket that thereby comes back to a key it was also
// filed under is written once.
void token_keys_to_stored_form(StoredBuckets& buckets);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_STORED_TOKEN_KEYS_H_
