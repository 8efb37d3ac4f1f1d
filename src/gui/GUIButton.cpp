/*
 * Push buttons, check boxes and radio buttons, written as templates over a base component class,
 * together with their drawing and their registration by class name. Each ProcessEvent turns mouse
 * and key events into BS_ state bits in Style and into button down, up and clicked output events,
 * then passes the event on to the base class. Pressing a push button captures the mouse at the
 * root, and releasing it frees the capture. DisplayContent draws skin sections from CustomSections
 * when present, and otherwise draws boxes, text and a focus outline. The templates are
 * instantiated for GUIComponent; the concrete classes clone themselves and are made by registered
 * factories.
 */
#include "gui/GUIButton.h"

#include "interfaces/XRenderer.h"
#include "gui/GUIComponentDisplayer.h"

#include <algorithm>
#include <vector>

using namespace GUI;

namespace
{
// The colour passed to every DrawSection call in this file.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// A missing key and an empty section both give null, so callers treat an empty skin entry as
// absent.
const tImageSection* FindSection(const std::map<int, tImageSection>& sections, int key)
{
    auto it = sections.find(key);
    return it == sections.end() || it->second.IsEmpty() ? nullptr : &it->second;
}

// The displayer's default face colour with its top byte forced to 0xFF.
uint32_t DefaultButtonFace()
{
    return GUIComponentDisplayer::Instance().DefaultColors[COLOR_INDEX_BUTTON_FACE] | 0xFF000000u;
}

// Without a renderer the mode change is skipped.
void SetMode(GUIComponentDisplayer* displayer, int mode)
{
    if (displayer->Renderer != nullptr)
        displayer->Renderer->SetDrawMode(mode);
}

// The focus mark of a check box or radio button: an outline around its caption as
// drawn in textArea, or around its box when it shows no caption (client units).
void DrawToggleFocus(GUIComponentDisplayer* displayer, Component& toggle, int32_t x, int32_t y,
                     const tRect& textArea, int32_t alignment, const tRect& box)
{
    // Without a measurable caption, the mark is the box grown by 2 px on each side.
    tRect mark{box.Left - 2, box.Top - 2, box.Right + 2, box.Bottom + 2};
    // Only a single-line caption is measured. A multi-line one keeps the box outline.
    if (toggle.Font != nullptr && !toggle.Caption.empty() && (alignment & TA_MULTILINE) == 0)
    {
        const int32_t width = toggle.Font->TextWidth(toggle.Caption.c_str());
        const int32_t height = toggle.Font->LineHeight();
        int32_t left = textArea.Left;
        // Example: a text area from 24 to 124 holding a 40 px caption, centred horizontally, gives
        // left = 24 + (100 - 40) / 2 = 54.
        if ((alignment & TA_HMASK) == TA_RIGHT)
            left = textArea.Right - width;
        else if ((alignment & TA_HMASK) == TA_HCENTER)
            left = textArea.Left + (textArea.Width() - width) / 2;
        int32_t top = textArea.Top;
        if ((alignment & TA_VMASK) == TA_BOTTOM)
            top = textArea.Bottom - height;
        else if ((alignment & TA_VMASK) == TA_VCENTER)
            top = textArea.Top + (textArea.Height() - height) / 2;
        // The outline pads the caption by 2 px left and right and by 1 px above and below.
        mark = tRect{left - 2, top - 1, left + width + 2, top + height + 1};
    }
    const tRect client{0, 0, toggle.ClientRect.Width(), toggle.ClientRect.Height()};
    // The mark is clipped to the client area.
    mark = tRect{std::max(mark.Left, client.Left), std::max(mark.Top, client.Top),
                 std::min(mark.Right, client.Right), std::min(mark.Bottom, client.Bottom)};
    // It is drawn only when more than 2 px remain in each direction after clipping.
    if (mark.Width() > 2 && mark.Height() > 2)
        displayer->DrawFocusRect(&toggle, x, y, mark);
}
} // namespace

