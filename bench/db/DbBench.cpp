// The database layer against raw SQLite on the tile table
// (Address_File_Association, index "ne_id"):
// - append 100,000 tiles, one commit per row, through TTable and through one
//   prepared INSERT with the same pragmas (WAL, synchronous NORMAL);
// - walk them in index order through TTable (First/Next, reading two
//   fields) and through one SELECT in index order.
// Each side runs on its own fresh file made by the layer, so schema and
// indexes are the same. The goal is the layer within 1.5 times raw SQLite;
// the ratios are printed at the end (medians of the repetitions).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/db/Session.h"
#include "platform/db/Table.h"

namespace fs = std::filesystem;
using namespace platform::db;

namespace {

// Each side writes and walks this many rows, and the walks and the final summary check and print
// against the same count.
constexpr int kRows = 100000;
constexpr const char* kAlias = "KelvoCabinets";
constexpr const char* kTable = "Address_File_Association";

// A function-local static so that main can set the temporary root before any benchmark runs; every
// store, the private folder and the raw files are built under it.
fs::path& Root()
{
    static fs::path root;
    return root;
}

// A fresh install root holding an empty tile table made by the layer.
std::string FreshStore()
{
    // The counter gives each call its own folder (store0, store1, ...), so each append iteration
    // starts on an empty table rather than one left by an earlier run.
    static int n = 0;
    const fs::path dir = Root() / ("store" + std::to_string(n++));
    // The session lives only until return; callers reopen the database by its path through a
    // session or connection of their own.
    TSession session;
    session.SetInstallRoot(dir.string());
    session.SetPrivateDir((Root() / "private").string());
    session.OpenDatabase(kAlias);
    return dir.string();
}

// For example, a root ending in store0 gives store0/Data/Tables/KelvoCabinets.db.
std::string DbFile(const std::string& root) { return root + "/Data/Tables/" + kAlias + ".db"; }

// SQLITE_ROW and SQLITE_DONE pass because sqlite3_step returns them on success; any other code
// prints SQLite's message and ends the whole process, so no report or ratio is printed after such
// a failure.
void Check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

sqlite3* OpenRaw(const std::string& file)
{
    sqlite3* db = nullptr;
    // NOMUTEX suits a connection that only this thread uses.
    Check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), db, "open");
    Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db,
          "pragmas");
    // A locked file makes SQLite wait up to 30 s instead of returning SQLITE_BUSY, which Check
    // would turn into an exit.
    sqlite3_busy_timeout(db, 30000);
    return db;
}

// The values of tile i, as both sides write them.
struct Tile {
    int parent, id, fileId, fileType, volume;
    std::string name, path;
};

