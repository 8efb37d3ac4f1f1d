// GUIComponentDisplayer's drawing: clipping, the tree of components, the background,
// primitives and skinned edges, text broken into lines and aligned.
#include "gui/GUIComponentDisplayer.h"

#include "assets/RendererObjectMap.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "interfaces/XRenderer.h"
#include "gui/GUIScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using GUI::Component;
using GUI::ComponentContainer;
using GUI::ComponentEvent;

namespace
{
// The overlap of two rectangles, taken edge by edge. For example, {0,0,100,50} and {80,20,200,200}
// give {80,20,100,50}. Disjoint inputs give edges that cross, and every caller tests the result
// with IsEmpty before drawing.
tRect Intersect(const tRect& a, const tRect& b)
{
    return tRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                 std::min(a.Bottom, b.Bottom)};
}

// Layout width of a section (a quarter-turned piece lies on its side).
int32_t PieceWidth(const tImageSection& section)
{
    return section.IsQuarterTurned() ? section.Height : section.Width;
}

// Layout height of a section: its width when quarter-turned, its height otherwise, matching
// PieceWidth.
int32_t PieceHeight(const tImageSection& section)
{
    return section.IsQuarterTurned() ? section.Width : section.Height;
}
} // namespace

// ---------------------------------------------------------------------------
// Clipping

void GUIComponentDisplayer::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The clip is kept in GUI units. It is also turned into window pixels and cut to the
    // renderer's surface, so both forms stay inside what can be drawn.
    tRect rect{x, y, x + width, y + height};
    if (Renderer != nullptr)
    {
        tRect window{ToWindowX(rect.Left), ToWindowY(rect.Top), ToWindowX(rect.Right),
                     ToWindowY(rect.Bottom)};
        window = Intersect(window, tRect{0, 0, Renderer->Width(), Renderer->Height()});
        rect = Intersect(rect, tRect{0, 0, ToGuiX(Renderer->Width()), ToGuiY(Renderer->Height())});
        // Visibility is judged on the window form, so a clip that converts to no pixels counts as
        // nothing visible. The viewport is set only when some of it remains.
        NothingVisible = window.IsEmpty();
        if (!NothingVisible)
            Renderer->SetViewport(window);
    }
    else
        NothingVisible = rect.IsEmpty();
    // Stored after clamping; FillRect, DrawSection and the text code all cut their output against
    // this rectangle.
    ClipRect = rect;
}

void GUIComponentDisplayer::SetOffset(int32_t x, int32_t y)
{
    // The origin that DrawTextScaled measures a component's client area from. DisplayChild sets it
    // to the outer origin for frames and to the client origin for contents.
    OffsetX = x;
    OffsetY = y;
}

void GUIComponentDisplayer::PushCurrentClip()
{
    // Records the live clip and offset so a later PopClip can restore them after children have
    // changed both.
    PushClip(ClipRect.Left, ClipRect.Top, ClipRect.Width(), ClipRect.Height(), OffsetX, OffsetY);
}

void GUIComponentDisplayer::PushClip(int32_t x, int32_t y, int32_t width, int32_t height, int32_t offsetX,
                                     int32_t offsetY)
{
    // Only records; the live clip is not changed until PopClip applies the entry.
    ClipStack.push_back(tClipEntry{tRect{x, y, x + width, y + height}, tPoint{offsetX, offsetY}});
}

void GUIComponentDisplayer::ApplyClip(const tRect& rect, tPoint offset)
{
    // Restores both halves of a saved state, the rectangle through SetClipRect (so the viewport
    // and NothingVisible are recomputed) and then the offset.
    SetClipRect(rect.Left, rect.Top, rect.Width(), rect.Height());
    SetOffset(offset.X, offset.Y);
}

void GUIComponentDisplayer::PopClip()
{
    // With nothing pushed there is nothing to restore, and the live clip stays as it is.
    if (ClipStack.empty())
        return;
    // Copied before pop_back, because a reference to the back element would dangle once it is
    // removed.
    const tClipEntry entry = ClipStack.back();
    ClipStack.pop_back();
    ApplyClip(entry.Rect, entry.Offset);
}

