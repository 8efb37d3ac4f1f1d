/*
 * Builds a choice field out of three parts: a read-only edit that shows the chosen text, a drop
 * button at its right, and a list box that is not a child of the combo but is added to the root
 * container below it while dropped. The combo listens to all three parts. A pick in the list
 * updates the edit and broadcasts OET_COMBO_SELECTION_CHANGED; a button click toggles the list;
 * focus or capture going elsewhere closes it. DropArmed gates DropDown and Selecting marks
 * selection changes the combo makes itself, so the list's echo is not taken for a user pick.
 */
#include "gui/GUIComboBox.h"

#include "gui/GUIComponentDisplayer.h"
#include "text/NumberText.h"
#include "text/XMLElement.h"

#include <algorithm>

using namespace GUI;

namespace
{
// Width of the drop button; LayoutParts also takes it off the edit's width.
constexpr int32_t kButtonWidth = 20;
// Height that SetFont forces on the edit, the button and the list rows.
constexpr int32_t kPartHeight = 20;
} // namespace

// These macros shorten the out-of-line template member definitions and are undefined after the
// last one.
#define COMBO_TEMPLATE template <class Base, class Edit, class Button, class ListBox>
#define COMBO AbstractComboBox<Base, Edit, Button, ListBox>

// The class skin is taken before CreateParts so that it can read the down-arrow section from
// CustomSections.
COMBO_TEMPLATE COMBO::AbstractComboBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : Base(x, y, width, height, id)
{
    this->ClassName = "ComboBox";
    Flags |= CF_TAB_STOP;
    this->TakeClassSkin("ComboBox");
    CreateParts();
}

// The copy gets fresh parts from CreateParts and refills its list with the other's item texts and
// data; the other's selection is not carried over.
COMBO_TEMPLATE COMBO::AbstractComboBox(const AbstractComboBox& other) : Base(other)
{
    this->Flags &= ~CF_FOCUSED;
    CreateParts();
    if (other.DropList != nullptr)
        for (const GUI::tListItem& item : other.DropList->Items)
            AddItem(item.Text, item.Data);
}

// The list is hidden and only gets an Owner here; DropDown adds it to the root. Listening to the
// parts routes their output events to ProcessEvent(OutputEvent).
COMBO_TEMPLATE void COMBO::CreateParts()
{
    EditPart = new Edit(0, 0, 0, 0, 0, ES_READONLY);
    EditPart->Flags |= CF_INNER_PART;
    // Framed as a field, so that the choice reads as the combo's value.
    EditPart->ModifyEdge(EDGE_SUNKEN, EDGE_ANY);
    DropButton = new Button(0, 0, kButtonWidth, 0, 0);
    // Clearing CF_TAB_STOP leaves the combo itself as the tab stop.
    DropButton->Flags = (DropButton->Flags & ~CF_TAB_STOP) | CF_INNER_PART;
    DropButton->TakeClassSkin("ComboBox.Button");
    // The skin's down arrow when it has one, else a letter that looks like it.
    auto arrow = CustomSections.find(SECTION_ARROW_DOWN);
    if (arrow != CustomSections.end() && !arrow->second.IsEmpty())
        DropButton->SetCustomSection(SECTION_BUTTON_IMAGE, arrow->second);
    else
        DropButton->SetCaption("V");
    // The bar only when the rows do not all fit below the combo.
    DropList = new ListBox(0, 0, 0, 0, 0, LBS_CLICK_SELECT | LBS_AUTOHIDE_BAR);
    DropList->ClassName = "ComboLBox";
    DropList->TakeClassSkin("ComboLBox");
    DropList->Flags |= CF_HIDDEN | CF_INNER_PART;
    DropList->ModifyEdge(EDGE_THIN, EDGE_ANY);
    DropList->Owner = this;
    Add(EditPart);
    Add(DropButton);
    EditPart->AddListener(this);
    DropButton->AddListener(this);
    DropList->AddListener(this);
    LayoutParts();
}

COMBO_TEMPLATE COMBO::~AbstractComboBox()
{
    if (DropList == nullptr)
        return;
    // The list is ours unless the root took it over and marked it for deletion
    // (then DropList was cleared on OET_DELETED).
    DropList->RemoveListener(this);
    // The list only has a parent while dropped, because CloseUp removes it.
    if (DropList->Parent != nullptr)
    {
        // Dropped down: the root may be flushing deletions right now (this combo's
        // own), so the list goes the same way instead of being freed under it.
        DropList->Owner = nullptr;
        DropList->Parent->Delete(DropList);
    }
    else
        delete DropList;
    DropList = nullptr;
}

