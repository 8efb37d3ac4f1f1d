/*
 * Implements a tree control: nodes are held in a pool keyed by their own address, linked into
 * forward sibling chains under their parents, and shown one per row in pre-order, with the
 * subtrees of collapsed nodes skipped. That visible order is the row space every method shares.
 * IndexOf and NodeAt convert between a node and its row, VisibleCount caches the number of rows,
 * and FirstVisible is the top row. A vertical scroll bar child at the right edge holds the scroll
 * position; Layout sizes it from the row count and the client height, and the tree follows it
 * through its OET_SCROLLED output. Node and expansion changes end in Layout or Relayout, which
 * keep the bar range, FirstVisible and SelectedIndex in step.
 */
#include "gui/GUITreeCtrl.h"

#include "assets/RendererObjectMap.h"
#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUIComponent.h"
#include "text/NumberText.h"
#include "text/XMLElement.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

using namespace GUI;

namespace
{
// Pixels kept free at the right of the client area for the scroll bar; rows, hit tests, text and
// the focus outline all stop short of this column.
constexpr int32_t kBarWidth = 20;
// Side, in pixels, of the square expand/collapse box drawn in a node's indent column.
constexpr int32_t kToggleBox = 9;
} // namespace

// Shorthand for the template prefix and the class name used by every member below; both are
// undefined after the last member.
#define TREE_TEMPLATE template <class Base, class ScrollBar>
#define TREE AbstractTreeCtrl<Base, ScrollBar>

TREE_TEMPLATE TREE::AbstractTreeCtrl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : Base(x, y, width, height, id)
{
    this->ClassName = "TreeCtrl";
    Flags |= CF_TAB_STOP;
    Style = 11;
    this->TakeClassSkin("TreeCtrl");
    // CreateBar reads ClientRect, and Layout returns at once while Bar is null, so the bar is made
    // before the first Layout.
    CreateBar();
    Layout();
}

TREE_TEMPLATE TREE::AbstractTreeCtrl(const AbstractTreeCtrl& other)
    : Base(other), ItemHeight(other.ItemHeight), Indent(other.Indent), NodeImages(other.NodeImages)
{
    // Copy the nodes in pre-order, keeping their links and states.
    std::unordered_map<const tTreeNode*, tTreeNode*> copies;
    for (Node from = other.FirstRoot; from != nullptr;)
    {
        // Pre-order means a node's parent was copied first, so copies[from->Parent] is already
        // filled, and because InsertNode appends, sibling order is kept. Each copy's Collapsed is
        // set before its children are inserted, so InsertNode's IsShown check sees the copied
        // state.
        Node copy = InsertNode(from->Parent != nullptr ? copies[from->Parent] : nullptr, from->Text, from->Data);
        copy->Image = from->Image;
        copy->Collapsed = from->Collapsed;
        copies[from] = copy;
        if (from->FirstChild != nullptr)
            from = from->FirstChild;
        else
        {
            // With no children, climb until a node has a next sibling; climbing past a root ends
            // the walk with null.
            while (from != nullptr && from->Next == nullptr)
                from = from->Parent;
            if (from != nullptr)
                from = from->Next;
        }
    }
    // The selection is mapped through the same table; its row is computed only after Layout, from
    // the copied tree.
    if (other.SelectedNode != nullptr)
        SelectedNode = copies[other.SelectedNode];
    CreateBar();
    Layout();
    SelectedIndex = IndexOf(SelectedNode);
}

TREE_TEMPLATE void TREE::CreateBar()
{
    // Style 0 leaves SB_HORIZONTAL clear, so the bar runs top to bottom; the height is clamped so
    // a negative client height gives 0.
    Bar = new ScrollBar(ClientRect.Width() - kBarWidth, 0, kBarWidth, std::max(0, ClientRect.Height()), 0, 0);
    // As an inner part kept out of the tab order, the bar never takes focus away from the tree.
    Bar->Flags = (Bar->Flags & ~CF_TAB_STOP) | CF_INNER_PART;
    Add(Bar);
    // Listening routes the bar's OET_SCROLLED to ProcessEvent(OutputEvent), which keeps
    // FirstVisible in step.
    Bar->AddListener(this);
}

