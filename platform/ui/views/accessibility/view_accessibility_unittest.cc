// What a window's views tell an assistive technology: each control's role
// and name as its class gives them, what an owner sets over them, and the
// tree a reader walks (hidden views out, a button read as one node).
#include "ui/views/accessibility/view_accessibility.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "ui/accessibility/ax_node_data.h"
#include "ui/views/controls/button/checkbox.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/views/controls/image_view.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/textfield.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

using ax::mojom::Role;

// Gives each test an initialised widget with an empty contents view that lays its children out
// vertically. Tests put their controls in it through Add.
class ViewAccessibilityTest : public testing::Test {
 protected:
  ViewAccessibilityTest() {
    Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 400, 200);
    widget_.Init(std::move(params));
    contents_ = widget_.SetContentsView(std::make_unique<View>());
    contents_->SetLayoutManager(std::make_unique<BoxLayout>(BoxLayout::Orientation::kVertical));
  }

  // Hands ownership to the contents view and returns a plain pointer of the concrete type, so a
  // test can go on calling that type's own setters.
  template <typename T>
  T* Add(std::unique_ptr<T> view) {
    return contents_->AddChildView(std::move(view));
  }

  // Declared before the widget, so it is constructed first and destroyed last, and the widget
  // lives wholly within it.
  base::test::TaskEnvironment task_environment_;
  Widget widget_;
  View* contents_ = nullptr;
};

// Controls that need a setter are built before the table, because the table holds them as plain
// View pointers, through which the setters of the concrete classes are out of reach.
TEST_F(ViewAccessibilityTest, EachControlHasItsRoleAndName) {
  struct Case {
    const char* what;
    std::unique_ptr<View> view;
    Role role;
    std::u16string name;
  };
  auto icon_button = std::make_unique<Button>(base::DoNothing());
  icon_button->SetTooltipText(u"Reload this page");
  // Text and tooltip are both set here, and the text is expected to win. The next button has empty
  // text, so its tooltip is expected as the name.
  auto text_button = std::make_unique<LabelButton>(base::DoNothing(), u"Use it");
  text_button->SetTooltipText(u"Not the name: the text is");
  auto tooltip_only = std::make_unique<LabelButton>(base::DoNothing(), u"");
  tooltip_only->SetTooltipText(u"Menu");
  // The name given by the owner has to replace the button's text, so "X" must not come back.
  auto named = std::make_unique<LabelButton>(base::DoNothing(), u"X");
  named->SetAccessibleName(u"Close the banner");
  auto field = std::make_unique<Textfield>();
  field->SetPlaceholderText(u"Search or type an address");
  auto image = std::make_unique<ImageView>();
  image->SetTooltipText(u"Secure");
  // Has neither text nor tooltip: the role is still expected, with an empty name.
  auto unnamed = std::make_unique<Button>(base::DoNothing());
  std::vector<Case> cases;
  cases.push_back({"plain view", std::make_unique<View>(), Role::kGenericContainer, u""});
  cases.push_back({"button by tooltip", std::move(icon_button), Role::kButton, u"Reload this page"});
  cases.push_back({"label button by text", std::move(text_button), Role::kButton, u"Use it"});
  cases.push_back({"label button without text", std::move(tooltip_only), Role::kButton, u"Menu"});
  cases.push_back({"name set by owner", std::move(named), Role::kButton, u"Close the banner"});
  cases.push_back({"button without tooltip", std::move(unnamed), Role::kButton, u""});
  cases.push_back({"label", std::make_unique<Label>(u"Bookmarks"), Role::kStaticText, u"Bookmarks"});
  cases.push_back({"text field", std::move(field), Role::kTextField, u"Search or type an address"});
  cases.push_back({"checkbox", std::make_unique<Checkbox>(u"Remember"), Role::kCheckBox, u"Remember"});
  cases.push_back({"separator", std::make_unique<Separator>(), Role::kSplitter, u"Separator"});
  cases.push_back({"image", std::move(image), Role::kImage, u"Secure"});
  // Only the view is moved out of its case; the description, role and name stay there for the
  // checks.
  for (Case& c : cases) {
    View* view = Add(std::move(c.view));
    EXPECT_EQ(view->GetAccessibleRole(), c.role) << c.what;
    EXPECT_EQ(view->GetAccessibleName(), c.name) << c.what;
  }
}

