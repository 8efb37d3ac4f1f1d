// Component descriptions from arbitrary XML: every element is read as a component
// (and the first as the GUI settings element of a loader), captions are
// substituted from variables the input defines, and texts are broken into lines.
#include "framework/LocalRegistry.h"
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUILoader.h"
#include "gui/GUIScreen.h"
#include "text/XML.h"
#include "text/XMLElement.h"

#include <cstdint>
#include <vector>

namespace
{
struct FixedFont : XFont
{
    int TextWidth(const char* text) const override
    {
        return text != nullptr ? 7 * static_cast<int>(std::char_traits<char>::length(text)) : 0;
    }
    int LineHeight() const override { return 16; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    Brellik::Strings::XML xml;
    if (!xml.LoadFromMemory(data, size))
        return 0;
    GUIComponentDisplayer displayer;
    Brellik::LocalRegistry registry;
    GUI::Loader loader;
    loader.SetDisplayer(&displayer);
    FixedFont font;

    const Brellik::Strings::XMLElement& root = xml.Root();
    loader.Initialize(root, nullptr, &registry);
    auto* screen = new GUIScreen();
    displayer.Add(screen);
    int count = 0;
    for (Brellik::Strings::XMLElement* e = root.FirstChild(); e != nullptr && count < 200;
         e = e->Next(), ++count)
    {
        // Attributes named like variables become registry values (self references included).
        for (const auto& attribute : e->Attributes())
            if (attribute.first.rfind("Var.", 0) == 0)
                registry.SetValue(std::string(attribute.first.substr(4)), e->GetAttribute(attribute.first));
        auto* component = new GUIComponent();
        screen->Add(component);
        component->ParseXML(e, nullptr);
        Brellik::Strings::XMLElement written("Out");
        component->WriteXML(&written);
        GUIComponentDisplayer::BreakLines(&font, component->Caption, true, component->Width);
    }
    loader.TranslateAll(&displayer);
    loader.Translate(screen, true);
    registry.SetValue("GUI.Language", "1");
    displayer.Update(0.05f);
    return 0;
}
