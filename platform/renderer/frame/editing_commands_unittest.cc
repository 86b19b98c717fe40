// The editing commands (editing.idl over js/editing.js) in a page, through
// the frame's real objects. jsdom has none, so each row is markup before
// and after a command, written by hand from what browsers agree on: the
// selection marked in text by [ and ] (| when collapsed), and between
// children by { and }.
#include <string>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// Runs the editing commands in a real page and compares what comes back as plain strings. Most
// tests are tables of a page expression and its expected text: load() plants marked markup and the
// selection, a command runs, and show() writes the marks back into the editor and reads its
// markup. Because show() changes the editor, a row has to load afresh before its next command. The
// paste and copy tests go through site_.frame() instead, and read the result from arrays kept on
// the page's window or from what site_.browser() recorded. Listeners and globals stay on the
// window between evaluations, so the preludes guard against adding their listeners twice.
constexpr char kEditingPage[] =
    "<!DOCTYPE html><body><div id=ed contenteditable></div><p id=plain>plain text</p>"
    "<input id=field value=hello><textarea id=area>one two</textarea>"
    "<div id=off contenteditable=false><span id=inner>fixed</span></div></body>";

// load(markup): the editor holds `markup`, the selection where its marks
// were; show(): the editor's markup with the selection marked again.
// row(markup, command, value): the command's result and the markup after.
// events: the input events the editor heard since load().
constexpr char kEditingPrelude[] = R"(
const ed = document.getElementById('ed');
const load = markup => {
  ed.innerHTML = markup;
  const points = {};
  const walk = node => {
    for (let child = node.firstChild; child;) {
      const next = child.nextSibling;
      if (child.nodeType === 3) {
        const text = child.data;
        if (text === '{' || text === '}') {
          points[text] = [node, Array.prototype.indexOf.call(node.childNodes, child)];
          child.remove();
        } else {
          let cut = '';
          for (let i = 0; i < text.length; ++i) {
            const c = text[i];
            if (c === '[' || c === ']' || c === '|') {
              points[c] = [child, cut.length];
            } else {
              cut += c;
            }
          }
          child.data = cut;
        }
      } else {
        walk(child);
      }
      child = next;
    }
  };
  walk(ed);
  const start = points['['] || points['{'] || points['|'];
  const end = points[']'] || points['}'] || points['|'];
  const selection = getSelection();
  selection.removeAllRanges();
  if (start) {
    const range = document.createRange();
    range.setStart(start[0], start[1]);
    range.setEnd(end[0], end[1]);
    selection.addRange(range);
  }
  window.events = [];
};
if (!window.listening) {
  window.listening = true;
  for (const type of ['beforeinput', 'input']) {
    ed.addEventListener(type, e => window.events.push(type + ':' + e.inputType +
        (e.data === null ? '' : ':' + e.data) + (e instanceof InputEvent ? '' : ':not-input') +
        (e.cancelable ? ':c' : '')));
  }
}
const show = () => {
  const selection = getSelection();
  if (selection.rangeCount === 0) { return ed.innerHTML; }
  const range = selection.getRangeAt(0);
  const mark = (node, offset, text) => {
    if (node.nodeType === 3) {
      node.insertData(offset, text);
    } else {
      node.insertBefore(document.createTextNode(text === '[' ? '{' : text === ']' ? '}' : '{}'),
                        node.childNodes[offset] || null);
    }
  };
  const [sn, so, en, eo, collapsed] = [range.startContainer, range.startOffset,
                                       range.endContainer, range.endOffset, range.collapsed];
  if (!ed.contains(sn)) { return ed.innerHTML + ' (selection outside)'; }
  if (collapsed) {
    mark(sn, so, '|');
  } else {
    mark(en, eo, ']');
    mark(sn, so, '[');
  }
  return ed.innerHTML;
};
const row = (markup, command, value) => {
  load(markup);
  const ok = document.execCommand(command, false, value);
  return ok + ' ' + show();
};
const query = (markup, name, kind) => {
  load(markup);
  return String(document['queryCommand' + kind](name));
};
)";

// The page is all this fixture adds to its base. The preludes and rows find their elements by the
// ids in that markup (ed, plain, field, area, off, inner), so changing an id there breaks
// expressions far from it. UserPasteTest derives from this class and so pastes into the same page.
class EditingCommandsTest : public SitePageTest {
 protected:
  std::string PageMarkup() const override { return kEditingPage; }
};

// The inline formats wrap the selected text in their element (joined to a
// like neighbour) and toggle off where all of it has them, cutting an
// element that holds more than the selection.
TEST_F(EditingCommandsTest, InlineFormatsWrapAndUnwrapTheSelectedText) {
  // Trace of the first row: load() strips the marks from "a[bc]d", leaving the text "abcd" with
  // points 1 and 3, and bold wraps characters 1 to 3. show() then puts the closing mark in before
  // the opening one, because a mark inserted at the start would shift the end offset when both lie
  // in one text node. The row that turns styleWithCSS on is followed by one that turns it off, and
  // the last row expects b elements again, so keep that order.
  const ExpressionCase kCases[] = {
      {"row('a[bc]d', 'bold')", "true a<b>[bc]</b>d"},
      {"row('a<b>[bc]</b>d', 'bold')", "true a[bc]d"},
      {"row('<b>a[bc]d</b>', 'bold')", "true <b>a</b>[bc]<b>d</b>"},
      {"row('<strong>[ab]</strong>', 'bold')", "true [ab]"},
      {"row('[a<b>b</b>c]', 'bold')", "true <b>[abc]</b>"},
      {"row('a[b<i>c]d</i>', 'italic')", "true a<i>[bc]d</i>"},
      {"row('[ab]', 'underline')", "true <u>[ab]</u>"},
      {"row('[ab]', 'strikethrough')", "true <strike>[ab]</strike>"},
      {"row('x[2]', 'subscript')", "true x<sub>[2]</sub>"},
      {"row('x<sub>[2]</sub>', 'superscript')", "true x<sup>[2]</sup>"},
      {"row('<span style=\"font-weight: bold\">[ab]</span>', 'bold')", "true [ab]"},
      {"(document.execCommand('styleWithCSS', false, 'true'), row('a[b]', 'bold'))",
       "true a<span style=\"font-weight: bold;\">[b]</span>"},
      {"(document.execCommand('styleWithCSS', false, 'false'), row('a[b]', 'italic'))",
       "true a<i>[b]</i>"},
      {"row('<p>[a</p><p>b]</p>', 'bold')", "true <p><b>[a</b></p><p><b>b]</b></p>"},
  };
  ExpectEachExpression(site_, kEditingPrelude, kCases);
}

