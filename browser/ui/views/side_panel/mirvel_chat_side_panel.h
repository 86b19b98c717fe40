// The assistant's panel belongs to a tab: each regular tab gets its own
// "kChatUI" entry in its side-panel registry when its helpers attach, so
// the conversation is about that tab's page, and switching tabs switches
// conversations (a tab whose chat is not open shows the window's panel or
// none). The conversation lives with the tab (MirvelTabConversation); the
// panel's view (MirvelChatSidePanelView) shows the page it is about, the
// turns so far and a field to ask in.
//
// The assistant's answers come from its remote service, which this
// browser does not reach: a question is kept in the tab's conversation
// and answered with a notice saying so.
//
// UI thread.
#ifndef BROWSER_UI_VIEWS_SIDE_PANEL_MIRVEL_CHAT_SIDE_PANEL_H_
#define BROWSER_UI_VIEWS_SIDE_PANEL_MIRVEL_CHAT_SIDE_PANEL_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "browser/ui/views/side_panel/zelko_read_later_side_panel_view.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace views {
class Label;
class Textfield;
}

class MirvelTabConversation : public content::WebContentsUserData<MirvelTabConversation> {
 public:
  struct Turn {
    bool from_user = false;
    std::u16string text;
  };
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnConversationChanged() = 0;
  };

  // Longest question kept; longer ones are cut there.
  static constexpr size_t kMaxQuestionLength = 2000;
  // Oldest turns go beyond this many.
  static constexpr size_t kMaxTurns = 100;

  ~MirvelTabConversation() override;

  // Keeps `question` (blank ones are ignored) and its answer; false when
  // nothing was asked.
  bool Ask(const std::u16string& question);
  const std::vector<Turn>& turns() const { return turns_; }
  // The page the conversation is about: the tab's title and address now.
  std::u16string PageTitle() const;
  std::string PageHost() const;
  const GURL& PageURL() const;

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) { observers_.RemoveObserver(observer); }
  // The tab's data may go before the panel's view that shows it.
  base::WeakPtr<MirvelTabConversation> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  WEB_CONTENTS_USER_DATA_KEY_DECL();

 private:
  friend class content::WebContentsUserData<MirvelTabConversation>;
  explicit MirvelTabConversation(content::WebContents* contents);

  std::vector<Turn> turns_;
  base::ObserverList<Observer> observers_;
  base::WeakPtrFactory<MirvelTabConversation> weak_factory_{this};
};

class MirvelChatSidePanelView : public ZelkoSidePanelViewBase,
                                public MirvelTabConversation::Observer {
  METADATA_HEADER(MirvelChatSidePanelView, ZelkoSidePanelViewBase)

 public:
  MirvelChatSidePanelView(content::WebContents* contents, base::RepeatingClosure close_callback);
  ~MirvelChatSidePanelView() override;

  views::Textfield* question_field() const { return question_field_; }
  views::View* page_view() const { return page_view_; }
  views::View* close_button() const { return panel_close_button(); }
  // Sends what the field holds, as the Return key does.
  void SubmitQuestion();

  // MirvelTabConversation::Observer:
  void OnConversationChanged() override;

 protected:
  void Layout() override;

 private:
  const base::WeakPtr<MirvelTabConversation> conversation_;
  views::View* page_view_ = nullptr;
  views::View* turns_view_ = nullptr;
  views::Textfield* question_field_ = nullptr;
};

// Registers the tab's own assistant entry (regular profiles only, as only
// they have the assistant's item); false when the tab gets none.
bool RegisterMirvelChatEntryForTab(content::WebContents* contents);

#endif  // BROWSER_UI_VIEWS_SIDE_PANEL_MIRVEL_CHAT_SIDE_PANEL_H_
