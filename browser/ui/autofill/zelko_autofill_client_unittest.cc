// Autofill's answers in the tabs of real windows of every kind: address
// autofill and the filling of address and card forms follow the profile's
// switches, and in private and Tor windows also the user's choice for them.
#include "browser/ui/autofill/zelko_autofill_client.h"

#include "browser/test/zelko_process_windows_test_base.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/ui/tab_strip_model.h"

namespace autofill {
namespace {

class ZelkoAutofillClientTest : public ZelkoProcessWindowsTestBase {};

// Runs five switch settings in each of four window kinds, with three answers checked per
// combination: the client's for addresses, and the manager's for addresses and for cards.
TEST_F(ZelkoAutofillClientTest, PrivateAndTorWindowsFillOnlyWhenTheUserAllows) {
  const struct {
    const char* name;
    Kind kind;
    BrowserProfileType type;
    // True where the private-window preference has a say; elsewhere its value must make no
    // difference.
    bool private_rule;
  } kinds[] = {
      {"normal", Kind::kNormal, BrowserProfileType::kRegular, false},
      {"guest", Kind::kGuest, BrowserProfileType::kGuest, false},
      {"private", Kind::kPrivate, BrowserProfileType::kIncognito, true},
      {"Tor", Kind::kTor, BrowserProfileType::kOtherOffTheRecord, true},
  };
  // The rows vary addresses and cards separately, so an answer that read the wrong switch would
  // show up.
  const struct {
    bool addresses;
    bool cards;
    bool private_windows;
  } switches[] = {
      {true, true, true}, {true, true, false}, {false, true, true},
      {true, false, false}, {false, false, false},
  };
  for (const auto& kind : kinds) {
    Browser* browser = Open(ProfileOf(kind.kind));
    content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
    // The cast succeeds only if the installed factory built this tab's client; the manager's cast
    // below proves the same for CreateBrowserAutofillManager.
    auto* client = dynamic_cast<ZelkoRedozeAutofillClient*>(RedozeAutofillClient::FromWebContents(tab));
    ASSERT_TRUE(client) << kind.name;
    EXPECT_EQ(kind.type, client->GetProfileType()) << kind.name;
    ASSERT_TRUE(dynamic_cast<ZelkoBrowserAutofillManager*>(client->GetManager()));
    // Made once per tab.
    EXPECT_EQ(client->GetManager(), client->GetManager());
    EXPECT_EQ(nullptr, client->GetAutofillOptimizationGuide());
    PrefService* prefs = client->GetPrefs();
    ASSERT_TRUE(prefs);
    for (const auto& s : switches) {
      SCOPED_TRACE(testing::Message() << kind.name << " addresses " << s.addresses << " cards "
                                      << s.cards << " private windows " << s.private_windows);
      // All three are written on each round, so nothing carries over from the previous row.
      prefs->SetBoolean(kAutofillProfileEnabled, s.addresses);
      prefs->SetBoolean(kAutofillCreditCardEnabled, s.cards);
      prefs->SetBoolean(kAutofillPrivateWindowsPref, s.private_windows);
      // For Tor with {true, true, false} this is !true || false, so all three answers must be
      // false. A normal window with the same row gives !false, so both switches count as they are.
      const bool allowed_here = !kind.private_rule || s.private_windows;
      EXPECT_EQ(s.addresses && allowed_here, client->IsAutofillProfileEnabled());
      EXPECT_EQ(s.addresses && allowed_here, client->GetManager()->IsAutofillEnabled(FormType::kAddress));
      EXPECT_EQ(s.cards && allowed_here, client->GetManager()->IsAutofillEnabled(FormType::kCreditCard));
    }
  }
}

}  // namespace
}  // namespace autofill