// The queries read the formats of the selected text: all of it (state),
// some of it (indeterm), and the values of the valued commands.
TEST_F(EditingCommandsTest, QueriesReadTheSelectedTextsFormats) {
  // The state follows the style in force and not the tag: a b element with normal weight answers
  // false, and a span in italic style answers true. For "<b>[a</b>b]" just one of two characters
  // is bold, so State is false while Indeterm is true. A caret answers for the text it stands in.
  // Supported looks at the name alone, in either case of letters, whereas Enabled depends on the
  // moment, which is why paste is supported and yet not enabled here.
  const ExpressionCase kCases[] = {
      {"query('<b>[ab]</b>', 'bold', 'State')", "true"},
      {"query('<b>[a</b>b]', 'bold', 'State')", "false"},
      {"query('<b>[a</b>b]', 'bold', 'Indeterm')", "true"},
      {"query('<b>a|b</b>', 'bold', 'State')", "true"},
      {"query('<b style=\"font-weight: normal\">[ab]</b>', 'bold', 'State')", "false"},
      {"query('<em>[ab]</em>', 'italic', 'State')", "true"},
      {"query('<span style=\"font-style: italic\">[ab]</span>', 'italic', 'State')", "true"},
      {"query('<font color=\"#ff0000\">[ab]</font>', 'foreColor', 'Value')", "rgb(255, 0, 0)"},
      {"query('[ab]', 'foreColor', 'Value')", "rgb(0, 0, 0)"},
      {"query('<h2>[ab]</h2>', 'formatBlock', 'Value')", "h2"},
      {"query('<ul><li>[a]</li></ul>', 'insertUnorderedList', 'State')", "true"},
      {"query('<ul><li>[a]</li></ul>', 'insertOrderedList', 'State')", "false"},
      {"query('<div style=\"text-align: center\">[a]</div>', 'justifyCenter', 'State')", "true"},
      {"query('<font size=\"5\">[a]</font>', 'fontSize', 'Value')", "5"},
      {"query('[a]', 'defaultParagraphSeparator', 'Value')", "div"},
      {"['bold', 'insertText', 'createLink', 'undo', 'copy', 'selectAll', 'paste', 'BOLD']"
       ".map(c => document.queryCommandSupported(c)).join()",
       "true,true,true,true,true,true,true,true"},
      {"['nonsense', ''].map(c => document.queryCommandSupported(c)).join()", "false,false"},
      {"query('[a]', 'bold', 'Enabled')", "true"},
      {"query('[a]', 'paste', 'Enabled')", "false"},
  };
  ExpectEachExpression(site_, kEditingPrelude, kCases);
}

// Text goes in at the caret (or in place of the selection); markup is
// parsed as a fragment whose scripts never run; the paragraph and line
// commands split lines; deletion takes a character or joins lines.
TEST_F(EditingCommandsTest, InsertingAndDeletingEditTheMarkupAtTheSelection) {
  // Offsets count UTF-16 units: in the row with the surrogate pair the caret stands at 3, and the
  // deletion takes units 1 and 2 together, leaving "ab" with the caret at 1. The backslashes are
  // doubled so that the page's script, not C++, reads the escapes. Bold at a bare caret has no
  // text to wrap, so it shows up in the text inserted next. A line break at the end of a line
  // needs a second br, since a single trailing one shows no new line.
  const ExpressionCase kCases[] = {
      {"row('ab|cd', 'insertText', 'XY')", "true abXY|cd"},
      {"row('a[bc]d', 'insertText', 'Z')", "true aZ|d"},
      {"row('<b>a|</b>', 'insertText', 'b')", "true <b>ab|</b>"},
      {"(load('a|b'), document.execCommand('bold'), document.execCommand('insertText', false, 'X'), show())",
       "a<b>X|</b>b"},
      {"row('a|b', 'insertHTML', '<i>x</i><img src=\"q\" onerror=\"window.ran = 1\">')",
       "true a<i>x</i><img src=\"q\" onerror=\"window.ran = 1\">{}b"},
      {"(row('a|', 'insertHTML', '<script>window.ranScript = 2</script>'), String(window.ranScript))",
       "undefined"},
      {"row('ab|cd', 'insertParagraph')", "true <div>ab</div><div>|cd</div>"},
      {"row('<p>ab|cd</p>', 'insertParagraph')", "true <p>ab</p><p>|cd</p>"},
      {"row('<p>ab|</p>', 'insertParagraph')", "true <p>ab</p><p>{}<br></p>"},
      {"row('<h1>ab|</h1>', 'insertParagraph')", "true <h1>ab</h1><div>{}<br></div>"},
      {"row('ab|cd', 'insertLineBreak')", "true ab<br>{}cd"},
      {"row('ab|', 'insertLineBreak')", "true ab<br>{}<br>"},
      {"row('ab|c', 'delete')", "true a|c"},
      {"row('a|bc', 'forwardDelete')", "true a|c"},
      {"row('a[bc]d', 'delete')", "true a|d"},
      {"row('a\\ud83d\\ude00|b', 'delete')", "true a|b"},
      {"row('|ab', 'delete')", "false |ab"},
      {"row('<p>ab</p><p>|cd</p>', 'delete')", "true <p>ab|cd</p>"},
      {"row('<p>ab|</p><p>cd</p>', 'forwardDelete')", "true <p>ab|cd</p>"},
      {"row('ab<br>|cd', 'delete')", "true ab{}cd"},
      {"row('a|b', 'insertImage', '/i.png')", "true a<img src=\"/i.png\">{}b"},
      {"row('a|b', 'insertImage', '')", "false a|b"},
      {"row('a|b', 'insertHorizontalRule')", "true a<hr>{}b"},
  };
  ExpectEachExpression(site_, kEditingPrelude, kCases);
}

// Links, blocks, lists, indentation, alignment, colours and fonts.
TEST_F(EditingCommandsTest, BlockAndValueCommandsChangeTheSelectedLines) {
  // A font size with a sign counts from the default of 3, so "+9" makes 12 and is held to the top
  // size, 7. Unlink drops the whole link although one of its two letters is selected, while
  // foreColor cuts the old font element and recolours the selected part alone. In the list row
  // with a b element, the closing mark first stands alone after the b, where load() leaves an
  // emptied text node; afterwards the selection ends inside the b. Values a command can't use
  // answer false and leave the markup as it was.
  const ExpressionCase kCases[] = {
      {"row('a[bc]d', 'createLink', 'https://x.test/')",
       "true a<a href=\"https://x.test/\">[bc]</a>d"},
      {"row('a|d', 'createLink', 'https://x.test/')",
       "true a<a href=\"https://x.test/\">https://x.test/</a>{}d"},
      {"row('[ab]', 'createLink', '')", "false [ab]"},
      {"row('<a href=\"/a\">[ab]</a>', 'createLink', '/b')", "true <a href=\"/b\">[ab]</a>"},
      {"row('x<a href=\"/a\">a[b]</a>', 'unlink')", "true xa[b]"},
      {"row('[ab]', 'formatBlock', '<h1>')", "true <h1>[ab]</h1>"},
      {"row('<p>[ab]</p>', 'formatBlock', 'pre')", "true <pre>[ab]</pre>"},
      {"row('<p>[ab]</p>', 'formatBlock', 'span')", "false <p>[ab]</p>"},
      {"row('<div>[a</div><div>b]</div>', 'insertUnorderedList')",
       "true <ul><li>[a</li><li>b]</li></ul>"},
      {"row('[ab]', 'insertOrderedList')", "true <ol><li>[ab]</li></ol>"},
      {"row('<ul><li>[a]</li></ul>', 'insertUnorderedList')", "true <div>[a]</div>"},
      {"row('<ul><li>[a]</li></ul>', 'insertOrderedList')", "true <ol><li>[a]</li></ol>"},
      {"row('<ul><li>[a<b>b</b>]</li></ul>', 'insertUnorderedList')", "true <div>[a<b>b]</b></div>"},
      {"row('<p>[a]</p>', 'indent')",
       "true <blockquote style=\"margin: 0 0 0 40px; border: none; padding: 0px;\"><p>[a]</p>"
       "</blockquote>"},
      {"row('<blockquote><p>[a]</p></blockquote>', 'outdent')", "true <p>[a]</p>"},
      {"row('<p>[a]</p>', 'outdent')", "false <p>[a]</p>"},
      {"row('<p>[a]</p>', 'justifyCenter')", "true <p style=\"text-align: center;\">[a]</p>"},
      {"row('a[b]', 'foreColor', 'red')", "true a<font color=\"#ff0000\">[b]</font>"},
      {"row('a[b]', 'foreColor', 'not a colour')", "false a[b]"},
      {"row('<font color=\"#00ff00\">a[b]</font>', 'foreColor', '#0000ff')",
       "true <font color=\"#00ff00\">a</font><font color=\"#0000ff\">[b]</font>"},
      {"row('a[b]', 'backColor', 'yellow')",
       "true a<span style=\"background-color: rgb(255, 255, 0);\">[b]</span>"},
      {"row('a[b]', 'fontName', 'serif')", "true a<font face=\"serif\">[b]</font>"},
      {"row('a[b]', 'fontSize', '5')", "true a<font size=\"5\">[b]</font>"},
      {"row('a[b]', 'fontSize', '+9')", "true a<font size=\"7\">[b]</font>"},
      {"row('<b>[a</b>b]', 'removeFormat')", "true [ab]"},
      {"(load('a|b'), document.execCommand('selectAll'), show())", "{ab}"},
  };
  ExpectEachExpression(site_, kEditingPrelude, kCases);
}

