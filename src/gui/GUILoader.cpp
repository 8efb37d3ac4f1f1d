/*
 * Loads the GUI settings, applies their skin defaults to a displayer and fills component captions
 * by replacing bracketed names with registry values. HandOff gives the asset system a callback
 * that runs Initialize, which copies the settings, resets the default colours and custom section
 * names, and subscribes to the registry. Translate walks a component tree and records which names
 * each caption used, in IdBindings (text from the text table by ID) or TemplateBindings (text from
 * the caption). When a registry value changes, VariableChanged rebuilds the captions that used its
 * name. Translations keeps each tracked component's template and last result, and
 * OnComponentDeleted drops a component from all three tables.
 */
#include "gui/GUILoader.h"

#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "interfaces/XRegistry.h"
#include "gui/GUIComponentDisplayer.h"
#include "gui/GUIWidgetSupport.h"
#include "io/Database.h"

#include <algorithm>
#include <iterator>

using Brellik::Strings::XMLElement;

namespace GUI
{
namespace
{
// A value that names itself ("[A]" = "[A]") would expand forever: substitution
// stops after this many replacements or once the text grows past the limit.
constexpr int kMaxSubstitutions = 256;
constexpr size_t kMaxSubstitutedLength = 64 * 1024;

// Index i of this table is the section index given to SetDefaultSection.
const char* const kEdgeAttributes[8] = {"EdgeTopLeft", "EdgeTop",        "EdgeTopRight", "EdgeLeft",
                                        "EdgeRight",   "EdgeBottomLeft", "EdgeBottom",   "EdgeBottomRight"};
} // namespace

// Defaults exist before any settings are read.
Loader::Loader()
{
    for (int i = 0; i < ComponentColorCount; ++i)
        DefaultColors[i] = DefaultColor(i);
}

Loader::~Loader()
{
    // Stops registry callbacks into a destroyed loader.
    DetachRegistry();
    // Components that outlive the loader must not call back into it.
    for (auto& [component, translation] : Translations)
        component->RemoveHandlers(this);
}

void Loader::DetachRegistry()
{
    // Can be called more than once; the pointer is cleared either way.
    if (Registry != nullptr)
        Registry->RemoveRegistryListener(&Loader::OnRegistryChange, this);
    Registry = nullptr;
}

GUIComponentDisplayer* Loader::TargetDisplayer() const
{
    // With no displayer of its own, the active one gets the colours and translations.
    return Displayer != nullptr ? Displayer : GUIComponentDisplayer::Active();
}

void Loader::Initialize(const XMLElement& settings, Brellik::Database::Table* textTable,
                        Brellik::XRegistry* registry)
{
    // Through a detached clone: assignment keeps the source's parent pointer, which
    // points into the asset project's tree.
    const std::unique_ptr<XMLElement> detached = settings.Clone();
    SettingsElement.Clear();
    SettingsElement = *detached;
    DescriptionList.clear();
    // The children are cloned separately as well; these clones are what DescriptionList holds.
    for (const std::unique_ptr<XMLElement>& child : settings.Children())
        DescriptionList.push_back(child->Clone());
    Table = textTable;

    // Reset on every call, so attributes from an earlier Initialize do not survive a later one.
    for (int i = 0; i < ComponentColorCount; ++i)
    {
        DefaultColors[i] = DefaultColor(i);
        DefaultColorSet[i] = false;
    }
    ReadColorAttributes(settings, SettingsColorAttributes, DefaultColors, DefaultColorSet);
    DefaultCustomSectionNames.clear();
    for (int i = 0; i < CustomSectionNameCount; ++i)
        if (settings.HasAttribute(CustomSectionNames[i].Name))
            DefaultCustomSectionNames[CustomSectionNames[i].Key] =
                settings.GetAttribute(CustomSectionNames[i].Name);
    if (GUIComponentDisplayer* displayer = TargetDisplayer())
        std::copy(std::begin(DefaultColors), std::end(DefaultColors), std::begin(displayer->DefaultColors));

    // Leaves the old registry before joining the new one, so a change in the old one no longer
    // reaches this loader.
    DetachRegistry();
    Registry = registry;
    if (Registry != nullptr)
        Registry->AddRegistryListener(&Loader::OnRegistryChange, this);
}

Vantor::Asset::XDataFileAssets::tGuiHandOff Loader::HandOff()
{
    // The callback captures this, so the loader must outlive the hand-off.
    return [this](const XMLElement& settings, Brellik::Database::Table* textTable)
    {
        Brellik::IEnvironment* environment =
            m_Environment != nullptr ? m_Environment : &Brellik::GetEnvironment();
        Initialize(settings, textTable, environment->GetServiceAs<Brellik::XRegistry>("GlobalRegistry"));
    };
}

void Loader::ApplySkinDefaults(GUIComponentDisplayer& displayer, Brellik::IEnvironment* environment)
{
    if (environment == nullptr)
        environment = &Brellik::GetEnvironment();
    auto* loader = environment->GetServiceAs<Vantor::Asset::IAssetLoader>("AssetLoader");
    // Without an asset loader nothing is applied, not even the edges or skins.
    if (loader == nullptr)
        return;
    if (SettingsElement.HasAttribute("Font"))
    {
        const std::string name = SettingsElement.GetAttribute("Font");
        Vantor::Asset::XAsset* asset = loader->GetAsset(Vantor::Asset::AssetFont, name);
        if (void* font = asset != nullptr ? asset->GetResource("Font") : nullptr)
            displayer.DefaultFont = static_cast<XFont*>(font);
        else
            LogInfo("GUIComponent::ParseXML Font (%s) not found", name.c_str());
    }
    // Only the edges named in the settings are set; the displayer keeps its other sections.
    for (int i = 0; i < 8; ++i)
        if (SettingsElement.HasAttribute(kEdgeAttributes[i]))
            displayer.SetDefaultSection(
                i, GUIComponent::Section(SettingsElement.GetAttribute(kEdgeAttributes[i]), environment));
    // <Skin Widget="Button" EdgeTopLeft="..." CustomSection.ArrowUp="..." Color.ButtonFace="..."/>
    displayer.ClassSkins.clear();
    // Skins are rebuilt from scratch; a later Skin for the same Widget replaces an earlier one.
    for (const std::unique_ptr<XMLElement>& child : SettingsElement.Children())
        if (child->GetName() == "Skin" && child->HasAttribute("Widget"))
            displayer.ClassSkins[child->GetAttribute("Widget")] =
                GUIComponent::ReadClassSkin(*child, environment);
}

std::string Loader::Substitute(const std::string& text) const
{
    return SubstituteNames(text, nullptr);
}

// Each round replaces the first bracketed name and scans again from the start, so a value that
// holds brackets is expanded in turn. For example, with User = "Ann" and no brackets in that
// value, "Hi [User]!" becomes "Hi Ann!" after one round. A name with no registry, or one the
// registry maps to empty, becomes empty. Scanning stops at a '[' that has no later ']'.
std::string Loader::SubstituteNames(const std::string& text, std::vector<std::string>* names) const
{
    std::string result = text;
    for (int round = 0;; ++round)
    {
        const size_t open = result.find('[');
        if (open == std::string::npos)
            break;
        const size_t close = result.find(']', open + 1);
        if (close == std::string::npos)
            break;
        // Tested before replacing, so at most kMaxSubstitutions replacements are made; the text
        // may still end up larger than the length limit.
        if (round >= kMaxSubstitutions || result.size() > kMaxSubstitutedLength)
        {
            LogWarning("GUI::Loader::Translate Too many substitutions in \"%s\"", text.c_str());
            break;
        }
        const std::string name = result.substr(open + 1, close - open - 1);
        // Each name is listed once, in the order it is first met.
        if (names != nullptr && std::find(names->begin(), names->end(), name) == names->end())
            names->push_back(name);
        const std::string value = Registry != nullptr ? Registry->GetValue(name) : std::string();
        result = result.substr(0, open) + value + result.substr(close + 1);
    }
    return result;
}

void Loader::TranslateOne(Component* component, bool bind)
{
    const bool byId = (component->Flags & CF_TEXT_BY_ID) != 0;
    std::string source;
    if (byId && Table != nullptr)
        source = Table->GetText(component->ID);
    else
    {
        source = component->GetCaption();
        // If the caption is still the last result, the stored template is used, so re-translating
        // starts again from the bracketed text and not from text already substituted.
        auto known = Translations.find(component);
        if (known != Translations.end() && known->second.Result == source)
            source = known->second.Template;
    }
    std::vector<std::string> names;
    const std::string result = SubstituteNames(source, &names);
    if (bind)
    {
        // Clears the old bindings first, so translating twice does not bind twice.
        Unbind(component);
        // Captions without names are not tracked and get no deleted handler.
        if (!names.empty())
        {
            for (const std::string& name : names)
            {
                if (byId && Table != nullptr)
                    IdBindings[name].push_back(component);
                else
                    TemplateBindings[name][component] = source;
            }
            Translations[component] = tTranslation{source, result};
            component->AddHandler(OET_DELETED, &Loader::OnComponentDeleted, this);
        }
    }
    else if (auto known = Translations.find(component); known != Translations.end())
        known->second.Result = result;
    component->SetCaption(result);
}

void Loader::Translate(Component* component, bool bind)
{
    if (component == nullptr)
        return;
    // Depth first without recursion: the tree's depth is not ours to trust.
    std::vector<Component*> pending{component};
    while (!pending.empty())
    {
        Component* c = pending.back();
        pending.pop_back();
        if (c->IsDeleted())
            continue;
        TranslateOne(c, bind);
        // Texts a widget keeps besides its caption (a table's column names) follow too.
        if (Table != nullptr)
        {
            // The table travels in Value, so a widget can translate texts it keeps besides its
            // caption.
            ComponentEvent translate(CET_TRANSLATE);
            translate.Value = reinterpret_cast<intptr_t>(Table);
            c->ProcessEvent(translate);
        }
        pending.insert(pending.end(), c->Children.rbegin(), c->Children.rend());
    }
}

void Loader::TranslateAll(ComponentContainer* root)
{
    if (root == nullptr || Table == nullptr)
        return;
    // Copied because translating may change the children; each child is checked to still be
    // present and alive before use.
    const std::vector<Component*> children = root->Children;
    for (Component* child : children)
        if (std::find(root->Children.begin(), root->Children.end(), child) != root->Children.end() &&
            !child->IsDeleted())
            Translate(child, true);
}

void Loader::Unbind(Component* component)
{
    // Removes the component from every name; names left without components are dropped.
    for (auto it = TemplateBindings.begin(); it != TemplateBindings.end();)
    {
        it->second.erase(component);
        it = it->second.empty() ? TemplateBindings.erase(it) : std::next(it);
    }
    for (auto it = IdBindings.begin(); it != IdBindings.end();)
    {
        std::vector<Component*>& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), component), list.end());
        it = list.empty() ? IdBindings.erase(it) : std::next(it);
    }
    // The deleted handler is removed only for components that were tracked.
    if (Translations.erase(component) != 0)
        component->RemoveHandler(OET_DELETED, &Loader::OnComponentDeleted, this);
}