// Gives the most recently pushed state, which right after PushCurrentClip is the live one. With an
// empty stack it gives the live clip itself.
void GUIComponentDisplayer::GetClip(tRect& rect, tPoint& offset)
{
    if (ClipStack.empty())
    {
        rect = ClipRect;
        offset = tPoint{OffsetX, OffsetY};
        return;
    }
    rect = ClipStack.back().Rect;
    offset = ClipStack.back().Offset;
}

// ---------------------------------------------------------------------------
// Drawing the tree

void GUIComponentDisplayer::SetupRenderState()
{
    // Each frame starts with texture stage 0 unbound and draw mode 6. DrawEdge and DrawTextScaled
    // select mode 6 again themselves, and DrawBackgroundImage switches to mode 3.
    if (Renderer == nullptr)
        return;
    Renderer->SetTexture(0, nullptr);
    Renderer->SetDrawMode(6);
}

void GUIComponentDisplayer::Display()
{
    if (Renderer == nullptr)
        return;
    {
        // Nothing drawn is freed while the walk holds it; deletions wait for the end.
        DispatchScope scope;
        BeginFrame();
        DisplayChildren(this);
    }
    // Runs only after the scope has closed, so deferred deletions never free a component the walk
    // is still using.
    FlushDeletes();
}

void GUIComponentDisplayer::BeginFrame()
{
    SetupRenderState();
    // Leftover entries from an earlier frame are dropped, so a pop this frame cannot restore a
    // stale clip.
    ClipStack.clear();
    // The displayer's own client area bounds the frame; when that is empty, the whole renderer
    // surface in GUI units is used. The offset restarts at zero, and the background is drawn
    // before any component so they all paint over it.
    tRect area = ClientRect;
    if (area.IsEmpty())
        area = tRect{0, 0, ToGuiX(Renderer->Width()), ToGuiY(Renderer->Height())};
    SetClipRect(area.Left, area.Top, area.Width(), area.Height());
    SetOffset(0, 0);
    DisplayBackground();
}

void GUIComponentDisplayer::DisplayInOrder(const std::vector<Component*>& first,
                                           const std::function<void()>& beforeEach)
{
    if (Renderer == nullptr)
        return;
    {
        DispatchScope scope;
        BeginFrame();

        // Snapshot: drawing may add or take out top-level components; whatever is
        // gone by its turn is skipped.
        std::vector<Component*> order;
        // Components in first come before the rest, each once and only if it is still a top-level
        // child. The remaining children follow in their stored order. For example, children A, B,
        // C with first = {C, X, C}, where X is not a child, give the order C, A, B.
        for (Component* component : first)
            if (component != nullptr && HasChild(component) &&
                std::find(order.begin(), order.end(), component) == order.end())
                order.push_back(component);
        for (Component* child : Children)
            if (std::find(order.begin(), order.end(), child) == order.end())
                order.push_back(child);

        PushCurrentClip();
        tRect clip;
        tPoint offset;
        // The clip and offset saved here are handed to every child, because DisplayChild leaves
        // the live clip set to whatever the last child drew.
        GetClip(clip, offset);
        for (Component* child : order)
        {
            if (clip.IsEmpty() || NothingVisible)
                break;
            // A component taken out by an earlier child's drawing is skipped. beforeEach runs only
            // for those still present, just before their update.
            if (!HasChild(child))
                continue;
            if (beforeEach)
                beforeEach();
            child->Update(ElapsedSeconds);
            if (!child->IsDeleted() && !child->IsHidden())
                DisplayChild(child, offset.X, offset.Y, clip);
        }
        // Restores the clip pushed before the loop, undoing the changes the children made to it.
        PopClip();
    }
    FlushDeletes();
}

void GUIComponentDisplayer::DisplayChildren(ComponentContainer* container)
{
    // A null container or one without children draws nothing and pushes nothing, so the stack
    // stays balanced.
    if (container == nullptr || container->Children.empty())
        return;
    PushCurrentClip();
    tRect clip;
    tPoint offset;
    // The saved clip and offset are the parent's client area and origin; each child is placed
    // relative to them, not relative to the live clip a previous sibling left.
    GetClip(clip, offset);
    if (!clip.IsEmpty() && !NothingVisible)
    {
        size_t i = 0;
        while (i < container->Children.size())
        {
            Component* child = container->Children[i];
            child->Update(ElapsedSeconds);
            if (!child->IsDeleted() && !child->IsHidden())
                DisplayChild(child, offset.X, offset.Y, clip);
            // A child taken out meanwhile ends this frame's drawing of its siblings.
            auto it = std::find(container->Children.begin(), container->Children.end(), child);
            if (it == container->Children.end())
                break;
            i = static_cast<size_t>(it - container->Children.begin()) + 1;
        }
    }
    PopClip();
}

