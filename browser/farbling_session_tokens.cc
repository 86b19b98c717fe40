/*
 * Draws both tokens in the initializer list, as const members require.
 */
#include "browser/farbling_session_tokens.h"

#include "base/rand_util.h"

namespace zelko {

FarblingSessionTokens::FarblingSessionTokens()
    : first_(base::RandUint64()), second_(base::RandUint64()) {}

}  // namespace zelko
