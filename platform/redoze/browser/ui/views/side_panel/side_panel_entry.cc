/*
 * Runs an entry's content factory on request and reports its showing and hiding to the observers.
 * No view is kept here: with a factory set, each GetContent call runs it again and passes the
 * result to the caller.
 */
#include "redoze/browser/ui/views/side_panel/side_panel_entry.h"

#include <utility>

#include "ui/views/view.h"

SidePanelEntry::SidePanelEntry(SidePanelEntryId id,
                               std::u16string name,
                               CreateContentCallback create_content)
    : key_(id), name_(std::move(name)), create_content_(std::move(create_content)) {}

SidePanelEntry::~SidePanelEntry() = default;

std::unique_ptr<views::View> SidePanelEntry::GetContent() {
  // Running a null callback would crash, so it is checked first.
  return create_content_ ? create_content_.Run() : nullptr;
}

// Observers must not drop the entry's registry from these notifications:
// the list is being walked.
void SidePanelEntry::OnEntryShown() {
  for (SidePanelEntryObserver& observer : observers_) {
    observer.OnEntryShown(this);
  }
}

void SidePanelEntry::OnEntryHidden() {
  for (SidePanelEntryObserver& observer : observers_) {
    observer.OnEntryHidden(this);
  }
}
