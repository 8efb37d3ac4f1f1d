/*
 * Reads and writes a database file of named tables. Database::Load checks the magic number and the
 * version, then reads for each table its kind (from version 4 on), its name and its body. Bodies
 * of versions up to 2 go through SimpleTable::LoadOldBody and later ones through LoadBody. Each
 * table holds sets keyed by id, and each set is a vector of texts. SimpleTable indexes entries by
 * position and changes all sets together when it adds or removes one. KeyTable maps text keys to
 * row numbers shared by all sets. Counts and lengths read from the stream are checked against the
 * bytes left before any memory is reserved.
 */
#include "io/Database.h"

#include "core/Log.h"
#include "io/IIOStream.h"

#include <algorithm>

namespace Brellik::Database
{
namespace
{
// A length-prefixed string whose length is checked against what the stream still
// holds before anything is reserved. False for a cut-off or oversized string.
bool ReadText(IIOStream& stream, std::string& text)
{
    // Cleared first, so every failed read leaves an empty text.
    text.clear();
    const uint32_t length = stream.ReadU32();
    // The end check catches a stream too short to hold the length itself. A length larger than the
    // bytes left, such as 0xFFFFFFFF with 20 bytes remaining, is refused before resize reserves
    // memory for it.
    if (stream.IsEnd() || length > stream.Remaining())
        return false;
    if (length == 0)
        return true;
    text.resize(length);
    return stream.Read(text.data(), length) == length;
}

// True when count records of at least minimumSize bytes each can lie in what the
// stream still holds.
bool CountFits(const IIOStream& stream, uint64_t count, uint64_t minimumSize)
{
    // Divides instead of multiplying, so a large count cannot overflow, and a minimum size of 1
    // avoids dividing by zero. Example: 100 bytes left and a minimum size of 4 allow at most 25
    // records.
    return count <= stream.Remaining() / std::max<uint64_t>(minimumSize, 1);
}
} // namespace

// ---- Table ------------------------------------------------------------------

const Table::tSet* Table::FindSet(uint32_t id) const
{
    // The id goes through ResolveSet before the lookup, and every set accessor below relies on
    // this.
    auto it = sets.find(ResolveSet(id));
    return it == sets.end() ? nullptr : &it->second;
}

Table::tSet* Table::FindSet(uint32_t id)
{
    auto it = sets.find(ResolveSet(id));
    return it == sets.end() ? nullptr : &it->second;
}

void Table::SelectFirstSet()
{
    // An empty table leaves CurrentSet as it was.
    if (!sets.empty())
        CurrentSet = sets.begin()->first;
}

uint32_t Table::GetSetCount() const
{
    return static_cast<uint32_t>(sets.size());
}

uint32_t Table::GetSetId(uint32_t position) const
{
    // A position past the end gives 0. The walk to the position costs time in proportion to it.
    if (position >= sets.size())
        return 0;
    return std::next(sets.begin(), position)->first;
}

bool Table::RenameSet(uint32_t from, uint32_t to)
{
    from = ResolveSet(from);
    to = ResolveSet(to);
    auto it = sets.find(from);
    // Refused when the source set is missing or the target id is already taken; the texts are
    // moved, not copied.
    if (it == sets.end() || sets.count(to) != 0)
        return false;
    tSet data = std::move(it->second);
    sets.erase(it);
    sets.emplace(to, std::move(data));
    return true;
}

bool Table::AddSet(uint32_t id, uint32_t copyFrom)
{
    id = ResolveSet(id);
    if (sets.count(id) != 0)
        return false;
    // A missing copyFrom set falls back to the first set; with no sets at all, the new set starts
    // empty.
    const tSet* source = FindSet(copyFrom);
    if (source == nullptr && !sets.empty())
        source = &sets.begin()->second;
    tSet copy = source != nullptr ? *source : tSet();
    sets.emplace(id, std::move(copy));
    return true;
}

void Table::RemoveSet(uint32_t id)
{
    sets.erase(ResolveSet(id));
}

bool Table::HasSet(uint32_t id) const
{
    return FindSet(id) != nullptr;
}

// ---- SimpleTable ------------------------------------------------------------

uint32_t SimpleTable::GetCount() const
{
    // Counts the set that id 0 resolves to, and gives 0 when there is no such set.
    const tSet* current = FindSet(0);
    return current != nullptr ? static_cast<uint32_t>(current->size()) : 0;
}

void SimpleTable::SetText(int32_t index, const std::string& text, uint32_t set)
{
    tSet* target = FindSet(set);
    if (target == nullptr || index < 0)
        return;
    // Inside the set, the text replaces the entry. Exactly at the end, the same text is appended
    // to every set, so the sets keep one length. Further past the end the call is ignored: with 3
    // entries, index 3 appends and index 5 does nothing.
    const size_t position = static_cast<size_t>(index);
    if (position < target->size())
        (*target)[position] = text;
    else if (position == target->size())
        for (auto& [id, texts] : sets)
            texts.push_back(text);
}

std::string SimpleTable::GetText(int32_t index, uint32_t set) const
{
    const tSet* source = FindSet(set);
    if (source == nullptr || index < 0 || static_cast<size_t>(index) >= source->size())
        return "Invalid Index (" + std::to_string(index) + ")";
    return (*source)[static_cast<size_t>(index)];
}

bool SimpleTable::HasEntry(int32_t index) const
{
    return index >= 0 && static_cast<uint32_t>(index) < GetCount();
}

void SimpleTable::InsertText(int32_t index, const std::string& text)
{
    tSet* current = FindSet(0);
    // The index may equal the size, which inserts at the end. It is checked against the set that
    // id 0 resolves to.
    if (current == nullptr || index < 0 || static_cast<size_t>(index) > current->size())
        return;
    const size_t position = static_cast<size_t>(index);
    for (auto& [id, texts] : sets)
    {
        // Clamped for each set in case one is shorter. Only the resolved set gets the text; the
        // others get an empty entry at the same place.
        const size_t at = std::min(position, texts.size());
        texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(at), &texts == current ? text : std::string());
    }
}

