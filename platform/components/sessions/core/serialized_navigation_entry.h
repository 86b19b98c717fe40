// What a closed tab keeps of one entry of its history.
#ifndef COMPONENTS_SESSIONS_CORE_SERIALIZED_NAVIGATION_ENTRY_H_
#define COMPONENTS_SESSIONS_CORE_SERIALIZED_NAVIGATION_ENTRY_H_

#include <string>

#include "url/gurl.h"

namespace sessions {

struct SerializedNavigationEntry {
  int index = 0;
  GURL virtual_url;
  std::u16string title;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_SERIALIZED_NAVIGATION_ENTRY_H_
