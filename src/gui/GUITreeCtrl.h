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
inline constexpr uint32_t TVS_CLICK_SELECT = 0x1;

enum TreeOutputEvent : int32_t
{
    OET_TREE_SELECTION_CHANGED = 0x8000, // P1 visible index, P2 node data
    OET_TREE_DOUBLE_CLICKED = 0x8001,
    OET_TREE_EXPANDED = 0x8002,  // P1 pointer to the node handle, P2 node data
    OET_TREE_COLLAPSED = 0x8003, // as OET_TREE_EXPANDED
    OET_TREE_RETURN = 0x8004,
};

struct tTreeNode
{
    bool Collapsed = true;
    std::string Text;
    int32_t Data = 0;
    int32_t Image = -1;
    tTreeNode* Parent = nullptr;
    tTreeNode* Next = nullptr;
    tTreeNode* FirstChild = nullptr;
    tTreeNode* LastChild = nullptr; // appending stays constant-time
};
using tTreeNodeHandle = tTreeNode*;

enum : int
{
    SECTION_TOGGLE_MINUS = 4,
    SECTION_TOGGLE_PLUS = 5,
};
} // namespace GUI

template <class Base, class ScrollBar> class AbstractTreeCtrl : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);
    using Node = GUI::tTreeNode*;

    AbstractTreeCtrl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;
    // Also nested "Node" child elements with "Text", "Data", "Image" and "Expanded".
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects) override;

    virtual void Layout();
    // Appended at the end of the parent's children (null: a top-level node).
    virtual Node InsertNode(Node parent, const std::string& text, int32_t data);
    virtual void DeleteNode(Node node);
    virtual void DeleteAllNodes();
    virtual void SelectIndex(int32_t index);
    virtual void SelectNode(Node node);
    virtual void Expand(Node node);
    virtual void Collapse(Node node);
    virtual void Toggle(Node node);
    virtual std::string GetNodeText(Node node);
    virtual void SetNodeText(Node node, const std::string& text);
    virtual int32_t GetNodeData(Node node);
    virtual void SetNodeData(Node node, int32_t data);
    virtual int32_t GetNodeImage(Node node);
    virtual void SetNodeImage(Node node, int32_t image);
    virtual Node GetParentNode(Node node);
    virtual Node GetFirstChild(Node node);
    virtual Node GetNextSibling(Node node);
    virtual Node GetPrevSibling(Node node);
    virtual Node GetNextVisible(Node node);
    virtual Node GetPrevVisible(Node node);
    virtual bool HasChildren(Node node);
    virtual bool IsCollapsed(Node node);
    // Client coordinates of a visible node's row and toggle box; false when scrolled away.
    virtual bool GetNodeRect(Node node, tRect& rect);
    virtual bool GetToggleRect(Node node, tRect& rect);
    // The node whose row holds the point (client coordinates), or null.
    virtual Node HitTest(int32_t x, int32_t y, bool* onToggle);

    int32_t VisibleCount();
    // Index among the visible nodes, -1 when hidden in a collapsed parent.
    int32_t IndexOf(Node node);
    Node NodeAt(int32_t index);
    int32_t Level(Node node);

    Node FirstRoot = nullptr;
    Node SelectedNode = nullptr;
    Node HoverNode = nullptr;
    int32_t SelectedIndex = -1;
    int32_t FirstVisible = 0;
    int32_t VisibleRows = 0;
    int32_t ItemHeight = 12;
    int32_t Indent = 12;
    uint64_t LastClickTick = 0;
    bool ClickArmed = true;
    std::vector<tImageSection> NodeImages;
    ScrollBar* Bar = nullptr;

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

class GUITreeCtrl : public AbstractTreeCtrl<GUIComponent, GUIScrollBar>
{
public:
    GUITreeCtrl(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
        : AbstractTreeCtrl(x, y, width, height, id)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUITreeCtrl(const GUITreeCtrl& other) = default;
};
