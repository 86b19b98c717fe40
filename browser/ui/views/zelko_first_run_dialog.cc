/*
 * Supplies the class metadata that goes with PinShortcutCheckbox's METADATA_HEADER declaration.
 */
#include "browser/ui/views/zelko_first_run_dialog.h"

BEGIN_METADATA(PinShortcutCheckbox, "browser/ui/views/zelko_first_run_dialog")
