// GUIComboBox: a read-only edit field, a drop button and a drop-down list box.
// The list is shown on the root (above everything) while dropped down and owned by
// the combo box otherwise.
#pragma once

#include "gui/GUIButton.h"
#include "gui/GUIEdit.h"
#include "gui/GUIListBox.h"

template <class Base, class Edit, class Button, class ListBox> class AbstractComboBox : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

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

    virtual void DropDown();
    virtual void CloseUp();
    virtual int32_t AddItem(const std::string& text, int32_t data);
    virtual void ResetContent();
    virtual std::string GetItemText(int32_t index);
    virtual std::string GetSelectedText();
    virtual void SelectItem(int32_t index);
    void SetFont(XFont* font) override;

    Edit* EditPart = nullptr;
    Button* DropButton = nullptr;
    ListBox* DropList = nullptr;
    bool DroppedDown = false;
    bool DropArmed = true;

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

class GUIComboBox : public AbstractComboBox<GUIComponent, GUIEdit, GUIButton, GUIListBox>
{
public:
    GUIComboBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
        : AbstractComboBox(x, y, width, height, id)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIComboBox(const GUIComboBox& other) = default;
};
