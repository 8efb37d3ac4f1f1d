// Feeds arbitrary bytes to the text database loader, then exercises what it built
// (lookups and SaveBody) so that a table left in a broken state shows up too.
#include "io/Database.h"
#include "io/MemoryStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    MemoryStream stream;
    stream.Open(data, static_cast<uint32_t>(size), IIOStream::OpenRead);
    Brellik::Database::Database db;
    db.Load(stream);
    for (const auto& [name, table] : db.Tables())
    {
        table->GetText(0);
        table->GetText(-1);
        table->HasEntry(1);
        MemoryStream out;
        out.Open(nullptr, 0, IIOStream::OpenWrite);
        table->SaveBody(out);
    }
    return 0;
}
