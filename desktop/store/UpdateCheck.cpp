/*
 * Builds the update check's GET address and judges its reply, with no window involved.
 * UpdateCheckAddress only shapes the address. JudgeUpdateReply trims the reply body, turns it and
 * the program's own version into numbers with VersionNumbers, and orders them with
 * CompareVersions. No state is kept between calls.
 */
#include "desktop/store/UpdateCheck.h"

#include <QUrl>

#include <algorithm>
#include <cctype>

std::string UpdateCheckAddress(const std::string& server, const std::string& firstText,
                               const std::string& secondText)
{
    // StrictMode parsing makes a malformed server text invalid rather than repaired, so the check
    // below turns it away.
    QUrl url(QString::fromStdString(server).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
        return {};
    // Whatever path, query or fragment the server text carried is replaced or dropped here and
    // below.
    url.setPath(kUpdateCheckPath);
    const QString id = "2.0.38_Desktop_" + QString::fromStdString(firstText) + "_" + QString::fromStdString(secondText);
    // Encoding the whole id first keeps characters such as "&" or "=" from the installation texts
    // inside the id value.
    url.setQuery("id=" + QString::fromLatin1(QUrl::toPercentEncoding(id)), QUrl::StrictMode);
    url.setFragment({});
    return url.toString(QUrl::FullyEncoded).toStdString();
}

std::vector<long> VersionNumbers(const std::string& text)
{
    std::vector<long> numbers;
    std::string part;
    const auto take = [&] {
        // A number of at most 9 digits: no overflow, no sign, no blanks.
        if (part.empty() || part.size() > 9)
            return false;
        numbers.push_back(std::stol(part));
        part.clear();
        return true;
    };
    for (const char c : text) {
        // Each full stop closes a number, so an empty part, as in "2..0" or ".2", fails the whole
        // text.
        if (c == '.') {
            if (!take())
                return {};
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            part += c;
        } else {
            return {};
        }
    }
    // The last number has no full stop after it, so it is taken here: "2.0.38" gives {2, 0, 38},
    // while "2" or "1.2.3.4.5" give empty.
    if (!take() || numbers.size() < 2 || numbers.size() > 4)
        return {};
    return numbers;
}

int CompareVersions(const std::vector<long>& a, const std::vector<long>& b)
{
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // Padding with 0 makes {2, 0} equal {2, 0, 0}, and {2, 0, 39} newer than {2, 0, 38}.
        const long x = i < a.size() ? a[i] : 0;
        const long y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

TUpdateJudgement JudgeUpdateReply(int httpStatus, const std::string& body, const std::string& ownVersion)
{
    if (httpStatus != 200)
        return {};
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto first = std::find_if_not(body.begin(), body.end(), blank);
    const auto last = std::find_if_not(body.rbegin(), body.rend(), blank).base();
    // For an all-blank body, first lies past last, so the text stays empty and parsing fails.
    const std::string newest = first < last ? std::string(first, last) : std::string();
    const std::vector<long> theirs = VersionNumbers(newest);
    const std::vector<long> ours = VersionNumbers(ownVersion);
    if (theirs.empty() || ours.empty())
        return {};
    // A reply of "2.0.39" against own "2.0.38" gives Update, and "2.0.38" gives NoUpdate; both
    // keep the trimmed text.
    const bool newer = CompareVersions(theirs, ours) > 0;
    return {newer ? TUpdateAnswer::Update : TUpdateAnswer::NoUpdate, newest};
}
