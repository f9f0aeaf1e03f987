/*
 * Opens three tables through one database session, rooted at the install root and the given
 * private folder. It finds the "My Bench" row of the Address table, gathers the association rows
 * whose Parent_id is that row's ID, and counts the DeskItems rows on page -1 with object type 3. A
 * separate helper polls a drag-in folder until no ".pexo" file is left.
 */
#include "desktop/ui/tests/BenchContents.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/paths/Paths.h"
#include "tests/support/Wait.h"

BenchContents ReadBench(const std::string& installRoot, const std::filesystem::path& privateFolder)
{
    platform::db::TSession session;
    session.SetInstallRoot(installRoot);
    session.SetPrivateDir(privateFolder.string());
    platform::db::TTable nes(session), tiles(session), items(session);
    nes.SetDatabaseName("KelvoCabinets");
    nes.SetTableName("Address");
    tiles.SetDatabaseName("KelvoCabinets");
    tiles.SetTableName("Address_File_Association");
    items.SetDatabaseName("KelvoDesktop");
    items.SetTableName("DeskItems");
    for (auto* t : {&nes, &tiles, &items})
        t->Open();
    // Locate moves the cursor onto the match, so the ID read on the next line belongs to "My
    // Bench"; when there is no match, the read would be meaningless, hence the throw.
    if (!nes.Locate("ne_long_name", std::string("My Bench")))
        throw std::runtime_error("the store has no \"My Bench\"");
    const int bench = nes.FieldByName("ID").AsInteger();

    BenchContents contents;
    for (tiles.First(); !tiles.Eof(); tiles.Next())
        if (tiles.FieldByName("Parent_id").AsInteger() == bench)
            contents.tiles.push_back({tiles.FieldByName("file_type").AsInteger(),
                                      tiles.FieldByName("file_path").AsString(),
                                      tiles.FieldByName("file_long_name").AsString(),
                                      tiles.FieldByName("File_Settings").AsString()});
    // Page -1 and type 3 are the values SaveBenchItem writes for a dkTile bench item.
    for (items.First(); !items.Eof(); items.Next())
        if (items.FieldByName("Parent_Page").AsInteger() == -1 && items.FieldByName("Obj_Type").AsInteger() == 3)
            ++contents.tileItems;
    return contents;
}

bool WaitUntilTakenIn(const std::filesystem::path& dragInFolder)
{
    const auto waiting = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dragInFolder))
            if (platform::paths::EqualNoCase(entry.path().extension().string(), ".pexo"))
                return true;
        return false;
    };
    // The folder is listed again on each poll, and an extension such as ".PEXO" also counts as
    // still waiting.
    return kelvo::test::WaitUntil([&] { return !waiting(); }, std::chrono::minutes(2));
}
