/*
 * Looks up each game text by id in the framework's text database and falls back to built-in
 * English. kEntries is expanded from the same GLOAMRUN_TEXTS list as TextId, so an enum value is
 * its row index. Each lookup fetches the "GlobalRegistry" framework service anew, so a language
 * switch shows on the next call.
 */
#include "game/GameText.h"

#include "core/Environment.h"
#include "framework/CXFrameApp.h"
#include "io/Database.h"

namespace Gloamrun
{
namespace
{
const tTextEntry kEntries[] = {
#define GLOAMRUN_TEXT_ENTRY(id, table, key, english) {table, key, english},
    GLOAMRUN_TEXTS(GLOAMRUN_TEXT_ENTRY)
#undef GLOAMRUN_TEXT_ENTRY
};
// The build fails if the row count and TextId::Count ever differ.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == static_cast<size_t>(TextId::Count));

Brellik::Gamebase::Framework* Frame()
{
    return Brellik::GetEnvironment().GetServiceAs<Brellik::Gamebase::Framework>("GlobalRegistry");
}
} // namespace

const tTextEntry& TextEntry(TextId id)
{
    return kEntries[static_cast<int>(id)];
}

std::string Text(TextId id)
{
    const tTextEntry& entry = TextEntry(id);
    if (Brellik::Gamebase::Framework* frame = Frame())
    {
        // Every table follows "GUI.Language" (the frame switches them).
        const auto* table =
            dynamic_cast<const Brellik::Database::KeyTable*>(frame->TextDatabase().FindTable(entry.Table));
        if (table)
        {
            std::string text = table->GetKeyText(entry.Key);
            if (!text.empty())
                return text;
        }
    }
    return entry.English;
}

std::string KeyLabel(const std::string& pluginName)
{
    // An empty name returns at once, without a database lookup.
    if (pluginName.empty())
        return pluginName;
    if (Brellik::Gamebase::Framework* frame = Frame())
        if (const auto* table =
                dynamic_cast<const Brellik::Database::KeyTable*>(frame->TextDatabase().FindTable("Keys")))
        {
            std::string text = table->GetKeyText(pluginName);
            if (!text.empty())
                return text;
        }
    return pluginName;
}

uint32_t TextLanguage()
{
    Brellik::Gamebase::Framework* frame = Frame();
    // Without a framework the language reads as 0.
    return frame ? static_cast<uint32_t>(frame->GetInt("GUI.Language")) : 0;
}

std::string LevelName(int32_t level)
{
    switch (level)
    {
    case 1:
        return Text(TextId::LevelName1);
    case 2:
        return Text(TextId::LevelName2);
    case 3:
        return Text(TextId::LevelName3);
    default:
        return std::string();
    }
}
} // namespace Gloamrun
