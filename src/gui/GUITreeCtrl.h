// GUITreeCtrl: a collapsible tree of text nodes with a vertical scroll bar. Nodes
// belong to the tree; a node handle is a pointer to a node and stays valid until
// the node or the tree is deleted. Walks over the tree are loops, never recursion,
// so that a deep tree cannot exhaust the stack.
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIScrollBar.h"
#include "gui/GUIWidgetSupport.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace GUI
{
// Tree style bit: a click selects the node under the mouse.
inline constexpr uint32_t TVS_CLICK_SELECT = 0x1;

// Output events of the tree control.
enum TreeOutputEvent : int32_t
{
    OET_TREE_SELECTION_CHANGED = 0x8000, // P1 visible index, P2 node data
    OET_TREE_DOUBLE_CLICKED = 0x8001,
    OET_TREE_EXPANDED = 0x8002,  // P1 pointer to the node handle, P2 node data
    OET_TREE_COLLAPSED = 0x8003, // as OET_TREE_EXPANDED
    OET_TREE_RETURN = 0x8004,
};

// One node of a tree control, owned by the tree.
struct tTreeNode
{
    bool Collapsed = true;           // children hidden
    std::string Text;                // the shown text
    int32_t Data = 0;                // the application's value
    int32_t Image = -1;              // index into NodeImages of its picture, or -1
    tTreeNode* Parent = nullptr;     // null for a top-level node
    tTreeNode* Next = nullptr;       // the next sibling, or null
    tTreeNode* FirstChild = nullptr; // the first child, or null
    tTreeNode* LastChild = nullptr; // appending stays constant-time
};
// A node as the tree's operations take it.
using tTreeNodeHandle = tTreeNode*;

enum : int
{
    SECTION_TOGGLE_MINUS = 4,
    SECTION_TOGGLE_PLUS = 5,
};
} // namespace GUI

// The tree control behaviour over any component class and its scroll bar's class (see the top of this file).
template <class Base, class ScrollBar> class AbstractTreeCtrl : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);
    // A node handle.
    using Node = GUI::tTreeNode*;

    // A tree control at (x, y) of that size; its scroll bar is made at once.
    AbstractTreeCtrl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    // Output events of the scroll bar: it scrolls the tree.
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    // Also nested "Node" child elements with "Text", "Data", "Image" and "Expanded".
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    // Fits the scroll bar and the visible rows to the client area.
    virtual void Layout();
    // Appended at the end of the parent's children (null: a top-level node).
    virtual Node InsertNode(Node parent, const std::string& text, int32_t data);
    // Deletes the node and everything below it; handles to them become invalid.
    virtual void DeleteNode(Node node);
    // Deletes every node.
    virtual void DeleteAllNodes();
    // Selects the node at that index among the visible nodes.
    virtual void SelectIndex(int32_t index);
    // Selects the node and scrolls to it; OET_TREE_SELECTION_CHANGED.
    virtual void SelectNode(Node node);
    // Shows the node's children; OET_TREE_EXPANDED.
    virtual void Expand(Node node);
    // Hides the node's children; a selection among them moves to the node. OET_TREE_COLLAPSED.
    virtual void Collapse(Node node);
    // Expands a collapsed node, collapses an expanded one.
    virtual void Toggle(Node node);
    virtual std::string GetNodeText(Node node);                   // empty for a node of another tree
    virtual void SetNodeText(Node node, const std::string& text); // nothing for a node of another tree
    virtual int32_t GetNodeData(Node node);                       // 0 for a node of another tree
    virtual void SetNodeData(Node node, int32_t data);            // nothing for a node of another tree
    virtual int32_t GetNodeImage(Node node);                      // -1 for a node of another tree
    virtual void SetNodeImage(Node node, int32_t image);          // nothing for a node of another tree
    virtual Node GetParentNode(Node node);                        // null for a top-level node
    virtual Node GetFirstChild(Node node);                        // null without children
    virtual Node GetNextSibling(Node node);                       // null for the last child
    virtual Node GetPrevSibling(Node node);                       // null for the first child
    // The node shown below this one, or null.
    virtual Node GetNextVisible(Node node);
    // The node shown above this one, or null.
    virtual Node GetPrevVisible(Node node);
    virtual bool HasChildren(Node node); // true when the node has children
    virtual bool IsCollapsed(Node node); // true when its children are hidden
    // Client coordinates of a visible node's row and toggle box; false when scrolled away.
    virtual bool GetNodeRect(Node node, tRect& rect);
    // Client coordinates of the node's toggle box; false when scrolled away.
    virtual bool GetToggleRect(Node node, tRect& rect);
    // The node whose row holds the point (client coordinates), or null.
    virtual Node HitTest(int32_t x, int32_t y, bool* onToggle);

    // How many nodes are shown (not hidden in a collapsed parent).
    int32_t VisibleCount();
    // Index among the visible nodes, -1 when hidden in a collapsed parent.
    int32_t IndexOf(Node node);
    // The node at that index among the visible nodes, or null.
    Node NodeAt(int32_t index);
    // Depth of the node: 0 for a top-level node.
    int32_t Level(Node node);

    Node FirstRoot = nullptr;    // the first top-level node, or null
    Node SelectedNode = nullptr; // the selected node, or null
    Node HoverNode = nullptr;    // the node under the mouse, or null
    int32_t SelectedIndex = -1;  // index of the selected node among the visible ones, or -1
    int32_t FirstVisible = 0;    // index of the first visible node shown
    int32_t VisibleRows = 0;     // rows that fit in the client area
    int32_t ItemHeight = 12;     // row height in pixels
    int32_t Indent = 12;         // indentation per level in pixels
    uint64_t LastClickTick = 0;  // the widgets' clock at the last click, for double clicks
    bool ClickArmed = true;      // false from a click's selection until the mouse moves without the button
    std::vector<tImageSection> NodeImages; // the pictures nodes name by index
    ScrollBar* Bar = nullptr;              // the scroll bar (a child)

protected:
    AbstractTreeCtrl(const AbstractTreeCtrl& other);
    void CreateBar();
    bool Owns(Node node) const;
    // No collapsed node above it.
    bool IsShown(Node node) const;
    void Relayout();
    void ScrollToIndex(int32_t index);
    void SetCollapsed(Node node, bool collapsed);

    // Every node of the tree by its handle.
    std::unordered_map<const GUI::tTreeNode*, std::unique_ptr<GUI::tTreeNode>> NodePool;
    Node LastRoot = nullptr;
    // The number of visible nodes, kept up to date by insertion; -1 when it has to
    // be counted again (after deleting, expanding or collapsing).
    int32_t KnownVisibleCount = 0;
};

// The tree control widget, class "TreeControl".
class GUITreeCtrl : public AbstractTreeCtrl<GUIComponent, GUIScrollBar>
{
public:
    // A tree control at (x, y) of that size.
    GUITreeCtrl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
        : AbstractTreeCtrl(x, y, width, height, id)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUITreeCtrl(const GUITreeCtrl& other) = default;
};
