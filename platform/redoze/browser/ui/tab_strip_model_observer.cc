/*
 * Builds the objects that carry a strip change to its observers. Each delta constructor stores its
 * payload together with the matching type, which decides the one getter that returns non-null.
 */
#include "redoze/browser/ui/tab_strip_model_observer.h"

// Stays kSelectionOnly, so every getter returns null.
TabStripModelChange::TabStripModelChange() = default;
TabStripModelChange::TabStripModelChange(Insert delta)
    : type_(kInserted), insert_(std::move(delta)) {}
TabStripModelChange::TabStripModelChange(Remove delta)
    : type_(kRemoved), remove_(std::move(delta)) {}
TabStripModelChange::TabStripModelChange(Move delta) : type_(kMoved), move_(delta) {}
TabStripModelChange::TabStripModelChange(Replace delta) : type_(kReplaced), replace_(delta) {}
TabStripModelChange::TabStripModelChange(const TabStripModelChange&) = default;
TabStripModelChange::~TabStripModelChange() = default;

TabStripSelectionChange::TabStripSelectionChange() = default;
// Both halves start equal, so nothing counts as changed until TabStripModel::NotifyChange fills in
// the new one.
TabStripSelectionChange::TabStripSelectionChange(content::WebContents* contents,
                                                 const ui::ListSelectionModel& model)
    : old_contents(contents), new_contents(contents), old_model(model), new_model(model) {}
TabStripSelectionChange::TabStripSelectionChange(const TabStripSelectionChange&) = default;
TabStripSelectionChange::~TabStripSelectionChange() = default;