void SimpleTable::RemoveEntry(int32_t index)
{
    if (index < 0)
        return;
    const size_t position = static_cast<size_t>(index);
    // Each set loses the entry on its own; a set too short to have it is left alone.
    for (auto& [id, texts] : sets)
        if (position < texts.size())
            texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(position));
}

// A body cut off or damaged part way keeps what was read before the damage: every
// set read so far stays, its missing texts empty, and the load still fails. The
// declared count fills a set only when the file proved it (a whole set was read) or
// it is small; otherwise a lying count could make a tiny file fill gigabytes.
bool SimpleTable::LoadBody(IIOStream& stream)
{
    sets.clear();
    // An unknown body format leaves the table empty and counts as success unless the stream has
    // run out.
    if (stream.ReadU32() != BodyFormat)
        return !stream.IsEnd();
    const uint32_t setCount = stream.ReadU32();
    const uint32_t entryCount = stream.ReadU32();
    if (stream.IsEnd())
        return false;
    bool intact = true;
    bool wholeSetRead = false;
    size_t longest = 0;
    for (uint32_t s = 0; s < setCount && intact; ++s)
    {
        const uint32_t id = stream.ReadU32();
        if (stream.IsEnd())
        {
            intact = false;
            break;
        }
        // operator[] creates the set; an id repeated in the file restarts that set.
        tSet& texts = sets[id];
        texts.clear();
        std::string text;
        for (uint32_t e = 0; e < entryCount; ++e)
        {
            if (!ReadText(stream, text))
            {
                intact = false;
                break;
            }
            texts.push_back(std::move(text));
        }
        // Becomes true once any set was read to its full entryCount, which proves the count.
        wholeSetRead = wholeSetRead || intact;
        longest = std::max(longest, texts.size());
    }
    // Example: an entryCount above MaxUnprovenEntries, with damage in the first set after 3 texts,
    // pads every set to 3 only.
    const size_t filled = wholeSetRead || entryCount <= MaxUnprovenEntries ? entryCount : longest;
    // Every set is padded or cut to the same length; missing texts are empty.
    for (auto& [id, texts] : sets)
        texts.resize(filled);
    SelectFirstSet();
    return intact;
}

bool SimpleTable::LoadOldBody(IIOStream& stream)
{
    sets.clear();
    const uint32_t count = stream.ReadU32();
    if (stream.IsEnd())
        return false;
    // Old bodies have the single set 0 and store two strings per entry; the second is read and
    // thrown away.
    tSet& texts = sets[0];
    std::string text;
    std::string dropped;
    for (uint32_t i = 0; i < count; ++i)
    {
        const bool read = ReadText(stream, text);
        if (read)
            texts.push_back(std::move(text));
        if (!read || !ReadText(stream, dropped))
        {
            // On damage, the set is padded to the declared count only when that count is small;
            // otherwise it keeps just the texts read.
            texts.resize(count <= MaxUnprovenEntries ? count : texts.size());
            return false;
        }
    }
    return true;
}