Tile MakeTile(int i)
{
    // For example, tile 1234 gets parent 234, ID 1235 and file_id 1234; parents cycle through 0 to
    // 999, so each parent holds 100 tiles.
    return {i % 1000, i + 1, i, 7, 10, "Tile " + std::to_string(i),
            "/home/user/Documents/Projects/Tile " + std::to_string(i) + ".doc"};
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Raw INSERT of tile i with every column bound, as the layer's post does.
void RawInsert(sqlite3* db, sqlite3_stmt* insert, const Tile& t)
{
    // Columns in schema order: ID, file_id, Parent_id, start_time, stop_time,
    // file_long_name, file_path, File_Style, File_Settings, Published,
    // file_type, Order, AviStart, ViewSize, StackPosition, PlayStyle,
    // PlayDuration, Volume, NextTile, NextNE, SharedFields, Alias, Descript.
    sqlite3_clear_bindings(insert);
    // Bind positions are 1-based schema positions; columns left unbound stay NULL after
    // sqlite3_clear_bindings. Published = 1 and SharedFields = 0 match the layer's
    // SetAsBoolean(true) and SetAsBoolean(false).
    sqlite3_bind_int64(insert, 1, t.id);
    sqlite3_bind_int64(insert, 2, t.fileId);
    sqlite3_bind_int64(insert, 3, t.parent);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the Tile's strings need not outlive the
    // call.
    sqlite3_bind_text(insert, 6, t.name.data(), static_cast<int>(t.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 7, t.path.data(), static_cast<int>(t.path.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 10, 1);
    sqlite3_bind_int64(insert, 11, t.fileType);
    sqlite3_bind_int64(insert, 18, t.volume);
    sqlite3_bind_int64(insert, 21, 0);
    // Outside an explicit transaction, each step commits on its own, which gives RawAppend one
    // commit per row.
    Check(sqlite3_step(insert), db, "insert");
    // Resetting lets the same prepared statement run for the next tile.
    sqlite3_reset(insert);
}

sqlite3_stmt* PrepareInsert(sqlite3* db)
{
    // One "?" and 22 ",?" give 23 placeholders; an INSERT without a column list only works while
    // the table has exactly those 23 columns.
    std::string marks = "?";
    for (int i = 1; i < 23; ++i)
        marks += ",?";
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, (std::string("INSERT INTO ") + kTable + " VALUES (" + marks + ")").c_str(), -1,
                             &insert, nullptr),
          db, "prepare insert");
    return insert;
}

// A store whose tile table holds kRows tiles, for the walks.
const std::string& FilledStore()
{
    // The lambda runs once, on the first call; both walks and all their repetitions share the
    // filled file. One BEGIN/COMMIT around all rows keeps this untimed setup short.
    static const std::string root = [] {
        const std::string r = FreshStore();
        sqlite3* db = OpenRaw(DbFile(r));
        sqlite3_stmt* insert = PrepareInsert(db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i)
            RawInsert(db, insert, MakeTile(i));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(insert);
        sqlite3_close(db);
        return r;
    }();
    return root;
}

// Only the Append/Set/Post loop is timed; making the store, opening the table, looking up fields
// and building the input happen before the clock starts.
void LayerAppend(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string root = FreshStore();
        TSession session;
        session.SetInstallRoot(root);
        session.SetPrivateDir((Root() / "private").string());
        TTable tiles(session);
        tiles.SetDatabaseName(kAlias);
        tiles.SetTableName(kTable);
        tiles.SetIndexName("ne_id");
        tiles.Open();
        // Fields are looked up once by name, and the references are reused for every row.
        TField& parent = tiles.FieldByName("Parent_id");
        TField& id = tiles.FieldByName("ID");
        TField& fileId = tiles.FieldByName("file_id");
        TField& name = tiles.FieldByName("file_long_name");
        TField& path = tiles.FieldByName("file_path");
        TField& published = tiles.FieldByName("Published");
        TField& fileType = tiles.FieldByName("file_type");
        TField& volume = tiles.FieldByName("Volume");
        TField& shared = tiles.FieldByName("SharedFields");
        std::vector<Tile> input;
        for (int i = 0; i < kRows; ++i)
            input.push_back(MakeTile(i));
        const auto start = std::chrono::steady_clock::now();
        for (const Tile& t : input) {
            tiles.Append();
            parent.SetAsInteger(t.parent);
            id.SetAsInteger(t.id);
            fileId.SetAsInteger(t.fileId);
            name.SetAsString(t.name);
            path.SetAsString(t.path);
            published.SetAsBoolean(true);
            fileType.SetAsInteger(t.fileType);
            volume.SetAsInteger(t.volume);
            shared.SetAsBoolean(false);
            tiles.Post();
        }
        // With UseManualTime, this measured span, not the whole iteration, becomes the reported
        // time.
        state.SetIterationTime(Seconds(start));
        if (tiles.RecordCount() != kRows)
            state.SkipWithError("rows missing");
    }
}

void RawAppend(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string root = FreshStore();
        sqlite3* db = OpenRaw(DbFile(root));
        sqlite3_stmt* insert = PrepareInsert(db);
        std::vector<Tile> input;
        for (int i = 0; i < kRows; ++i)
            input.push_back(MakeTile(i));
        const auto start = std::chrono::steady_clock::now();
        for (const Tile& t : input)
            RawInsert(db, insert, t);
        state.SetIterationTime(Seconds(start));
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
}

