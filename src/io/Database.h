// The keyed text database: named tables of texts, each table holding one set of
// texts per language. Loaded from one binary database file (magic 0x1234, versions
// 0 to 4); tables write their own bodies with SaveBody.
//
// File layout (little-endian; "string" = 32-bit byte length, then the bytes):
//   magic 0x1234, version, [reserved value if version >= 2],
//   [signed table count if version >= 1], tables.
//   Table, version >= 4:  kind (0 simple, 1 key), name string, body.
//   Table, version 1..3:  name string, simple body (old layout in 1 and 2).
//   Simple body:          1, set count, entry count, sets of (id, entry count strings).
//   Old simple body:      count, count pairs of strings (first kept in set 0).
//   Key body:             256, set count, key count, sets of (id, key count (key, text)).
#pragma once

#include "core/Service.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IIOStream;

namespace Brellik::Database
{
// Base of both table kinds. Wherever a set identifier is taken, 0 means CurrentSet.
class Table
{
public:
    // The texts of one set (one language), by row.
    using tSet = std::vector<std::string>;
    // The sets by identifier.
    using tSetMap = std::map<uint32_t, tSet>;

    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Virtual operations in their fixed order; both kinds share it. "index" is a
    // position for a SimpleTable and a numeric key for a KeyTable.
    virtual ~Table() = default;
    virtual uint32_t GetCount() const = 0; // number of entries (rows)
    // Sets the text of an entry in a set.
    virtual void SetText(int32_t index, const std::string& text, uint32_t set = 0) = 0;
    // The text of an entry in a set.
    virtual std::string GetText(int32_t index, uint32_t set = 0) const = 0;
    virtual bool HasEntry(int32_t index) const = 0; // true when the entry exists
    // SimpleTable: inserts at index; KeyTable: SetText in the current set.
    virtual void InsertText(int32_t index, const std::string& text) = 0;
    virtual void RemoveEntry(int32_t index) = 0; // removes the entry from every set
    // Reads a body in the current layout; false when the stream cannot hold what
    // the body claims (the table is then left empty).
    virtual bool LoadBody(IIOStream& stream) = 0;
    // Writes the body in the current layout.
    virtual void SaveBody(IIOStream& stream) const = 0;
    virtual uint32_t GetSetCount() const; // number of sets
    // Identifier of the set at that position in ascending order; 0 past the end.
    virtual uint32_t GetSetId(uint32_t position) const;
    // Gives a set another identifier; false when from is missing or to exists.
    virtual bool RenameSet(uint32_t from, uint32_t to);
    // Adds a set, a copy of copyFrom (else of the first set); false when id exists.
    virtual bool AddSet(uint32_t id, uint32_t copyFrom = 0);
    virtual void RemoveSet(uint32_t id);    // removes the set; an absent one is ignored
    virtual bool HasSet(uint32_t id) const; // true when the set exists
    virtual int GetType() const = 0;        // 0 for a SimpleTable, 1 for a KeyTable

    // The sets by identifier (read-only), for tools that list a whole table.
    const tSetMap& Sets() const { return sets; }

    // The set the GUI shows; written directly to switch languages.
    uint32_t CurrentSet = 0;

protected:
    uint32_t ResolveSet(uint32_t id) const { return id == 0 ? CurrentSet : id; }
    const tSet* FindSet(uint32_t id) const;
    tSet* FindSet(uint32_t id);
    // After loading: the current set becomes the smallest identifier.
    void SelectFirstSet();

    tSetMap sets;
};

// Entries addressed by position; all sets are kept at the same length.
class SimpleTable : public Table
{
public:
    // The first value of a simple body.
    static constexpr uint32_t BodyFormat = 1;
    // The most entries a damaged body's declared count may fill with empty texts
    // when no whole set proved it.
    static constexpr uint32_t MaxUnprovenEntries = 65536;

    uint32_t GetCount() const override; // number of entries of the sets
    // Replaces an entry; an index equal to the count appends to every set.
    void SetText(int32_t index, const std::string& text, uint32_t set = 0) override;
    // "Invalid Index (%1%)" for an index the set does not have.
    std::string GetText(int32_t index, uint32_t set = 0) const override;
    bool HasEntry(int32_t index) const override; // true for an index below the count
    void InsertText(int32_t index, const std::string& text) override;
    void RemoveEntry(int32_t index) override; // removes the position from every set
    bool LoadBody(IIOStream& stream) override;
    void SaveBody(IIOStream& stream) const override; // the body in the current layout
    int GetType() const override { return 0; }       // 0: simple

    // The body of versions 1 and 2: count pairs of strings, the first of each pair
    // kept in set 0.
    bool LoadOldBody(IIOStream& stream);
};

// Entries addressed by key text; a row index per key is shared by all sets.
// The numeric operations turn the key into its unsigned decimal text.
class KeyTable : public Table
{
public:
    // The first value of a key body.
    static constexpr uint32_t BodyFormat = 256;

    uint32_t GetCount() const override; // number of keys
    // Sets the key's text in a set, adding the key when it is new.
    void SetText(int32_t key, const std::string& text, uint32_t set = 0) override;
    // Empty for an unknown key or set.
    std::string GetText(int32_t key, uint32_t set = 0) const override;
    bool HasEntry(int32_t key) const override; // true when the key exists
    void InsertText(int32_t key, const std::string& text) override;
    void RemoveEntry(int32_t key) override; // removes the key from every set
    bool LoadBody(IIOStream& stream) override;
    void SaveBody(IIOStream& stream) const override; // the body in the current layout
    int GetType() const override { return 1; }       // 1: key

    // The same operations by key text.
    void SetKeyText(const std::string& key, const std::string& text, uint32_t set = 0);
    // The text of a key in a set; empty for an unknown key or set.
    std::string GetKeyText(const std::string& key, uint32_t set = 0) const;
    bool HasKey(const std::string& key) const { return keys.count(key) != 0; } // true when the key exists
    void RemoveKey(const std::string& key); // removes the key from every set

    // Key text -> row index, in ascending key order.
    const std::map<std::string, uint32_t>& Keys() const { return keys; }

    // The key text of a numeric key: its unsigned decimal digits (-3 -> "4294967293").
    static std::string KeyText(int32_t key);

private:
    std::map<std::string, uint32_t> keys;
};

// The text database: its tables by name (see the top of this file); the application owns one.
class Database : public Brellik::Service::Service
{
public:
    static constexpr uint32_t Magic = 0x1234; // the first value of a database file
    // The newest file version, whose table layouts SaveBody writes.
    static constexpr uint32_t CurrentVersion = 4;

    // The tables by name.
    using tTableMap = std::map<std::string, std::unique_ptr<Table>>;

    Database() = default;
    ~Database() override = default;

    // Reads a database file; always closes the stream. False for a missing magic
    // number and for a file whose counts or lengths claim more than it holds
    // (tables read before that point are kept).
    bool Load(IIOStream& stream);
    // Exact, case-sensitive name; null when absent.
    Table* FindTable(const std::string& name) const;
    void Clear(); // forgets every table

    const tTableMap& Tables() const { return tables; } // every table by name
    uint32_t GetReserved() const { return reserved; }  // the reserved value of the file (version 2 and later)

private:
    tTableMap tables;
    uint32_t reserved = 0;
};
} // namespace Brellik::Database