void SimpleTable::SaveBody(IIOStream& stream) const
{
    // The entry count is taken from the first set; the loop below pads or cuts the others to it.
    const uint32_t entryCount = sets.empty() ? 0 : static_cast<uint32_t>(sets.begin()->second.size());
    stream.WriteU32(BodyFormat);
    stream.WriteU32(static_cast<uint32_t>(sets.size()));
    stream.WriteU32(entryCount);
    static const std::string empty;
    for (const auto& [id, texts] : sets)
    {
        stream.WriteU32(id);
        // Exactly entryCount strings per set, so the body stays readable even if
        // the sets ever drifted apart.
        for (uint32_t i = 0; i < entryCount; ++i)
            stream.WriteString(i < texts.size() ? texts[i] : empty);
    }
}

// ---- KeyTable ---------------------------------------------------------------

std::string KeyTable::KeyText(int32_t key)
{
    // The key is written as unsigned decimal, so -1 becomes "4294967295". Integer keys and text
    // keys share one map.
    return std::to_string(static_cast<uint32_t>(key));
}

uint32_t KeyTable::GetCount() const
{
    return static_cast<uint32_t>(keys.size());
}

void KeyTable::SetText(int32_t key, const std::string& text, uint32_t set)
{
    SetKeyText(KeyText(key), text, set);
}

std::string KeyTable::GetText(int32_t key, uint32_t set) const
{
    return GetKeyText(KeyText(key), set);
}

bool KeyTable::HasEntry(int32_t key) const
{
    return HasKey(KeyText(key));
}

void KeyTable::InsertText(int32_t key, const std::string& text)
{
    SetKeyText(KeyText(key), text, 0);
}

void KeyTable::RemoveEntry(int32_t key)
{
    RemoveKey(KeyText(key));
}

void KeyTable::SetKeyText(const std::string& key, const std::string& text, uint32_t set)
{
    set = ResolveSet(set);
    auto known = keys.find(key);
    // An existing key writes only to its row in the given set; a missing set or a row past that
    // set's end changes nothing.
    if (known != keys.end())
    {
        tSet* rows = FindSet(set);
        if (rows != nullptr && known->second < rows->size())
            (*rows)[known->second] = text;
        return;
    }
    // A new key gets a fresh row in every set, so that keys added through
    // different sets never end up sharing one row index.
    size_t row = 0;
    // The new row lies one past the longest set. Example: sets of 2 and 4 rows give row 4, and
    // every set is resized to 5.
    for (const auto& [id, rows] : sets)
        row = std::max(row, rows.size());
    // Creates the target set if it is missing, so that it gets the row as well.
    sets[set];
    for (auto& [id, rows] : sets)
        rows.resize(row + 1);
    sets[set][row] = text;
    keys.emplace(key, static_cast<uint32_t>(row));
}

std::string KeyTable::GetKeyText(const std::string& key, uint32_t set) const
{
    auto known = keys.find(key);
    const tSet* rows = FindSet(set);
    // An unknown key, a missing set or a row past that set's end all give an empty text.
    if (known == keys.end() || rows == nullptr || known->second >= rows->size())
        return std::string();
    return (*rows)[known->second];
}

void KeyTable::RemoveKey(const std::string& key)
{
    auto known = keys.find(key);
    if (known == keys.end())
        return;
    const uint32_t row = known->second;
    keys.erase(known);
    // The row is erased from every set, then each key above it moves down by one, so keys and rows
    // stay matched. Example: removing row 1 turns row 2 into row 1.
    for (auto& [id, rows] : sets)
        if (row < rows.size())
            rows.erase(rows.begin() + row);
    for (auto& [name, index] : keys)
        if (index > row)
            --index;
}

