/*
 * Maps palette command ids to names and message ids through one constant table searched by id.
 * GetCommandNameForId and GetCommandNameMessageId both go through FindRow, so an id known to one
 * is known to the other, and they turn its null into an empty string or 0. Names are stored with
 * their mnemonic markers, and StripMnemonic takes the marker out at each lookup. The one thing
 * built at run time is the pattern StripMnemonic uses, made on its first call.
 */
#include "browser/ui/commander/command_names.h"

#include <algorithm>
#include <iterator>

#include "re2/re2.h"

namespace commander {
namespace {

// Rows must stay in strictly ascending order of command_id. A new row goes in at its sorted place,
// not at the end, or the binary search in FindRow can miss it or its neighbours.
struct CommandName {
  // The ids have gaps, such as the one from 33003 to 33006, so an id cannot serve as an index into
  // the table.
  int command_id;
  // Follows no rule that could replace the column: 34000 has 12304, 34001 has 279 and 34012 has
  // 58005. No row uses 0, which leaves 0 free to mean "not found" in GetCommandNameMessageId.
  unsigned message_id;
  // The English text of the message.
  const char* name;
};

// Sorted by command id; exactly the ids of kPaletteCommandIds.
constexpr CommandName kCommandNameTable[] = {
    {33000, 58741, "Back"},
    {33001, 58742, "Forward"},
    {33002, 58000, "Reload"},
    {33003, 58001, "Home"},
    {33006, 58002, "Stop loading"},
    {33007, 58003, "Reload bypassing cache"},
    {33009, 58004, "Empty cache and hard reload"},
    {34000, 12304, "&New window"},
    {34001, 279, "New private window"},
    {34012, 58005, "Close window"},
    {34014, 58006, "New tab"},
    {34015, 58007, "Close tab"},
    {34016, 58008, "Select next tab"},
    {34017, 58009, "Select previous tab"},
    {34018, 58010, "Select tab 1"},
    {34019, 58011, "Select tab 2"},
    {34020, 58012, "Select tab 3"},
    {34021, 58013, "Select tab 4"},
    {34022, 58014, "Select tab 5"},
    {34023, 58015, "Select tab 6"},
    {34024, 58016, "Select tab 7"},
    {34025, 58017, "Select tab 8"},
    {34026, 58018, "Select last tab"},
    {34027, 58019, "Duplicate tab"},
    {34028, 58020, "Reopen closed tab"},
    {34029, 58021, "Show as tab"},
    {34030, 58022, "Full screen"},
    {34031, 58023, "E&xit"},
    {34032, 58024, "Move tab to the right"},
    {34033, 58025, "Move tab to the left"},
    {34035, 58026, "Search tabs"},
    {34046, 58027, "Minimize window"},
    {34047, 58028, "Maximize window"},
    {34048, 58029, "Bring all windows to front"},
    {34049, 58030, "Name window"},
    {34053, 58031, "Mute site"},
    {34054, 58032, "Pin tab"},
    {34060, 58033, "Close tabs to the right"},
    {34061, 58034, "Close other tabs"},
    {34062, 58035, "Add tab to new group"},
    {34063, 58036, "Close tabs to the left of this tab"},
    {35000, 58037, "Bookmark this tab"},
    {35001, 58038, "Bookmark all tabs"},
    {35002, 58039, "View page source"},
    {35003, 58040, "Print"},
    {35004, 58041, "Save page as"},
    {35006, 58042, "Email page link"},
    {35007, 58043, "Bookmark open tabs"},
    {35009, 58044, "Translate"},
    {35011, 58045, "Cast"},
    {35012, 58046, "Copy URL"},
    {35013, 58047, "Paste and go"},
    {35014, 58048, "Zoom"},
    {35021, 58049, "Install page as app"},
    {35022, 58050, "Send tab to your devices"},
    {35023, 58051, "Show QR code"},
    {35024, 58052, "Open as app"},
    {35026, 58053, "Open in new tab"},
    {35028, 58054, "Take a screenshot"},
    {35031, 58055, "Show page info"},
    {35041, 58056, "Show history side panel"},
    {35042, 58057, "Show bookmarks side panel"},
    {35043, 58058, "Open side panel"},
    {35356, 58059, "Open guest profile"},
    {35357, 58060, "Add new profile"},
    {36000, 58061, "Cut"},
    {36001, 58062, "Copy"},
    {36003, 58063, "Paste"},
    {37000, 58064, "Find"},
    {37001, 58065, "Find next"},
    {37002, 58066, "Find previous"},
    {37003, 58067, "Close find bar"},
    {38001, 58068, "Zoom in"},
    {38002, 58069, "Reset zoom"},
    {38003, 58070, "Zoom out"},
    {39000, 58071, "Focus toolbar"},
    {39001, 58072, "Focus location bar"},
    {39002, 58073, "Focus search"},
    {39003, 58074, "Focus menu bar"},
    {39004, 58075, "Focus next pane"},
    {39005, 58076, "Focus previous pane"},
    {39006, 58077, "Focus bookmarks bar"},
    {39007, 58078, "Focus inactive popup"},
    {39009, 58079, "Focus web contents"},
    {40000, 58080, "Open file"},
    {40002, 58081, "Create shortcut"},
    {40004, 58082, "Developer tools"},
    {40005, 58083, "Developer tools: console"},
    {40006, 58084, "Task manager"},
    {40007, 58085, "Developer tools: devices"},
    {40008, 58086, "Developer tools: toggle"},
    {40009, 58087, "Show bookmarks bar"},
    {40010, 58088, "History"},
    {40011, 58089, "Bookmark manager"},
    {40012, 58090, "Downloads"},
    {40013, 58091, "Clear browsing data"},
    {40014, 58092, "Import bookmarks and settings"},
    {40015, 58093, "Settings"},
    {40016, 58094, "Manage search engines"},
    {40017, 58095, "Password manager"},
    {40018, 58096, "About Talvex"},
    {40019, 58097, "Help: keyboard shortcuts"},
    {40021, 58098, "Show profile menu"},
    {40022, 58099, "Manage extensions"},
    {40023, 58100, "Developer tools: inspect element"},
    {40024, 58101, "Sign in"},
    {40134, 58102, "Toggle full screen toolbar"},
    {40237, 58103, "Developer tools: toggle dock side"},
    {40240, 58104, "Tabs from other devices"},
    {40248, 58105, "Tab search"},
    {40250, 58106, "Customize this browser"},
    {40251, 58107, "Close profile"},
    {40253, 58108, "Show safety check"},
    {40254, 58109, "Manage account"},
    {40255, 58110, "Manage payment methods"},
    {40256, 58111, "Show reading list"},
    {40259, 58112, "Manage saved addresses"},
    {40260, 58113, "Show saved tab groups"},
    {40264, 58114, "Show tab groups in bookmarks bar"},
    {40266, 58115, "Performance"},
    {51000, 58116, "Bookmark: open"},
    {51001, 58117, "Bookmark: open all"},
    {51002, 58118, "Bookmark: open all in new window"},
    {51003, 58119, "Bookmark: open all in private window"},
    {51004, 58120, "Bookmark: edit"},
    {51005, 58121, "Bookmark: remove"},
    {51006, 58122, "Bookmark: copy"},
    {51007, 58123, "Bookmark: paste"},
    {51008, 58124, "Bookmark: bookmark manager"},
    {51009, 58125, "Bookmark: add page"},
    {51010, 58126, "Bookmark: add folder"},
    {51011, 58127, "Bookmark: cut"},
    {51012, 58128, "Bookmark: new folder"},
    {51013, 58129, "Bookmark: always show bookmarks bar"},
    {51014, 58130, "Bookmark: show apps shortcut"},
    {51016, 58131, "Bookmark: show managed bookmarks"},
    {51019, 58132, "Bookmark: add to reading list"},
    {51020, 58133, "Bookmark: add page to reading list"},
    {51100, 58134, "Copy link to highlight"},
    {52500, 58135, "Writing direction"},
    {52501, 58136, "Emoji and symbols"},
    {52510, 58137, "Spelling and grammar"},
    {52511, 58138, "Check spelling while typing"},
    {53251, 58139, "Manage passwords"},
    {56000, 56151, "Rewards"},
    {56002, 58140, "New Tor connection for site"},
    {56003, 58141, "New private window with Tor"},
    {56005, 58142, "Sync"},
    {56006, 58143, "Wallet"},
    {56009, 58144, "Report a broken site"},
    {56026, 58145, "Show wallet panel"},
    {56027, 58146, "Close wallet panel"},
    {56028, 58147, "VPN"},
    {56030, 58148, "Send VPN feedback"},
    {56031, 58149, "About VPN"},
    {56032, 58150, "Manage VPN plan"},
    {56033, 58151, "Toggle VPN"},
    {56034, 58152, "Show playlist"},
    {56040, 58153, "Copy clean link"},
    {56041, 58154, "Toggle tab mute"},
    {56042, 58155, "Toggle side panel position"},
    {56044, 58156, "Toggle sidebar"},
    {56045, 58157, "Toggle vertical tabs"},
    {56046, 58158, "Toggle window title with vertical tabs"},
    {56047, 58159, "Configure news"},
    {56048, 58160, "Configure keyboard shortcuts"},
    {56050, 58161, "Talk"},
    {56201, 58162, "Always show bookmarks bar"},
    {56202, 58163, "Show bookmarks bar only on new tab page"},
    {56203, 58164, "Never show bookmarks bar"},
    {56204, 58165, "Toggle shields"},
    {56205, 58166, "Toggle JavaScript"},
    {56206, 58167, "Show shields panel"},
    {56207, 58168, "Group tabs on the same site"},
    {56208, 58169, "Move group to new window"},
    {56209, 58170, "Close duplicate tabs"},
    {56210, 12289, "Close tabs to the left"},
    {56211, 58171, "Close unpinned tabs"},
    {56212, 58172, "Add all tabs to a new group"},
    {56215, 58173, "Toggle vertical tabs expanded"},
    {56220, 58174, "Mute all tabs"},
    {56221, 58175, "Mute other tabs"},
    {56222, 58176, "Unmute all tabs"},
    {56223, 58177, "Scroll to top"},
    {56224, 58178, "Scroll to bottom"},
    {56225, 58179, "Send tab to self"},
    {56300, 58180, "Toggle all bookmarks button"},
    {56301, 58181, "Command palette"},
    {56302, 58182, "Group ungrouped tabs"},
    {56303, 58183, "Ungroup group"},
    {56304, 58184, "Remove tab from group"},
    {56305, 58185, "Ungroup all tabs"},
    {56306, 58186, "Name group"},
    {56307, 58187, "New tab in group"},
    {56308, 58188, "Toggle group expanded"},
    {56309, 58189, "Close ungrouped tabs"},
    {56310, 58190, "Close tabs not in current group"},
    {56311, 58191, "Close group"},
    {56320, 58192, "Bring all tabs to this window"},
    {56325, 58193, "New split view"},
    {56326, 58194, "Tile tabs"},
    {56327, 58195, "Break tile"},
    {56350, 58881, "AI chat"},
};

// Binary search, so about two hundred rows take some eight comparisons. The result points into the
// constant table: it stays valid for the life of the program and the caller does not own it. Null
// means that the id has no row.
const CommandName* FindRow(int command_id) {
  const CommandName* it = std::lower_bound(
      std::begin(kCommandNameTable), std::end(kCommandNameTable), command_id,
      [](const CommandName& row, int id) { return row.command_id < id; });
  // The search yields the first row whose id is not below the one asked for, which need not be
  // equal: 33004 lands on the row of 33006 and gives null. For an id above 56350 it yields the end
  // of the table, so that test must come before the row is read.
  return it != std::end(kCommandNameTable) && it->command_id == command_id ? it : nullptr;
}

}  // namespace

// A label without a marker comes back unchanged. An ampersand counts as a marker when a character
// other than whitespace follows it, so "Save & close" stays as it is.
std::string StripMnemonic(const std::string& label) {
  // Compiled on the first call and then kept for the life of the program; as a heap object behind
  // a pointer it has no destructor to run at exit. The outer parentheses are the capture group
  // that PartialMatch copies into match. Inside it the escaped brackets are optional, so one
  // pattern finds both "&N" and "(&F)".
  static const re2::RE2* kMnemonic = new re2::RE2(R"((\(?&[^\s]\)?))");
  std::string match;
  if (!re2::RE2::PartialMatch(label, *kMnemonic, &match)) {
    return label;
  }
  std::string result = label;
  // After a match the string holds at least the ampersand and one character, so front() has
  // something to read. A leading bracket means that the mnemonic stands beside the word instead of
  // in it, so "(&F)" goes as a whole.
  if (match.front() == '(') {
    result.erase(result.find(match), match.size());
  } else {
    // Here the marked letter belongs to the word, so it stays and the ampersand alone goes:
    // "E&xit" becomes "Exit".
    result.erase(result.find('&'), 1);
  }
  return result;
}

// The text is the English one held in the table; the message id is not consulted, so the result
// does not depend on the language of the interface.
std::string GetCommandNameForId(int command_id) {
  const CommandName* row = FindRow(command_id);
  // No name in the table is empty, so an empty result tells the caller that the id has no row.
  return row ? StripMnemonic(row->name) : std::string();
}

// Hands on the stored number as it is: 34001 gives 279. A caller has to test for 0 before using
// the result as a message id.
unsigned GetCommandNameMessageId(int command_id) {
  const CommandName* row = FindRow(command_id);
  return row ? row->message_id : 0;
}

}  // namespace commander