TREE_TEMPLATE bool TREE::Owns(Node node) const
{
    // Only pointers found in this tree's pool pass, so freed nodes and nodes of another tree are
    // refused; the lookup compares addresses and never dereferences.
    return node != nullptr && NodePool.count(node) != 0;
}

// ---------------------------------------------------------------------------
// Walking

TREE_TEMPLATE typename TREE::Node TREE::GetNextVisible(Node node)
{
    if (node == nullptr)
        return nullptr;
    // One pre-order step over shown rows: into the first child unless collapsed, otherwise to the
    // next sibling of the node or of its nearest ancestor. For A (expanded, children B and C)
    // followed by D, B follows A, C follows B, and D follows C by climbing to A.
    if (!node->Collapsed && node->FirstChild != nullptr)
        return node->FirstChild;
    while (node != nullptr && node->Next == nullptr)
        node = node->Parent;
    return node != nullptr ? node->Next : nullptr;
}

TREE_TEMPLATE typename TREE::Node TREE::GetPrevVisible(Node node)
{
    if (node == nullptr)
        return nullptr;
    // The row before a node is its parent when it is a first child; otherwise it is the deepest
    // last-shown descendant of its previous sibling.
    Node previous = GetPrevSibling(node);
    if (previous == nullptr)
        return node->Parent;
    // The last visible node below the previous sibling.
    while (!previous->Collapsed && previous->LastChild != nullptr)
        previous = previous->LastChild;
    return previous;
}

TREE_TEMPLATE typename TREE::Node TREE::GetParentNode(Node node)
{
    return node != nullptr ? node->Parent : nullptr;
}

TREE_TEMPLATE typename TREE::Node TREE::GetFirstChild(Node node)
{
    // A null node stands for the level above the roots, so its first child is the first root.
    return node != nullptr ? node->FirstChild : FirstRoot;
}

TREE_TEMPLATE typename TREE::Node TREE::GetNextSibling(Node node)
{
    return node != nullptr ? node->Next : nullptr;
}

TREE_TEMPLATE typename TREE::Node TREE::GetPrevSibling(Node node)
{
    if (node == nullptr)
        return nullptr;
    // Siblings are linked forward only, so the previous one is found by walking from the first
    // sibling; the cost grows with the number of siblings.
    Node sibling = node->Parent != nullptr ? node->Parent->FirstChild : FirstRoot;
    if (sibling == node)
        return nullptr;
    while (sibling != nullptr && sibling->Next != node)
        sibling = sibling->Next;
    return sibling;
}

TREE_TEMPLATE bool TREE::HasChildren(Node node)
{
    return node != nullptr && node->FirstChild != nullptr;
}

TREE_TEMPLATE bool TREE::IsCollapsed(Node node)
{
    // A null node counts as collapsed.
    return node == nullptr || node->Collapsed;
}

TREE_TEMPLATE bool TREE::IsShown(Node node) const
{
    // A node is on a row when no ancestor is collapsed; its own state affects only its
    // descendants. The node must not be null.
    for (Node above = node->Parent; above != nullptr; above = above->Parent)
        if (above->Collapsed)
            return false;
    return true;
}

TREE_TEMPLATE int32_t TREE::VisibleCount()
{
    // A negative KnownVisibleCount means unknown; otherwise InsertNode, SetCollapsed and
    // DeleteAllNodes keep it current, so it is used without a walk.
    if (KnownVisibleCount >= 0)
        return KnownVisibleCount;
    int32_t count = 0;
    for (Node n = FirstRoot; n != nullptr; n = GetNextVisible(n))
        ++count;
    KnownVisibleCount = count;
    return count;
}

TREE_TEMPLATE int32_t TREE::IndexOf(Node node)
{
    // The row in visible order, found by a linear walk; the result is -1 for null, for a node
    // under a collapsed ancestor, and for a node not in the tree.
    if (node == nullptr)
        return -1;
    int32_t index = 0;
    for (Node n = FirstRoot; n != nullptr; n = GetNextVisible(n), ++index)
        if (n == node)
            return index;
    return -1;
}

