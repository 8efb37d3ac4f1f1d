// GUIComponentDisplayer: the class registry, life cycle and services, the update pass
// and window size. Input is in GUIDisplayerInput.cpp, drawing in GUIDisplayerDrawing.cpp.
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
// The displayer that Instance and Active return. Each constructor makes itself the active one and
// its destructor hands back the one it replaced, so displayers that are destroyed in reverse order
// of construction restore each other in turn.
GUIComponentDisplayer* sActive = nullptr;

// One registry entry: a class name and the function that makes a new instance of that class.
struct tClassEntry
{
    std::string Name;
    CCloneFactory::tCreateFunction Create;
};

// The table is a function-local static, so it is built on first use. This lets
// GUIClassRegistration objects in any translation unit register during static initialisation,
// whatever order those units are initialised in.
std::vector<tClassEntry>& ClassTable()
{
    static std::vector<tClassEntry> table;
    return table;
}
} // namespace

// ---------------------------------------------------------------------------
// Class registry

void CCloneFactory::RegisterClass(const std::string& name, tCreateFunction create)
{
    // A null function is dropped here, so Create never calls through a null pointer.
    if (create == nullptr)
        return;
    // A name already present keeps its slot and only swaps its function. Registering "Dialog"
    // twice leaves a single entry holding the second function, and RegisteredNames keeps its
    // order.
    for (tClassEntry& entry : ClassTable())
        if (entry.Name == name)
        {
            entry.Create = create;
            return;
        }
    ClassTable().push_back(tClassEntry{name, create});
}

bool CCloneFactory::IsRegistered(const std::string& name)
{
    for (const tClassEntry& entry : ClassTable())
        if (entry.Name == name)
            return true;
    return false;
}

std::vector<std::string> CCloneFactory::RegisteredNames()
{
    std::vector<std::string> names;
    for (const tClassEntry& entry : ClassTable())
        names.push_back(entry.Name);
    return names;
}

// Names are unique, so the first exact match is the only one. A creation function that returns
// null passes null through. On success the component's ClassName is overwritten with the
// registered name, whatever its constructor set.
Component* CCloneFactory::Create(const std::string& name)
{
    for (const tClassEntry& entry : ClassTable())
        if (entry.Name == name)
        {
            Component* component = entry.Create();
            if (component != nullptr)
                component->ClassName = name;
            return component;
        }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Life cycle and services

GUIComponentDisplayer::GUIComponentDisplayer()
{
    // The displayer in force is saved before this one takes its place, so the destructor can hand
    // it back.
    PreviousActive = sActive;
    sActive = this;
    // Each colour slot starts from the library default for its index; a skin may overwrite it
    // later.
    for (int i = 0; i < GUI::ComponentColorCount; ++i)
        DefaultColors[i] = GUI::DefaultColor(i);
}

GUIComponentDisplayer::~GUIComponentDisplayer()
{
    // The input listener and the window-frame handler are removed first, so no input or resize
    // reaches a displayer that is being torn down.
    SetInputService(nullptr);
    DetachWindowFrame();
    // The screens go while the displayer is still whole: their teardown may ask the root.
    DestroyChildren();
    // The previous displayer is restored only while this one is still the active one. If a later
    // displayer took over, sActive keeps pointing at it.
    if (sActive == this)
        sActive = PreviousActive;
}

// The static fallback is made only when no displayer lives. Its own constructor then makes it
// active, so after first use Active also returns it.
GUIComponentDisplayer& GUIComponentDisplayer::Instance()
{
    if (sActive != nullptr)
        return *sActive;
    static GUIComponentDisplayer instance;
    return instance;
}

GUIComponentDisplayer* GUIComponentDisplayer::Active()
{
    return sActive;
}

void GUIComponentDisplayer::SetInputService(XInput* input)
{
    // Passing the service already in use does nothing, so the listener is never added twice.
    if (InputService == input)
        return;
    // The old service loses the listener before the new one gets it; null only detaches.
    if (InputService != nullptr)
        InputService->RemoveListener(this);
    InputService = input;
    if (InputService != nullptr)
        InputService->AddListener(this);
}

// Every stored font and section (the global defaults, the custom defaults and each class skin's)
// is mapped to the new renderer's object. The cached background image, both name and texture, is
// then cleared so it is looked up again.
void GUIComponentDisplayer::RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects)
{
    DefaultFont = objects.Font(DefaultFont);
    for (tImageSection& section : DefaultSections)
        objects.Rebind(section);
    for (auto& [key, section] : DefaultCustomSections)
        objects.Rebind(section);
    for (auto& [name, skin] : ClassSkins)
    {
        for (tImageSection& section : skin.Sections)
            objects.Rebind(section);
        for (auto& [key, section] : skin.CustomSections)
            objects.Rebind(section);
    }
    BackgroundTexture = tBackgroundImage();
    // Live components are updated too. Skinned GUIComponents rebind all their objects themselves;
    // plain components only have their font mapped.
    GUI::Component::ForEachLive(
        [&objects](GUI::Component& component)
        {
            if (auto* skinned = dynamic_cast<GUIComponent*>(&component))
                skinned->RebindRendererObjects(objects);
            else
                component.Font = objects.Font(component.Font);
        });
}