void GUIComponentDisplayer::DisplayChild(Component* child, int32_t x, int32_t y, const tRect& clip)
{
    // The area a child may use is the passed clip, narrowed to the client area of the component
    // that holds it. For a direct child of the displayer, it is narrowed to the displayer's own
    // client rectangle when that is set.
    tRect area = clip;
    if (child->Parent != this)
    {
        // Children never draw outside their parent's client area.
        const Component* parent = child->ParentComponent;
        if (parent != nullptr)
            area =
                Intersect(area, tRect{x, y, x + parent->ClientRect.Width(), y + parent->ClientRect.Height()});
    }
    else if (!ClientRect.IsEmpty())
        area = Intersect(area, tRect{x + ClientRect.Left, y + ClientRect.Top, x + ClientRect.Width(),
                                     y + ClientRect.Height()});
    // Only GUIComponents have a skinned frame and their own Display. Other components just host
    // children.
    auto* skinned = dynamic_cast<GUIComponent*>(child);
    const int32_t ox = x + child->X;
    const int32_t oy = y + child->Y;
    // The child's full bounds at its position in the parent, cut to the allowed area. For example,
    // parent origin (100,50) and child at X=10, Y=5 give an outer origin of (110,55).
    const tRect outer = Intersect(tRect{ox, oy, ox + child->Width, oy + child->Height}, area);
    if (!outer.IsEmpty() && skinned != nullptr)
    {
        SetClipRect(outer.Left, outer.Top, outer.Width(), outer.Height());
        SetOffset(ox, oy);
        // The frame is drawn with the offset at the outer origin, so DisplayFrame works in the
        // child's own outer coordinates.
        if (!NothingVisible)
            skinned->DisplayFrame(this);
    }
    // Client origin = outer origin + ClientRect's top-left. With the origin (110,55) and a
    // ClientRect starting at (2,20), that gives (112,75).
    const int32_t cx = ox + child->ClientRect.Left;
    const int32_t cy = oy + child->ClientRect.Top;
    const tRect client =
        Intersect(tRect{cx, cy, cx + child->ClientRect.Width(), cy + child->ClientRect.Height()}, area);
    if (client.IsEmpty() || child->IsDeleted() || child->IsHidden())
        return;
    // Contents are drawn with the clip cut to the client rectangle and the offset at the client
    // origin, so nothing inside spills over the frame.
    SetClipRect(client.Left, client.Top, client.Width(), client.Height());
    SetOffset(cx, cy);
    if (NothingVisible)
        return;
    if (skinned != nullptr)
        DisplayComponent(skinned);
    else
        DisplayChildren(child);
}

// The component draws first and its children after, so the children lie on top. The children are
// skipped if Display marked the component deleted.
void GUIComponentDisplayer::DisplayComponent(GUIComponent* component)
{
    if (component == nullptr || component->IsDeleted() || component->IsHidden())
        return;
    component->Display(this);
    if (!component->IsDeleted())
        DisplayChildren(component);
}

bool GUIComponentDisplayer::LoadBackgroundImage(tBackgroundImage& slot, const std::string& name,
                                                const char* who)
{
    // The slot caches by name. Asking again for the same name returns the earlier outcome without
    // a new lookup, so a missing image is logged once rather than every frame.
    if (slot.Name == name)
        return slot.Texture != nullptr; // loaded once, or reported once
    slot.Name = name;
    slot.Texture = nullptr;
    // The texture is looked up through the environment's "AssetLoader" service as the "Texture"
    // resource of the image asset. A missing service, asset or resource all end in the same log
    // line and a false result.
    auto* loader = Brellik::GetEnvironment().GetServiceAs<Vantor::Asset::IAssetLoader>("AssetLoader");
    Vantor::Asset::XAsset* asset =
        loader != nullptr ? loader->GetAsset(Vantor::Asset::AssetImage, name) : nullptr;
    if (void* texture = asset != nullptr ? asset->GetResource("Texture") : nullptr)
        slot.Texture = static_cast<XTexture*>(texture);
    else
        LogInfo("%s Image (%s) not found", who, name.c_str());
    return slot.Texture != nullptr;
}

