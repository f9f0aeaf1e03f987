#pragma once
// The bench intake: link files named by the DDE server or waiting in the
// drag-in folder at start-up, and web addresses dragged from the web
// recorder, become tiles of the "My Bench" NE with an item on the bench
// (Bench.h). Requests from outside wait while an intake runs, but not while
// the file a request names is waited for.

#include <chrono>
#include <string>
#include <vector>

#include "desktop/store/IntakeState.h"

class TDesktop;
class TDeskItemModel;

// Command 1 of a request to the desktop program: take in the named link file.
inline constexpr int TakeInPexoCommand = 1;

// How long a named file is waited for, and how often it is looked for meanwhile.
inline constexpr std::chrono::seconds kPutOnBenchWait{10};
inline constexpr int kPutOnBenchLookMs = 50;

// The top of the bench's first row of items.
inline constexpr int kBenchRowTop = 8;

// Where the intake puts the link files it takes in: at the bench's right
// edge, slid in from there.
TBenchPut IntakeAtRightEdge(const std::string& file, int benchWidth);

// Creates a tile for the file (a link file is imported) or web address in
// the "My Bench" NE and adds its item to the bench; a web address gets the
// web-address picture and is not waited for. A named file that is not there
// yet (found without regard to the case of its name) is waited for without
// holding anything up: the call returns at once, and the file is taken in
// once it has come and no request is being served (TDesktop::Pauses.requestsHeld,
// also while another intake lets events run); other requests are served
// meanwhile. Files waited for go on their bench in the order they were named,
// and are forgotten when their bench goes. Without a file after
// kPutOnBenchWait, or without a tile: "File: " + name + CR + "Could not put
// this Tile on the Bench", shown without waiting for the user, unless the
// import of a link file has already said why it made no tile.
void PutOnBench(TDesktop& desk, TDeskItemModel& bench, const TBenchPut& put);

// The named files that are waited for now, in their order.
std::vector<std::string> WaitedForFiles(const TDesktop& desk);
// Forgets the files waited for.
void DropWaitedForFiles(TDesktop& desk);

// Takes in every link file waiting in the drag-in folder (IntakeAtRightEdge).
void ImportWaitingPexoFiles(TDesktop& desk, TDeskItemModel& bench, int benchWidth);

// The DDE server's execute event: line 1 is a decimal command, line 2 its
// argument. Command 1 takes in the link file of that base name from the
// drag-in folder; other commands do nothing. A first line that is no number
// is answered with "unable to execute the macro.\rThe Kelvo requires line one
// to be a number"; a request without a second line, with an empty argument,
// or with one that is no plain file name ("/", "\", ":", control
// characters, "." or "..") does nothing. A request for a link file that is
// gone because this run has already taken it in is served already and does
// nothing either. Files waited for that have come meanwhile go on the bench
// before the request's own. The file is put on the bench as IntakeAtRightEdge says.
void ExecuteKelvoMacro(TDesktop& desk, TDeskItemModel& bench, int benchWidth, const std::vector<std::string>& lines);