// Example: a 120x20 client gives an edit of 100x20 at (0, 0) and a button of 20x20 at (100, 0). A
// client narrower than 20 gives an edit of width 0 and a button at a negative x.
COMBO_TEMPLATE void COMBO::LayoutParts()
{
    if (EditPart == nullptr)
        return;
    const int32_t cw = ClientRect.Width();
    const int32_t ch = ClientRect.Height();
    EditPart->Move(0, 0);
    EditPart->SetSize(std::max(0, cw - kButtonWidth), ch);
    DropButton->Move(cw - kButtonWidth, 0);
    DropButton->SetSize(kButtonWidth, ch);
}

COMBO_TEMPLATE bool COMBO::IsOurs(const Component* component) const
{
    return component != nullptr && (component == this || ComponentContainer::IsDescendantOf(component, this));
}

COMBO_TEMPLATE void COMBO::DropDown()
{
    // Nothing happens while a list pick has disarmed dropping or while the combo is detached.
    if (DroppedDown || !DropArmed || DropList == nullptr || Parent == nullptr)
        return;
    DroppedDown = true;
    ComponentContainer* root = GetRoot();
    root->Add(DropList);
    DropList->Owner = this;
    const tRect screen = ComponentContainer::GetScreenRect(this);
    const int32_t top = screen.Top + ClientRect.Top + EditPart->Height;
    tRect area;
    root->GetClientRect(area);
    // Rows at least as tall as the text they show.
    if (DropList->Font != nullptr && DropList->ItemHeight < DropList->Font->LineHeight())
        DropList->SetItemSize(DropList->Font->LineHeight(), DropList->ItemWidth);
    const int32_t rowHeight = std::max(1, DropList->ItemHeight);
    // 64-bit so that the row height times the item count cannot overflow. Example: 20-pixel rows,
    // 10 items and 130 pixels below give 200, cut to 6 rows = 120. If nothing is free below, the
    // height is 0.
    int64_t height = int64_t{rowHeight} * DropList->GetItemCount();
    const int32_t below = area.Bottom - top;
    if (height > below)
        height = std::max(0, below / rowHeight) * int64_t{rowHeight};
    DropList->Flags &= ~CF_HIDDEN;
    DropList->Enable(true);
    DropList->Move(screen.Left + ClientRect.Left, top);
    // The thin edge wraps the rows.
    DropList->SetClientSize(ClientRect.Width() - 2, static_cast<int32_t>(height));
    // The keys stay with the combo, which steps through the shown list.
    root->SetFocus(this);
}

// The root's modal component is cleared and the list is taken out and hidden again, ready for the
// next DropDown.
COMBO_TEMPLATE void COMBO::CloseUp()
{
    if (!DroppedDown)
        return;
    DroppedDown = false;
    ComponentContainer* root = GetRoot();
    root->SetModalComponent(nullptr);
    if (DropList != nullptr)
    {
        if (DropList->Parent != nullptr)
            DropList->Parent->Remove(DropList);
        DropList->Flags |= CF_HIDDEN;
    }
    // The focus comes back unless it is closing because the focus went elsewhere.
    Component* focus = root->GetFocus();
    // No refocus while the combo is detached or being deleted.
    if (Parent != nullptr && !this->IsBeingDeleted() && (focus == nullptr || IsOurs(focus)))
        root->SetFocus(this);
}

COMBO_TEMPLATE int32_t COMBO::AddItem(const std::string& text, int32_t data)
{
    // Returns the list's index for the new item, or -1 once the list is gone.
    return DropList != nullptr ? DropList->AddItem(text, data) : -1;
}

COMBO_TEMPLATE void COMBO::ResetContent()
{
    if (DropList == nullptr)
        return;
    // The edit is cleared as well, and no selection event is sent.
    DropList->ResetContent();
    EditPart->SetCaption("");
}

COMBO_TEMPLATE std::string COMBO::GetItemText(int32_t index)
{
    return DropList != nullptr ? DropList->GetItemText(index) : std::string();
}

COMBO_TEMPLATE std::string COMBO::GetSelectedText()
{
    // GetItemText gets the list's selection as it is, -1 included.
    return DropList != nullptr ? DropList->GetItemText(DropList->GetSelection()) : std::string();
}

COMBO_TEMPLATE void COMBO::SelectItem(int32_t index)
{
    if (DropList == nullptr)
        return;
    // Selecting stays true while the combo sets the list itself, so the list's
    // OET_SELECTION_CHANGED does not close the list or disarm dropping.
    if (index != DropList->GetSelection())
    {
        Selecting = true;
        DropList->SetSelection(index);
        Selecting = false;
    }
    // The selection is read back because the list decides what the index becomes. The event is
    // broadcast even when the index did not change.
    const int32_t selected = DropList->GetSelection();
    if (selected < 0)
    {
        EditPart->SetCaption("");
        GenerateEvent(OET_COMBO_SELECTION_CHANGED, -1, 0);
        return;
    }
    EditPart->SetCaption(DropList->GetItemText(selected));
    GenerateEvent(OET_COMBO_SELECTION_CHANGED, selected, DropList->GetItemData(selected));
}