void GUIComponentDisplayer::DrawBackgroundImage(const tBackgroundImage& image, int32_t x, int32_t y)
{
    if (image.Texture == nullptr || Renderer == nullptr)
        return;
    // The section covers the whole texture at its own pixel size: U1 and V1 at 1 reach the far
    // edges, and the width and height come from the texture.
    tImageSection section;
    section.Texture = image.Texture;
    section.Width = image.Texture->Width;
    section.Height = image.Texture->Height;
    section.U1 = 1.0f;
    section.V1 = 1.0f;
    Renderer->SetDrawMode(3);
    // White leaves the texture's colours unchanged, and -1 for width and height means the
    // section's own size.
    DrawSection(x, y, section, 0xFFFFFFFFu, -1, -1, -1);
}

void GUIComponentDisplayer::DisplayBackground()
{
    if (Children.empty() || Renderer == nullptr)
        return;
    // The background is taken only from the first top-level child, and only when it is a GUIScreen
    // with an image name.
    auto* screen = dynamic_cast<GUIScreen*>(Children.front());
    if (screen == nullptr || screen->ImageName.empty())
        return;
    if (LoadBackgroundImage(BackgroundTexture, screen->ImageName, "GUIComponentDisplayer::DisplayBackground"))
        DrawBackgroundImage(BackgroundTexture, 0, 0);
}

// ---------------------------------------------------------------------------
// Primitives

void GUIComponentDisplayer::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color)
{
    if (Renderer == nullptr || NothingVisible)
        return;
    // Cut to the clip in GUI units first. Both corners are then converted, and the size is the
    // difference of the converted edges, so fills that meet in GUI units also meet in window
    // pixels.
    const tRect rect = Intersect(tRect{x, y, x + width, y + height}, ClipRect);
    if (rect.IsEmpty())
        return;
    const int32_t left = ToWindowX(rect.Left);
    const int32_t top = ToWindowY(rect.Top);
    // The texture is unbound so the fill is plain colour.
    Renderer->SetTexture(0, nullptr);
    Renderer->FillRect(left, top, ToWindowX(rect.Right) - left, ToWindowY(rect.Bottom) - top, color, 0, 0, 0,
                       0);
}

void GUIComponentDisplayer::DrawSection(int32_t x, int32_t y, const tImageSection& section, uint32_t color,
                                        int32_t width, int32_t height, int32_t flags)
{
    if (Renderer == nullptr || NothingVisible || section.IsEmpty())
        return;
    // A negative width or height means the piece's own layout size, so a quarter-turned piece gets
    // its sides swapped.
    const int32_t w = width < 0 ? PieceWidth(section) : width;
    const int32_t h = height < 0 ? PieceHeight(section) : height;
    // Pieces wholly outside the clip are skipped. Pieces partly outside are passed on whole and
    // rely on the viewport SetClipRect set.
    if (Intersect(tRect{x, y, x + w, y + h}, ClipRect).IsEmpty())
        return;
    // With a virtual resolution, both corners are converted and the window size is derived from
    // them. Without one, the coordinates and the requested size (even -1) go to the renderer
    // unchanged.
    if (VirtualWidth != 0)
    {
        const int32_t left = ToWindowX(x);
        const int32_t top = ToWindowY(y);
        Renderer->DrawSection(left, top, section, color, ToWindowX(x + w) - left, ToWindowY(y + h) - top, -1,
                              flags);
        return;
    }
    Renderer->DrawSection(x, y, section, color, width, height, -1, flags);
}