// ---------------------------------------------------------------------------
// Button

template <class Base> AbstractButton<Base>::AbstractButton(uint32_t style)
{
    InitButton(style);
}

template <class Base>
AbstractButton<Base>::AbstractButton(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                                     uint32_t style)
    : Base(x, y, width, height, id)
{
    InitButton(style);
}

// Shared by both constructors. A non-flat button replaces whatever edge bits it had with a raised
// edge. The class skin is taken last, after style, flags, alignment and colour slot 1 are set.
template <class Base> void AbstractButton<Base>::InitButton(uint32_t style)
{
    this->ClassName = "Button";
    Style = style;
    Flags |= CF_TAB_STOP;
    TextAlignment = 15;
    Colors[1] = DefaultButtonFace();
    ColorSet[1] = true;
    if ((Style & BS_FLAT) == 0)
        Edge = (Edge & ~EDGE_ANY) | EDGE_RAISED;
    this->TakeClassSkin("Button");
}

template <class Base> bool AbstractButton<Base>::IsPushed()
{
    return (Style & BS_PUSHED) != 0;
}

// Going through ProcessEvent lets the CET_CLICK case generate OET_BUTTON_CLICKED, as with a real
// press.
template <class Base> void AbstractButton<Base>::Click()
{
    ComponentEvent click(CET_CLICK);
    ProcessEvent(click);
}

