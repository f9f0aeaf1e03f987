#pragma once
// Plain records shared by the store and the windows.

#include <string>

// The media settings of one tile, read from a StriptoFile_Ref row.
struct Settings_Point {
    int val1 = 0;
    int val2 = 0;
    int val3 = 0;
    int val4 = 0;
    int Parent_Id = 0;
    std::string Setting;
};

// The result of creating a tile.
struct NewTile {
    int TileId = 0;         // the new tile's ID, 0 when none was made
    std::string TileName;   // the name given to it
    bool Created = false;   // set only once the tile row is posted
    bool Reported = false;  // no tile, and the user has been told why already
};

// Kinds of change sent with the change message.
enum ChangeKind { ChangeNone = 0, ChangeFields = 1, ChangeTile = 2, ChangeNE = 3, ChangeContribution = 4 };