void GUIComponentDisplayer::AttachWindowFrame(Brellik::RenderFrame* frame)
{
    // Passing the frame already attached does nothing, so its handler is not registered twice.
    if (frame == WindowFrame)
        return;
    DetachWindowFrame();
    WindowFrame = frame;
    if (WindowFrame == nullptr)
        return;
    WindowFrame->AddEventHandler(this, &GUIComponentDisplayer::OnWindowFrameEvent);
    // A frame with a zero dimension has no usable size yet, and the size arrives later through
    // EventSizeChanged.
    if (WindowFrame->Width != 0 && WindowFrame->Height != 0)
        SetWindowSize(WindowFrame->Width, WindowFrame->Height);
}

void GUIComponentDisplayer::DetachWindowFrame()
{
    if (WindowFrame != nullptr)
        WindowFrame->RemoveEventHandler(this, &GUIComponentDisplayer::OnWindowFrameEvent);
    WindowFrame = nullptr;
}

void GUIComponentDisplayer::OnWindowFrameEvent(const Brellik::tRenderFrameEvent& event)
{
    // A size change with a zero width or height is ignored, so ClientRect never collapses to an
    // empty area.
    if (event.Type == Brellik::RenderFrame::EventSizeChanged && event.Param1 != 0 && event.Param2 != 0)
        SetWindowSize(event.Param1, event.Param2);
}

// Services that exist when the displayer registers are picked up here, and later ones through
// OnServiceAdded. Without an environment nothing can be looked up. A renderer already set through
// SetRenderer is kept.
void GUIComponentDisplayer::OnRegister()
{
    if (m_Environment == nullptr)
        return;
    AttachWindowFrame(m_Environment->GetServiceAs<Brellik::RenderFrame>("WindowFrame"));
    SetInputService(m_Environment->GetServiceAs<XInput>("Input"));
    if (Renderer == nullptr)
        Renderer = dynamic_cast<XRenderer*>(m_Environment->GetService("Renderer"));
}

void GUIComponentDisplayer::OnUnregister()
{
    SetInputService(nullptr);
    DetachWindowFrame();
}

// Dispatch is by service name. A "Renderer" that is not an XRenderer is ignored and the current
// one stays. A "WindowFrame" or "Input" of the wrong type casts to null and so detaches the
// current one.
void GUIComponentDisplayer::OnServiceAdded(const std::string& name, Brellik::IService* service)
{
    if (name == "WindowFrame")
        AttachWindowFrame(dynamic_cast<Brellik::RenderFrame*>(service));
    else if (name == "Input")
        SetInputService(dynamic_cast<XInput*>(service));
    else if (name == "Renderer")
        if (auto* renderer = dynamic_cast<XRenderer*>(service))
            Renderer = renderer;
}