// Each command fires beforeinput (cancelable: a canceled one changes
// nothing and answers false) and input at the host, InputEvents with the
// change's input type; commands outside an editing host change nothing.
TEST_F(EditingCommandsTest, CommandsFireInputEventsAndStayInsideEditingHosts) {
  // An event is written as its type, its input type, its data unless null, and ":c" when it can be
  // canceled, so beforeinput ends in ":c" and input doesn't. The nearest contenteditable word
  // decides: a false span inside the editor refuses text, and an editable b inside a false span
  // accepts the command. That last row answers true with the same markup because the bold element
  // is the host itself, which stays. The canceled row removes its listener before it returns, or
  // later commands in the page would be canceled too.
  const ExpressionCase kCases[] = {
      {"(row('a[b]', 'bold'), events.join())", "beforeinput:formatBold:c,input:formatBold"},
      {"(row('a|', 'insertText', 'x'), events.join())",
       "beforeinput:insertText:x:c,input:insertText:x"},
      {"(row('a|b', 'delete'), events.join())",
       "beforeinput:deleteContentBackward:c,input:deleteContentBackward"},
      {"(() => { const stop = e => e.preventDefault(); ed.addEventListener('beforeinput', stop);"
       "  const out = row('a[b]', 'bold') + ' ' + events.join();"
       "  ed.removeEventListener('beforeinput', stop); return out; })()",
       "false a[b] beforeinput:formatBold:c"},
      {"(() => { const p = document.getElementById('plain'); getSelection().selectAllChildren(p);"
       "  return document.execCommand('bold') + ' ' + p.innerHTML + ' ' +"
       "         document.queryCommandEnabled('bold'); })()",
       "false plain text false"},
      {"(() => { getSelection().selectAllChildren(document.getElementById('inner'));"
       "  return document.execCommand('insertText', false, 'x') + ' ' +"
       "         document.getElementById('off').innerHTML; })()",
       "false <span id=\"inner\">fixed</span>"},
      {"row('a<span contenteditable=\"false\">[b]</span>', 'insertText', 'x')",
       "false a<span contenteditable=\"false\">[b]</span>"},
      {"row('<span contenteditable=\"false\"><b contenteditable=\"\">[b]</b></span>', 'bold')",
       "true <span contenteditable=\"false\"><b contenteditable=\"\">[b]</b></span>"},
      {"(getSelection().removeAllRanges(), document.execCommand('bold'))", "false"},
      {"document.implementation.createHTMLDocument('').execCommand('selectAll')", "false"},
      {"run(() => Document.prototype.execCommand.call({}, 'bold'))",
       "throw:TypeError:Illegal invocation"},
  };
  // The last row calls run(), which kEditingPrelude doesn't define, so the surface prelude is
  // joined in front. The tests that check for thrown errors do the same.
  ExpectEachExpression(site_, std::string(kSurfacePrelude) + kEditingPrelude, kCases);
}

// A page that replaces the DOM's members and the builtins changes nothing
// the commands do: they use what was there before any page script.
TEST_F(EditingCommandsTest, ThePagesReplacementsChangeNothingTheCommandsDo) {
  // The steps' order matters. load() runs first because it reads firstChild and other members that
  // are about to throw. The two for-of loops finish before Array's iterator is replaced, and the
  // list of kept descriptors is filled and read by index, since push and destructuring would run
  // into the replacements. Members are put back from last to first, and one that had no
  // descriptor, such as "host" on Object.prototype, is deleted. show() comes after that, as it
  // needs the real members. The undo takes back the inserted "Z" and leaves the bold.
  const ExpressionCase kCases[] = {
      {"(() => {"
       "  load('a[bc]d');"
       "  const kept = [];"
       "  const poison = (o, name) => { const d = Object.getOwnPropertyDescriptor(o, name);"
       "    kept[kept.length] = [o, name, d];"
       "    Object.defineProperty(o, name, {configurable: true, get() { throw new Error('read ' + name); },"
       "                                    set() { throw new Error('set ' + name); }}); };"
       "  for (const name of ['insertBefore', 'appendChild', 'removeChild', 'parentNode', 'firstChild',"
       "                      'nextSibling', 'previousSibling', 'nodeType', 'contains', 'cloneNode']) {"
       "    poison(Node.prototype, name); }"
       "  for (const name of ['setAttribute', 'getAttribute', 'localName', 'innerHTML']) {"
       "    poison(Element.prototype, name); }"
       "  poison(CharacterData.prototype, 'data'); poison(Text.prototype, 'splitText');"
       "  poison(Array.prototype, Symbol.iterator); poison(Array.prototype, 'push');"
       "  poison(Object.prototype, 'host'); poison(Object.prototype, 'node');"
       "  poison(Map.prototype, 'get'); poison(String.prototype, 'toLowerCase');"
       "  poison(Document.prototype, 'createElement'); poison(Selection.prototype, 'getRangeAt');"
       "  let out;"
       "  try {"
       "    out = [document.execCommand('bold'), document.queryCommandState('bold'),"
       "           document.execCommand('insertText', false, 'Z'), document.execCommand('undo')];"
       "  } catch (e) { out = ['threw ' + e.message]; }"
       "  for (let i = kept.length - 1; i >= 0; --i) {"
       "    const o = kept[i][0], name = kept[i][1], d = kept[i][2];"
       "    if (d) { Object.defineProperty(o, name, d); } else { delete o[name]; } }"
       "  return out.join() + ' ' + show(); })()",
       "true,true,true,true a<b>bc</b>d{}"},
  };
  ExpectEachExpression(site_, kEditingPrelude, kCases);
}