template <class Base> bool AbstractButton<Base>::ProcessEvent(const ComponentEvent& event)
{
    // usable is read once, so a handler that disables the button during this event does not change
    // the branch already taken.
    if (IsDeleted())
        return false;
    const bool usable = IsUsable(*this);
    switch (event.Type)
    {
    // Moving back in while BS_CAPTURED is still set means the press began here and the button is
    // still held. The button is pushed again and reports BUTTON_DOWN.
    case CET_MOUSE_ENTER:
        if ((event.MouseButtons & MOUSE_LEFT) == 0)
            Style |= BS_HOT;
        else
            Style &= ~BS_HOT;
        // The mouse comes back while the button is still held.
        if ((Style & BS_CAPTURED) != 0 && usable && !IsPushed())
        {
            GenerateEvent(OET_BUTTON_DOWN, UserValue);
            Style |= BS_PUSHED | BS_HOT | BS_CAPTURED;
        }
        break;
    case CET_MOUSE_LEAVE:
        // Leaving un-pushes the button but keeps BS_CAPTURED, so returning with the button held
        // pushes it again.
        Style &= ~BS_HOT;
        if (IsPushed())
        {
            GenerateEvent(OET_BUTTON_UP, UserValue);
            Style &= ~BS_PUSHED;
        }
        break;
    case CET_LBUTTON_DOWN:
    case CET_NC_LBUTTON_DOWN:
        if (usable && !IsPushed())
        {
            // The down event is generated before the flags change. Capture is requested only if
            // that handler did not delete the button.
            GenerateEvent(OET_BUTTON_DOWN, UserValue);
            Style |= BS_PUSHED | BS_CAPTURED;
            if (!IsDeleted())
                GetRoot()->SetCapture(this);
        }
        break;
    case CET_LBUTTON_UP:
    case CET_NC_LBUTTON_UP:
        if (usable)
        {
            // Capture is released first. The click fires only when the mouse is still over the
            // button; otherwise only BUTTON_UP is reported.
            if ((Style & BS_CAPTURED) != 0)
                GetRoot()->ReleaseCapture();
            if (IsPushed())
            {
                if (IsMouseOver())
                    Click();
                else
                    GenerateEvent(OET_BUTTON_UP, UserValue);
            }
            Style &= ~(BS_PUSHED | BS_CAPTURED);
        }
        break;
    case CET_KEY_DOWN:
        if (usable)
        {
            // Return and keypad Enter click at once. Space only presses, and its KEY_UP clicks.
            if (event.Key == KEY_RETURN || event.Key == KEY_ENTER_PAD)
                Click();
            else if (event.Key == KEY_SPACE && !IsPushed())
            {
                GenerateEvent(OET_BUTTON_DOWN, UserValue);
                Style |= BS_PUSHED;
            }
        }
        break;
    case CET_KEY_UP:
        if (usable && event.Key == KEY_SPACE && IsPushed())
        {
            Click();
            Style &= ~(BS_PUSHED | BS_CAPTURED);
        }
        break;
    case CET_STYLE_CHANGED:
        // Switching to the flat style drops any edge.
        if ((Style & BS_FLAT) != 0 && (Edge & EDGE_ANY) != 0)
            ModifyEdge(0, EDGE_ANY);
        break;
    case CET_CLICK:
        // The click is answered here without reaching the base class.
        GenerateEvent(OET_BUTTON_CLICKED, UserValue);
        return true;
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

template <class Base> void AbstractButton<Base>::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    const bool pushed = IsPushed();
    const bool dead = IsInputDead();
    // For a raised or sunken button, the edge follows the pushed state. ModifyEdge runs during
    // drawing only when the edge differs.
    if ((Style & BS_FLAT) == 0 && (Edge & EDGE_THIN) == 0)
    {
        const uint32_t wanted = pushed ? EDGE_SUNKEN : EDGE_RAISED;
        if ((Edge & EDGE_ANY) != wanted)
            ModifyEdge(wanted, EDGE_ANY);
    }
    SetMode(displayer, 6);

    const tImageSection* normal = FindSection(CustomSections, SECTION_BUTTON);
    const tImageSection* over = FindSection(CustomSections, SECTION_BUTTON_MOUSE_OVER);
    const tImageSection* down = FindSection(CustomSections, SECTION_BUTTON_PUSHED);
    const tImageSection* disabled = FindSection(CustomSections, SECTION_BUTTON_DISABLED);
    const tImageSection* picture = nullptr;
    // A disabled skin wins when input is dead. The hover and pushed pictures are used only when
    // both exist. Example: a skin with normal and hover but no pushed picture always draws normal.
    if (dead && disabled != nullptr)
        picture = disabled;
    else if (normal != nullptr)
    {
        if (over == nullptr || down == nullptr)
            picture = normal;
        else
            picture = pushed ? down : (IsMouseOver() ? over : normal);
    }
    if (picture != nullptr)
        displayer->DrawSection(x, y, *picture, kOpaqueWhite, -1, -1, -1);

    if (Font != nullptr)
    {
        tRect rect{0, 0, ClientRect.Width(), ClientRect.Height()};
        // The caption shifts by PushOffsetX and PushOffsetY while pushed. Its colour slot depends
        // on dead input, then hover or focus.
        if (pushed)
            rect.Offset(PushOffsetX, PushOffsetY);
        uint32_t color = Colors[18];
        if (dead)
            color = Colors[17];
        else if (IsMouseOver() || (Flags & CF_FOCUSED) != 0)
            color = Colors[20];
        displayer->DrawText(this, Font, x, y, Caption, 15, color, &rect);
    }

    if (const tImageSection* image = FindSection(CustomSections, SECTION_BUTTON_IMAGE))
    {
        // Centred, so that an arrow sits in the middle of whatever size the button has.
        const int32_t ix = std::max(0, (ClientRect.Width() - image->Width) / 2) + (pushed ? 1 : 0);
        const int32_t iy = std::max(0, (ClientRect.Height() - image->Height) / 2) + (pushed ? 1 : 0);
        displayer->DrawSection(x + ix, y + iy, *image, kOpaqueWhite, -1, -1, -1);
    }

    if ((Flags & CF_FOCUSED) != 0)
        displayer->DrawFocusRect(this, x, y, tRect{1, 1, ClientRect.Width() - 1, ClientRect.Height() - 1});
}

// ---------------------------------------------------------------------------
// Check box

template <class Base> AbstractCheckBox<Base>::AbstractCheckBox(uint32_t style)
{
    // Both constructors set the same class name, style, tab stop and alignment before taking the
    // class skin.
    this->ClassName = "CheckBox";
    Style = style;
    Flags |= CF_TAB_STOP;
    TextAlignment = 13;
    this->TakeClassSkin("CheckBox");
}

template <class Base>
AbstractCheckBox<Base>::AbstractCheckBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                                         uint32_t style)
    : Base(x, y, width, height, id)
{
    this->ClassName = "CheckBox";
    Style = style;
    Flags |= CF_TAB_STOP;
    TextAlignment = 13;
    this->TakeClassSkin("CheckBox");
}

