#pragma once
// The records of NEs and cabinets: creating, renaming and deleting them in
// the NE table, each change in one transaction, announced through the
// store's events (TStoreEvents) once it is made. The trees, tabs, titles and
// desk items on screen follow those events.

#include <string>
#include <vector>

class TDesktop;
class TDeskItemModel;
class TSharedNERows;
class TDeskLineModel;

// The texts of the two NEs the program keeps for itself.
inline constexpr const char* kMyKnowledgeElements = "My Knowledge Elements";
inline constexpr const char* kMyBench = "My Bench";

// Appends an NE row (the defaults of the NE table, the name, level and
// parent; "My Knowledge Elements" and "My Bench" locked) and returns its id.
// Announces nothing: for callers that build several rows in one transaction.
int AppendNE(TDesktop& desk, const std::string& name, int level, int parentId);

// Creates an NE (locked when named "My Knowledge Elements" or "My Bench"); a
// cabinet (level 0) also joins the cabinet list. Announces NECreated (and
// CabinetCreated). Returns its id.
int CreateNE(TDesktop& desk, const std::string& name, int level, int parentId);
// Creates a plain NE row, logged as "Creating NE: "; announces NECreated.
int CreateNERecord(TDesktop& desk, const std::string& name, int parentId, int level, bool locked);
// Adds a cabinet to CabinetNames and CabinetIds; announces CabinetCreated.
void AddCabinetToList(TDesktop& desk, const std::string& name, int id);

// Renames an NE (logged) and its cabinet-list row; announces NERenamed.
// Nothing happens for an NE that is not there.
void RenameNE(TDesktop& desk, int id, const std::string& name);

// Deletes one NE with its tiles: its descendants (as CollectSubtreeIds lists
// them) move up a level and its children hang below parentId. All or nothing;
// a refusal of the store is shown with the NE's name. Announces NELiftedOut.
bool DeleteNEAlone(TDesktop& desk, int id, int parentId, const std::string& name,
                   const std::vector<int>& descendants);
// Deletes the listed NEs, each with its tiles. All or nothing; a refusal of
// the store is shown with the name. Announces NEsRemoved.
bool DeleteNEs(TDesktop& desk, const std::vector<int>& list, const std::string& name);
// Deletes a cabinet with every live NE in it (appended to `list` after the
// cabinet, parents before children). All or nothing; a refusal is shown.
// Announces NEsRemoved.
bool DeleteCabinetNEs(TDesktop& desk, int id, const std::string& name, std::vector<int>& list);

// What reading the cabinet list came to: the cabinets are in CabinetNames
// and CabinetIds, sorted by position; MyBenchId is set.
struct TCabinetList {
    // The positions of the cabinets, in the order of CabinetNames.
    std::vector<int> positions;
    // "My Knowledge Elements" made anew (0 when it was there): it joins the
    // list once its tab can follow the others' (FinishCabinetList).
    int newCabinet = 0;
    // "My Bench" made anew: the bench's tile items go into it.
    bool benchMade = false;
};
// Reads the cabinets of the NE table in index order. Unless restoreOnly, the
// store is repaired first, in one transaction: an unlocked "My Knowledge
// Elements" is locked ("Repairing \rMy Knowledge Elements"), a missing
// "My Bench" is added to it, a missing cabinet is made with its bench; the
// messages are shown once the transaction has ended.
TCabinetList ReadCabinetList(TDesktop& desk, bool restoreOnly);
// The same with the NE rows taken from `rows` (read there inside the
// transaction, when not read yet), so that the trees filled next walk the
// same rows unless the repairs changed them.
TCabinetList ReadCabinetList(TDesktop& desk, bool restoreOnly, TSharedNERows& rows);
// Adds a cabinet made by the repairs to the list (CabinetCreated) and
// announces a new "My Bench" (MyBenchCreated).
void FinishCabinetList(TDesktop& desk, const TCabinetList& list);

// The tile items of the bench are copied into a new "My Bench", each
// announced by "Adding Tile" and its caption; the items then point at the copies.
void MoveBenchTilesToMyBench(TDesktop& desk, TDeskItemModel& bench, int myBenchId);

// The tile and NE items of a page (the bench, or the desktop page shown with
// its lines) follow the store for as long as they live: a rename of their
// tile or NE (TileRenamed, NERenamed, in this copy or another) gives them the
// new caption on screen and in their stored rows; a tile or NE gone in
// another copy (TilesRemoved, NEsRemoved from another copy) takes its items
// along. They answer ShownIdsWanted with their tiles and NEs.
void DeskItemsFollowStore(TDesktop& desk, TDeskItemModel& items, TDeskLineModel* lines = nullptr);