COMBO_TEMPLATE void COMBO::StepSelection(int32_t delta)
{
    const int32_t count = DropList != nullptr ? DropList->GetItemCount() : 0;
    if (count == 0)
        return;
    const int32_t current = DropList->GetSelection();
    // Example: 5 items, current 4, delta +1 gives 4, so no event. With no selection the step
    // always goes to 0.
    const int32_t next = current < 0 ? 0 : std::clamp(current + delta, 0, count - 1);
    if (next != current)
        SelectItem(next);
}

// Returns true when the key was used; Return is used only while the list is dropped. F4 and
// Alt+Down set DropArmed first, so they can drop even after a pick disarmed dropping.
COMBO_TEMPLATE bool COMBO::HandleKey(uint16_t key, bool alt)
{
    // As people know it from other programs: Up and Down change the choice, Alt+Down
    // or F4 drop the list, Return, Alt+Up or F4 close it again (Escape
    // belongs to the screen).
    switch (key)
    {
    case KEY_F4:
        if (DroppedDown)
            CloseUp();
        else
        {
            DropArmed = true;
            DropDown();
        }
        return true;
    case KEY_DOWN:
    case KEY_DOWN_PAD:
        if (alt && !DroppedDown)
        {
            DropArmed = true;
            DropDown();
        }
        else if (!alt)
            StepSelection(1);
        return true;
    case KEY_UP:
    case KEY_UP_PAD:
        if (alt)
            CloseUp();
        else
            StepSelection(-1);
        return true;
    case KEY_RETURN:
    case KEY_ENTER_PAD:
        if (!DroppedDown)
            return false;
        CloseUp();
        return true;
    default:
        return false;
    }
}

COMBO_TEMPLATE void COMBO::SetFont(XFont* font)
{
    Base::SetFont(font);
    if (EditPart == nullptr)
        return;
    EditPart->SetFont(font);
    DropButton->SetFont(font);
    if (DropList != nullptr)
    {
        DropList->SetFont(font);
        DropList->SetItemSize(kPartHeight, DropList->ItemWidth);
    }
    EditPart->SetSize(EditPart->Width, kPartHeight);
    DropButton->SetSize(DropButton->Width, kPartHeight);
    // The combo's height is kPartHeight plus its top and bottom non-client sizes. Example:
    // ClientRect Top 2, Bottom 22 and Height 24 give 20 + 2 + 2 = 24.
    SetSize(Width, kPartHeight + ClientRect.Top + (Height - ClientRect.Bottom));
}

COMBO_TEMPLATE void COMBO::SetSection(int index, const tImageSection& section)
{
    // The list gets the same section, so it draws with the combo's images.
    Base::SetSection(index, section);
    if (DropList != nullptr)
        DropList->SetSection(index, section);
}

COMBO_TEMPLATE void COMBO::ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment)
{
    Base::ParseXML(element, environment);
    if (element == nullptr)
        return;
    for (const auto& child : element->Children())
        if (child->GetName() == "Item")
            AddItem(child->GetAttribute("Text"), static_cast<int32_t>(TextToInt(child->GetAttribute("Data"), 10)));
    if (DropList == nullptr)
        return;
    // A choice field that shows nothing looks broken: a described combo starts on the
    // entry its "Selected" index names ("-1" for none), or else on its first entry.
    const int32_t count = DropList->GetItemCount();
    // Example: 3 items, no "Selected" and no selection yet give 0. "Selected" out of range gives
    // -1, and SelectItem(-1) clears the choice. An empty list without "Selected" selects nothing.
    int32_t chosen = DropList->GetSelection() < 0 && count > 0 ? 0 : -1;
    if (element->HasAttribute("Selected"))
    {
        const int64_t wanted = TextToInt(element->GetAttribute("Selected"), 10);
        chosen = wanted >= 0 && wanted < count ? static_cast<int32_t>(wanted) : -1;
    }
    if (chosen >= 0 || element->HasAttribute("Selected"))
        SelectItem(chosen);
}

COMBO_TEMPLATE void COMBO::Update(float elapsedSeconds)
{
    Base::Update(elapsedSeconds);
    // The list lives under the root, so it would stay on screen when the combo or an ancestor is
    // hidden.
    if (DroppedDown && IsHiddenUpwards(*this))
        CloseUp();
}