template <class Base> bool AbstractCheckBox<Base>::IsChecked()
{
    return (Style & BS_CHECKED) != 0;
}

template <class Base> bool AbstractCheckBox<Base>::IsPushed()
{
    return (Style & BS_PUSHED) != 0;
}

template <class Base> void AbstractCheckBox<Base>::SetChecked(bool checked)
{
    // Style is changed through ModifyStyle, and only when the state really differs.
    if (checked != IsChecked())
        ModifyStyle(checked ? BS_CHECKED : 0, checked ? 0 : BS_CHECKED);
}

// A check box does not capture the mouse. Leaving while pressed cancels with BUTTON_UP, so a
// release outside toggles nothing.
template <class Base> bool AbstractCheckBox<Base>::ProcessEvent(const ComponentEvent& event)
{
    if (IsDeleted())
        return false;
    switch (event.Type)
    {
    case CET_MOUSE_LEAVE:
        if (IsPushed())
        {
            GenerateEvent(OET_BUTTON_UP, 0);
            Style &= ~BS_PUSHED;
        }
        break;
    case CET_LBUTTON_DOWN:
        if (!IsUsable(*this))
            return true;
        if (!IsPushed())
        {
            GenerateEvent(OET_BUTTON_DOWN, 0);
            Style |= BS_PUSHED;
        }
        break;
    case CET_LBUTTON_UP:
        if (IsPushed() && IsUsable(*this))
        {
            // The state flips before the event is generated, so its parameter is the new state: 1
            // for checked, 0 for unchecked.
            Style ^= BS_CHECKED;
            Style &= ~BS_PUSHED;
            GenerateEvent(OET_BUTTON_CLICKED, IsChecked() ? 1 : 0);
        }
        break;
    // Space toggles the focused box, as it does everywhere else (Tab brings the focus here).
    case CET_KEY_DOWN:
        if (event.Key == KEY_SPACE && !IsPushed() && IsUsable(*this))
        {
            GenerateEvent(OET_BUTTON_DOWN, 0);
            Style |= BS_PUSHED;
        }
        break;
    case CET_KEY_UP:
        if (event.Key == KEY_SPACE && IsPushed() && IsUsable(*this))
        {
            Style ^= BS_CHECKED;
            Style &= ~BS_PUSHED;
            GenerateEvent(OET_BUTTON_CLICKED, IsChecked() ? 1 : 0);
        }
        break;
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

template <class Base>
void AbstractCheckBox<Base>::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    SetMode(displayer, 6);
    const tImageSection* unchecked = FindSection(CustomSections, SECTION_CHECKBOX_UNCHECKED);
    const tImageSection* checked = FindSection(CustomSections, SECTION_CHECKBOX_CHECKED);
    const bool skinned = unchecked != nullptr && checked != nullptr;
    // Example: with no skin and Height 24, the box is 20 and the margin 2; with Height 16, the box
    // is 12 and the margin 2.
    const int32_t box = skinned ? checked->Height : std::min(Height - 4, 20);
    const int32_t margin = (Height - box) / 2;
    const bool right = (Style & BS_BOX_RIGHT) != 0;
    const int32_t cw = ClientRect.Width();
    const int32_t ch = ClientRect.Height();

    // The caption takes the space beside the box. On the left it starts 4 px past the box. With
    // BS_BOX_RIGHT it ends box + 2 + margin px before the right edge.
    const tRect text = right ? tRect{0, 0, cw - (box + 2 + margin), ch} : tRect{margin + box + 4, 0, cw, ch};
    if (Font != nullptr)
        displayer->DrawText(this, Font, x, y, Caption, TextAlignment, Colors[8], &text);

    // On the right the box is placed at Width - box with no margin. The focus call turns the box
    // into client units by subtracting x and y.
    const int32_t bx = x + (right ? Width - box : margin);
    const int32_t by = y + margin;
    if ((Flags & CF_FOCUSED) != 0)
        DrawToggleFocus(displayer, *this, x, y, text, TextAlignment,
                        tRect{bx - x, by - y, bx - x + box, by - y + box});
    if (skinned)
    {
        SetMode(displayer, 6);
        displayer->DrawSection(bx, by, IsChecked() ? *checked : *unchecked, kOpaqueWhite, -1, -1, -1);
        return;
    }
    if (box <= 0)
        return;
    // A pushed box fills with the button face slot, otherwise with slot 5. The mode is 2 when the
    // fill's top byte is 0xFF, and 4 otherwise.
    const uint32_t fill = IsPushed() ? Colors[COLOR_INDEX_BUTTON_FACE] : Colors[5];
    SetMode(displayer, (fill >> 24) == 0xFF ? 2 : 4);
    displayer->FillRect(bx, by, box, box, fill);
    displayer->DrawEdge(this, EDGE_SUNKEN, tRect{bx, by, bx + box, by + box}, false);
    if (!IsChecked())
        return;
    if (const tImageSection* mark = FindSection(CustomSections, SECTION_CHECKBOX_CHECK))
    {
        SetMode(displayer, 6);
        displayer->DrawSection(bx + (box - mark->Width) / 2, by + (box - mark->Height) / 2, *mark, kOpaqueWhite,
                               -1, -1, -1);
        return;
    }
    // A tick, two pixels thick: what people read as "on" (a cross reads as "off").
    const int32_t x1 = bx + box / 5, y1 = by + box / 2;
    const int32_t x2 = bx + box * 2 / 5, y2 = by + box * 3 / 4;
    const int32_t x3 = bx + box * 4 / 5, y3 = by + box / 4;
    for (int32_t d = 0; d < 2; ++d)
    {
        DrawGuiLine(displayer, x1, y1 + d, x2, y2 + d, Colors[8]);
        DrawGuiLine(displayer, x2, y2 + d, x3, y3 + d, Colors[8]);
    }
}

// ---------------------------------------------------------------------------
// Radio button

template <class Base> AbstractRadioButton<Base>::AbstractRadioButton(uint32_t style) : Base(0, 0, 20, 20, 0)
{
    // The default constructor starts at 20 by 20; the registered factory resizes it to zero
    // afterwards.
    this->ClassName = "RadioButton";
    Style = style;
    Flags |= CF_TAB_STOP;
    this->TakeClassSkin("RadioButton");
}

template <class Base>
AbstractRadioButton<Base>::AbstractRadioButton(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                                               uint32_t style)
    : Base(x, y, width, height, id)
{
    this->ClassName = "RadioButton";
    Style = style;
    Flags |= CF_TAB_STOP;
    this->TakeClassSkin("RadioButton");
}

template <class Base> bool AbstractRadioButton<Base>::IsChecked()
{
    return (Style & BS_CHECKED) != 0;
}

template <class Base> bool AbstractRadioButton<Base>::IsPushed()
{
    return (Style & BS_PUSHED) != 0;
}

template <class Base> void AbstractRadioButton<Base>::SetChecked(bool checked)
{
    if (checked != IsChecked())
        ModifyStyle(checked ? BS_CHECKED : 0, checked ? 0 : BS_CHECKED);
}

template <class Base> void AbstractRadioButton<Base>::Select()
{
    // Only checked siblings of class RadioButton are cleared. The loop walks a copy of Children,
    // so changes to the list while siblings are unchecked do not disturb it. BUTTON_CLICKED is
    // always sent with 1.
    SetChecked(true);
    // Only buttons of the same class under the same parent form the group.
    if (ParentComponent != nullptr)
    {
        const std::vector<Component*> siblings = ParentComponent->Children;
        for (Component* sibling : siblings)
            if (sibling != this && !sibling->IsDeleted() && sibling->ClassName == "RadioButton" &&
                (sibling->Style & BS_CHECKED) != 0)
                sibling->ModifyStyle(0, BS_CHECKED);
    }
    GenerateEvent(OET_BUTTON_CLICKED, 1);
}

template <class Base> bool AbstractRadioButton<Base>::MoveWithinGroup(uint16_t key)
{
    // The arrow keys choose the neighbour in the group, as people know from other
    // programs: Up and Left the one before, Down and Right the one after, round the ends.
    int step = 0;
    if (key == KEY_UP || key == KEY_UP_PAD || key == KEY_LEFT || key == KEY_LEFT_PAD)
        step = -1;
    else if (key == KEY_DOWN || key == KEY_DOWN_PAD || key == KEY_RIGHT || key == KEY_RIGHT_PAD)
        step = 1;
    if (step == 0 || ParentComponent == nullptr)
        return false;
    // The group keeps child order and holds this button plus every usable radio sibling.
    std::vector<Component*> group;
    for (Component* sibling : ParentComponent->Children)
        if (sibling == this || (sibling->ClassName == "RadioButton" && IsUsable(*sibling)))
            group.push_back(sibling);
    const auto at = std::find(group.begin(), group.end(), static_cast<Component*>(this));
    if (group.size() < 2 || at == group.end())
        return false;
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    auto* next = dynamic_cast<AbstractRadioButton*>(
        group[static_cast<size_t>(((at - group.begin()) + step + count) % count)]);
    if (next == nullptr)
        return false;
    // Focus moves before the selection, and returning true consumes the arrow key.
    GetRoot()->SetFocus(next);
    if (!next->IsChecked())
        next->Select();
    return true;
}

template <class Base> bool AbstractRadioButton<Base>::ProcessEvent(const ComponentEvent& event)
{
    if (IsDeleted())
        return true;
    // Swallowing only input keeps Enable, Move and SetSize working on a disabled or
    // hidden button.
    if (IsInputEventType(event.Type) && !IsUsable(*this))
        return true;
    switch (event.Type)
    {
    case CET_MOUSE_LEAVE:
        if (IsPushed())
        {
            GenerateEvent(OET_BUTTON_UP, 0);
            Style &= ~BS_PUSHED;
        }
        break;
    case CET_MOUSE_MOVE:
    {
        // The component handling below sets the mouse-over mark on the first move.
        const bool result = Base::ProcessEvent(event);
        // A press is followed through moves with the left button held. Selection happens on the
        // first move after release while the mouse is still over the button, not on
        // CET_LBUTTON_UP.
        if (!IsMouseOver() || IsDeleted())
            return result;
        if ((event.MouseButtons & MOUSE_LEFT) != 0)
        {
            if (!IsPushed())
            {
                GenerateEvent(OET_BUTTON_DOWN, 0);
                Style |= BS_PUSHED;
            }
        }
        else if (IsPushed())
        {
            if (!IsChecked())
                Select();
            Style &= ~BS_PUSHED;
        }
        return result;
    }
    // Space chooses the focused button, as it does everywhere else.
    case CET_KEY_DOWN:
        if (event.Key == KEY_SPACE && !IsPushed())
        {
            GenerateEvent(OET_BUTTON_DOWN, 0);
            Style |= BS_PUSHED;
        }
        else if (MoveWithinGroup(event.Key))
            return true;
        break;
    case CET_KEY_UP:
        if (event.Key == KEY_SPACE && IsPushed())
        {
            if (!IsChecked())
                Select();
            Style &= ~BS_PUSHED;
        }
        break;
    default:
        break;
    }
    return Base::ProcessEvent(event);
}

template <class Base>
void AbstractRadioButton<Base>::DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y)
{
    if (displayer == nullptr || displayer->Renderer == nullptr)
        return;
    SetMode(displayer, 6);
    const tImageSection* unchecked = FindSection(CustomSections, SECTION_RADIO_UNCHECKED);
    const tImageSection* checked = FindSection(CustomSections, SECTION_RADIO_CHECKED);
    const bool skinned = unchecked != nullptr && checked != nullptr;
    const int32_t ch = ClientRect.Height();
    // Example: a client height of 24 gives a 20 px mark, and the caption starts at 20 + 2 + 4 =
    // 26.
    const int32_t circle = skinned ? checked->Height : std::min(ch, 20);
    const tRect text{circle + (ch - circle) / 2 + 4, 0, ClientRect.Width(), ch};
    if (Font != nullptr)
        displayer->DrawText(this, Font, x, y, Caption, 13, Colors[8], &text);
    const int32_t at = (Height - circle) / 2;
    if ((Flags & CF_FOCUSED) != 0)
        DrawToggleFocus(displayer, *this, x, y, text, 13, tRect{at, at, at + circle, at + circle});
    if (skinned)
    {
        SetMode(displayer, 6);
        displayer->DrawSection(x + at, y + at, IsChecked() ? *checked : *unchecked, kOpaqueWhite, -1, -1, -1);
        return;
    }
    if (circle <= 0)
        return;
    SetMode(displayer, 2);
    // Unskinned, the mark is a square of side circle in the default slot 5 colour. When checked, a
    // dot half that size (at least 2) is centred on it: circle 20 gives a 10 px dot 5 px in.
    displayer->FillRect(x + at, y + at, circle, circle, displayer->DefaultColors[5] | 0xFF000000u);
    // A dot in the middle marks the chosen one.
    if (IsChecked())
    {
        const int32_t dot = std::max(2, circle / 2);
        displayer->FillRect(x + at + (circle - dot) / 2, y + at + (circle - dot) / 2, dot, dot,
                            Colors[8] | 0xFF000000u);
    }
}