TREE_TEMPLATE typename TREE::Node TREE::NodeAt(int32_t index)
{
    if (index < 0)
        return nullptr;
    Node n = FirstRoot;
    // An index past the last row runs off the end and yields null.
    for (int32_t i = 0; n != nullptr && i < index; ++i)
        n = GetNextVisible(n);
    return n;
}

TREE_TEMPLATE int32_t TREE::Level(Node node)
{
    // Depth counted in parents: roots are level 0.
    int32_t level = 0;
    for (Node n = node != nullptr ? node->Parent : nullptr; n != nullptr; n = n->Parent)
        ++level;
    return level;
}

// ---------------------------------------------------------------------------
// Nodes

TREE_TEMPLATE typename TREE::Node TREE::InsertNode(Node parent, const std::string& text, int32_t data)
{
    // A null parent makes a new last root; a parent this tree does not own is refused with null.
    if (parent != nullptr && !Owns(parent))
        return nullptr;
    auto owned = std::make_unique<tTreeNode>();
    Node node = owned.get();
    // The pool owns the node. Its address is the key and stays valid, because the unique_ptr never
    // moves the node it holds.
    NodePool.emplace(node, std::move(owned));
    node->Text = text;
    node->Data = data;
    node->Parent = parent;
    // References to the first and last links of the parent, or of the roots, so one path appends
    // to either chain.
    Node& first = parent != nullptr ? parent->FirstChild : FirstRoot;
    Node& last = parent != nullptr ? parent->LastChild : LastRoot;
    if (first == nullptr)
        first = node;
    else
        last->Next = node;
    last = node;
    // A valid cached count grows only when the new node is on a row.
    if (KnownVisibleCount >= 0 && IsShown(node))
        ++KnownVisibleCount;
    Layout();
    return node;
}

TREE_TEMPLATE void TREE::DeleteNode(Node node)
{
    if (!Owns(node))
        return;
    // Unlink, then drop the node and everything below it.
    Node previous = GetPrevSibling(node);
    if (previous != nullptr)
        previous->Next = node->Next;
    else if (node->Parent != nullptr)
        node->Parent->FirstChild = node->Next;
    else
        FirstRoot = node->Next;
    // If the node ended its chain, the previous sibling becomes the last, or null for an only
    // child.
    Node& last = node->Parent != nullptr ? node->Parent->LastChild : LastRoot;
    if (last == node)
        last = previous;
    // How many rows vanish depends on the collapse states below the node, so the cache is dropped
    // and recounted on the next VisibleCount.
    KnownVisibleCount = -1;
    std::unordered_set<const tTreeNode*> doomed;
    // The subtree is gathered with an explicit stack, so a deep tree does not deepen the call
    // stack.
    std::vector<Node> stack{node};
    while (!stack.empty())
    {
        Node n = stack.back();
        stack.pop_back();
        doomed.insert(n);
        for (Node c = n->FirstChild; c != nullptr; c = c->Next)
            stack.push_back(c);
    }
    // Selection and hover are cleared before the nodes are erased, so neither is left pointing at
    // a destroyed node.
    if (doomed.count(SelectedNode) != 0)
    {
        SelectedNode = nullptr;
        SelectedIndex = -1;
    }
    if (doomed.count(HoverNode) != 0)
        HoverNode = nullptr;
    for (const tTreeNode* gone : doomed)
        NodePool.erase(gone);
    // Relayout clamps the scroll position to the smaller range and recomputes the selected row,
    // which may have moved up.
    Relayout();
}

TREE_TEMPLATE void TREE::DeleteAllNodes()
{
    FirstRoot = LastRoot = SelectedNode = HoverNode = nullptr;
    SelectedIndex = -1;
    NodePool.clear();
    // An empty tree has zero rows, so the cache is set rather than dropped.
    KnownVisibleCount = 0;
    FirstVisible = 0;
    Layout();
}

TREE_TEMPLATE std::string TREE::GetNodeText(Node node)
{
    // Unowned nodes read as empty text, data 0 and image -1, and the setters below ignore them.
    return Owns(node) ? node->Text : std::string();
}

