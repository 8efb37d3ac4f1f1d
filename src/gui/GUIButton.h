// The push-button family: GUIButton (a push button that reports clicks; also the
// arrow buttons of scroll bars and the drop button of combo boxes), GUICheckBox (a
// toggle with a box and a caption) and GUIRadioButton (one of a group of mutually
// exclusive toggles). The templates do the work; the concrete classes only name it.
// Pushed, hot and captured are transient bits of Style; checked is persistent.
#pragma once

#include "gui/GUIComponent.h"
#include "gui/GUIWidgetSupport.h"

namespace GUI
{
// Button style bits.
inline constexpr uint32_t BS_PUSHED = 0x1;
inline constexpr uint32_t BS_HOT = 0x2;       // the mouse is over the button
inline constexpr uint32_t BS_CAPTURED = 0x4;  // the button has the mouse captured
inline constexpr uint32_t BS_BOX_RIGHT = 0x2; // check box: the box at the right, the caption to its left
inline constexpr uint32_t BS_FLAT = 0x80000000u;    // no raised edge
inline constexpr uint32_t BS_CHECKED = 0x80000000u; // check box and radio button

// Output events of the family (broadcast).
enum ButtonOutputEvent : int32_t
{
    OET_BUTTON_CLICKED = 0x3000,
    OET_BUTTON_DOWN = 0x3001,
    OET_BUTTON_UP = 0x3002,
};

// Custom section keys the family draws.
enum ButtonSectionKey : int
{
    SECTION_CHECKBOX_UNCHECKED = 6,
    SECTION_CHECKBOX_CHECKED = 7,
    SECTION_CHECKBOX_CHECK = 8,
    SECTION_BUTTON = 10,
    SECTION_BUTTON_MOUSE_OVER = 11,
    SECTION_BUTTON_PUSHED = 12,
    SECTION_RADIO_UNCHECKED = 14,
    SECTION_RADIO_CHECKED = 15,
    SECTION_BUTTON_DISABLED = 16,
    SECTION_BUTTON_IMAGE = 10000,
};
} // namespace GUI

// The push button behaviour over any component class (see the top of this file).
template <class Base> class AbstractButton : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A button with BS_* style bits.
    explicit AbstractButton(uint32_t style = 0);
    // A button at (x, y) of that size with BS_* style bits.
    AbstractButton(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;

    virtual bool IsPushed(); // true while the button is held down

    // Sent as P1 of the button's output events.
    int32_t UserValue = 0;
    // Caption shift while pushed.
    int32_t PushOffsetX = 1;
    int32_t PushOffsetY = 1; // caption shift down while pushed

protected:
    AbstractButton(const AbstractButton& other) = default;
    void InitButton(uint32_t style);
    void Click();
};

// The check box behaviour over any component class.
template <class Base> class AbstractCheckBox : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A check box with BS_* style bits (BS_CHECKED checks it).
    explicit AbstractCheckBox(uint32_t style = 0);
    // A check box at (x, y) of that size with BS_* style bits.
    AbstractCheckBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;

    virtual bool IsChecked(); // true while checked (BS_CHECKED)
    virtual bool IsPushed();  // true while the mouse holds it down
    // Changes the checked bit only when it differs.
    virtual void SetChecked(bool checked);

protected:
    AbstractCheckBox(const AbstractCheckBox& other) = default;
};

// The radio button behaviour over any component class.
template <class Base> class AbstractRadioButton : public Base
{
public:
    GUI_WIDGET_BASE_NAMES(Base);

    // A radio button with BS_* style bits (BS_CHECKED checks it).
    explicit AbstractRadioButton(uint32_t style = 0);
    // A radio button at (x, y) of that size with BS_* style bits.
    AbstractRadioButton(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0);

    using Base::ProcessEvent;
    bool ProcessEvent(const GUI::ComponentEvent& event) override;
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override;

    virtual bool IsChecked(); // true while checked (BS_CHECKED)
    virtual bool IsPushed();  // true while the mouse holds it down
    // Checks or unchecks this one alone; a click also unchecks the others of its group.
    virtual void SetChecked(bool checked);

protected:
    AbstractRadioButton(const AbstractRadioButton& other) = default;
    // Checks this one and unchecks the radio buttons beside it.
    void Select();
    // Arrow keys: the focus and the choice go to the neighbour in the group; true when
    // the key was used.
    bool MoveWithinGroup(uint16_t key);
};

extern template class AbstractButton<GUIComponent>;
extern template class AbstractCheckBox<GUIComponent>;
extern template class AbstractRadioButton<GUIComponent>;

// The push button widget, class "Button".
class GUIButton : public AbstractButton<GUIComponent>
{
public:
    // A button with BS_* style bits.
    explicit GUIButton(uint32_t style = 0) : AbstractButton(style) {}
    // A button at (x, y) of that size with BS_* style bits.
    GUIButton(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractButton(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIButton(const GUIButton& other) = default;
};

// The check box widget, class "Checkbox".
class GUICheckBox : public AbstractCheckBox<GUIComponent>
{
public:
    // A check box with BS_* style bits.
    explicit GUICheckBox(uint32_t style = 0) : AbstractCheckBox(style) {}
    // A check box at (x, y) of that size with BS_* style bits.
    GUICheckBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractCheckBox(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUICheckBox(const GUICheckBox& other) = default;
};

// The radio button widget, class "RadioButton".
class GUIRadioButton : public AbstractRadioButton<GUIComponent>
{
public:
    // A radio button with BS_* style bits.
    explicit GUIRadioButton(uint32_t style = 0) : AbstractRadioButton(style) {}
    // A radio button at (x, y) of that size with BS_* style bits.
    GUIRadioButton(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style = 0)
        : AbstractRadioButton(x, y, width, height, id, style)
    {
    }
    ICloneAble* Clone() const override;

protected:
    GUIRadioButton(const GUIRadioButton& other) = default;
};