// Undo and redo walk the commands' own history, with their input types.
TEST_F(EditingCommandsTest, UndoAndRedoWalkTheCommandsHistory) {
  // The markup goes from "ab" to bold "b", then "Z" takes the place of "b" inside the b element.
  // Two undos walk back to "ab". The third finds nothing, which shows that load()'s own change of
  // the markup is no step in the history. It answers false and fires no event, so the filtered
  // list holds two undo pairs and one redo pair.
  const ExpressionCase kCases[] = {
      {"(() => { load('a[b]'); document.execCommand('bold');"
       "  document.execCommand('insertText', false, 'Z');"
       "  const steps = [ed.innerHTML];"
       "  document.execCommand('undo'); steps.push(ed.innerHTML);"
       "  document.execCommand('undo'); steps.push(ed.innerHTML);"
       "  steps.push(document.execCommand('undo'), document.queryCommandEnabled('undo'));"
       "  document.execCommand('redo'); steps.push(ed.innerHTML);"
       "  return steps.join(' ') + ' ' + events.filter(e => /history/.test(e)).join(); })()",
       "a<b>Z</b> a<b>b</b> ab false false a<b>b</b> "
       "beforeinput:historyUndo:c,input:historyUndo,beforeinput:historyUndo:c,input:historyUndo,"
       "beforeinput:historyRedo:c,input:historyRedo"},
  };
  ExpectEachExpression(site_, kEditingPrelude, kCases);
}

// The editing hosts: contentEditable reflects its attribute (refusing
// other words), isContentEditable follows the nearest word, and design
// mode makes the whole document editable.
TEST_F(EditingCommandsTest, EditingHostsComeFromContentEditableAndDesignMode) {
  // Setting contentEditable takes the word in either case of letters and stores it in lower case,
  // and "inherit" removes the attribute instead of storing the word. An unknown word throws there,
  // while designMode ignores one and keeps its value, so "maybe" leaves it "off". The design mode
  // row makes the plain paragraph's text bold and doesn't undo it, so a row added after it can't
  // count on that paragraph's first markup.
  const ExpressionCase kCases[] = {
      {"[ed.contentEditable, document.getElementById('off').contentEditable,"
       " document.getElementById('plain').contentEditable].join()",
       "true,false,inherit"},
      {"[ed.isContentEditable, document.getElementById('inner').isContentEditable,"
       " document.getElementById('plain').isContentEditable].join()",
       "true,false,false"},
      {"(() => { const p = document.getElementById('plain'); p.contentEditable = 'TRUE';"
       "  const out = [p.getAttribute('contenteditable'), p.isContentEditable];"
       "  p.contentEditable = 'inherit'; out.push(p.hasAttribute('contenteditable'));"
       "  return out.join(); })()",
       "true,true,false"},
      {"run(() => { ed.contentEditable = 'yes'; })", "throw:SyntaxError"},
      {"(() => { const before = document.designMode; document.designMode = 'ON';"
       "  const p = document.getElementById('plain'); getSelection().selectAllChildren(p);"
       "  const out = [before, document.designMode, p.isContentEditable,"
       "               document.execCommand('bold'), p.innerHTML];"
       "  document.designMode = 'off'; out.push(document.designMode, p.isContentEditable);"
       "  document.designMode = 'maybe'; out.push(document.designMode);"
       "  return out.join(); })()",
       "off,on,true,true,<b>plain text</b>,off,false,off"},
  };
  ExpectEachExpression(site_, std::string(kSurfacePrelude) + kEditingPrelude, kCases);
}

// A focused text field takes insertText and deletion in its value, at its
// selection, with the input events.
TEST_F(EditingCommandsTest, AFocusedTextFieldTakesTheTextCommands) {
  // In "hello" with the caret at 5, the six characters of " world" leave the caret at 11, which
  // shows that the selection moves past the inserted text. In the textarea, deleting 0 to 4 takes
  // "one " and leaves "two"; the forward deletion at 2 then takes the "o". The field must have the
  // focus first, as the commands otherwise go by the document's selection.
  const ExpressionCase kCases[] = {
      {"(() => { const f = document.getElementById('field'); f.focus(); f.setSelectionRange(5, 5);"
       "  const seen = []; f.oninput = e => seen.push(e.inputType + ':' + e.data);"
       "  const ok = document.execCommand('insertText', false, ' world');"
       "  return [ok, f.value, f.selectionStart, seen.join()].join(); })()",
       "true,hello world,11,insertText: world"},
      {"(() => { const f = document.getElementById('area'); f.focus(); f.setSelectionRange(0, 4);"
       "  document.execCommand('delete'); const a = f.value;"
       "  f.setSelectionRange(2, 2); document.execCommand('forwardDelete');"
       "  return a + '|' + f.value; })()",
       "two|tw"},
  };
  ExpectEachExpression(site_, kEditingPrelude, kCases);
}

// The clipboard's data: a DataTransfer keeps data by format ("text" is
// text/plain), a ClipboardEvent holds one (any other object refused); a
// copy or cut without the user's act fires nothing and answers false.
TEST_F(EditingCommandsTest, ClipboardDataAndEventsAreCheckedAndActless) {
  // Formats are matched without regard to case, so "Text" and "text" both reach text/plain, and an
  // absent format reads as an empty string, the gap between two bars in the first result. Array
  // elements are evaluated from left to right, so clearData() affects just the list of types after
  // it. An unknown dropEffect is ignored and doesn't throw. Copy counts as enabled when text is
  // selected even though running it answers false, because the user's act is checked when the
  // command runs.
  const ExpressionCase kCases[] = {
      {"(() => { const d = new DataTransfer(); d.setData('Text', 'a'); d.setData('text/html', '<b>');"
       "  return [d.getData('text/plain'), d.types.join(), Object.isFrozen(d.types), d.getData('x'),"
       "          (d.clearData('text'), d.types.join()), d.dropEffect, d.effectAllowed].join('|'); })()",
       "a|text/plain,text/html|true||text/html|none|uninitialized"},
      {"(() => { const d = new DataTransfer(); d.dropEffect = 'bogus'; d.effectAllowed = 'move';"
       "  return d.dropEffect + ' ' + d.effectAllowed; })()",
       "none move"},
      {"(() => { const d = new DataTransfer(); const e = new ClipboardEvent('copy', {clipboardData: d});"
       "  return [e.clipboardData === d, e.isTrusted, String(new ClipboardEvent('x').clipboardData),"
       "          e instanceof Event].join(); })()",
       "true,false,null,true"},
      {"run(() => new ClipboardEvent('copy', {clipboardData: {}}))", "throw:TypeError"},
      {"run(() => DataTransfer.prototype.getData.call({}, 'text'))",
       "throw:TypeError:Illegal invocation"},
      {"(() => { load('[ab]'); let heard = 0; const count = () => ++heard;"
       "  document.addEventListener('copy', count); document.addEventListener('cut', count);"
       "  const out = [document.execCommand('copy'), document.execCommand('cut'), heard, ed.innerHTML];"
       "  document.removeEventListener('copy', count); document.removeEventListener('cut', count);"
       "  return out.join(); })()",
       "false,false,0,ab"},
      {"(() => { load('[ab]'); return [document.queryCommandEnabled('copy'),"
       "  document.queryCommandEnabled('paste'), document.execCommand('paste')].join(); })()",
       "true,false,false"},
  };
  ExpectEachExpression(site_, std::string(kSurfacePrelude) + kEditingPrelude, kCases);
}

