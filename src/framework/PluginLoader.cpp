/*
 * Opens plug-in libraries by name, takes the interface from their exported entry point, and
 * manages the frame's sound, music, input and renderer plug-ins. Each Load method first removes
 * the current service, releases the current interface and frees its library, then loads,
 * initialises and registers the new one and sends a frame event. Sound and music fall back to
 * shared null objects, which are flagged so they are never released; input has no fallback.
 * InitPlugins loads sound, input and music, then the renderer, from the stored names, trying the
 * defaults when a stored name fails. CXFrameApp::LoadRenderer also carries fonts and textures
 * across a renderer switch.
 */
#include "framework/PluginLoader.h"

#include "assets/RendererObjectMap.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "framework/CXFrameApp.h"
#include "interfaces/PluginExport.h"
#include "interfaces/XInput.h"
#include "interfaces/XMusic.h"
#include "interfaces/XNullMusic.h"
#include "interfaces/XNullSound.h"
#include "interfaces/XRenderer.h"
#include "interfaces/XSound.h"
#include "graphics/ImageData.h"
#include "io/DebugService.h"
#include "gui/GUIComponentDisplayer.h"
#include "platform/MessageBox.h"

namespace Brellik::Gamebase
{
namespace
{
// An empty stored name means no preference, so the fallback is used.
const char* NameOr(const std::string& stored, const char* fallback)
{
    return stored.empty() ? fallback : stored.c_str();
}

// Bits per pixel of the frame's pixel format; 16 before one is known.
int Depth(const RenderFrame& frame)
{
    // PixelFormat 0 means no format is known yet; any other value is read as a
    // Graphic::ImageFormat.
    return frame.PixelFormat ? Graphic::BitsPerPixel(static_cast<Graphic::ImageFormat>(frame.PixelFormat))
                             : 16;
}

// Loads the stored library, or the default one when none is stored. A stored name
// that does not load falls back to the default with a warning and is forgotten, so
// that the settings file is repaired; `load` returns the interface or null.
template <class Load>
auto LoadStoredOrDefault(const char* kind, std::string& stored, const char* fallback, const Load& load)
{
    // A stored name equal to the default skips the first attempt, so the default is not loaded
    // twice. Example: stored "abc" fails to load, a warning is logged and stored becomes empty;
    // NameOr then gives the fallback for the second load.
    if (!stored.empty() && stored != fallback)
    {
        if (auto* loaded = load(stored.c_str()))
            return loaded;
        LogWarning("Framework::InitPlugins the stored %s library %s does not load; trying %s", kind,
                   stored.c_str(), fallback);
        stored.clear();
    }
    return load(NameOr(stored, fallback));
}

void SendFrameEvent(Framework& frame, int type)
{
    tXFrameEvent event;
    event.Type = type;
    frame.SendEvent(event);
}
} // namespace

void* LoadPluginInterface(const char* who, const char* libraryName, Platform::LibraryHandle& library)
{
    // The handle is cleared first, so every failure path leaves the caller nothing to free.
    library = nullptr;
    if (!libraryName || !*libraryName)
        return nullptr;
    Platform::LibraryHandle handle = Platform::LoadLibrary(libraryName);
    if (!handle)
    {
        LogWarning("%s cannot load %s: %s", who, libraryName, Platform::LastLibraryError().c_str());
        return nullptr;
    }
    // The entry point is looked up under GetInterfaceSymbol; a library that lacks it is freed at
    // once.
    auto getInterface =
        reinterpret_cast<tGetInterfaceFunction>(Platform::GetProcAddress(handle, GetInterfaceSymbol));
    if (!getInterface)
    {
        LogWarning("%s %s has no %s", who, libraryName, GetInterfaceSymbol);
        Platform::FreeLibrary(handle);
        return nullptr;
    }
    library = handle;
    Brellik::Debug::ChannelLog("plugins", "%s loaded %s", who, libraryName);
    // getInterface may return null, and the library still stays open in library when it does.
    return getInterface();
}

void FreePluginLibrary(Platform::LibraryHandle& library)
{
    if (library)
        Platform::FreeLibrary(library);
    library = nullptr;
}

// ---- Framework ---------------------------------------------------------------

void Framework::InstallNullSound()
{
    // The null sound is a shared instance; m_pSoundIsNull marks it so that LoadSound and
    // FreePlugins never call Release on it.
    m_pSound = &XNullSound::Instance();
    m_pSoundIsNull = true;
}

void Framework::InstallNullMusic()
{
    m_pMusic = &XNullMusic::Instance();
    m_pMusicIsNull = true;
}

// Framework loads no renderer itself: it only announces FrameRendererChanged and reports failure.
// CXFrameApp::LoadRenderer does the actual loading.
bool Framework::LoadRenderer(const char*)
{
    SendFrameEvent(*this, FrameRendererChanged);
    return false;
}

XSound* Framework::LoadSound(const char* libraryName)
{
    IEnvironment& environment = Brellik::GetEnvironment();
    // Teardown runs in this order: the service entry is removed, the old real plug-in is released,
    // and then its library is freed.
    environment.RemoveService("Sound");
    if (m_pSound && !m_pSoundIsNull)
        m_pSound->Release();
    m_pSound = nullptr;
    m_pSoundIsNull = false;
    FreePluginLibrary(m_hSoundLibrary);

    if (libraryName)
    {
        auto* sound =
            static_cast<XSound*>(LoadPluginInterface("Framework::LoadSound", libraryName, m_hSoundLibrary));
        // Only a plug-in that both loads and initialises is kept and registered as "Sound".
        if (sound && sound->Initialize(&environment, m_MainWindow.m_hWnd, 16))
        {
            m_pSound = sound;
            environment.SetService("Sound", static_cast<Brellik::Service::Service*>(sound));
            SendFrameEvent(*this, FrameSoundChanged);
            return sound;
        }
        // A plug-in that loaded but did not initialise is released, and its library is freed after
        // that.
        if (sound)
        {
            // The plug-in has said why (a missing device is its one warning).
            LogInfo("Framework::LoadSound %s did not initialise", libraryName);
            sound->Release();
        }
        FreePluginLibrary(m_hSoundLibrary);
    }
    // Every failure path, a null name included, installs the null sound, so m_pSound is never null
    // after LoadSound. The window is repainted and the change is still announced.
    InstallNullSound();
    m_MainWindow.Invalidate();
    SendFrameEvent(*this, FrameSoundChanged);
    return nullptr;
}

XMusic* Framework::LoadMusic(const char* libraryName)
{
    IEnvironment& environment = Brellik::GetEnvironment();
    if (m_pMusic && !m_pMusicIsNull)
        m_pMusic->Release();
    m_pMusic = nullptr;
    m_pMusicIsNull = false;
    environment.RemoveService("Music");
    FreePluginLibrary(m_hMusicLibrary);

    if (libraryName)
    {
        auto* music =
            static_cast<XMusic*>(LoadPluginInterface("Framework::LoadMusic", libraryName, m_hMusicLibrary));
        if (music)
        {
            // Unlike sound, music is registered as "Music" before Initialize, so the environment
            // already lists it while it initialises. A failure removes the entry again.
            environment.SetService("Music", music);
            if (music->Initialize(&environment, m_MainWindow.m_hWnd))
            {
                m_pMusic = music;
                SendFrameEvent(*this, FrameMusicChanged);
                return music;
            }
            // The plug-in has said why (a missing device is its one warning).
            LogInfo("Framework::LoadMusic %s did not initialise", libraryName);
            environment.RemoveService("Music");
            music->Release();
        }
        FreePluginLibrary(m_hMusicLibrary);
    }
    // Failure installs the null music without a repaint and without a FrameMusicChanged event.
    InstallNullMusic();
    return nullptr;
}

XInput* Framework::LoadInput(const char* libraryName)
{
    IEnvironment& environment = Brellik::GetEnvironment();
    if (m_pInput)
        m_pInput->Release();
    m_pInput = nullptr;
    environment.RemoveService("Input");
    FreePluginLibrary(m_hInputLibrary);

    // A null or empty name reaches LoadPluginInterface, which returns null for it. Input has no
    // null object, so m_pInput stays null after every failure.
    auto* input =
        static_cast<XInput*>(LoadPluginInterface("Framework::LoadInput", libraryName, m_hInputLibrary));
    if (!input)
    {
        FreePluginLibrary(m_hInputLibrary);
        return nullptr;
    }
    if (!input->Initialize(&environment, m_MainWindow.m_hWnd))
    {
        LogWarning("Framework::LoadInput %s did not initialise", libraryName);
        input->Release();
        FreePluginLibrary(m_hInputLibrary);
        return nullptr;
    }
    m_pInput = input;
    environment.SetService("Input", input);
    SendFrameEvent(*this, FrameInputChanged);
    return input;
}

bool Framework::InitPlugins()
{
    // The switches "f" and "w" override the stored fullscreen flag. When both are given, "w" wins
    // because it is checked last.
    if (HasSwitch("f"))
        m_RenderFrame.Fullscreen = true;
    if (HasSwitch("w"))
        m_RenderFrame.Fullscreen = false;
    // The order is sound, input, music. Volumes are applied after all three, to whichever
    // interfaces ended up installed, null objects included.
    LoadStoredOrDefault("sound", m_Settings.SoundLibrary, DefaultSoundLibrary,
                        [this](const char* name) { return LoadSound(name); });
    LoadStoredOrDefault("input", m_Settings.InputLibrary, DefaultInputLibrary,
                        [this](const char* name) { return LoadInput(name); });
    LoadStoredOrDefault("music", m_Settings.MusicLibrary, DefaultMusicLibrary,
                        [this](const char* name) { return LoadMusic(name); });
    if (m_pSound)
        m_pSound->SetVolume(m_Settings.FXVolume, 1);
    if (m_pMusic)
        m_pMusic->SetVolume(m_Settings.MusicVolume);
    // Always true here; a missing plug-in shows up as a null interface pointer, which
    // CXFrameApp::InitPlugins checks.
    return true;
}

void Framework::FreePlugins()
{
    IEnvironment& environment = Brellik::GetEnvironment();
    // Only a real plug-in has a service and a library to undo; null objects are simply dropped.
    if (m_pSound && !m_pSoundIsNull)
    {
        m_pSound->Release();
        environment.RemoveService("Sound");
        FreePluginLibrary(m_hSoundLibrary);
    }
    m_pSound = nullptr;
    m_pSoundIsNull = false;
    if (m_pMusic && !m_pMusicIsNull)
    {
        m_pMusic->Release();
        environment.RemoveService("Music");
        FreePluginLibrary(m_hMusicLibrary);
    }
    m_pMusic = nullptr;
    m_pMusicIsNull = false;
    if (m_pInput)
    {
        m_pInput->Release();
        environment.RemoveService("Input");
        FreePluginLibrary(m_hInputLibrary);
    }
    m_pInput = nullptr;
}

// ---- CXFrameApp ----------------------------------------------------------------

void CXFrameApp::ReleaseRenderer()
{
    // Nothing is done without a renderer. Otherwise the service is removed before the release, and
    // the library is freed after it.
    if (!m_pRenderer)
        return;
    Brellik::GetEnvironment().RemoveService("Renderer");
    m_pRenderer->Release();
    m_pRenderer = nullptr;
    FreePluginLibrary(m_hRendererLibrary);
}

bool CXFrameApp::LoadRenderer(const char* libraryName)
{
    // A renderer that draws takes its fonts and textures with it: note what they
    // were, so that their holders can take the successor's.
    const bool running = m_pRenderer != nullptr && m_pRenderer->Width() != 0;
    // running is true only when a renderer exists and reports a non-zero width; only then are
    // renderer objects collected and later rebound. Example: at start-up m_pRenderer is null, so
    // nothing is collected and the new renderer is not initialised here. InitializeRenderer runs
    // later, from InitPlugins.
    Vantor::Asset::RendererObjectMap objects;
    auto* loader = Brellik::GetEnvironment().GetServiceAs<Vantor::Asset::IAssetLoader>("AssetLoader");
    if (running && loader != nullptr)
        objects.Collect(*loader);
    ReleaseRenderer();
    // Also frees a library that stayed open without a renderer; on an already cleared handle this
    // does nothing.
    FreePluginLibrary(m_hRendererLibrary);

    // A null name counts as failure, but it still goes through rebinding and the events below.
    bool result = libraryName != nullptr;
    if (libraryName)
    {
        auto* renderer = static_cast<XRenderer*>(
            LoadPluginInterface("CXFrameApp::LoadRenderer", libraryName, m_hRendererLibrary));
        if (renderer)
        {
            m_pRenderer = renderer;
            // The renderer is registered through the service part its library gives it.
            if (auto* service = dynamic_cast<IService*>(renderer))
                Brellik::GetEnvironment().SetService("Renderer", service);
        }
        else
            FreePluginLibrary(m_hRendererLibrary);
        // At start InitPlugins initialises it; a switch keeps the game drawing.
        if (m_pRenderer && running && !InitializeRenderer())
        {
            // A failed re-initialisation drops the new renderer, so m_pRenderer ends up null.
            LogError("CXFrameApp::LoadRenderer %s did not initialise", libraryName);
            ReleaseRenderer();
            result = false;
        }
    }
    if (running)
    {
        // Rebinding runs whenever a renderer was running before, even when the new one failed, so
        // holders give up the old renderer's objects in every case.
        if (loader != nullptr)
            objects.Resolve(*loader);
        RebindRendererObjects(objects);
    }
    SendFrameEvent(*this, FrameRendererChanged);
    if (m_pRenderer)
    {
        // After FrameRendererChanged, a size-changed event carrying the new renderer's dimensions
        // is sent to the render frame.
        tRenderFrameEvent frameEvent;
        frameEvent.Type = RenderFrame::EventSizeChanged;
        frameEvent.Param1 = m_pRenderer->Width();
        frameEvent.Param2 = m_pRenderer->Height();
        m_RenderFrame.SendEvent(frameEvent);
    }
    return result;
}

bool CXFrameApp::InitializeRenderer()
{
    // A renderer may make the window anew where it was first opened (an OpenGL
    // one does): the window goes back to its place at the size it has now.
    RememberWindowSize();
    // The renderer is asked for the frame's stored size and depth. It may settle on other values,
    // so width, height and pixel format are read back from it afterwards.
    if (!m_pRenderer->Initialize(m_RenderFrame.Width, m_RenderFrame.Height, Depth(m_RenderFrame),
                                 m_MainWindow.m_hWnd, m_RenderFrame.Fullscreen, &Brellik::GetEnvironment()))
        return false;
    m_RenderFrame.Width = m_pRenderer->Width();
    m_RenderFrame.Height = m_pRenderer->Height();
    m_RenderFrame.PixelFormat = m_pRenderer->PixelFormat();
    // The window is placed at the new client size only when the renderer is not fullscreen.
    if (!m_pRenderer->IsFullscreen())
        PlaceWindow(m_RenderFrame.Width, m_RenderFrame.Height);
    return true;
}

void CXFrameApp::RebindRendererObjects(const Vantor::Asset::RendererObjectMap& objects)
{
    // The GUI and the cursor image take the mapped successors from objects; the console font is
    // not mapped but dropped.
    m_pGUI->RebindRendererObjects(objects);
    objects.Rebind(m_CursorImage);
    m_ConsoleFont = nullptr;
    ForgetConsoleFont(); // the default font of the renderer that went
}

bool CXFrameApp::InitPlugins()
{
    // Width 0 means no display settings are known, so a 640 x 480 windowed frame at depth 16 is
    // assumed.
    if (m_RenderFrame.Width == 0)
    {
        m_RenderFrame.Width = 640;
        m_RenderFrame.Height = 480;
        m_RenderFrame.PixelFormat = Graphic::FormatFromDepth(16);
        m_RenderFrame.Fullscreen = false;
    }
    Framework::InitPlugins();
    LoadStoredOrDefault("renderer", m_Settings.RendererLibrary, DefaultRendererLibrary,
                        [this](const char* name)
                        {
                            // LoadRenderer's bool result is ignored; success is judged by
                            // m_pRenderer, which is the form LoadStoredOrDefault expects.
                            LoadRenderer(name);
                            return m_pRenderer;
                        });

    // Music is not checked here; a missing renderer, input or sound stops start-up with a message
    // box.
    if (!m_pRenderer || !m_pInput || !m_pSound)
    {
        Platform::MessageBox(m_MainWindow.m_hWnd, "An error occurred. Please rerun the setup.",
                             "Initialisation Error!", Platform::MB_OK);
        return false;
    }

    // The display mode is set before the renderer initialises, from the frame's size and depth.
    SetDisplayMode(m_RenderFrame.Width, m_RenderFrame.Height, Depth(m_RenderFrame));
    if (!InitializeRenderer())
    {
        LogInfo("RenderClass Initialize failed");
        return false;
    }
    if (m_SplashPending)
        DrawSplash();
    return true;
}

void CXFrameApp::FreePlugins()
{
    // The renderer is released before Framework frees its own plug-ins.
    ReleaseRenderer();
    Framework::FreePlugins();
}
} // namespace Brellik::Gamebase