void Loader::OnComponentDeleted(const OutputEvent& event)
{
    if (event.Component != nullptr)
        Unbind(event.Component);
}

// Context is the loader given to AddRegistryListener.
void Loader::OnRegistryChange(void* context, const std::string& key, int)
{
    static_cast<Loader*>(context)->VariableChanged(key);
}

void Loader::VariableChanged(const std::string& key)
{
    if (Registry == nullptr)
        return;
    // A language change sets the table's current set and re-translates the whole displayer tree,
    // before the bindings for the key itself are handled.
    if (key == "GUI.Language")
    {
        if (Table != nullptr)
            Table->CurrentSet = static_cast<uint32_t>(Registry->GetInt(key));
        TranslateAll(TargetDisplayer());
    }
    // Snapshots: a caption change may run handlers that delete components (which
    // unbinds them); each entry is checked against the live tables before use.
    if (auto it = IdBindings.find(key); it != IdBindings.end())
    {
        const std::vector<Component*> components = it->second;
        for (Component* component : components)
        {
            auto live = IdBindings.find(key);
            if (live == IdBindings.end() ||
                std::find(live->second.begin(), live->second.end(), component) == live->second.end())
                continue;
            // The text is read from the table again, since the current set may have changed.
            const std::string result =
                SubstituteNames(Table != nullptr ? Table->GetText(component->ID) : "", nullptr);
            if (auto known = Translations.find(component); known != Translations.end())
                known->second.Result = result;
            component->SetCaption(result);
        }
    }
    if (auto it = TemplateBindings.find(key); it != TemplateBindings.end())
    {
        const std::map<Component*, std::string> components = it->second;
        for (const auto& [component, text] : components)
        {
            auto live = TemplateBindings.find(key);
            if (live == TemplateBindings.end() || live->second.count(component) == 0)
                continue;
            // Template bindings re-substitute the source text stored when they were bound.
            const std::string result = SubstituteNames(text, nullptr);
            if (auto known = Translations.find(component); known != Translations.end())
                known->second.Result = result;
            component->SetCaption(result);
        }
    }
}
} // namespace GUI