void GUIComponentDisplayer::DrawFocusRect(Component* component, int32_t x, int32_t y, const tRect& rect)
{
    // A component whose Edge has EDGE_NO_FOCUS_RECT gets no focus rectangle.
    if (component == nullptr || (component->Edge & GUI::EDGE_NO_FOCUS_RECT) != 0)
        return;
    // In the text colour: colour 1 of a button is its face, on which it would vanish.
    const uint32_t color = component->Colors[18] | 0xFF000000u;
    // Four one-pixel lines along the inside of rect, moved by (x, y), with alpha forced to opaque.
    const int32_t l = rect.Left + x;
    const int32_t t = rect.Top + y;
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    FillRect(l, t, w, 1, color);
    FillRect(l, t + h - 1, w, 1, color);
    FillRect(l, t, 1, h, color);
    FillRect(l + w - 1, t, 1, h, color);
}

void GUIComponentDisplayer::DrawEdge(Component* component, uint32_t edge, const tRect& rect, bool useSkin)
{
    if (Renderer == nullptr || component == nullptr)
        return;
    Renderer->SetDrawMode(6);
    const int32_t l = rect.Left;
    const int32_t t = rect.Top;
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    // Raised wins when both bits are set. Sections[base] to Sections[base+7] hold eight pieces:
    // base 0 for raised, 8 for sunken.
    const bool raised = (edge & GUI::EDGE_RAISED) != 0;
    const bool sunken = !raised && (edge & GUI::EDGE_SUNKEN) != 0;
    if (raised || sunken)
    {
        const int base = raised ? 0 : 8;
        auto* skinned = dynamic_cast<GUIComponent*>(component);
        if (useSkin && skinned != nullptr && !skinned->Sections[base].IsEmpty())
        {
            // By where they are drawn: p[0], p[2], p[5] and p[7] are the top-left, top-right,
            // bottom-left and bottom-right corners; p[1] and p[6] are the top and bottom sides;
            // p[3] and p[4] are the left and right sides.
            const tImageSection* p = &skinned->Sections[base];
            const uint32_t tint = component->Colors[GUI::COLOR_INDEX_NC_AREA];
            const bool tile = (edge & GUI::EDGE_TILE_SIDES) != 0;
            // A side piece stretched over its length, or repeated in its own size.
            auto side = [&](const tImageSection& s, int32_t x, int32_t y, int32_t length, bool horizontal)
            {
                // A side with no room left between its corners draws nothing.
                if (length <= 0)
                    return;
                const int32_t step = horizontal ? PieceWidth(s) : PieceHeight(s);
                if (!tile || step <= 0)
                {
                    if (horizontal)
                        DrawSection(x, y, s, tint, length, PieceHeight(s), -1);
                    else
                        DrawSection(x, y, s, tint, PieceWidth(s), length, -1);
                    return;
                }
                // When tiling, pieces are laid at their own size and the last one is shortened to
                // the remainder. A length of 50 with a 16-pixel piece gives parts of 16, 16, 16
                // and 2 at 0, 16, 32 and 48.
                for (int32_t at = 0; at < length; at += step)
                {
                    const int32_t part = std::min(step, length - at);
                    if (horizontal)
                        DrawSection(x + at, y, s, tint, part, PieceHeight(s), -1);
                    else
                        DrawSection(x, y + at, s, tint, PieceWidth(s), part, -1);
                }
            };
            const int32_t r = rect.Right;
            const int32_t b = rect.Bottom;
            DrawSection(l, t, p[0], tint, -1, -1, -1);
            DrawSection(r - PieceWidth(p[2]), t, p[2], tint, -1, -1, -1);
            DrawSection(l, b - PieceHeight(p[5]), p[5], tint, -1, -1, -1);
            DrawSection(r - PieceWidth(p[7]), b - PieceHeight(p[7]), p[7], tint, -1, -1, -1);
            // Each side fills the gap between its two corners. With rect.Left 0, rect.Right 100
            // and 8-pixel top corners, the top side starts at 8 and is 84 long.
            side(p[1], l + PieceWidth(p[0]), t, r - PieceWidth(p[2]) - (l + PieceWidth(p[0])), true);
            side(p[6], l + PieceWidth(p[5]), b - PieceHeight(p[6]),
                 r - PieceWidth(p[7]) - (l + PieceWidth(p[5])), true);
            side(p[3], l, t + PieceHeight(p[0]), b - PieceHeight(p[5]) - (t + PieceHeight(p[0])), false);
            side(p[4], r - PieceWidth(p[4]), t + PieceHeight(p[2]),
                 b - PieceHeight(p[7]) - (t + PieceHeight(p[2])), false);
            return;
        }
        // Two-pixel lines: outer and inner light and shadow.
        const uint32_t outerLight = DefaultColors[raised ? 22 : 21];
        const uint32_t innerLight = DefaultColors[raised ? 20 : 16];
        const uint32_t innerDark = DefaultColors[raised ? 16 : 22];
        const uint32_t outerDark = DefaultColors[raised ? 21 : 20];
        // The top and left lines are drawn before the bottom and right ones, so the latter
        // overwrite the shared corner pixels. The inner pair sits one pixel inside the outer pair.
        FillRect(l, t, w, 1, outerLight);
        FillRect(l, t, 1, h, outerLight);
        FillRect(l + 1, t + 1, w - 2, 1, innerLight);
        FillRect(l + 1, t + 1, 1, h - 2, innerLight);
        FillRect(l + 1, t + h - 2, w - 2, 1, innerDark);
        FillRect(l + w - 2, t + 1, 1, h - 2, innerDark);
        FillRect(l, t + h - 1, w, 1, outerDark);
        FillRect(l + w - 1, t, 1, h, outerDark);
        return;
    }
    // A thin edge is drawn only when the edge is neither raised nor sunken. It is a one-pixel
    // frame in the component's own dark shadow colour.
    if ((edge & GUI::EDGE_THIN) != 0)
    {
        const uint32_t color = component->Colors[GUI::COLOR_INDEX_3D_DARK_SHADOW];
        FillRect(l, t, w, 1, color);
        FillRect(l, t + h - 1, w, 1, color);
        FillRect(l, t, 1, h, color);
        FillRect(l + w - 1, t, 1, h, color);
    }
}