// The edit a beforeinput announces: getTargetRanges() gives StaticRanges
// of what the edit will change (the selection, or the character a deletion
// at the caret takes, a surrogate pair as one), a new array each call;
// input and the history's steps name none, and no command's event carries
// a DataTransfer.
TEST_F(EditingCommandsTest, BeforeInputNamesTheRangesTheEditWillChange) {
  // StaticRange is kept under another name when this prelude runs, ahead of the row's expression,
  // so the instanceof test still works in the row that replaces window.StaticRange. An event is
  // written as its type, "=", and its ranges as container:offset pairs. The additions "not
  // static", "with data" and "same array" appear just when a rule is broken, so their absence from
  // the expected text is itself a check.
  constexpr char kRanges[] = R"(
const nameOf = node => node === ed ? 'ed' : node.nodeType === 3 ? JSON.stringify(node.data) : node.localName;
const StaticRangeType = StaticRange;
const ranges = (markup, command, value) => {
  load(markup);
  const seen = [];
  const hear = e => {
    const list = e.getTargetRanges();
    seen.push(e.type + '=' + list.map(r => (r instanceof StaticRangeType ? '' : 'not static ') +
        nameOf(r.startContainer) + ':' + r.startOffset + '-' + nameOf(r.endContainer) + ':' +
        r.endOffset).join(';') + (e.dataTransfer === null ? '' : ' with data') +
        (list === e.getTargetRanges() ? ' same array' : ''));
  };
  ed.addEventListener('beforeinput', hear);
  ed.addEventListener('input', hear);
  document.execCommand(command, false, value);
  ed.removeEventListener('beforeinput', hear);
  ed.removeEventListener('input', hear);
  return seen.join(' ');
};
)";
  // For "a", an emoji and "b" with the caret after the emoji, the range runs from 1 to 3, as the
  // emoji is two units long. Its UTF-8 bytes are in a literal that ends before the "b", because a
  // C++ hex escape would otherwise take that letter as another digit. The lone "|" leaves an empty
  // text node, hence the empty name with offsets 0 and 0. The undo row prints empty lists for both
  // events, since a history step names no ranges.
  const ExpressionCase kCases[] = {
      {"ranges('a[bc]d', 'bold')", "beforeinput=\"abcd\":1-\"abcd\":3 input="},
      {"ranges('ab|c', 'delete')", "beforeinput=\"abc\":1-\"abc\":2 input="},
      {"ranges('a|bc', 'forwardDelete')", "beforeinput=\"abc\":1-\"abc\":2 input="},
      {"ranges('a\\u{1F600}|b', 'delete')",
       "beforeinput=\"a\xF0\x9F\x98\x80" "b\":1-\"a\xF0\x9F\x98\x80" "b\":3 input="},
      {"ranges('|\\u{1F600}', 'forwardDelete')",
       "beforeinput=\"\xF0\x9F\x98\x80\":0-\"\xF0\x9F\x98\x80\":2 input="},
      {"ranges('|', 'insertText', 'x')", "beforeinput=\"\":0-\"\":0 input="},
      {"ranges('<b>a[b</b>c]', 'insertHTML', '<i>x</i>')", "beforeinput=\"ab\":1-\"c\":1 input="},
      {"(load('a[b]'), document.execCommand('italic'), ranges('', 'undo'))",
       "beforeinput= input="},
      // The page's replacements of the list iterator, StaticRange and what
      // a dictionary's reads would find change nothing.
      {"(() => { const iterator = Array.prototype[Symbol.iterator], made = window.StaticRange;"
       "  Array.prototype[Symbol.iterator] = function () { throw new Error('iterated'); };"
       "  window.StaticRange = function () { throw new Error('made'); };"
       "  const names = ['startContainer', 'targetRanges', 'dataTransfer'];"
       "  for (let i = 0; i < names.length; ++i) {"
       "    Object.defineProperty(Object.prototype, names[i], {configurable: true,"
       "      get() { throw new Error('read ' + names[i]); }}); }"
       "  let out; try { out = ranges('a[b]', 'bold'); } catch (e) { out = 'threw ' + e.message; }"
       "  Array.prototype[Symbol.iterator] = iterator; window.StaticRange = made;"
       "  for (let i = 0; i < names.length; ++i) { delete Object.prototype[names[i]]; }"
       "  return out; })()",
       "beforeinput=\"ab\":1-\"ab\":2 input="},
  };
  ExpectEachExpression(site_, std::string(kEditingPrelude) + kRanges, kCases);
}

// InputEvent's dataTransfer and targetRanges members, as a page makes
// one: kept as given (a DataTransfer or null; StaticRanges only, not a
// live Range), the list copied on the way in and out.
TEST_F(EditingCommandsTest, InputEventsKeepTheirDataTransferAndTargetRanges) {
  // The list given to the constructor and the list read back are both changed after the event is
  // made, and the length stays 1, so neither shares its array with the event; the range object
  // inside is still the same one. The row that joins dataTransfer into a list prints null as an
  // empty string, just as it would undefined. That is why the following row uses String() to tell
  // the two apart.
  const ExpressionCase kCases[] = {
      {"(() => { const d = new DataTransfer(); const r = new StaticRange({startContainer: ed,"
       "  startOffset: 0, endContainer: ed, endOffset: 0}); const given = [r];"
       "  const e = new InputEvent('beforeinput', {inputType: 'insertFromPaste', dataTransfer: d,"
       "                                           targetRanges: given});"
       "  given.push(r); const out = e.getTargetRanges(); out.push(r);"
       "  return [e.dataTransfer === d, e.getTargetRanges().length, e.getTargetRanges()[0] === r,"
       "          e.getTargetRanges() !== e.getTargetRanges(), e.inputType].join(); })()",
       "true,1,true,true,insertFromPaste"},
      {"(() => { const e = new InputEvent('input'); return [e.dataTransfer,"
       "  e.getTargetRanges().length, Array.isArray(e.getTargetRanges())].join(); })()",
       ",0,true"},
      {"String(new InputEvent('input', {dataTransfer: null}).dataTransfer)", "null"},
      {"run(() => new InputEvent('input', {dataTransfer: {}}))", "throw:TypeError"},
      {"run(() => new InputEvent('input', {dataTransfer: new Event('x')}))", "throw:TypeError"},
      {"run(() => new InputEvent('input', {targetRanges: [document.createRange()]}))",
       "throw:TypeError"},
      {"run(() => new InputEvent('input', {targetRanges: [{}]}))", "throw:TypeError"},
      {"run(() => new InputEvent('input', {targetRanges: 5}))", "throw:TypeError"},
      {"run(() => InputEvent.prototype.getTargetRanges.call(new UIEvent('x')))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => Object.getOwnPropertyDescriptor(InputEvent.prototype, 'dataTransfer')"
       "  .get.call(new Event('x')))",
       "throw:TypeError:Illegal invocation"},
      {"[shape(InputEvent.prototype, 'dataTransfer'), shape(InputEvent.prototype,"
       " 'getTargetRanges')].join(' ')",
       "function,undefined,undefined,true,true, undefined,undefined,function,true,true,true"},
  };
  ExpectEachExpression(site_, std::string(kSurfacePrelude) + kEditingPrelude, kCases);
}

