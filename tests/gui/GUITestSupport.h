// Helpers for the description, loader and displayer tests: a displayer with a
// recording renderer, an asset loader registered as "AssetLoader" with hand-made
// assets, an input service whose Shift state the test sets, and a skinned
// component that notes the component events it receives.
#pragma once

#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "framework/RecordingRenderer.h"
#include "interfaces/XInput.h"
#include "gui/GUIComponent.h"
#include "gui/GUIComponentDisplayer.h"
#include "text/XMLElement.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GuiTest
{
// An asset with fixed resources by kind.
class FakeAsset : public Vantor::Asset::XAsset
{
public:
    FakeAsset(const char* kind, void* resource) : kind(kind), resource(resource) {}
    void* GetResource(const std::string& k) override { return k == kind ? resource : nullptr; }

private:
    std::string kind;
    void* resource;
};

// An asset loader registered in the process environment as "AssetLoader" while it lives.
class ScopedAssets
{
public:
    ScopedAssets() { Brellik::GetEnvironment().SetService("AssetLoader", &loader); }
    ~ScopedAssets()
    {
        Brellik::GetEnvironment().RemoveService("AssetLoader");
        for (auto& [key, index] : slots)
            loader.SetAsset(key.first, index, nullptr);
        loader.ReleaseAll();
    }
    ScopedAssets(const ScopedAssets&) = delete;
    ScopedAssets& operator=(const ScopedAssets&) = delete;

    // Adds names of one type (call once per type, before Set).
    void Declare(int type, const char* groupType, const std::vector<std::string>& names)
    {
        Brellik::Strings::XMLElement project("AssetProject");
        auto group = std::make_unique<Brellik::Strings::XMLElement>("AssetGroup");
        group->SetAttribute("Type", groupType);
        for (const std::string& name : names)
        {
            auto entry = std::make_unique<Brellik::Strings::XMLElement>("Entry");
            entry->SetAttribute("Name", name);
            group->AddChild(std::move(entry));
        }
        project.AddChild(std::move(group));
        loader.LoadProjectElement(project);
        (void)type;
    }
    void Set(int type, const std::string& name, const char* kind, void* resource)
    {
        objects.push_back(std::make_unique<FakeAsset>(kind, resource));
        const int index = loader.FindIndex(type, name);
        loader.SetAsset(type, index, objects.back().get());
        slots[{type, name}] = index;
    }

    Vantor::Asset::XAssetLoader loader;

private:
    std::vector<std::unique_ptr<FakeAsset>> objects;
    std::map<std::pair<int, std::string>, int> slots;
};

// An input service that reports the Shift state the test chooses.
class FakeInput : public XInput
{
public:
    bool shift = false;
    bool Initialize(Brellik::IEnvironment*, void*) override { return true; }
    void Release() override {}
    bool UseAlternativeKeys() override { return false; }
    tKeyObject PressedKey() override { return 0; }
    bool IsRawKeyDown(int) override { return false; }
    bool WasRawKeyPressed(int) override { return false; }
    tKeyObject KeyFromCode(int code) override { return static_cast<tKeyObject>(code); }
    bool IsKeyDown(tKeyObject) override { return false; }
    bool WasKeyPressed(tKeyObject) override { return false; }
    void ConsumeKeyPress() override {}
    bool IsShiftDown() override { return shift; }
    bool IsCtrlDown() override { return false; }
    int MouseX() override { return 0; }
    int MouseY() override { return 0; }
    tPoint MousePosition(tPoint& point) override { return point = tPoint{}; }
    int MouseButtons() override { return 0; }
    std::string KeyName(tKeyObject) override { return std::string(); }
    void Update(float) override {}
};

// A skinned component that notes the types of the component events it receives
// and can run code when it is drawn.
class EventProbe : public GUIComponent
{
public:
    EventProbe(int32_t x, int32_t y, int32_t w, int32_t h, int32_t id = 0) : GUIComponent(x, y, w, h, id) {}
    bool ProcessEvent(const GUI::ComponentEvent& event) override
    {
        types.push_back(event.Type);
        return GUIComponent::ProcessEvent(event);
    }
    void DisplayContent(GUIComponentDisplayer* displayer, int32_t x, int32_t y) override
    {
        ++drawn;
        if (onDraw)
            onDraw(displayer, x, y);
    }
    std::vector<int32_t> types;
    int drawn = 0;
    std::function<void(GUIComponentDisplayer*, int32_t, int32_t)> onDraw;
};

// A displayer of the test's own with a recording renderer of 800 x 600.
struct DisplayerFixture
{
    DisplayerFixture()
    {
        displayer.SetRenderer(&renderer);
        displayer.SetWindowSize(800, 600);
    }
    // A new tab stop child of parent (the displayer when null).
    EventProbe* AddProbe(GUI::ComponentContainer* parent, int32_t x, int32_t y, int32_t w, int32_t h,
                         uint32_t flags = GUI::CF_TAB_STOP, int32_t id = 0)
    {
        auto* probe = new EventProbe(x, y, w, h, id);
        probe->Flags |= flags;
        (parent != nullptr ? parent : &displayer)->Add(probe);
        return probe;
    }
    XFont* Font() { return renderer.CreateDefaultFont(); }

    RecordingRenderer renderer;
    GUIComponentDisplayer displayer;
};
} // namespace GuiTest
