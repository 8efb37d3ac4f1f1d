// GUIComboBox: a read-only edit field, a drop button and a drop-down list box.
// The list is shown on the root (above everything) while dropped down and owned by
// the combo box otherwise.
#pragma once

#include "gui/GUIButton.h"
#include "gui/GUIEdit.h"
#include "gui/GUIListBox.h"

// The combo box behaviour over any component class and its parts' classes (see the top of this file).
template <class Base, class Edit, class Button, class ListBox> class AbstractComboBox : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A combo box at (x, y) of that size; its parts are made at once.
    AbstractComboBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    ~AbstractComboBox() override;

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    // Output events of the parts.
    bool ProcessEvent(const GUI::OutputEvent& event) override;
    void Update(float elapsedSeconds) override;
    void SetSection(int index, const tImageSection& section) override;
    // Also "Item" child elements with "Text" and "Data".
    void ParseXML(Brellik::Strings::XMLElement* element, Brellik::IEnvironment* environment) override;

    // Shows the list below the box, on the root.
    virtual void DropDown();
    // Hides the list again.
    virtual void CloseUp();
    // Appends an item with its data value; its index.
    virtual int32_t AddItem(const std::string& text, int32_t data);
    // Removes every item.
    virtual void ResetContent();
    // The text of an item; empty for an index out of range.
    virtual std::string GetItemText(int32_t index);
    // The text of the selected item; empty without a selection.
    virtual std::string GetSelectedText();
    // Selects an item and shows its text in the edit part.
    virtual void SelectItem(int32_t index);
    void SetFont(XFont* font) override;

    Edit* EditPart = nullptr;     // the read-only edit part
    Button* DropButton = nullptr; // the drop button
    ListBox* DropList = nullptr;  // the drop-down list
    bool DroppedDown = false;     // true while the list is shown
    bool DropArmed = true;        // false after a choice closed the list until the button is pressed again

protected:
    AbstractComboBox(const AbstractComboBox& other);
    void CreateParts();
    void LayoutParts();
    // True for a component that is the combo box, inside it or owned by it.
    bool IsOurs(const GUI::Component* component) const;

    bool Selecting = false;

    // The selection moved by delta, kept within the items; from none to the first.
    void StepSelection(int32_t delta);
    // Keyboard driving; true when the key was used.
    bool HandleKey(uint16_t key, bool alt);
};

// The combo box widget, class "Combobox".
class GUIComboBox : public AbstractComboBox<GUIComponent, GUIEdit, GUIButton, GUIListBox>
{
public:
    // A combo box at (x, y) of that size.
    GUIComboBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
        : AbstractComboBox(x, y, width, height, id)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIComboBox(const GUIComboBox& other) = default;
};
