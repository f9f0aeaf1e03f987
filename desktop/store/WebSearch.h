#pragma once
// The web search form's work apart from its window: the address a query is
// fetched from, the document paths read out of a saved result page, and the
// live tiles whose documents lie at those paths.

#include <functional>
#include <string>
#include <vector>

#include "desktop/store/TileGrids.h"

// The result page, saved in the start folder.
inline constexpr const char* kResultPageFile = "dwnld.htr";
// The registry value of the product key that holds the search address, to
// which the query is appended ("https://…?q="); empty until set.
inline constexpr const char* kWebSearchValue = "WebSearchAddress";

// The search address followed by the query, percent-encoded. Empty when the
// search address is not an https address with a host.
std::string WebSearchAddress(const std::string& searchAddress, const std::string& query);

// What a result page holds.
struct TResultPage {
    // The service found nothing: the page offers "Suggestions:".
    bool suggestions = false;
    // Lines read: up to and including the one that holds "</body></html>".
    int lines = 0;
    // The text of every <span title="…">, in page order, repeats included.
    std::vector<std::string> paths;
};
// Reads a result page: its lines up to the first that holds
// "</body></html>" (all when none does). Paths come from any of those
// lines; character references in them are decoded.
TResultPage ReadResultPage(const std::string& pageText);

// For each path, whether it is shown: false for a path equal to an earlier one.
std::vector<bool> ShownPaths(const std::vector<std::string>& paths);

// The tile-grid rows of the live tiles whose path and file name, trimmed and
// without regard to case, equal a shown path, in the order of the paths;
// each tile once. `step` is called once per shown path.
std::vector<TTileGridRow> MatchResultTiles(TDesktop& desk, const std::vector<std::string>& paths,
                                           const std::vector<bool>& shown, const std::function<void()>& step = {});
