// Z-order: children are drawn first to last, so the last one drawn under a point
// must be the one mouse routing picks. A small painter walks the tree the way the
// displayer does (parent before children, hidden and deleted skipped) into the
// recording renderer.
#include "framework/RecordingRenderer.h"
#include "gui/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GuiTest;

namespace
{
void Paint(ComponentContainer& container, XRenderer& renderer, tPoint origin)
{
    for (Component* c : container.GetChildren())
    {
        if (c->IsHidden() || c->IsDeleted())
            continue;
        renderer.FillRect(origin.X + c->X, origin.Y + c->Y, c->Width, c->Height, static_cast<uint32_t>(c->ID),
                          0, 0, 0, 0);
        Paint(*c, renderer,
              tPoint{origin.X + c->X + c->ClientRect.Left, origin.Y + c->Y + c->ClientRect.Top});
    }
}

// ID of the last painted rectangle containing the point (the colour carries the ID).
int TopmostPainted(const RecordingRenderer& renderer, int x, int y)
{
    int found = 0;
    for (const std::string& call : renderer.Matching("FillRect "))
    {
        int left, top, w, h;
        unsigned id;
        if (std::sscanf(call.c_str(), "FillRect %d,%d %dx%d %X", &left, &top, &w, &h, &id) == 5 &&
            x >= left && x < left + w && y >= top && y < top + h)
            found = static_cast<int>(id);
    }
    return found;
}
} // namespace

TEST(ComponentDrawOrder, LastDrawnUnderThePointIsTheOneThatGetsTheClick)
{
    ComponentContainer root;
    Recorder events;
    root.AddListener(&events);
    auto* a = new Component(0, 0, 100, 100, 1);
    auto* b = new Component(40, 40, 100, 100, 2);
    auto* c = new Component(80, 0, 60, 60, 3);
    root.Add(a);
    root.Add(b);
    root.Add(c);
    a->Add(new Component(60, 60, 30, 30, 4)); // a's child, below b

    RecordingRenderer renderer;
    auto check = [&](const std::vector<std::string>& expectedOrder)
    {
        renderer.Clear();
        Paint(root, renderer, tPoint{0, 0});
        EXPECT_EQ(renderer.Matching("FillRect"), expectedOrder);
        for (int y = 5; y < 150; y += 10)
            for (int x = 5; x < 150; x += 10)
            {
                events.Clear();
                Mouse(root, CET_MOUSE_WHEEL, x, y);
                // The deepest component hears the wheel first, then it bubbles up.
                // Edges drop wheel events; compare only where a component took it.
                const OutputEvent* wheel = nullptr;
                for (const OutputEvent& e : events.events)
                    if (wheel == nullptr && e.Type == OET_MOUSE_WHEEL)
                        wheel = &e;
                if (wheel != nullptr && wheel->Component != nullptr)
                {
                    EXPECT_EQ(TopmostPainted(renderer, x, y), wheel->Component->ID) << x << "," << y;
                }
            }
    };

    check({"FillRect 0,0 100x100 00000001", "FillRect 61,61 30x30 00000004",
           "FillRect 40,40 100x100 00000002", "FillRect 80,0 60x60 00000003"});

    // Taking a out and adding it again puts it on top, children and all.
    root.Remove(a);
    root.Add(a);
    check({"FillRect 40,40 100x100 00000002", "FillRect 80,0 60x60 00000003", "FillRect 0,0 100x100 00000001",
           "FillRect 61,61 30x30 00000004"});

    // Hidden and deleted components are neither drawn nor hit.
    b->Flags |= CF_HIDDEN;
    root.Delete(c);
    check({"FillRect 0,0 100x100 00000001", "FillRect 61,61 30x30 00000004"});
    root.RemoveListener(&events);
}
