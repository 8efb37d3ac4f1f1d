// GUIComponentDisplayer: the root of the GUI and the service "GUI". It holds the
// screens, the class registry, the defaults every GUIComponent starts from, turns
// input plug-in events into component events (focus and keyboard navigation
// included), runs the per-frame update pass and draws the tree through the renderer.
//
// Ownership: the displayer owns its child components (screens). Renderer, input
// service, fonts and section textures are not owned. The background texture of the
// first screen is borrowed from the image asset (no texture of its own is made).
#pragma once

#include "core/EventListener.h"
#include "core/RenderFrame.h"
#include "core/Service.h"
#include "interfaces/RenderTypes.h"
#include "interfaces/XInput.h"
#include "gui/ComponentContainer.h"
#include "gui/GUIComponent.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class XRenderer;

namespace Vantor::Asset
{
class RendererObjectMap;
}

// The class registry: class name -> creation function. Registrations are kept for
// the whole process, so that static initialisers can register before any displayer
// exists and every displayer sees them.
class CCloneFactory
{
public:
    // Makes a new component of a registered class; the caller owns it.
    using tCreateFunction = GUI::Component* (*)();

    virtual ~CCloneFactory() = default;

    // A name registered again replaces its function. Null is ignored.
    static void RegisterClass(const std::string& name, tCreateFunction create);
    static bool IsRegistered(const std::string& name); // true when the name is registered
    // Names in order of registration.
    static std::vector<std::string> RegisteredNames();
    // A new instance named after its class (exact, case-sensitive); null when unknown.
    GUI::Component* Create(const std::string& name);
};

// Registers a class at static initialisation: `static GUIClassRegistration r("Name", &Make);`
struct GUIClassRegistration
{
    // Registers the function under the name.
    GUIClassRegistration(const char* name, CCloneFactory::tCreateFunction create)
    {
        CCloneFactory::RegisterClass(name, create);
    }
};

