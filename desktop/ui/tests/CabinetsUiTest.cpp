// The window side of the cabinets: the dialog TDependants, and the cabinet
// list and panels as the real program loads them at start-up.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "desktop/ui/views/Dependants.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/tests/KelvoProcess.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

// Each case queues a zero-delay timer callback; it runs from the event loop that Execute enters,
// so it sees the dialog while it is shown: it notes whether option 0 is checked, checks the case's
// option if one is given, then closes the dialog the case's way.
TEST(Dependants, OnlyOKCarriesTheChoice)
{
    const struct {
        const char* what;
        int option;  // -1: the option the dialog marks itself
        std::function<void(TDependants&)> close;
        // The value Execute must return: only the OK button carries the checked option, while the
        // close box and reject give 0 even with option 2 or 1 checked.
        int choice;
    } cases[] = {
        {"OK on the first option", -1, [](TDependants& d) { d.OKButton->click(); }, 0},
        {"OK on this NE only", 1, [](TDependants& d) { d.OKButton->click(); }, 1},
        {"OK on all children", 2, [](TDependants& d) { d.OKButton->click(); }, 2},
        {"close box", 2, [](TDependants& d) { d.close(); }, 0},
        {"Escape", 1, [](TDependants& d) { d.reject(); }, 0},
    };
    // One dialog serves every case, so each later showing must reset its own marks rather than
    // keep the option left checked by the case before.
    TDependants dialog;
    EXPECT_EQ(dialog.windowTitle(), "Knowledge Element Dependencies");
    EXPECT_EQ(dialog.Option(2)->text(), "Delete this Knowledge Element and all its children");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool firstMarked = false;
        QTimer::singleShot(0, &dialog, [&] {
            firstMarked = dialog.Option(0)->isChecked();
            if (c.option >= 0)
                dialog.Option(c.option)->setChecked(true);
            c.close(dialog);
        });
        EXPECT_EQ(dialog.Execute(), c.choice);
        EXPECT_TRUE(firstMarked);  // every showing starts on "Cancel the deletion"
        EXPECT_FALSE(dialog.isVisible());
    }
}

namespace {

// Puts NEs into the store of a program that has not started yet.
void AddNEs(const KelvoProcess& kelvo, const std::vector<std::tuple<int, std::string, int, int, bool>>& rows)
{
    // The writer's session takes its own private directory beside the start folder, apart from the
    // one NEsNamed uses.
    platform::db::TSession session;
    session.SetInstallRoot(kelvo.StartFolder().string());
    session.SetPrivateDir((kelvo.StartFolder().parent_path() / "writer-private").string());
    // The whole store, as the program makes it: a file missing beside the others is damage.
    for (const char* alias : {"KelvoCabinets", "KelvoFields", "KelvoMisc", "KelvoDesktop"})
        session.OpenDatabase(alias);
    platform::db::TTable nes(session);
    nes.SetDatabaseName("KelvoCabinets");
    nes.SetTableName("Address");
    nes.Open();
    // Tuple order is id, name, level, parent, locked; every row is also written as published with
    // a stop time of 0.
    for (const auto& [id, name, level, parent, locked] : rows) {
        nes.Append();
        nes.FieldByName("ID").SetAsInteger(id);
        nes.FieldByName("ne_long_name").SetAsString(name);
        nes.FieldByName("level").SetAsInteger(level);
        nes.FieldByName("Parent_Id").SetAsInteger(parent);
        nes.FieldByName("Locked").SetAsBoolean(locked);
        nes.FieldByName("Published").SetAsBoolean(true);
        nes.FieldByName("stop_time").SetAsFloat(0);
        nes.Post();
    }
    // Edits the first Misc row in place, setting its TimeStamp to 100, so the table must already
    // hold a row.
    platform::db::TTable misc(session);
    misc.SetDatabaseName("KelvoMisc");
    misc.SetTableName("Misc");
    misc.Open();
    misc.First();
    misc.Edit();
    misc.FieldByName("TimeStamp").SetAsInteger(100);
    misc.Post();
}

// "name|level|parent|locked" of every NE named so, in id order.
std::vector<std::string> NEsNamed(const KelvoProcess& kelvo, const std::string& name)
{
    platform::db::TSession session;
    session.SetInstallRoot(kelvo.StartFolder().string());
    session.SetPrivateDir((kelvo.StartFolder().parent_path() / "reader-private").string());
    platform::db::TTable nes(session);
    nes.SetDatabaseName("KelvoCabinets");
    nes.SetTableName("Address");
    nes.Open();
    std::vector<std::string> found;
    // Walks every Address row and keeps exact name matches in table order; a level 0 row with
    // parent 0 that is locked becomes "0|0|locked", with no name in the string.
    for (nes.First(); !nes.Eof(); nes.Next())
        if (nes.FieldByName("ne_long_name").AsString() == name)
            found.push_back(std::to_string(nes.FieldByName("level").AsInteger()) + "|"
                            + std::to_string(nes.FieldByName("Parent_Id").AsInteger()) + "|"
                            + (nes.FieldByName("Locked").AsBoolean() ? "locked" : "open"));
    return found;
}

}  // namespace

// The store holds cabinet 10 (unlocked), cabinet 11 with live child 12 and child 13 at level -1,
// while the settings point panel sections 3, 4 and 5 at NEs 12, 13 and the absent 999.
TEST(CabinetsProgram, StartUpRepairsTheCabinetListAndFillsThePanelsItCan)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    AddNEs(kelvo, {{10, "My Knowledge Elements", 0, 0, false},
                   {11, "Projects", 0, 0, false},
                   {12, "Plans", 1, 11, false},
                   {13, "Taken out", -1, 11, false}});
    WriteFile(kelvo.StartFolder() / "KelvoSettings.ini",
              "[Cabinet_Section_3]\r\nParentNE=12\r\n[Cabinet_Section_4]\r\nParentNE=13\r\n"
              "[Cabinet_Section_5]\r\nParentNE=999\r\n");
    // The program is started and then terminated, so the checks below read what it left in the
    // store and in the settings file.
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();

    // These expected texts hold a backslash followed by r, not a carriage return, matching the
    // form in which the process's dialog texts are compared.
    const std::vector<std::string> messages{"Repairing \\rMy Knowledge Elements",
                                            "Adding \\rMy Bench\\rto cabinet\\rMy Knowledge Elements\\r"};
    EXPECT_EQ(kelvo.Dialogs(), messages);
    // Cabinet 10 was written unlocked and comes back locked, and exactly one My Bench exists, at
    // level 1 under 10 and locked.
    EXPECT_EQ(NEsNamed(kelvo, "My Knowledge Elements"), std::vector<std::string>{"0|0|locked"});
    EXPECT_EQ(NEsNamed(kelvo, "My Bench"), std::vector<std::string>{"1|10|locked"});
    // The panels that showed an NE are saved with it at the close; one whose NE
    // is out of the cabinet view or gone stayed empty.
    platform::ini::TIniFile ini((kelvo.StartFolder() / "KelvoSettings.ini").string());
    // Only NE 12, which is live at level 1, is written back; sections 4 and 5 read 0, not the -1
    // default, so their keys were still written.
    EXPECT_EQ(ini.ReadInteger("Cabinet_Section_3", "ParentNE", -1), 12);
    EXPECT_EQ(ini.ReadInteger("Cabinet_Section_4", "ParentNE", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Cabinet_Section_5", "ParentNE", -1), 0);
}
