// Display names of the palette commands.
#ifndef BROWSER_UI_COMMANDER_COMMAND_NAMES_H_
#define BROWSER_UI_COMMANDER_COMMAND_NAMES_H_

#include <string>

namespace commander {

// The display name of a palette command, with any mnemonic marker removed
// ("&New window" and "Datei(&F)" give "New window" and "Datei"). Empty for
// an id that is not a palette command.
std::string GetCommandNameForId(int command_id);
// The message id of the name in the product's string table; 0 for an id
// that is not a palette command.
unsigned GetCommandNameMessageId(int command_id);
// Removes the first mnemonic marker of `label`.
std::string StripMnemonic(const std::string& label);

}  // namespace commander

#endif  // BROWSER_UI_COMMANDER_COMMAND_NAMES_H_