// The user's paste (the browser's Frame.Paste): a paste event whose
// read-only clipboardData holds the text and the markup (readable only
// while it runs), then, unless it was canceled, the data where the user
// edits, as insertFromPaste with the data in its input events. Pasted
// markup keeps only harmless elements and attributes: nothing in it runs
// or loads before it is in the page, nor after.
class UserPasteTest : public EditingCommandsTest {
 protected:
  // Pastes `text` and `html` once `setup` (an expression) has run, and
  // answers `result` (an expression) once the page's paste listener ran,
  // or "no paste heard" after about five seconds.
  std::string PasteAndRead(const std::string& setup, const std::string& text,
                           const std::string& html, const std::string& result) {
    // The parts go in this order for a reason. The prelude comes first so that `setup` can call
    // load(), and the recorder comes before `setup` because it empties the arrays and sets
    // cancelPaste to false, which would wipe out a `setup` that turns it on. The function around
    // them keeps the prelude's const names local, so the same text can be evaluated again in this
    // page.
    const std::string ready = site_.EvaluateString(
        "(() => {" + std::string(kEditingPrelude) + kPasteRecorder + "; " + setup +
        "; return 'ready'; })()");
    // A setup that failed is returned as the answer, so the caller's EXPECT_EQ prints what went
    // wrong instead of waiting for a paste that was never sent.
    if (ready != "ready") {
      return ready;
    }
    site_.frame()->Paste(text, html);
    // At most 500 looks, 10 milliseconds apart. The wait is for the paste event and not for a
    // change in the editor, so a canceled paste or one with nowhere to go ends it as well.
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (site_.EvaluateString("String(window.pastes.length > 0)") == "true") {
        // The helpers of the first evaluation were local to its function, so the prelude is given
        // again for `result` to use show(). The recorder is left out here, since running it would
        // empty the arrays about to be read.
        return site_.EvaluateString("(() => {" + std::string(kEditingPrelude) +
                                    "return String(" + result + "); })()");
      }
      base::PlatformThread::Sleep(base::Milliseconds(10));
    }
    return "no paste heard";
  }

  // pastes: what each paste event saw (its kind, trust, types and data);
  // heard: the input events' types, data and DataTransfer's markup.
  static constexpr char kPasteRecorder[] = R"(
window.pastes = []; window.heard = []; window.kept = null;
if (!window.recording) {
  window.recording = true;
  document.addEventListener('paste', e => {
    const d = e.clipboardData;
    d.setData('text/plain', 'changed'); d.clearData();
    pastes.push([e.isTrusted, e instanceof ClipboardEvent, e.cancelable, d.types.join('+'),
                 d.getData('text'), d.getData('text/html')].join(','));
    window.kept = d;
    if (window.cancelPaste) { e.preventDefault(); }
  });
  for (const type of ['beforeinput', 'input']) {
    document.addEventListener(type, e => {
      const d = e.dataTransfer;
      if (d) { d.setData('text/html', 'changed'); }
      heard.push(type + ':' + e.inputType + ':' + e.data + ':' +
                 (d ? d.types.join('+') + '=' + d.getData('text/html') : 'none') + ':' +
                 e.getTargetRanges().length);
    });
  }
}
window.cancelPaste = false;
)";
};

TEST_F(UserPasteTest, ThePasteEventHoldsTheDataAndTheEditingHostTakesIt) {
  // The paste listener tries to change and to clear the data before reading it, and the input
  // listeners try to replace the markup, yet the original values are expected throughout. The data
  // property of the input events is null because the content travels in their DataTransfer.
  // beforeinput names one range and input none. The blank between the last two slashes is
  // kept.getData() after the event: the data can no longer be read by then, though the list of
  // types remains.
  EXPECT_EQ(PasteAndRead("load('a|b')", "pasted", "<b>pasted</b>",
                         "[pastes.join(), heard.join(' '), show(), kept.getData('text'),"
                         " kept.types.join('+')].join(' / ')"),
            "true,true,true,text/plain+text/html,pasted,<b>pasted</b> / "
            "beforeinput:insertFromPaste:null:text/plain+text/html=<b>pasted</b>:1 "
            "input:insertFromPaste:null:text/plain+text/html=<b>pasted</b>:0 / "
            "a<b>pasted</b>{}b /  / text/plain+text/html");
}

TEST_F(UserPasteTest, WhereTheUserPastesDecidesWhatGoesIn) {
  // These rows share one page, so a row that changes more than the editor's content has to put it
  // back: the plain-text row sets contenteditable to its ordinary value again within its result
  // expression. In the field row the text lands at offset 1 of "ab", giving "aXb", and the input
  // events carry it as data, with no DataTransfer and no ranges.
  const struct {
    const char* name;
    const char* setup;
    const char* text;
    const char* html;
    const char* result;
    const char* expected;
  } kCases[] = {
      {"a canceled paste changes nothing", "(load('a|b'), window.cancelPaste = true)", "x", "<i>x</i>",
       "[pastes.length, heard.length, show()].join()", "1,0,a|b"},
      {"text alone goes in as text", "load('a[b]')", "one\ntwo", "",
       "[show(), heard.join(' ')].join(' / ')",
       "aone\ntwo| / beforeinput:insertFromPaste:null:text/plain=:1 "
       "input:insertFromPaste:null:text/plain=:0"},
      {"a plain-text host takes the text of markup",
       "(load('a|'), ed.setAttribute('contenteditable', 'plaintext-only'))", "bold", "<b>bold</b>",
       "(ed.setAttribute('contenteditable', ''), show())", "abold|"},
      {"a focused field takes the text, with the data in the event",
       "(() => { const f = document.getElementById('field'); f.value = 'ab'; f.focus();"
       " f.setSelectionRange(1, 1); })()",
       "X", "<b>X</b>",
       "[document.getElementById('field').value, heard.join(' ')].join(' / ')",
       "aXb / beforeinput:insertFromPaste:X:none:0 input:insertFromPaste:X:none:0"},
      {"nowhere editable, nothing goes in",
       "(getSelection().selectAllChildren(document.getElementById('plain')), window.heard = [])",
       "x", "<b>x</b>", "[pastes.length, heard.length, document.getElementById('plain').innerHTML].join()",
       "1,0,plain text"},
  };
  // `setup` and `result` are single expressions, so setup steps that need statements are wrapped
  // in a function called on the spot.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Focus is dropped before each row's own setup. The field row leaves the input focused, and a
    // focused field takes the paste, so without this the next row's text would end up there
    // instead of at the document's selection.
    EXPECT_EQ(PasteAndRead(std::string("(document.activeElement && document.activeElement.blur(),") +
                               c.setup + ")",
                           c.text, c.html, c.result),
              c.expected);
  }
}