// Explicit instantiation emits every member for GUIComponent, so other files can use these classes
// without seeing the definitions.
template class AbstractButton<GUIComponent>;
template class AbstractCheckBox<GUIComponent>;
template class AbstractRadioButton<GUIComponent>;

// ---------------------------------------------------------------------------
// Concrete classes and their registration

GUI::ICloneAble* GUIButton::Clone() const
{
    // The copy constructor copies the state, then the class name is set to the one the class is
    // registered under.
    auto* copy = new GUIButton(*this);
    copy->ClassName = "Button";
    return copy;
}

GUI::ICloneAble* GUICheckBox::Clone() const
{
    auto* copy = new GUICheckBox(*this);
    copy->ClassName = "Checkbox";
    return copy;
}

GUI::ICloneAble* GUIRadioButton::Clone() const
{
    auto* copy = new GUIRadioButton(*this);
    copy->ClassName = "RadioButton";
    return copy;
}

namespace
{
GUI::Component* MakeButton()
{
    return new GUIButton(0, 0, 20, 20, 0);
}

GUI::Component* MakeCheckBox()
{
    return new GUICheckBox();
}

GUI::Component* MakeRadioButton()
{
    auto* radio = new GUIRadioButton();
    radio->SetSize(0, 0);
    return radio;
}

// These objects are constructed during static initialization, each with a class name and the
// factory for it.
GUIClassRegistration gRegisterButton("Button", &MakeButton);
GUIClassRegistration gRegisterCheckBox("Checkbox", &MakeCheckBox);
GUIClassRegistration gRegisterRadioButton("RadioButton", &MakeRadioButton);
} // namespace
