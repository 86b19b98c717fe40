// Dialogs opened and closed by a page's script, through the frame's real
// objects. jsdom has none of show(), showModal(), close() or
// requestClose(): the values are the HTML standard's, written here.
#include <string>

#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

class DialogElementTest : public SitePageTest {
 protected:
  std::string PageMarkup() const override {
    return "<!DOCTYPE html><body><button id=outside>o</button>"
           "<dialog id=d><p>text</p><input id=first><input id=auto autofocus>"
           "<form method=dialog><button id=ok value=yes>ok</button>"
           "<button id=plain>plain</button></form></dialog>"
           "<dialog id=e><button id=inner>i</button></dialog>"
           "<script>const $ = id => document.getElementById(id);"
           "window.heard = [];"
           "for (const id of ['d', 'e']) for (const type of ['close', 'cancel'])"
           "  $(id).addEventListener(type, ev => heard.push([id, ev.type, ev.isTrusted,"
           "    ev.bubbles, ev.cancelable, $(id).open].join(':')));"
           "const state = id => [$(id).open, $(id).matches(':modal'),"
           "  document.activeElement.id || document.activeElement.localName,"
           "  JSON.stringify($(id).returnValue)].join();"
           "const attempt = f => { try { f(); return 'ok'; } catch (e) { return e.name; } };"
           "</script></body>";
  }

  // The page's `heard` once it reads `expected`, else as it reads after
  // about a second (close is fired as a task).
  std::string HeardOnceItReads(const std::string& expected) {
    std::string heard;
    for (int attempt = 0; attempt < 100; ++attempt) {
      heard = site_.EvaluateString("heard.join(' ')");
      if (heard == expected) {
        break;
      }
      base::PlatformThread::Sleep(base::Milliseconds(10));
    }
    return heard;
  }
};

// In order, one page: a dialog shown and closed, shown modal (the rest of
// the document inert), closed by its form, refused where HTML refuses.
TEST_F(DialogElementTest, DialogsOpenAndCloseAsHtmlSays) {
  const ExpressionCase kCases[] = {
      {"($('outside').focus(), state('d'))", "false,false,outside,\"\""},
      // show(): open, not modal; the autofocus descendant takes the focus.
      {"($('d').show(), state('d'))", "true,false,auto,\"\""},
      {"attempt(() => $('d').show())", "ok"},
      {"attempt(() => $('d').showModal())", "InvalidStateError"},
      {"($('outside').focus(), document.activeElement.id)", "outside"},
      // close(): the return value given; the focus was outside, so it stays.
      {"($('d').close('one'), state('d'))", "false,false,outside,\"one\""},
      {"($('d').close('two'), $('d').returnValue)", "one"},
      // showModal(): modal, :modal, everything outside inert.
      {"($('d').showModal(), state('d'))", "true,true,auto,\"one\""},
      {"document.querySelector(':modal') === $('d')", "true"},
      {"($('outside').focus(), document.activeElement.id)", "auto"},
      {"($('first').focus(), document.activeElement.id)", "first"},
      {"attempt(() => $('d').showModal()) + ' ' + attempt(() => $('d').show())",
       "ok InvalidStateError"},
      // A second modal dialog is on top: the first is inert under it.
      {"($('e').showModal(), state('e'))", "true,true,inner,\"\""},
      {"($('first').focus(), document.activeElement.id)", "inner"},
      // Closing the top one gives the focus back to where it was.
      {"($('e').close(), [state('e'), document.activeElement.id].join(' '))",
       "false,false,first,\"\" first"},
      // The form of method "dialog" closes its dialog with the button's
      // value, and the focus goes back to before the modal dialog opened.
      {"($('ok').click(), state('d'))", "false,false,outside,\"yes\""},
      {"($('d').showModal(), $('plain').click(), state('d'))", "false,false,outside,\"yes\""},
      {"($('d').returnValue = 'set', $('d').returnValue)", "set"},
      // A modal dialog that leaves the tree takes its inertness with it.
      {"($('d').showModal(), $('d').remove(), $('outside').focus(),"
       " [document.activeElement.id, document.querySelector(':modal')].join())",
       "outside,"},
      {"attempt(() => document.createElement('dialog').showModal())", "InvalidStateError"},
      {"(dlg => (dlg.show(), dlg.open))(document.createElement('dialog'))", "true"},
      // requestClose(): a canceled cancel keeps it open.
      {"($('e').show(), $('e').addEventListener('cancel', ev => ev.preventDefault(), {once: true}),"
       " $('e').requestClose('no'), [$('e').open, $('e').returnValue].join())",
       "true,"},
      {"($('e').requestClose('bye'), [$('e').open, $('e').returnValue].join())", "false,bye"},
      // A modal dialog whose open attribute the page takes away is closed
      // to the document; one with nothing to focus leaves no focus behind it.
      {"($('e').showModal(), $('e').removeAttribute('open'), $('outside').focus(),"
       " [document.activeElement.id, document.querySelector(':modal')].join())",
       "outside,"},
      {"(dlg => { document.body.append(dlg); $('outside').focus(); dlg.showModal();"
       " const active = document.activeElement.localName; dlg.close(); dlg.remove();"
       " return active; })(document.createElement('dialog'))",
       "body"},
      // Opened in a document of its own, then moved here and dropped: the
      // other document forgets it.
      {"(() => { const other = document.implementation.createHTMLDocument('');"
       " let dlg = other.createElement('dialog'); other.body.append(dlg); dlg.show();"
       " document.body.append(dlg); dlg.remove(); dlg = null;"
       " other.body.append(other.createElement('p')); other.body.lastChild.remove();"
       " return other.querySelectorAll(':modal').length; })()",
       "0"},
      {"attempt(() => HTMLDialogElement.prototype.show.call(document.body))", "TypeError"},
      {"attempt(() => HTMLDialogElement.prototype.close.call({}))", "TypeError"},
  };
  ExpectEachExpression(site_, "", kCases);
  // close fires as a task after each close (not at close() of a closed
  // dialog), trusted, neither bubbling nor cancelable; cancel at once and
  // cancelable.
  EXPECT_EQ(HeardOnceItReads("d:close:true:false:false:false e:close:true:false:false:false "
                             "d:close:true:false:false:false d:close:true:false:false:false "
                             "e:cancel:true:false:true:true e:cancel:true:false:true:true "
                             "e:close:true:false:false:false"),
            "d:close:true:false:false:false e:close:true:false:false:false "
            "d:close:true:false:false:false d:close:true:false:false:false "
            "e:cancel:true:false:true:true e:cancel:true:false:true:true "
            "e:close:true:false:false:false");
}

}  // namespace
}  // namespace content