COMBO_TEMPLATE bool COMBO::ProcessEvent(const OutputEvent& event)
{
    if (event.Component == nullptr)
        return false;
    if (DropList != nullptr && event.Component == DropList)
    {
        switch (event.Type)
        {
        case OET_DELETED:
            // The root took the list over and is about to destroy it.
            DropList->RemoveListener(this);
            // Clearing the pointer keeps the destructor from freeing the list a second time.
            DropList = nullptr;
            DroppedDown = false;
            return false;
        case OET_SELECTION_CHANGED:
            if (!Selecting)
            {
                SelectItem(static_cast<int32_t>(event.Param1));
                CloseUp();
                // DropArmed stays false until the mouse moves with the left button up or F4 or
                // Alt+Down is pressed, so focus or clicks arriving before then do not reopen the
                // list.
                DropArmed = false;
            }
            return false;
        default:
            break;
        }
    }
    // Events from components other than the parts are ignored.
    const bool part = event.Component == EditPart || event.Component == DropButton ||
                      (DropList != nullptr && event.Component == DropList);
    if (!part || IsDeleted())
        return false;
    switch (event.Type)
    {
    case OET_FOCUS_GAINED:
        if (event.Component == EditPart)
            DropDown();
        break;
    case OET_BUTTON_CLICKED:
        if (event.Component == DropButton)
        {
            if (DroppedDown)
                CloseUp();
            else
                DropDown();
        }
        break;
    case OET_FOCUS_LOST:
    case OET_CAPTURE_LOST:
    {
        // Only the broadcast copy names the new holder.
        auto* next = reinterpret_cast<Component*>(event.Param1);
        if (DroppedDown && next != nullptr && !IsOurs(next))
            CloseUp();
        break;
    }
    default:
        break;
    }
    return false;
}

COMBO_TEMPLATE bool COMBO::ProcessEvent(const ComponentEvent& event)
{
    if (IsDeleted())
        return false;
    switch (event.Type)
    {
    case CET_MOUSE_MOVE:
        // Re-arms dropping after a list pick.
        if ((event.MouseButtons & MOUSE_LEFT) == 0)
            DropArmed = true;
        break;
    case CET_MOUSE_WHEEL:
        if (IsInputDead() || DropList == nullptr)
            break;
        if (DroppedDown)
        {
            DropList->ProcessEvent(event);
            return true;
        }
        // Wheel up (+1) goes to the item above, as in the dropped list.
        StepSelection(event.Value > 0 ? -1 : 1);
        return true;
    case CET_FOCUS_LOST:
        // The focus is already with its new holder.
        if (DroppedDown)
        {
            Component* next = GetRoot()->GetFocus();
            if (next != nullptr && !IsOurs(next))
                CloseUp();
        }
        break;
    case CET_KEY_DOWN:
        if (!IsInputDead() && DropList != nullptr && HandleKey(event.Key, (event.Value & KEY_EXTRA_ALT) != 0))
            return true;
        break;
    case CET_LBUTTON_DOWN:
        if (IsInputDead())
            break;
        // A press on the edit area drops the list.
        if (!DroppedDown && EditPart != nullptr &&
            tRect{EditPart->X, EditPart->Y, EditPart->X + EditPart->Width, EditPart->Y + EditPart->Height}.Contains(
                event.X, event.Y))
        {
            DropDown();
            return true;
        }
        break;
    case CET_NC_LBUTTON_DOWN:
        // A press on the combo's frame closes the list.
        if (DroppedDown)
            CloseUp();
        break;
    case CET_SET_SIZE:
    case CET_SET_CLIENT_SIZE:
    {
        // The base applies the size first, so LayoutParts sees the new ClientRect.
        const bool result = Base::ProcessEvent(event);
        LayoutParts();
        return result;
    }
    case CET_ENABLE:
        // Enabling or disabling reaches each part, the detached list included.
        if (EditPart != nullptr)
        {
            EditPart->ProcessEvent(event);
            DropButton->ProcessEvent(event);
            if (DropList != nullptr)
                DropList->ProcessEvent(event);
        }
        break;
    default:
        break;
    }
    // Every event, handled or not, still reaches the base unless a case returned first.
    return Base::ProcessEvent(event);
}

#undef COMBO
#undef COMBO_TEMPLATE

// The one instantiation, for the concrete widget classes.
template class AbstractComboBox<GUIComponent, GUIEdit, GUIButton, GUIListBox>;

GUI::ICloneAble* GUIComboBox::Clone() const
{
    auto* copy = new GUIComboBox(*this);
    // The copy constructor keeps the base's ClassName, so it is set here to the registered
    // spelling.
    copy->ClassName = "Combobox";
    return copy;
}

namespace
{
GUI::Component* MakeComboBox()
{
    // Factory for the class registry; the parts are laid out again when a size is set.
    return new GUIComboBox(0, 0, 0, 0, 0);
}

GUIClassRegistration gRegisterComboBox("Combobox", &MakeComboBox);
} // namespace
