// The product's main delegate: how the content main loop asks the product
// what to do at each stage of start-up. Built on RedozeMain's stack in every
// process; lives until RedozeMain returns.
#ifndef DUREZEVI_SRC_APP_TALVEX_MAIN_DELEGATE_H_
#define DUREZEVI_SRC_APP_TALVEX_MAIN_DELEGATE_H_

#include "content/public/app/content_main_delegate.h"

class TalvexMainDelegate : public content::ContentMainDelegate {
 public:
  TalvexMainDelegate();
  TalvexMainDelegate(const TalvexMainDelegate&) = delete;
  TalvexMainDelegate& operator=(const TalvexMainDelegate&) = delete;
  ~TalvexMainDelegate() override;
};

#endif  // DUREZEVI_SRC_APP_TALVEX_MAIN_DELEGATE_H_