// The root of all components on screen, the "GUI" service: it draws them, routes the input
// plug-in's events to them and keeps the skin's defaults and the class registry.
class GUIComponentDisplayer : public GUI::ComponentContainer,
                              public CCloneFactory,
                              public EventListener<tInputEvent>,
                              public Brellik::Service::Service
{
public:
    GUIComponentDisplayer();
    ~GUIComponentDisplayer() override;

    // The displayer new components take their defaults from: the most recently
    // made one that still lives, else the process-wide one (made on first use).
    static GUIComponentDisplayer& Instance();
    // Null when none lives.
    static GUIComponentDisplayer* Active();

    using GUI::ComponentContainer::ProcessEvent;
    using GUI::ComponentContainer::QueueEvent;
    using EventListener<tInputEvent>::QueueEvent;
    // Input from the input plug-in: converted and processed at once.
    bool ProcessEvent(const tInputEvent& event) override;
    // Keyboard handling, focus navigation and mouse button splitting before routing.
    bool ProcessEvent(const GUI::ComponentEvent& event) override;

    // Service behaviour.
    bool OnNotify(const std::string& message, Brellik::IService* sender) override;
    void OnServiceAdded(const std::string& name, Brellik::IService* service) override;
    void OnServiceRemoved(const std::string& name, Brellik::IService* service) override;
    void OnRegister() override;
    void OnUnregister() override;

    // Operations after those of the container, in this order.
    virtual void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // The page offset added to component positions while drawing.
    virtual void SetOffset(int32_t x, int32_t y);
    // Saves the clip rectangle and offset now in force on the clip stack.
    virtual void PushCurrentClip();
    // Saves a clip rectangle and offset on the clip stack (PopClip brings them back).
    virtual void PushClip(int32_t x, int32_t y, int32_t width, int32_t height, int32_t offsetX,
                          int32_t offsetY);
    // Brings back the clip rectangle and offset saved last; nothing when none is saved.
    virtual void PopClip();
    // The clip rectangle and offset saved last, or those in force when none is saved.
    virtual void GetClip(tRect& rect, tPoint& offset);
    // Closes the component with that ID anywhere on screen.
    virtual void CloseComponent(int32_t id);
    // Takes the component off the screen and deletes it at the next flush.
    virtual void CloseComponent(GUI::Component* component);
    // Draws a visible component and then its children.
    virtual void DisplayComponent(GUIComponent* component);
    // Draws one child at (x, y), clipped to clip and to its parent's client area.
    virtual void DisplayChild(GUI::Component* child, int32_t x, int32_t y, const tRect& clip);
    // Draws every visible child of the container, bottom first.
    virtual void DisplayChildren(GUI::ComponentContainer* container);
    virtual void FlushDeletes(); // destroys the components marked for deletion
    // Draws the first screen's background image, when it names one.
    virtual void DisplayBackground();
    // The render state the GUI draws in: no texture, blending for the GUI.
    virtual void SetupRenderState();
    // Draws the edge bits' frame around rect, from the skin's pieces when useSkin and they exist.
    virtual void DrawEdge(GUI::Component* component, uint32_t edge, const tRect& rect, bool useSkin);
    // rect null: the component's client rectangle (at the current offset).
    virtual void DrawText(GUI::Component* component, XFont* font, int32_t x, int32_t y,
                          const std::string& text, int32_t alignment, uint32_t color,
                          const tRect* rect = nullptr);
    // The same, scaled by scale (LS_SCALED labels).
    virtual void DrawTextScaled(GUI::Component* component, XFont* font, int32_t x, int32_t y,
                                const std::string& text, int32_t alignment, uint32_t color, float scale,
                                const tRect* rect = nullptr);
    // Draws the dotted focus frame inside rect, unless the component asks for none.
    virtual void DrawFocusRect(GUI::Component* component, int32_t x, int32_t y, const tRect& rect);
    // Draws a section at (x, y), clipped; width or height -1: the section's own size.
    virtual void DrawSection(int32_t x, int32_t y, const tImageSection& section, uint32_t color,
                             int32_t width, int32_t height, int32_t flags);

    // Non-virtual operations.
    void Update(float elapsedSeconds);
    // Draws every top-level component, bottom first.
    void Display();
    // The frame's drawing order: the listed top-level components first, in the
    // order given (the states' screens, bottom of the stack first), then every other
    // top-level component in child order. `beforeEach` runs before each one (the
    // frame restores its viewport there, as a state may change it).
    void DisplayInOrder(const std::vector<GUI::Component*>& first, const std::function<void()>& beforeEach);
    // The skin's default edge or background piece at that index.
    void SetDefaultSection(int index, const tImageSection& section);
    // The window's size in pixels: screens are resized to it, in GUI units.
    void SetWindowSize(int32_t width, int32_t height);
    // Solid rectangle in GUI units (page coordinates, offset included), clipped to the
    // clip rectangle.
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
    void SetRenderer(XRenderer* renderer) { Renderer = renderer; } // the renderer to draw with; not owned
    // Attaches to (or, with null, detaches from) the input service.
    void SetInputService(XInput* input);
    // The renderer changed: the defaults and every live component take the new
    // renderer's fonts and sections; background images are loaded again by name.
    void RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects);

    // Scaling between window pixels and GUI units.
    int32_t ToWindowX(int32_t x) const;
    int32_t ToWindowY(int32_t y) const; // the same for y
    // From window pixels to GUI units.
    int32_t ToGuiX(int32_t x) const;
    int32_t ToGuiY(int32_t y) const; // the same for y

    // The lines a text is broken into for multi-line drawing (exposed for widgets).
    static std::vector<std::string> BreakLines(XFont* font, const std::string& text, bool wrap,
                                               int32_t width);

    XRenderer* Renderer = nullptr;  // not owned; null draws nothing
    XInput* InputService = nullptr; // the input service listened to; not owned
    float ElapsedSeconds = 0.0f;    // seconds of the frame being updated
    XFont* DefaultFont = nullptr;   // font of components without one; owned by the renderer
    uint32_t DefaultColors[GUI::ComponentColorCount] = {}; // the skin's default colours
    std::vector<tImageSection> DefaultSections;            // the skin's default edge and background pieces
    std::map<int, tImageSection> DefaultCustomSections;    // the skin's default custom sections
    // Per widget class (the constructed class name, or a part name such as
    // "Scrollbar.Arrow"): what the skin gives it over the defaults.
    std::map<std::string, GUI::tClassSkin> ClassSkins;
    int32_t WindowWidth = 0;     // the window's client width in pixels
    int32_t WindowHeight = 0;    // the window's client height in pixels
    int32_t VirtualWidth = 0;    // GUI units across the window; 0: GUI units are window pixels
    int32_t VirtualHeight = 0;   // GUI units down the window
    tRect ClipRect;              // the clip rectangle in force, in GUI units
    bool NothingVisible = false; // true while the clip rectangle is empty: nothing is drawn
    int32_t OffsetX = 0;         // the page offset added to positions while drawing
    int32_t OffsetY = 0;         // the page offset added to positions while drawing
    // Swallows all converted input while set (nothing in the engine sets it).
    bool InputSuspended = false;

    // One saved clip rectangle and offset.
    struct tClipEntry
    {
        tRect Rect;    // in page coordinates
        tPoint Offset; // the page offset
    };
    std::vector<tClipEntry> ClipStack; // saved with PushClip, the last on top

    // The first screen's background image. XHugeTexture (large images split into
    // tiles) does not exist yet: the image asset's own texture is drawn instead.
    struct tBackgroundImage
    {
        std::string Name;            // the image asset's name
        XTexture* Texture = nullptr; // the asset's, not owned
    };
    tBackgroundImage BackgroundTexture; // the first screen's background image

    // Loads an image asset's texture into the slot (once per name); false when missing.
    static bool LoadBackgroundImage(tBackgroundImage& slot, const std::string& name, const char* who);
    // Draws the image at (x, y) in its own size, blended with its alpha.
    void DrawBackgroundImage(const tBackgroundImage& image, int32_t x, int32_t y);

protected:
    // The start of every frame's drawing: render state, the whole area as clip,
    // the first screen's background.
    void BeginFrame();
    void OnWindowFrameEvent(const Brellik::tRenderFrameEvent& event);
    void AttachWindowFrame(Brellik::RenderFrame* frame);
    void DetachWindowFrame();
    bool ProcessKeyboard(const GUI::ComponentEvent& event, bool& handled);
    // Spatial search for the direction in degrees; null when nothing qualifies.
    GUI::Component* FindSpatial(GUI::Component* focus, int direction);
    void SendResized(GUI::Component* component, int32_t width, int32_t height);
    void ApplyClip(const tRect& rect, tPoint offset);

    Brellik::RenderFrame* WindowFrame = nullptr;
    GUIComponentDisplayer* PreviousActive = nullptr;
};
