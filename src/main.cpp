// The Gloamrun program: builds the application, creates the main window and runs.
// Until the game's own application class is in, a small stand-in shows that the
// frame, the window and the plug-ins work: it clears the screen and prints the
// title.
#include "framework/CXFrameApp.h"
#include "framework/XRenderer.h"

namespace
{
class PlaceholderApp : public Brellik::Gamebase::CXFrameApp
{
public:
    bool InitGame() override { return InitPlugins(); }

    void UpdateFrame(float elapsedSeconds) override { m_Seconds += elapsedSeconds; }

    void RenderStates(XRenderer* renderer) override
    {
        const auto& frame = GetRenderFrame();
        renderer->FillRect(0, 0, frame.Width, frame.Height, 0xFF000000, 0, 0, 0, 0);
        if (!m_Font)
            m_Font = renderer->CreateDefaultFont();
        renderer->DrawText(m_Font, 20, 20, "Gloamrun", 0xFFFFFFFF, 0);
    }

    bool ProcessEvent(const Brellik::Gamebase::tXFrameEvent& event) override
    {
        // The renderer's fonts go with a device reset or a new renderer.
        if (event.Type == Brellik::Gamebase::FrameRendererChanged ||
            event.Type == Brellik::Gamebase::FrameWindowResized)
            m_Font = nullptr;
        return CXFrameApp::ProcessEvent(event);
    }
    using CXFrameApp::ProcessEvent;

private:
    float m_Seconds = 0.0f;
    XFont* m_Font = nullptr;
};
} // namespace

int main(int argc, char** argv)
{
    static PlaceholderApp app;
    app.SetCommandLine(argc, argv);
    app.SetAssetProject("Vesk.AssetProject", "Brellik\\Quorvane");
    app.CreateMainWindow();
    return app.Run();
}
