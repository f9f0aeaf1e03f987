#pragma once
// The update check's request and the judging of its answer, apart from the
// window that shows them. The request is one GET of the maker's check page
// with the program's version and two installation texts; the answer is the
// newest version as plain text.

#include <string>
#include <vector>

inline constexpr const char* kUpdateCheckPath = "/software/check_info.asp";
// The registry value of the product key that holds the update server's
// address ("https://host[:port]"); empty: no check can be made.
inline constexpr const char* kUpdateServerValue = "UpdateServer";

// The address of the check: the server with the check page and the query
// "id=2.0.38_Desktop_<first>_<second>" (the texts percent-encoded). Empty
// when the server is not an http or https address with a host.
std::string UpdateCheckAddress(const std::string& server, const std::string& firstText,
                               const std::string& secondText);

// The numbers of a version text such as "2.0.38": two to four numbers
// separated by full stops; empty when the text is not shaped so.
std::vector<long> VersionNumbers(const std::string& text);
// -1, 0 or 1 as version a is older than, equal to or newer than b, number
// by number (missing numbers count as 0). Both must be versions.
int CompareVersions(const std::vector<long>& a, const std::vector<long>& b);

enum class TUpdateAnswer { NoUpdate, Update, Failed };
struct TUpdateJudgement {
    TUpdateAnswer answer = TUpdateAnswer::Failed;
    std::string version;  // the newest version, trimmed (Update and NoUpdate)
};
// An answer counts only with status 200 and a body that is a version once
// trimmed of blanks and line breaks: newer than `ownVersion` offers an
// update, the same or older says there is none; anything else failed.
TUpdateJudgement JudgeUpdateReply(int httpStatus, const std::string& body, const std::string& ownVersion);