TEST_F(UserPasteTest, PastedMarkupKeepsNothingThatRunsLoadsOrNamesThePagesObjects) {
  // The strings compared are innerHTML, so the order of attributes counts: title stands before
  // href in the result although the source has them the other way round. In the second link the
  // entity becomes a tab, and a URL parser drops tabs and leading spaces, so " JaVa(tab)Script:"
  // still names the script scheme and loses its href. The link itself stays with its text.
  // Elements such as details give way to their content, while iframe, form, svg and template go
  // with theirs, leaving just "k". The tbody comes from the HTML parser.
  const struct {
    const char* name;
    const char* html;
    const char* pasted;  // the editor's markup after
  } kCases[] = {
      {"handlers and scripts go", "<b onclick=\"pwn(1)\">b</b><script>pwn(2)</script>"
       "<img src=\"x.png\" onerror=\"pwn(3)\" alt=a>",
       "<b>b</b><img src=\"x.png\" alt=\"a\">"},
      {"a script URL goes, however spelled",
       "<a href=\"javascript:pwn(4)\">1</a><a href=\" JaVa&#x09;Script:pwn(5)\">2</a>"
       "<a href=\"https://site.test/ok\" title=t>3</a><a href=\"rel/page\">4</a>"
       "<a href=\"data:text/html,x\">5</a>",
       "<a>1</a><a>2</a><a title=\"t\" href=\"https://site.test/ok\">3</a><a href=\"rel/page\">4</a>"
       "<a>5</a>"},
      {"an image's data URL only of a raster type",
       "<img src=\"data:image/png;base64,AA==\"><img src=\"data:image/svg+xml,<svg onload=pwn(6)>\">",
       "<img src=\"data:image/png;base64,AA==\"><img>"},
      {"names, classes and styles go",
       "<p id=\"cookie\" name=\"x\" class=\"c\" style=\"background:url(https://site.test/track)\">p</p>",
       "<p>p</p>"},
      {"embedded documents, forms and foreign content go with what they hold",
       "<iframe srcdoc=\"<script>pwn(7)</script>\"></iframe><form action=\"/steal\"><input name=a>"
       "</form><svg><script>pwn(8)</script></svg><math><mi>x</mi></math><style>*{}</style>"
       "<object data=\"x\"></object><template><b>t</b></template>k",
       "k"},
      {"unknown elements give way to what they hold",
       "<details open ontoggle=\"pwn(9)\"><summary>s</summary>d</details><custom-tag>c</custom-tag>"
       "<font color=red>f</font><!-- comment -->",
       "sdcf"},
      {"a table keeps its cells' spans",
       "<table><tr><td colspan=\"2\" onmouseover=\"pwn(10)\">c</td></tr></table>",
       "<table><tbody><tr><td colspan=\"2\">c</td></tr></tbody></table>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // pwn() is defined before the paste, so a handler that did run would leave its number in
    // `pwned` and not merely fail on an unknown name. load('|') empties the editor, which makes
    // its markup afterwards exactly what the paste put in.
    EXPECT_EQ(PasteAndRead("(window.pwned = [], window.pwn = n => pwned.push(n), load('|'))", "text",
                           c.html, "ed.innerHTML"),
              c.pasted);
  }
  // Nothing ran meanwhile or since: a handler whose element loaded, or
  // failed to, would have had its turn.
  base::PlatformThread::Sleep(base::Milliseconds(300));
  EXPECT_EQ(site_.EvaluateString("String(pwned.length)"), "0");
  // "track" is in the background URL of the style row and "steal" in the action of the form row. A
  // request with either word would mean that markup was acted on although it isn't in the editor
  // afterwards.
  for (const mojom::FetchRequestPtr& request : site_.network().requests) {
    EXPECT_EQ(request->url.find("track"), std::string::npos) << request->url;
    EXPECT_EQ(request->url.find("steal"), std::string::npos) << request->url;
  }
}

// Deep markup is no danger to the browser: the work stack is the script's
// own, and the parser bounds the depth.
TEST_F(UserPasteTest, DeeplyNestedMarkupPastesWithoutHarm) {
  // The spans are never closed, so each one nests in the one before: 20000 of them, or 120000
  // characters, ahead of a single word. Since the parser limits how deep they nest, the comparison
  // below is with another parse of the same markup and not with a fixed count.
  std::string html;
  for (int i = 0; i < 20000; ++i) {
    html += "<span>";
  }
  html += "deep";
  // The editor holds what the page's own parse of the markup holds.
  EXPECT_EQ(PasteAndRead("(load('|'), window.deep = '<span>'.repeat(20000) + 'deep')", "deep", html,
                         "(() => { const d = document.createElement('div'); d.innerHTML = deep;"
                         " return [d.querySelectorAll('span').length === ed.querySelectorAll('span').length,"
                         " d.textContent === ed.textContent].join(); })()"),
            "true,true");
  // A plain sum shows that the page still runs script after the large paste.
  EXPECT_EQ(site_.EvaluateString("String(1 + 1)"), "2");
}

// A copy in the user's act puts the selection's text and its markup on
// the clipboard; a listener's own data may be markup too.
TEST_F(EditingCommandsTest, CopyGivesTheBrowserTheTextAndItsMarkup) {
  site_.frame()->NotifyUserActivation();
  // The act reaches the frame on its own pipe: the copy is tried until it
  // has (refused tries write nothing).
  std::string copied;
  for (int attempt = 0; attempt < 500 && copied != "true"; ++attempt) {
    // The markup is loaded again for each try, so the copy that succeeds has the same selection as
    // the first. It runs from "b" into the b element, which makes the text "bc" and the markup
    // "b<b>c</b>": the b element is closed around just the selected part.
    copied = site_.EvaluateString("(() => {" + std::string(kEditingPrelude) +
                                  "load('a[b<b>c]d</b>'); return String(document.execCommand('copy')); })()");
  }
  ASSERT_EQ(copied, "true");
  // Canceling the copy event makes the listener's data replace the selection's. It sets markup and
  // no text, so the second write is expected to have empty text, and the selected "x" must not
  // appear. The listener is removed at once so that it can't answer a later copy.
  EXPECT_EQ(site_.EvaluateString(
                "(() => {" + std::string(kEditingPrelude) +
                "load('[x]'); const give = e => { e.clipboardData.setData('text/html', '<i>own</i>');"
                " e.preventDefault(); }; document.addEventListener('copy', give);"
                "const ok = document.execCommand('copy'); document.removeEventListener('copy', give);"
                "return String(ok); })()"),
            "true");
  // execCommand's answer of true doesn't mean the browser side has recorded the write yet, so the
  // pending tasks are run until both writes are there, with a limit of about five seconds.
  for (int attempt = 0; attempt < 500 && site_.browser().clipboard_writes.size() < 2; ++attempt) {
    base::RunLoop().RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(10));
  }
  // This is an ASSERT because the lines after it index the list. The exact count also shows that
  // the refused tries in the loop above left no write behind.
  ASSERT_EQ(site_.browser().clipboard_writes.size(), 2u);
  EXPECT_EQ(site_.browser().clipboard_writes[0].text, "bc");
  EXPECT_EQ(site_.browser().clipboard_writes[0].html, "b<b>c</b>");
  EXPECT_TRUE(site_.browser().clipboard_writes[0].user_gesture);
  EXPECT_EQ(site_.browser().clipboard_writes[1].text, "");
  EXPECT_EQ(site_.browser().clipboard_writes[1].html, "<i>own</i>");
}

