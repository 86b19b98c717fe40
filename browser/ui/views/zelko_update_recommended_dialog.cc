#include "browser/ui/views/zelko_update_recommended_dialog.h"

#include "browser/mac/sparkle_glue.h"

ZelkoUpdateRecommendedDialog::ZelkoUpdateRecommendedDialog() = default;
ZelkoUpdateRecommendedDialog::~ZelkoUpdateRecommendedDialog() = default;

bool ZelkoUpdateRecommendedDialog::AcceptRestart() {
  // Without a glue (updates turned off) there is nothing to install; the
  // dialog closes all the same.
  if (zelko_update::SparkleGlue* glue = zelko_update::SparkleGlue::SharedSparkleGlue()) {
    glue->Relaunch();
  }
  return true;
}

BEGIN_METADATA(ZelkoUpdateRecommendedDialog, "browser/ui/views/zelko_update_recommended_dialog")