TREE_TEMPLATE void TREE::SetNodeText(Node node, const std::string& text)
{
    if (Owns(node))
        node->Text = text;
}

TREE_TEMPLATE int32_t TREE::GetNodeData(Node node)
{
    return Owns(node) ? node->Data : 0;
}

TREE_TEMPLATE void TREE::SetNodeData(Node node, int32_t data)
{
    if (Owns(node))
        node->Data = data;
}

TREE_TEMPLATE int32_t TREE::GetNodeImage(Node node)
{
    return Owns(node) ? node->Image : -1;
}

TREE_TEMPLATE void TREE::SetNodeImage(Node node, int32_t image)
{
    if (Owns(node))
        node->Image = image;
}

// ---------------------------------------------------------------------------
// Selection, expansion and layout

TREE_TEMPLATE void TREE::Layout()
{
    if (Bar == nullptr)
        return;
    const int32_t cw = ClientRect.Width();
    const int32_t ch = ClientRect.Height();
    // Whole rows that fit: a 100-pixel client with 16-pixel items gives 6. ItemHeight is raised to
    // 1 only for the division.
    VisibleRows = std::max(0, ch / std::max(1, ItemHeight));
    Bar->Move(cw - kBarWidth, 0);
    Bar->SetSize(kBarWidth, std::max(0, ch));
    // Rows beyond one screen become the scroll range: 10 rows with 6 visible give positions 0 ...
    // 4 and a page of 6.
    const int32_t extra = std::max(0, VisibleCount() - VisibleRows);
    Bar->SetRange(0, extra, std::max(1, VisibleRows));
    // Clamping keeps the top row within the new range after the tree shrinks.
    FirstVisible = std::clamp(FirstVisible, 0, extra);
    Bar->SetPosition(FirstVisible);
}

TREE_TEMPLATE void TREE::Relayout()
{
    // Keeps the scroll position where it can.
    const int32_t first = FirstVisible;
    Layout();
    if (Bar != nullptr)
        Bar->SetPosition(first);
    // The bar keeps its position within its range, so reading it back makes FirstVisible match
    // what the bar shows. The selected row is recomputed because expansion or deletion can shift
    // it.
    FirstVisible = Bar != nullptr ? Bar->GetPosition() : 0;
    SelectedIndex = IndexOf(SelectedNode);
}

TREE_TEMPLATE void TREE::ScrollToIndex(int32_t index)
{
    if (Bar == nullptr || index < 0)
        return;
    // The smallest scroll that shows the row: above the top it becomes the top row, below the last
    // whole row it becomes the bottom one. With FirstVisible 0, 6 rows and index 8, the position
    // becomes 3, showing rows 3 ... 8.
    if (index < FirstVisible)
        Bar->SetPosition(index);
    else if (VisibleRows > 0 && index >= FirstVisible + VisibleRows)
        Bar->SetPosition(index - VisibleRows + 1);
    FirstVisible = Bar->GetPosition();
}

TREE_TEMPLATE void TREE::SelectNode(Node node)
{
    // Null, the current selection and unowned nodes are ignored, so selecting the same node again
    // fires no event.
    if (node == nullptr || node == SelectedNode || !Owns(node))
        return;
    SelectedNode = node;
    SelectedIndex = IndexOf(node);
    ScrollToIndex(SelectedIndex);
    // P1 is the row, or -1 for a node under a collapsed ancestor, in which case ScrollToIndex does
    // nothing; P2 is the node's data.
    GenerateEvent(OET_TREE_SELECTION_CHANGED, SelectedIndex, node->Data);
}

TREE_TEMPLATE void TREE::SelectIndex(int32_t index)
{
    SelectNode(NodeAt(index));
}