// navigator.clipboard and ClipboardItem: an item keeps its types and
// data (a string or Blob, or a promise of either) as given; the clipboard
// is read and written only in the user's act, one item of text/plain and
// text/html, and markup read from it is sanitised as pasted markup is.
TEST_F(EditingCommandsTest, TheAsyncClipboardHoldsItemsAndNeedsTheUsersAct) {
  // These rows need no user act and no editor, so they run with the surface prelude alone. The
  // list of types is one frozen array that is the same at each read, unlike an event's target
  // ranges. An item without types is refused, as is an unknown presentationStyle, which otherwise
  // defaults to "unspecified".
  const ExpressionCase kSurface[] = {
      {"[navigator.clipboard === navigator.clipboard, navigator.clipboard instanceof Clipboard,"
       " navigator.clipboard instanceof EventTarget, Object.prototype.toString.call(navigator.clipboard),"
       " ClipboardItem.supports('text/html'), ClipboardItem.supports('image/png')].join()",
       "true,true,true,[object Clipboard],true,false"},
      {"(() => { const item = new ClipboardItem({'text/plain': 'a', 'text/html': Promise.resolve('<b>')});"
       "  return [item.types.join('+'), item.types === item.types, Object.isFrozen(item.types),"
       "          item.presentationStyle, new ClipboardItem({x: ''}, {presentationStyle: 'inline'})"
       "          .presentationStyle].join(); })()",
       "text/plain+text/html,true,true,unspecified,inline"},
      {"run(() => new ClipboardItem({}))", "throw:TypeError"},
      {"run(() => new ClipboardItem(5))", "throw:TypeError"},
      {"run(() => new ClipboardItem({a: ''}, {presentationStyle: 'loud'}))", "throw:TypeError"},
  };
  ExpectEachExpression(site_, std::string(kSurfacePrelude), kSurface);
  // Each call's outcome: "ok" and its value, or the rejection's name.
  const auto outcomes = [this](const std::string& calls) {
    // `calls` is the source of an array of functions, and an outcome is stored by its index, so
    // the order in which the promises settle doesn't matter. The functions are called without a
    // try: one that threw instead of returning a rejected promise would stop the loop, and the
    // later calls would have no outcome. The script ends in '' so that an empty answer means all
    // of them were started.
    const std::string started = site_.EvaluateString(
        "window.outcomes = []; (" + calls + ").forEach((call, i) => call().then("
        "v => { outcomes[i] = 'ok ' + v; }, e => { outcomes[i] = e.name; })); ''");
    // The outcomes are read in a second evaluation, after the promises have had a chance to
    // settle. One still pending would read as an empty string between two bars, which fails the
    // comparison.
    return started.empty() ? site_.EvaluateString("outcomes.join('|')") : started;
  };
  // "café" has four letters and five bytes in UTF-8, so the Blob's size is 5. Writing something
  // that isn't an item gives TypeError even without the user's act, while a proper item gives
  // NotAllowedError, so the argument's type is checked before the act. The last two calls use a
  // wrong receiver and still reject with TypeError through their promise.
  EXPECT_EQ(outcomes(R"([
      () => new ClipboardItem({'text/plain': 'caf\u00e9'}).getType('text/plain').then(b => b.text().then(
                t => [b instanceof Blob, b.type, b.size, t].join())),
      () => new ClipboardItem({'text/plain': new Blob(['x'], {type: 'text/plain'})}).getType('text/plain')
                .then(b => b.size),
      () => new ClipboardItem({'text/plain': 'a'}).getType('text/html'),
      () => navigator.clipboard.readText(),
      () => navigator.clipboard.read(),
      () => navigator.clipboard.writeText('unasked'),
      () => navigator.clipboard.write([new ClipboardItem({'text/plain': 'unasked'})]),
      () => navigator.clipboard.write(['not an item']),
      () => ClipboardItem.prototype.getType.call({}, 'a'),
      () => Clipboard.prototype.readText.call({}),
    ])"),
            "ok true,text/plain,5,caf\xC3\xA9|ok 1|NotFoundError|NotAllowedError|NotAllowedError|"
            "NotAllowedError|NotAllowedError|TypeError|TypeError|TypeError");
  EXPECT_TRUE(site_.browser().clipboard_read_claims.empty()) << "asked the browser without the act";

  // After the user's act (which reaches the frame on a pipe of its own).
  site_.frame()->NotifyUserActivation();
  std::string first;
  // writeText() resolves with undefined, which the helper spells "ok undefined". Until the act has
  // arrived a try gives NotAllowedError and writes nothing, so the loop leaves exactly one write
  // of "first".
  for (int attempt = 0; attempt < 500 && first != "ok undefined"; ++attempt) {
    first = outcomes("[() => navigator.clipboard.writeText('first')]");
  }
  ASSERT_EQ(first, "ok undefined");
  // The test browser's clipboard is set by hand here, after the write, so the reads below get this
  // text and markup and not "first" or "plain". The markup has a handler, a script element and a
  // script link for the read to strip.
  site_.browser().clipboard = {"from the browser",
                               "<b onclick=\"pwn()\">b</b><script>pwn()</script><a href=\"javascript:pwn()\">a</a>"};
  // Of the four writes just the first succeeds: a part may be a promise or a Blob without a type
  // of its own. An unsupported type and a list of two items are both refused with NotAllowedError,
  // and a part whose promise rejects passes on its own error, here RangeError. The read gives one
  // item with both types, its markup reduced to the b element and a link without an address.
  EXPECT_EQ(outcomes(R"([
      () => navigator.clipboard.write([new ClipboardItem({'text/plain': Promise.resolve('plain'),
                                                          'text/html': new Blob(['<i>rich</i>'])})]),
      () => navigator.clipboard.write([new ClipboardItem({'image/png': new Blob([])})]),
      () => navigator.clipboard.write([new ClipboardItem({'text/plain': 'a'}),
                                       new ClipboardItem({'text/plain': 'b'})]),
      () => navigator.clipboard.write([new ClipboardItem({'text/plain': Promise.reject(new RangeError())})]),
      () => navigator.clipboard.readText(),
      () => navigator.clipboard.read().then(items => Promise.all([items.length, items[0].types.join('+'),
                ...items[0].types.map(type => items[0].getType(type).then(b => b.text()))])),
    ])"),
            "ok undefined|NotAllowedError|NotAllowedError|RangeError|ok from the browser|"
            "ok 1,text/plain+text/html,from the browser,<b>b</b><a>a</a>");
  base::RunLoop().RunUntilIdle();
  for (int attempt = 0; attempt < 500 && site_.browser().clipboard_writes.size() < 2; ++attempt) {
    base::RunLoop().RunUntilIdle();
    base::PlatformThread::Sleep(base::Milliseconds(10));
  }
  // Two writes in all: "first" from the loop and "plain" with its markup from the batch. The three
  // failed writes must not show up here, not even in part. writeText() gives no markup, so that
  // field is an empty string.
  ASSERT_EQ(site_.browser().clipboard_writes.size(), 2u);
  EXPECT_EQ(site_.browser().clipboard_writes[0].text, "first");
  EXPECT_EQ(site_.browser().clipboard_writes[0].html, "");
  EXPECT_EQ(site_.browser().clipboard_writes[1].text, "plain");
  EXPECT_EQ(site_.browser().clipboard_writes[1].html, "<i>rich</i>");
  // readText() and read() ask the browser once each, and both say they have the user's act. The
  // extra parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(site_.browser().clipboard_read_claims, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace content
