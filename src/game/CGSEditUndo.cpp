// The editor's undo history: snapshots of the level, one per edit.
#include "game/CGSEdit.h"

#include "game/GameObject.h"
#include "io/ByteBuffer.h"
#include "io/MemoryStream.h"

#include <iterator>

// The snapshot holds the level's serialized bytes, plus the selected object's position in the
// object list. With no selection, that position stays at the tSnapshot default.
CGSEdit::tSnapshot CGSEdit::Snapshot() const
{
    tSnapshot snapshot;
    ByteBuffer bytes;
    World.Write(bytes);
    snapshot.Bytes.assign(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    int32_t index = 0;
    for (const GameObject* object : World.Objects)
    {
        if (object == Selected)
        {
            snapshot.Selected = index;
            break;
        }
        ++index;
    }
    return snapshot;
}

void CGSEdit::Restore(const tSnapshot& snapshot)
{
    // Reading replaces the objects, so the old selection pointer is dropped first. It is then
    // taken again by list position, if that position exists.
    Selected = nullptr;
    MemoryStream stream;
    stream.Open(snapshot.Bytes.data(), static_cast<uint32_t>(snapshot.Bytes.size()), IIOStream::OpenRead);
    World.Read(stream);
    if (snapshot.Selected >= 0 && snapshot.Selected < static_cast<int32_t>(World.Objects.size()))
        Selected = *std::next(World.Objects.begin(), snapshot.Selected);
}

void CGSEdit::BeginEdit()
{
    // Only the outermost begin takes a snapshot. Nested calls leave the first "before" in place
    // until the matching EndEdit.
    if (m_HaveBefore)
        return;
    m_Before = Snapshot();
    m_HaveBefore = true;
}

void CGSEdit::EndEdit()
{
    if (!m_HaveBefore)
        return;
    m_HaveBefore = false;
    tSnapshot after = Snapshot();
    // An edit that changed no byte adds no step and leaves Dirty as it was.
    if (after.Bytes == m_Before.Bytes)
        return;
    UndoSteps.push_back(std::move(m_Before));
    // Past MaxUndo the oldest step is dropped. A new edit empties the redo list.
    if (UndoSteps.size() > MaxUndo)
        UndoSteps.erase(UndoSteps.begin());
    RedoSteps.clear();
    Dirty = true;
}

void CGSEdit::Undo()
{
    // An open stroke becomes its own step first, so undo takes back that stroke and not the edit
    // before it.
    EndEdit();
    if (UndoSteps.empty())
    {
        SetStatus(Text(TEXT_NOTHING_TO_UNDO));
        return;
    }
    RedoSteps.push_back(Snapshot());
    Restore(UndoSteps.back());
    UndoSteps.pop_back();
    Dirty = true;
}

void CGSEdit::Redo()
{
    EndEdit();
    if (RedoSteps.empty())
    {
        SetStatus(Text(TEXT_NOTHING_TO_REDO));
        return;
    }
    UndoSteps.push_back(Snapshot());
    Restore(RedoSteps.back());
    RedoSteps.pop_back();
    Dirty = true;
}
