// GUI::Loader: the GUI settings of the asset project (default colours, default
// custom section names, the component descriptions), the text table for captions
// by identifier ("GUI.Language" picks its language) and live "[variable]"
// substitution in captions from the settings registry.
//
// Ownership: the loader keeps copies of the settings element and its children.
// Text table, registry and displayer are not owned: the registry and table must
// outlive the loader (or the loader be initialised again without them). Bound
// components are not owned; a binding ends when its component is deleted through
// its container (OET_DELETED).
#pragma once

#include "assets/DataFileAssets.h"
#include "core/Service.h"
#include "gui/Component.h"
#include "text/XMLElement.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GUIComponentDisplayer;

namespace Brellik
{
class XRegistry;
}

namespace Brellik::Database
{
class Table;
}

namespace GUI
{
// The GUI settings, descriptions and text table of the asset project (see the top of this file).
class Loader : public Brellik::Service::Service
{
public:
    Loader();
    ~Loader() override;
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Takes the settings element and its children, the text table and the registry;
    // computes the default colours and hands them to the displayer; listens to the
    // registry.
    void Initialize(const Brellik::Strings::XMLElement& settings, Brellik::Database::Table* textTable,
                    Brellik::XRegistry* registry);
    // Captions of the component and its descendants from the text table (CF_TEXT_BY_ID)
    // or their template, with placeholders substituted; bind keeps them live.
    void Translate(Component* component, bool bind);
    // Translate with binding on every child of the root that is not deleted.
    void TranslateAll(ComponentContainer* root);
    // The text with every "[name]" replaced by the registry's value of name.
    std::string Substitute(const std::string& text) const;

    // The hand-off for XDataFileAssets::SetupGuiAssets: Initialize with the registry
    // registered as "GlobalRegistry".
    Vantor::Asset::XDataFileAssets::tGuiHandOff HandOff();
    // The settings element's "Font" and "EdgeTopLeft" .. "EdgeBottomRight" as the
    // displayer's default font and pieces, and its "Skin" children as the skins of
    // single widget classes (done when the assets are loaded).
    void ApplySkinDefaults(GUIComponentDisplayer& displayer, Brellik::IEnvironment* environment);

    // The displayer that receives the colours and is translated on a language
    // change; the active displayer when not set.
    void SetDisplayer(GUIComponentDisplayer* displayer) { Displayer = displayer; }

    // The GUI settings element of the asset project (the "GUIComponent" group).
    const Brellik::Strings::XMLElement& Settings() const { return SettingsElement; }
    // The component descriptions of that group, in file order; GUI::FindDescription finds one by name.
    const std::vector<std::unique_ptr<Brellik::Strings::XMLElement>>& Descriptions() const
    {
        return DescriptionList;
    }
    // The text table captions come from by ID; null without one.
    Brellik::Database::Table* TextTable() const { return Table; }

    // The default colours from the settings element, and which of them it set.
    uint32_t DefaultColors[ComponentColorCount] = {};
    bool DefaultColorSet[ComponentColorCount] = {}; // which defaults the settings element set
    // Custom section key -> asset name from the settings element.
    std::map<int, std::string> DefaultCustomSectionNames;

private:
    static void OnRegistryChange(void* context, const std::string& key, int kind);
    void VariableChanged(const std::string& key);
    // The substituted text; the names used are added to names when given.
    std::string SubstituteNames(const std::string& text, std::vector<std::string>* names) const;
    void TranslateOne(Component* component, bool bind);
    void Bind(Component* component);
    void Unbind(Component* component);
    void OnComponentDeleted(const OutputEvent& event);
    GUIComponentDisplayer* TargetDisplayer() const;
    void DetachRegistry();

    Brellik::Strings::XMLElement SettingsElement;
    std::vector<std::unique_ptr<Brellik::Strings::XMLElement>> DescriptionList;
    Brellik::Database::Table* Table = nullptr;
    Brellik::XRegistry* Registry = nullptr;
    GUIComponentDisplayer* Displayer = nullptr;
    // Live text: variable -> component -> caption template, and variable ->
    // components whose caption comes from the text table.
    std::map<std::string, std::map<Component*, std::string>> TemplateBindings;
    std::map<std::string, std::vector<Component*>> IdBindings;
    // What each bound component was last translated from and to: a caption still
    // equal to the result is translated from the template again.
    struct tTranslation
    {
        std::string Template;
        std::string Result;
    };
    std::map<Component*, tTranslation> Translations;
};
} // namespace GUI