TREE_TEMPLATE void TREE::SetCollapsed(Node node, bool collapsed)
{
    if (!Owns(node))
        return;
    // The cache is adjusted only when it is valid, the state really changes and the node is on a
    // row, since a hidden node's children change no row count. below counts the rows under the
    // node while it is expanded: two children, one of them expanded with three children, give 5.
    if (KnownVisibleCount >= 0 && node->Collapsed != collapsed && IsShown(node))
    {
        // Only what lies below the node appears or goes.
        int32_t below = 0;
        std::vector<Node> stack;
        for (Node c = node->FirstChild; c != nullptr; c = c->Next)
            stack.push_back(c);
        while (!stack.empty())
        {
            Node n = stack.back();
            stack.pop_back();
            ++below;
            if (!n->Collapsed)
                for (Node c = n->FirstChild; c != nullptr; c = c->Next)
                    stack.push_back(c);
        }
        KnownVisibleCount += collapsed ? -below : below;
    }
    node->Collapsed = collapsed;
    Node handle = node;
    Relayout();
    // A selection folded away moves up to the node that was collapsed.
    if (collapsed && SelectedNode != nullptr && SelectedIndex < 0)
    {
        // Clearing first keeps SelectNode from returning early when the collapsed node was itself
        // the selection, so the selection event still fires.
        SelectedNode = nullptr;
        SelectNode(node);
    }
    // P1 is the address of a local copy of the node pointer, so it points at live storage only
    // until this method returns; P2 is the node's data.
    GenerateEvent(collapsed ? OET_TREE_COLLAPSED : OET_TREE_EXPANDED, reinterpret_cast<intptr_t>(&handle),
                  node->Data);
}

TREE_TEMPLATE void TREE::Expand(Node node)
{
    SetCollapsed(node, false);
}

TREE_TEMPLATE void TREE::Collapse(Node node)
{
    SetCollapsed(node, true);
}

TREE_TEMPLATE void TREE::Toggle(Node node)
{
    // Ownership is checked first because the current state is read.
    if (Owns(node))
        SetCollapsed(node, !node->Collapsed);
}

TREE_TEMPLATE bool TREE::GetNodeRect(Node node, tRect& rect)
{
    const int32_t index = IndexOf(node);
    // Rows are counted from the top row, so a node scrolled above it gets a negative row. The rect
    // is filled even when false is returned.
    const int32_t row = index - FirstVisible;
    rect = tRect{0, row * ItemHeight, std::max(0, ClientRect.Width() - kBarWidth), (row + 1) * ItemHeight};
    // Row VisibleRows is the partial row at the bottom: with 100 pixels and 16-pixel items, row 6
    // spans 96 ... 112.
    return index >= 0 && row >= 0 && row <= VisibleRows;
}

TREE_TEMPLATE bool TREE::GetToggleRect(Node node, tRect& rect)
{
    tRect row;
    const bool visible = GetNodeRect(node, row);
    // The box is centred in the indent column of the node's own level: with Indent 16 at level 2,
    // left is 32 + 3 = 35.
    const int32_t left = Level(node) * Indent + (Indent - kToggleBox) / 2;
    const int32_t top = row.Top + (ItemHeight - kToggleBox) / 2;
    rect = tRect{left, top, left + kToggleBox, top + kToggleBox};
    // True only for an on-screen node that has children; leaves get no box.
    return visible && HasChildren(node);
}

TREE_TEMPLATE typename TREE::Node TREE::HitTest(int32_t x, int32_t y, bool* onToggle)
{
    if (onToggle != nullptr)
        *onToggle = false;
    // Points left of or above the client area, in the bar column or beyond, or with a zero item
    // height hit nothing.
    if (x < 0 || y < 0 || x >= ClientRect.Width() - kBarWidth || ItemHeight <= 0)
        return nullptr;
    // The row is counted from the top row: y 40 with 16-pixel items lands on the third row shown.
    Node node = NodeAt(FirstVisible + y / ItemHeight);
    if (node != nullptr && onToggle != nullptr)
    {
        tRect toggle;
        *onToggle = GetToggleRect(node, toggle) && toggle.Contains(x, y);
    }
    return node;
}

// ---------------------------------------------------------------------------
// Events

TREE_TEMPLATE bool TREE::ProcessEvent(const OutputEvent& event)
{
    // The bar's position is the top row itself, since Layout gives the bar a minimum of 0.
    if (!IsDeleted() && event.Type == OET_SCROLLED && event.Component == Bar)
        FirstVisible = std::max(0, static_cast<int32_t>(event.Param1));
    return false;
}