void LayerWalk(benchmark::State& state)
{
    const std::string& root = FilledStore();
    for (auto _ : state) {
        TSession session;
        session.SetInstallRoot(root);
        session.SetPrivateDir((Root() / "private").string());
        TTable tiles(session);
        tiles.SetDatabaseName(kAlias);
        tiles.SetTableName(kTable);
        tiles.SetIndexName("ne_id");
        tiles.Open();
        // Opening the table and looking up the two fields stay outside the timed loop.
        const TField& id = tiles.FieldByName("ID");
        const TField& name = tiles.FieldByName("file_long_name");
        const auto start = std::chrono::steady_clock::now();
        int64_t sum = 0;
        int rows = 0;
        for (tiles.First(); !tiles.Eof(); tiles.Next()) {
            // Summing the ID and the name length makes each row's two fields really be read;
            // DoNotOptimize keeps the sum.
            sum += id.AsInteger() + static_cast<int64_t>(name.Value().Text().size());
            ++rows;
        }
        state.SetIterationTime(Seconds(start));
        benchmark::DoNotOptimize(sum);
        if (rows != kRows)
            state.SkipWithError("rows missing");
    }
}

void RawWalk(benchmark::State& state)
{
    const std::string& root = FilledStore();
    for (auto _ : state) {
        sqlite3* db = OpenRaw(DbFile(root));
        sqlite3_stmt* select = nullptr;
        // The clock starts before the SELECT is prepared, so preparation counts on the raw side.
        const auto start = std::chrono::steady_clock::now();
        // rowid breaks ties between equal Parent_id and ID pairs, so the order is fully fixed.
        Check(sqlite3_prepare_v2(db,
                                 (std::string("SELECT rowid,* FROM ") + kTable + " ORDER BY Parent_id, ID, rowid")
                                     .c_str(),
                                 -1, &select, nullptr),
              db, "prepare select");
        int64_t sum = 0;
        int rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // With rowid first, column 1 is ID and column 6 is file_long_name, whose length is
            // taken in bytes.
            sum += sqlite3_column_int(select, 1) + sqlite3_column_bytes(select, 6);
            ++rows;
        }
        sqlite3_finalize(select);
        state.SetIterationTime(Seconds(start));
        benchmark::DoNotOptimize(sum);
        sqlite3_close(db);
        if (rows != kRows)
            state.SkipWithError("rows missing");
    }
}

// Iterations(1) makes each repetition one full pass over 100,000 rows; the repetitions give the
// median that main prints.
BENCHMARK(LayerAppend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(RawAppend)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(LayerWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(RawWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Keeps each benchmark's iteration times to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only per-iteration runs without an error are kept, not the mean, median or stddev rows;
    // keying by function name collects every repetition of one benchmark together.
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const auto& run : reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(reports);
    }

    double Median(const std::string& name)
    {
        // Copying leaves the stored times unsorted; operator[] adds an empty entry for an unknown
        // name, which then yields 0.
        auto v = times[name];
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        // With an even count this takes the upper middle: of 4 times, the one at index 2.
        return v[v.size() / 2];
    }

    std::map<std::string, std::vector<double>> times;
};

}  // namespace

int main(int argc, char** argv)
{
    // Everything in a temp folder, the alias file included, never the user's.
    std::string tmpl = (fs::temp_directory_path() / "kelvo-db-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer.
    if (!mkdtemp(tmpl.data()))
        return 1;
    Root() = tmpl;
    // Set before any benchmark runs, so every session made later resolves its config and runtime
    // folders inside the temporary root.
    setenv("XDG_CONFIG_HOME", (Root() / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (Root() / "run").c_str(), 1);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The reporter both prints as the console reporter does and keeps the times that the summary
    // below uses.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nmedian times for %d rows (goal: layer within 1.5x raw SQLite)\n", kRows);
    const struct {
        const char* what;
        const char* layer;
        const char* raw;
    } pairs[] = {{"append, one commit per row", "LayerAppend", "RawAppend"},
                 {"walk in index order", "LayerWalk", "RawWalk"}};
    for (const auto& p : pairs) {
        const double layer = reporter.Median(p.layer), raw = reporter.Median(p.raw);
        // A benchmark whose runs all failed has a median of 0, so its pair is left out instead of
        // being printed with a meaningless ratio.
        if (layer > 0 && raw > 0)
            std::printf("  %-28s layer %9.1f ms   raw %9.1f ms   ratio %.2f\n", p.what, layer, raw, layer / raw);
    }
    std::error_code ec;
    // The error_code overload means a failed cleanup throws nothing, and the exit code stays 0.
    fs::remove_all(Root(), ec);
    return 0;
}