// A binding is released only when the removed service is the very one in use. Removing another
// instance registered under the same name changes nothing.
void GUIComponentDisplayer::OnServiceRemoved(const std::string& name, Brellik::IService* service)
{
    if (name == "WindowFrame" && service == WindowFrame)
        DetachWindowFrame();
    else if (name == "Input" && service == InputService)
        SetInputService(nullptr);
    else if (name == "Renderer" && dynamic_cast<XRenderer*>(service) == Renderer)
        Renderer = nullptr;
}

// Any other message returns false and stays unhandled. "AssetLoader.AssetsLoaded" counts as
// handled even when no loader or font is found. DefaultFont changes only when the "GUI.Default"
// font asset exists and has a "Font" resource.
bool GUIComponentDisplayer::OnNotify(const std::string& message, Brellik::IService* sender)
{
    if (message != "AssetLoader.AssetsLoaded")
        return false;
    auto* loader = dynamic_cast<Vantor::Asset::IAssetLoader*>(sender);
    if (loader == nullptr)
    {
        LogInfo("CAbstractComponentDisplayer No AssetLoader found");
        return true;
    }
    Vantor::Asset::XAsset* asset = loader->GetAsset(Vantor::Asset::AssetFont, "GUI.Default");
    if (void* font = asset != nullptr ? asset->GetResource("Font") : nullptr)
        DefaultFont = static_cast<XFont*>(font);
    return true;
}

// ---------------------------------------------------------------------------
// Update pass and window size

void GUIComponentDisplayer::Update(float elapsedSeconds)
{
    // The value is stored before the tree update, so components can read the frame's elapsed time
    // from the displayer during it.
    ElapsedSeconds = elapsedSeconds;
    UpdateTree(elapsedSeconds);
}

void GUIComponentDisplayer::FlushDeletes()
{
    ComponentContainer::FlushDeletes();
}

// WindowWidth and WindowHeight stay in pixels while ClientRect is converted to GUI units. Every
// component that is not marked deleted then receives CET_WINDOW_RESIZED with the pixel size.
void GUIComponentDisplayer::SetWindowSize(int32_t width, int32_t height)
{
    WindowWidth = width;
    WindowHeight = height;
    ClientRect = tRect{0, 0, ToGuiX(width), ToGuiY(height)};
    DispatchScope scope;
    // Parents before their children; marked components are skipped, none is freed meanwhile.
    std::vector<Component*> pending(Children.rbegin(), Children.rend());
    while (!pending.empty())
    {
        Component* c = pending.back();
        pending.pop_back();
        // A deleted component is skipped with its whole subtree, because its children are never
        // pushed.
        if (c->IsDeleted())
            continue;
        c->ProcessEvent(ComponentEvent(GUI::CET_WINDOW_RESIZED, width, height));
        // The children are read after the event is processed, so children a handler adds are
        // visited as well.
        pending.insert(pending.end(), c->Children.rbegin(), c->Children.rend());
    }
}

void GUIComponentDisplayer::SetDefaultSection(int index, const tImageSection& section)
{
    // Indexes outside [0, SectionCount) are ignored. The vector grows on demand and fills skipped
    // slots with default sections: setting index 3 on an empty vector gives size 4.
    if (index < 0 || index >= GUI::SectionCount)
        return;
    if (DefaultSections.size() <= static_cast<size_t>(index))
        DefaultSections.resize(static_cast<size_t>(index) + 1);
    DefaultSections[static_cast<size_t>(index)] = section;
}

// Each top-level subtree is searched in child order, and only the first match is closed. An
// unknown ID does nothing.
void GUIComponentDisplayer::CloseComponent(int32_t id)
{
    for (Component* child : Children)
        if (Component* found = child->FindComponent(id))
        {
            CloseComponent(found);
            return;
        }
}

void GUIComponentDisplayer::CloseComponent(Component* component)
{
    // Null or an already marked component returns at once, so closing twice does nothing more.
    if (component == nullptr || component->IsDeleted())
        return;
    // The component is disabled and hidden right away, so it takes no input and is not drawn
    // before the flush frees it. A component without a parent is only disabled and hidden.
    component->Enable(false);
    component->Hide();
    if (component->Parent != nullptr)
        component->Parent->Delete(component);
}