TREE_TEMPLATE bool TREE::ProcessEvent(const ComponentEvent& event)
{
    // Only input is refused: a hidden, disabled widget still takes Enable, SetSize and the like.
    if (IsDeleted() || (IsHidden() && IsDisabled() && IsInputEventType(event.Type)))
        return true;
    const bool mouse = event.Type >= CET_MOUSE_MOVE && event.Type <= CET_LBUTTON_UP;
    // Mouse events for which ComponentAt finds a component at the point, such as the bar, go to
    // the base handling and skip the tree's own hit tests.
    if (mouse && this->ComponentAt(tPoint{event.X, event.Y}, false, false) != nullptr)
        return Base::ProcessEvent(event);
    const bool usable = IsUsable(*this);
    switch (event.Type)
    {
    case CET_MOUSE_MOVE:
        if (usable)
        {
            // Moving with the left button up arms one click. A click uses it up, so a second click
            // counts only after the mouse has moved in between.
            if ((event.MouseButtons & MOUSE_LEFT) == 0)
                ClickArmed = true;
            HoverNode = HitTest(event.X, event.Y, nullptr);
        }
        break;
    case CET_MOUSE_LEAVE:
        HoverNode = nullptr;
        break;
    case CET_MOUSE_WHEEL:
        if (usable && Bar != nullptr)
        {
            // The wheel goes to the bar, which holds the scroll position.
            Bar->ProcessEvent(event);
            return true;
        }
        break;
    case CET_LBUTTON_DOWN:
    {
        if (!usable || (event.MouseButtons & MOUSE_LEFT) == 0)
            break;
        bool onToggle = false;
        Node node = HitTest(event.X, event.Y, &onToggle);
        if (node == nullptr)
        {
            // A click on empty space breaks any double-click sequence.
            LastClickTick = 0;
            break;
        }
        if (onToggle)
        {
            // A click on the toggle box folds or unfolds the node without changing the selection.
            Toggle(node);
            break;
        }
        if ((Style & TVS_CLICK_SELECT) != 0 && ClickArmed)
        {
            ClickArmed = false;
            const uint64_t now = NowTicks();
            // A second click on the already selected node within the double-click time toggles it.
            // After LastClickTick is reset to 0, the unsigned gap is huge, so the next click does
            // not count as a double click.
            if (node == SelectedNode && now - LastClickTick <= DoubleClickTime())
            {
                Toggle(node);
                GenerateEvent(OET_TREE_DOUBLE_CLICKED);
            }
            else
                SelectNode(node);
            LastClickTick = now;
        }
        break;
    }
    case CET_KEY_DOWN:
    {
        // Keys are ignored while the tree is empty.
        if (FirstRoot == nullptr || IsInputDead())
            break;
        Node current = SelectedNode;
        Node target = nullptr;
        bool handled = true;
        switch (event.Key)
        {
        case KEY_RETURN:
        case KEY_ENTER_PAD:
            if (current != nullptr)
                GenerateEvent(OET_TREE_RETURN);
            break;
        case KEY_RIGHT:
        case KEY_RIGHT_PAD:
            // Right opens a collapsed parent, then steps into it on the next press; on a leaf it
            // does nothing.
            if (HasChildren(current))
            {
                if (current->Collapsed)
                    Expand(current);
                else
                    target = current->FirstChild;
            }
            break;
        case KEY_LEFT:
        case KEY_LEFT_PAD:
            if (current != nullptr)
            {
                // Left folds an open parent, otherwise moves to the parent; a root has none, and
                // SelectNode ignores the null.
                if (HasChildren(current) && !current->Collapsed)
                    Collapse(current);
                else
                    target = current->Parent;
            }
            break;
        case KEY_DOWN:
        case KEY_DOWN_PAD:
            // With no selection, both Down and Up go to the first root.
            target = current != nullptr ? GetNextVisible(current) : FirstRoot;
            break;
        case KEY_UP:
        case KEY_UP_PAD:
            target = current != nullptr ? GetPrevVisible(current) : FirstRoot;
            break;
        case KEY_NEXT:
        case KEY_NEXT_PAD:
            // A page moves VisibleRows rows, at least 1, from the current row, clamped to the
            // last: row 3 with 6 rows and 20 shown goes to row 9. No selection counts as row 0.
            target = NodeAt(std::min(VisibleCount() - 1, std::max(0, SelectedIndex) + std::max(1, VisibleRows)));
            break;
        case KEY_PRIOR:
        case KEY_PRIOR_PAD:
            target = NodeAt(std::max(0, SelectedIndex - std::max(1, VisibleRows)));
            break;
        case KEY_HOME:
        case KEY_HOME_PAD:
            target = FirstRoot;
            break;
        case KEY_END:
        case KEY_END_PAD:
            target = NodeAt(VisibleCount() - 1);
            break;
        default:
            handled = false;
            break;
        }
        if (!handled)
            break;
        // Handled keys select the target (null keeps the selection), still pass to the base
        // handling, and are reported as consumed.
        SelectNode(target);
        Base::ProcessEvent(event);
        return true;
    }
    case CET_SET_SIZE:
    case CET_SET_CLIENT_SIZE:
    {
        // The base handling resizes the client area first; the rows and the bar are then
        // recomputed against it.
        const bool result = Base::ProcessEvent(event);
        Relayout();
        return result;
    }
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

// ---------------------------------------------------------------------------
// Drawing

TREE_TEMPLATE void TREE::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    XRenderer& renderer = *displayer->Renderer;
    auto plus = CustomSections.find(SECTION_TOGGLE_PLUS);
    auto minus = CustomSections.find(SECTION_TOGGLE_MINUS);
    // Skin images for the box are used only when both plus and minus sections exist and are
    // non-empty; otherwise the box is drawn with lines.
    const bool skinned = plus != CustomSections.end() && minus != CustomSections.end() && !plus->second.IsEmpty() &&
                         !minus->second.IsEmpty();
    const uint32_t lines = displayer->DefaultColors[8];
    const int32_t width = std::max(0, ClientRect.Width() - kBarWidth);
    Node node = NodeAt(FirstVisible);
    // Drawing runs from the top row through row VisibleRows, the partial one, or until the rows
    // run out.
    for (int32_t row = 0; node != nullptr && row <= VisibleRows; ++row, node = GetNextVisible(node))
    {
        const int32_t top = row * ItemHeight;
        int32_t left = Level(node) * Indent;
        if (HasChildren(node))
        {
            tRect box;
            GetToggleRect(node, box);
            if (skinned)
            {
                renderer.SetDrawMode(6);
                const tImageSection& piece = node->Collapsed ? plus->second : minus->second;
                displayer->DrawSection(x + box.Left, y + box.Top, piece, 0xFFFFFFFFu, -1, -1, -1);
            }
            else
            {
                DrawGuiRect(displayer, x + box.Left, y + box.Top, kToggleBox, kToggleBox, lines);
                const int32_t midX = x + box.Left + kToggleBox / 2;
                const int32_t midY = y + box.Top + kToggleBox / 2;
                // With the 9-pixel box, the minus stroke runs from offset 2 to 6 and the middle is
                // 4, so the vertical plus stroke crosses it at its centre.
                DrawGuiLine(displayer, x + box.Left + 2, midY, x + box.Right - 3, midY, lines);
                if (node->Collapsed)
                    DrawGuiLine(displayer, midX, y + box.Top + 2, midX, y + box.Bottom - 3, lines);
            }
        }
        left += Indent;
        // An image index outside NodeImages, or naming an empty section, draws nothing and takes
        // no space; a drawn image moves the text right by its width plus 2.
        if (node->Image >= 0 && node->Image < static_cast<int32_t>(NodeImages.size()) &&
            !NodeImages[static_cast<size_t>(node->Image)].IsEmpty())
        {
            const tImageSection& image = NodeImages[static_cast<size_t>(node->Image)];
            renderer.SetDrawMode(6);
            displayer->DrawSection(x + left, y + top + (ItemHeight - image.Height) / 2, image, 0xFFFFFFFFu, -1, -1, -1);
            left += image.Width + 2;
        }
        // The selected and the hovered row are filled below their text, which takes
        // the matching text colour: a veil over the text would wash it out.
        uint32_t textColor = Colors[8];
        if (node == SelectedNode || node == HoverNode)
        {
            const uint32_t fill = node == SelectedNode ? Colors[13] : Colors[25];
            textColor = node == SelectedNode ? Colors[14] : Colors[33];
            // The fill starts 2 pixels left of the text and runs to the bar column; the draw mode
            // depends on whether the fill colour's top byte is 0xFF.
            renderer.SetDrawMode((fill >> 24) == 0xFF ? 2 : 4);
            displayer->FillRect(x + left - 2, y + top, std::max(0, width - left + 2), ItemHeight, fill);
        }
        if (Font != nullptr)
        {
            // The text is clipped to its row, from its start to the bar column.
            const tRect rect{left, top, width, top + ItemHeight};
            displayer->DrawText(this, Font, x, y, node->Text, 13, textColor, &rect);
        }
    }
    // The focus outline also stops at the bar column.
    if ((Flags & CF_FOCUSED) != 0)
        DrawFocusOutline(displayer, *this, x, y, tRect{0, 0, width, ClientRect.Height()});
}

TREE_TEMPLATE void TREE::ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment)
{
    Base::ParseXML(element, environment);
    if (element == nullptr)
        return;
    // Nested nodes with an explicit stack: the depth of outside data never reaches
    // the call stack. Each pending entry is a description and the node to add it under.
    std::vector<std::pair<const Brellik::Strings::XMLElement*, Node>> pending;
    // Children are pushed in reverse, so popping gives them in document order, and a node's own
    // children go on top, so they are inserted before its next sibling. For A (child A1) and B,
    // the order is A, A1, B, which keeps the document's sibling order because InsertNode appends.
    for (auto it = element->Children().rbegin(); it != element->Children().rend(); ++it)
        if ((*it)->GetName() == "Node")
            pending.emplace_back(it->get(), nullptr);
    while (!pending.empty())
    {
        auto [description, parent] = pending.back();
        pending.pop_back();
        // Nodes are added after any already present; Data is read as decimal.
        Node node = InsertNode(parent, description->GetAttribute("Text"),
                               static_cast<int32_t>(TextToInt(description->GetAttribute("Data"), 10)));
        // A refused insertion skips that description and everything under it.
        if (node == nullptr)
            continue;
        if (description->HasAttribute("Image"))
            node->Image = static_cast<int32_t>(TextToInt(description->GetAttribute("Image"), 10));
        // Nodes start collapsed unless Expanded is present and is not a false word.
        node->Collapsed = !description->HasAttribute("Expanded") || GUI::IsFalseWord(description->GetAttribute("Expanded"));
        for (auto it = description->Children().rbegin(); it != description->Children().rend(); ++it)
            if ((*it)->GetName() == "Node")
                pending.emplace_back(it->get(), node);
    }
    // Rows at least as tall as the text they show.
    if (Font != nullptr)
        ItemHeight = std::max(ItemHeight, Font->LineHeight());
    Relayout();
}

TREE_TEMPLATE void TREE::RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects)
{
    Base::RebindRendererObjects(objects);
    // The node images are rebound along with whatever the base handling rebinds.
    for (tImageSection& image : NodeImages)
        objects.Rebind(image);
}

#undef TREE
#undef TREE_TEMPLATE

// Emits every member for the GUIComponent and GUIScrollBar pairing here, so the member definitions
// need not sit in the header.
template class AbstractTreeCtrl<GUIComponent, GUIScrollBar>;

GUI::ICloneAble* GUITreeCtrl::Clone() const
{
    auto* copy = new GUITreeCtrl(*this);
    // A copy reports "TreeControl", the registered name, rather than the "TreeCtrl" the
    // constructor sets.
    copy->ClassName = "TreeControl";
    return copy;
}

namespace
{
GUI::Component* MakeTreeCtrl()
{
    auto* tree = new GUITreeCtrl(0, 0, 20, 20, 0);
    tree->SetSize(0, 0);
    return tree;
}

// Registers the factory under "TreeControl" when static objects are initialised.
GUIClassRegistration gRegisterTreeCtrl("TreeControl", &MakeTreeCtrl);
} // namespace
