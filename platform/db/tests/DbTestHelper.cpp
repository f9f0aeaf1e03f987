// The second process of the database tests. Arguments: install root,
// private folder, then a command:
//   hold <alias> <table> <exclusive 0|1>  open the table, write "ready" (or
//                                         "error <message>"), keep it open
//                                         until standard input ends
//   increment <count>                     open Misc, write "ready", wait for a
//                                         line, then add 1 to the id counter
//                                         <count> times, writing each id
//   append-tiles <parent> <first> <count> append tiles with file_id first...
//   rename-tile <file_id> <name>          edit one tile's file_long_name
// Every command but hold ends by writing "done".

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

using namespace platform::db;

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::string command = argv[3];
    try {
        TSession session;
        session.SetInstallRoot(argv[1]);
        session.SetPrivateDir(argv[2]);
        TTable table(session);
        if (command == "hold" && argc == 7) {
            table.SetDatabaseName(argv[4]);
            table.SetTableName(argv[5]);
            table.SetExclusive(std::string(argv[6]) == "1");
            try {
                table.Open();
            } catch (const EDatabaseError& e) {
                std::cout << "error " << e.what() << std::endl;
                return 0;
            }
            std::cout << "ready" << std::endl;
            std::string line;
            while (std::getline(std::cin, line)) {
            }
            return 0;
        }
        if (command == "increment" && argc == 5) {
            table.SetDatabaseName("KelvoMisc");
            table.SetTableName("Misc");
            table.SetIndexName("PrimaryKey");
            table.Open();
            std::cout << "ready" << std::endl;
            std::string line;
            std::getline(std::cin, line);
            const int count = std::stoi(argv[4]);
            for (int i = 0; i < count; ++i)
                std::cout << table.IncrementField("TimeStamp") << "\n";
            std::cout << "done" << std::endl;
            return 0;
        }
        table.SetDatabaseName("KelvoCabinets");
        table.SetTableName("Address_File_Association");
        table.SetIndexName("ne_id");
        table.Open();
        if (command == "append-tiles" && argc == 7) {
            const int first = std::stoi(argv[5]);
            for (int i = 0; i < std::stoi(argv[6]); ++i) {
                table.Append();
                table.FieldByName("Parent_id").SetAsInteger(std::stoi(argv[4]));
                table.FieldByName("ID").SetAsInteger(first + i);
                table.FieldByName("file_id").SetAsInteger(first + i);
                table.FieldByName("Published").SetAsBoolean(true);
                table.FieldByName("SharedFields").SetAsBoolean(false);
                table.Post();
            }
        } else if (command == "rename-tile" && argc == 6) {
            if (!table.Locate("file_id", TValue(std::stoi(argv[4]))))
                throw EDatabaseError("no such tile");
            table.Edit();
            table.FieldByName("file_long_name").SetAsString(argv[5]);
            table.Post();
        } else {
            return 2;
        }
        std::cout << "done" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 1;
    }
}