// ---------------------------------------------------------------------------
// Text

std::vector<std::string> GUIComponentDisplayer::BreakLines(XFont* font, const std::string& text, bool wrap,
                                                           int32_t width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;)
    {
        // Text is split at '\n', and a trailing '\r' is removed so CRLF text breaks the same way.
        // Empty text yields one empty line, and a final '\n' adds an empty last line.
        size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        // A paragraph stays whole when wrapping is off, there is no font, the width is not
        // positive, or the paragraph already fits.
        if (!wrap || font == nullptr || width <= 0 || font->TextWidth(paragraph.c_str()) <= width)
            lines.push_back(paragraph);
        else
        {
            // Greedy: as many words as fit; a word wider than the line stands alone.
            std::string line;
            size_t at = 0;
            // Words are split at single spaces, so a run of spaces gives empty words that keep
            // their spacing. For example, if "aa bb" fits and "aa bb cc" does not, "aa bb cc"
            // becomes "aa bb" and "cc".
            while (at <= paragraph.size())
            {
                size_t space = paragraph.find(' ', at);
                const std::string word =
                    paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && font->TextWidth(candidate.c_str()) > width)
                {
                    lines.push_back(line);
                    line = word;
                }
                else
                    line = candidate;
                if (space == std::string::npos)
                    break;
                at = space + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

namespace
{
// Left unless the horizontal bits select right or centre. Centring divides as an integer: rect 0
// to 100 with 30-wide text starts at 35. Text wider than the rect starts to its left.
int32_t AlignHorizontally(int32_t alignment, const tRect& rect, int32_t textWidth)
{
    switch (alignment & GUI::TA_HMASK)
    {
    case GUI::TA_RIGHT:
        return rect.Right - textWidth;
    case GUI::TA_HCENTER:
        return rect.Left + (rect.Width() - textWidth) / 2;
    default:
        return rect.Left;
    }
}

// Top unless the vertical bits select bottom or centre. Centring works as in AlignHorizontally,
// applied to the block height.
int32_t AlignVertically(int32_t alignment, const tRect& rect, int32_t blockHeight)
{
    switch (alignment & GUI::TA_VMASK)
    {
    case GUI::TA_BOTTOM:
        return rect.Bottom - blockHeight;
    case GUI::TA_VCENTER:
        return rect.Top + (rect.Height() - blockHeight) / 2;
    default:
        return rect.Top;
    }
}
} // namespace

void GUIComponentDisplayer::DrawText(Component* component, XFont* font, int32_t x, int32_t y,
                                     const std::string& text, int32_t alignment, uint32_t color,
                                     const tRect* rect)
{
    // Unscaled text is scaled text with a factor of 1.
    DrawTextScaled(component, font, x, y, text, alignment, color, 1.0f, rect);
}

void GUIComponentDisplayer::DrawTextScaled(Component* component, XFont* font, int32_t x, int32_t y,
                                           const std::string& text, int32_t alignment, uint32_t color,
                                           float scale, const tRect* rect)
{
    if (font == nullptr || Renderer == nullptr || NothingVisible)
        return;
    // The text area is rect when one is given; otherwise it is the component's client size placed
    // at the current offset. Either way it is then moved by (x, y).
    tRect area;
    if (rect != nullptr)
        area = *rect;
    else if (component != nullptr)
        area = tRect{OffsetX, OffsetY, OffsetX + component->ClientRect.Width(),
                     OffsetY + component->ClientRect.Height()};
    area.Offset(x, y);
    Renderer->SetDrawMode(6);
    const int32_t lineHeight = font->LineHeight();
    // The scale factors multiply the requested scale by the window-to-virtual ratio. With a
    // virtual width of 800 in a 1600-wide window and scale 1, scaleX is 2. scaleY uses 1 when
    // either virtual size is zero.
    const bool scaled = VirtualWidth != 0 || scale != 1.0f;
    const float scaleX = scale * (VirtualWidth != 0 ? static_cast<float>(WindowWidth) / VirtualWidth : 1.0f);
    const float scaleY =
        scale *
        (VirtualWidth != 0 && VirtualHeight != 0 ? static_cast<float>(WindowHeight) / VirtualHeight : 1.0f);
    auto put = [&](int32_t px, int32_t py, const std::string& line, int32_t lineWidth)
    {
        // Lines wholly outside the clip cost no renderer call.
        if (Intersect(tRect{px, py, px + lineWidth + 1, py + lineHeight + 1}, ClipRect).IsEmpty())
            return;
        auto draw = [&](int32_t dx, int32_t dy, uint32_t c)
        {
            if (scaled)
                Renderer->DrawTextScaled(font, ToWindowX(dx), ToWindowY(dy), line.c_str(), scaleX, scaleY, c,
                                         0, 0, 0, 0);
            else
                Renderer->DrawText(font, dx, dy, line.c_str(), c, 0);
        };
        // The shadow is drawn first, one pixel down and right in opaque black, so the coloured
        // text lies over it.
        if ((alignment & GUI::TA_SHADOW) != 0)
            draw(px + 1, py + 1, 0xFF000000u);
        draw(px, py, color);
    };
    // Without TA_MULTILINE the text is drawn as a single line, newlines included, placed by its
    // full width and one line height.
    if ((alignment & GUI::TA_MULTILINE) == 0)
    {
        const int32_t width = font->TextWidth(text.c_str());
        put(AlignHorizontally(alignment, area, width), AlignVertically(alignment, area, lineHeight), text,
            width);
        return;
    }
    // Lines are wrapped to the area's width only when TA_WRAP is set as well.
    const std::vector<std::string> lines =
        BreakLines(font, text, (alignment & GUI::TA_WRAP) != 0, area.Width());
    // Vertical placement reckons 20 units per line, whatever the font's height.
    const int64_t block = static_cast<int64_t>(lines.size()) * 20;
    // The block height is capped at INT32_MAX/2 so the int32 conversion and the subtraction in
    // AlignVertically cannot overflow. For example, three lines centred in an area with Top 0 and
    // Height 100 reckon a block of 60 and start at 20.
    int32_t lineY =
        AlignVertically(alignment, area, static_cast<int32_t>(std::min<int64_t>(block, INT32_MAX / 2)));
    for (const std::string& line : lines)
    {
        const int32_t width = font->TextWidth(line.c_str());
        put(AlignHorizontally(alignment, area, width), lineY, line, width);
        // Lines advance by the font's real line height, even though placement reckoned 20 per
        // line.
        lineY += lineHeight;
    }
}