TEST_F(ViewAccessibilityTest, OwnerSettingsWinOverTheClass) {
  auto* button = Add(std::make_unique<LabelButton>(base::DoNothing(), u"Text"));
  // Overrides the role alone, so the name and its kContents source must still be those the
  // button's class gives.
  button->SetAccessibleRole(Role::kPopUpButton);
  ui::AXNodeData data;
  button->GetViewAccessibility().GetAccessibleNodeData(&data);
  EXPECT_EQ(data.role, Role::kPopUpButton);
  EXPECT_EQ(data.name, u"Text");
  EXPECT_EQ(data.name_from, ax::mojom::NameFrom::kContents);

  // An empty name set on purpose hides the text; it is marked so.
  button->GetViewAccessibility().SetName(u"");
  // Reusing `data` is fine because GetAccessibleNodeData resets it before filling it, so nothing
  // from the earlier read is left over.
  button->GetViewAccessibility().GetAccessibleNodeData(&data);
  EXPECT_EQ(data.name, u"");
  // SetName was called with its default source, kAttribute; the empty text is expected to turn
  // that into kAttributeExplicitlyEmpty.
  EXPECT_EQ(data.name_from, ax::mojom::NameFrom::kAttributeExplicitlyEmpty);

  // States follow the view.
  button->SetEnabled(false);
  button->GetViewAccessibility().GetAccessibleNodeData(&data);
  EXPECT_EQ(data.restriction, ax::mojom::Restriction::kDisabled);
  auto* box = Add(std::make_unique<Checkbox>(u"On"));
  box->SetChecked(true);
  box->GetViewAccessibility().GetAccessibleNodeData(&data);
  // ViewAccessibility adds no checked state of its own, so this value has to come from the
  // checkbox's class.
  EXPECT_EQ(data.GetCheckedState(), ax::mojom::CheckedState::kTrue);
}

// The contents view is at depth 0 and the row at depth 1, so the row's children are at depth 2 and
// get four spaces in the dump. The ignored wrapper would be at depth 2 too, and its label takes
// that depth in its place.
TEST_F(ViewAccessibilityTest, TreeLeavesOutHiddenViewsAndReadsAButtonAsOneNode) {
  auto* row = Add(std::make_unique<View>());
  row->GetViewAccessibility().SetRole(Role::kToolbar);
  row->GetViewAccessibility().SetName(u"Navigation");
  row->AddChildView(std::make_unique<LabelButton>(base::DoNothing(), u"Back"));
  auto* hidden = row->AddChildView(std::make_unique<View>());
  hidden->AddChildView(std::make_unique<Label>(u"never read"));
  // Only the parent is hidden, not the label inside it, so the label's absence shows that the walk
  // stops at a hidden view.
  hidden->SetVisible(false);
  // An ignored wrapper: its children stand in its place.
  auto* wrapper = row->AddChildView(std::make_unique<View>());
  wrapper->GetViewAccessibility().SetIsIgnored(true);
  wrapper->AddChildView(std::make_unique<Label>(u"Inside"));
  auto* password = row->AddChildView(std::make_unique<Textfield>());
  password->SetText(u"hunter2");
  // The field keeps its text when it is obscured; the checks below are about what the node data
  // reveals of it.
  password->SetObscured(true);

  // The field's line ends after its role because it has no placeholder to serve as a name.
  EXPECT_EQ(DumpAccessibilityTree(widget_.GetContentsView()),
            "genericContainer\n"
            "  toolbar \"Navigation\"\n"
            "    button \"Back\"\n"
            "    staticText \"Inside\"\n"
            "    textField\n");
  ui::AXNodeData data;
  password->GetViewAccessibility().GetAccessibleNodeData(&data);
  EXPECT_TRUE(data.value.empty()) << "an obscured field's text is not read out";
  EXPECT_TRUE(data.HasState(ax::mojom::State::kProtected));
  // The search starts at the widget's root view, not at the contents view. The "Back" button was
  // the row's first child, hence index 0.
  EXPECT_EQ(FindAccessibleView(widget_.GetRootView(), Role::kButton, u"Back"), row->children()[0]);
  // The label is in the view tree, but the search uses the same walk as the dump and so does not
  // find it.
  EXPECT_EQ(FindAccessibleView(widget_.GetRootView(), Role::kStaticText, u"never read"), nullptr);
}

}  // namespace
}  // namespace views