// As for simple tables, a damaged body keeps the sets and keys read before the
// damage; a key whose text is missing reads as empty.
bool KeyTable::LoadBody(IIOStream& stream)
{
    sets.clear();
    keys.clear();
    // An unknown body format leaves the table empty and counts as success unless the stream has
    // run out.
    if (stream.ReadU32() != BodyFormat)
        return !stream.IsEnd();
    const uint32_t setCount = stream.ReadU32();
    const uint32_t keyCount = stream.ReadU32();
    if (stream.IsEnd())
        return false;
    std::string key;
    std::string text;
    bool intact = true;
    for (uint32_t s = 0; s < setCount && intact; ++s)
    {
        const uint32_t id = stream.ReadU32();
        if (stream.IsEnd())
        {
            intact = false;
            break;
        }
        // Rows restart at 0 for each set in file order. The key map keeps the row from the last
        // set read, so it fits every set only when each set lists the keys in the same order.
        tSet& rows = sets[id];
        rows.clear();
        // Keys of a later set that its damage cut off have no row there, which reads
        // as empty.
        for (uint32_t k = 0; k < keyCount && intact; ++k)
        {
            if (!ReadText(stream, key))
            {
                intact = false;
                break;
            }
            // A key whose text is cut off still gets a row, with an empty text, and ends the load.
            intact = ReadText(stream, text);
            keys[key] = static_cast<uint32_t>(rows.size());
            rows.push_back(intact ? std::move(text) : std::string());
        }
    }
    SelectFirstSet();
    return intact;
}

void KeyTable::SaveBody(IIOStream& stream) const
{
    stream.WriteU32(BodyFormat);
    stream.WriteU32(static_cast<uint32_t>(sets.size()));
    stream.WriteU32(static_cast<uint32_t>(keys.size()));
    static const std::string empty;
    for (const auto& [id, rows] : sets)
    {
        stream.WriteU32(id);
        // Every set writes every key, with an empty text where the set has no row for it.
        for (const auto& [key, row] : keys)
        {
            stream.WriteString(key);
            stream.WriteString(row < rows.size() ? rows[row] : empty);
        }
    }
}

// ---- Database ---------------------------------------------------------------

void Database::Clear()
{
    tables.clear();
}

Table* Database::FindTable(const std::string& name) const
{
    auto it = tables.find(name);
    return it == tables.end() ? nullptr : it->second.get();
}

bool Database::Load(IIOStream& stream)
{
    Clear();
    // Reset, so that a file below version 2 leaves it at 0.
    reserved = 0;
    const uint32_t magic = stream.ReadU32();
    // A bad magic number closes the stream and loads nothing.
    if (magic != Magic)
    {
        stream.Close();
        LogError("Database::Load Missing Magic Number (Read %x)", magic);
        return false;
    }
    const uint32_t version = stream.ReadU32();
    // Version 2 and later carry one more word. Version 0 has no tables and loads as an empty
    // success.
    if (version >= 2)
        reserved = stream.ReadU32();
    if (version == 0)
    {
        stream.Close();
        return true;
    }

    // A negative or zero count reads no tables and succeeds.
    const int32_t count = stream.ReadI32();
    // Even the smallest entry (an unknown kind, or an empty name) takes 4 bytes.
    if (count > 0 && !CountFits(stream, static_cast<uint64_t>(count), 4))
    {
        LogError("Database::Load %d tables claimed, the file holds too few bytes", count);
        stream.Close();
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<Table> table;
        if (version >= 4)
        {
            const uint32_t kind = stream.ReadU32();
            if (kind == 0)
                table = std::make_unique<SimpleTable>();
            else if (kind == 1)
                table = std::make_unique<KeyTable>();
        }
        else
            table = std::make_unique<SimpleTable>();

        std::string name;
        bool intact = !stream.IsEnd();
        if (intact && table != nullptr)
        {
            intact = ReadText(stream, name);
            if (intact)
            {
                Table* body = table.get();
                // Stored before the body is read, so a damaged body still leaves the partial table
                // in the database. A repeated name replaces the earlier table.
                tables[name] = std::move(table);
                // Versions before 4 only create SimpleTable, so the cast holds for the old bodies
                // of versions 1 and 2.
                if (version <= 2)
                    intact = static_cast<SimpleTable*>(body)->LoadOldBody(stream);
                else
                    intact = body->LoadBody(stream);
            }
        }
        // Every failure closes the stream and returns false, and the tables read so far stay.
        if (!intact)
        {
            LogError("Database::Load Table %d (%s) is cut off or claims more data than the file holds",
                     i, name.c_str());
            stream.Close();
            return false;
        }
    }
    stream.Close();
    return true;
}
} // namespace Brellik::Database
