// Helper process of the store tests: opens the store of the folder given on
// the command line without its desk tables' lock clash (it opens only what it
// needs) and creates NEs, printing their ids, one per line.
//   store_test_child <root> create-nes <count>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/store/DataModule_Cabinets.h"
#include "platform/db/Session.h"

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[2]) != "create-nes")
        return 2;
    platform::db::TSession session;
    session.SetInstallRoot(argv[1]);
    session.SetPrivateDir(std::string(argv[1]) + "/private-child");
    TCab_Data data(session);
    Cab_Data = &data;
    data.NESearch.Open();
    data.Misc.Open();
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        data.NESearch.Append();
        data.NESearch.FieldByName("ne_long_name").SetAsString("child NE");
        data.NESearch.FieldByName("level").SetAsInteger(1);
        data.NESearch.Post();
        std::printf("%d\n", data.NESearch.FieldByName("ID").AsInteger());
    }
    return 0;
}
