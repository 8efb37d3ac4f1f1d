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
    using tSet = std::vector<std::string>;
    using tSetMap = std::map<uint32_t, tSet>;

    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Virtual operations in their fixed order; both kinds share it. "index" is a
    // position for a SimpleTable and a numeric key for a KeyTable.
    virtual ~Table() = default;
    virtual uint32_t GetCount() const = 0;
    virtual void SetText(int32_t index, const std::string& text, uint32_t set = 0) = 0;
    virtual std::string GetText(int32_t index, uint32_t set = 0) const = 0;
    virtual bool HasEntry(int32_t index) const = 0;
    // SimpleTable: inserts at index; KeyTable: SetText in the current set.
    virtual void InsertText(int32_t index, const std::string& text) = 0;
    virtual void RemoveEntry(int32_t index) = 0;
    // Reads a body in the current layout; false when the stream cannot hold what
    // the body claims (the table is then left empty).
    virtual bool LoadBody(IIOStream& stream) = 0;
    virtual void SaveBody(IIOStream& stream) const = 0;
    virtual uint32_t GetSetCount() const;
    // Identifier of the set at that position in ascending order; 0 past the end.
    virtual uint32_t GetSetId(uint32_t position) const;
    virtual bool RenameSet(uint32_t from, uint32_t to);
    virtual bool AddSet(uint32_t id, uint32_t copyFrom = 0);
    virtual void RemoveSet(uint32_t id);
    virtual bool HasSet(uint32_t id) const;
    virtual int GetType() const = 0;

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
    static constexpr uint32_t BodyFormat = 1;
    // The most entries a damaged body's declared count may fill with empty texts
    // when no whole set proved it.
    static constexpr uint32_t MaxUnprovenEntries = 65536;

    uint32_t GetCount() const override;
    // Replaces an entry; an index equal to the count appends to every set.
    void SetText(int32_t index, const std::string& text, uint32_t set = 0) override;
    // "Invalid Index (%1%)" for an index the set does not have.
    std::string GetText(int32_t index, uint32_t set = 0) const override;
    bool HasEntry(int32_t index) const override;
    void InsertText(int32_t index, const std::string& text) override;
    void RemoveEntry(int32_t index) override;
    bool LoadBody(IIOStream& stream) override;
    void SaveBody(IIOStream& stream) const override;
    int GetType() const override { return 0; }

    // The body of versions 1 and 2: count pairs of strings, the first of each pair
    // kept in set 0.
    bool LoadOldBody(IIOStream& stream);
};

// Entries addressed by key text; a row index per key is shared by all sets.
// The numeric operations turn the key into its unsigned decimal text.
class KeyTable : public Table
{
public:
    static constexpr uint32_t BodyFormat = 256;

    uint32_t GetCount() const override;
    void SetText(int32_t key, const std::string& text, uint32_t set = 0) override;
    // Empty for an unknown key or set.
    std::string GetText(int32_t key, uint32_t set = 0) const override;
    bool HasEntry(int32_t key) const override;
    void InsertText(int32_t key, const std::string& text) override;
    void RemoveEntry(int32_t key) override;
    bool LoadBody(IIOStream& stream) override;
    void SaveBody(IIOStream& stream) const override;
    int GetType() const override { return 1; }

    // The same operations by key text.
    void SetKeyText(const std::string& key, const std::string& text, uint32_t set = 0);
    std::string GetKeyText(const std::string& key, uint32_t set = 0) const;
    bool HasKey(const std::string& key) const { return keys.count(key) != 0; }
    void RemoveKey(const std::string& key);

    // Key text -> row index, in ascending key order.
    const std::map<std::string, uint32_t>& Keys() const { return keys; }

    // The key text of a numeric key: its unsigned decimal digits (-3 -> "4294967293").
    static std::string KeyText(int32_t key);

private:
    std::map<std::string, uint32_t> keys;
};

class Database : public Brellik::Service::Service
{
public:
    static constexpr uint32_t Magic = 0x1234;
    static constexpr uint32_t CurrentVersion = 4;

    using tTableMap = std::map<std::string, std::unique_ptr<Table>>;

    Database() = default;
    ~Database() override = default;

    // Reads a database file; always closes the stream. False for a missing magic
    // number and for a file whose counts or lengths claim more than it holds
    // (tables read before that point are kept).
    bool Load(IIOStream& stream);
    // Exact, case-sensitive name; null when absent.
    Table* FindTable(const std::string& name) const;
    void Clear();

    const tTableMap& Tables() const { return tables; }
    uint32_t GetReserved() const { return reserved; }

private:
    tTableMap tables;
    uint32_t reserved = 0;
};
} // namespace Brellik::Database
