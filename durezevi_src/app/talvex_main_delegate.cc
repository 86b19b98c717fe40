#include "durezevi_src/app/talvex_main_delegate.h"

TalvexMainDelegate::TalvexMainDelegate() = default;
TalvexMainDelegate::~TalvexMainDelegate() = default;
