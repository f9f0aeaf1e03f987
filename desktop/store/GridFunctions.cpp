/*
 * Implements the grid helpers declared beside it: reading a cell as an integer (throwing
 * EConvertError), exchanging the texts of two rows for the sorts, zero padding after trimming, the
 * shortcut writer over the platform shell, and the not-implemented notice.
 */
#include "desktop/store/GridFunctions.h"

#include "desktop/store/SettingsText.h"
#include "platform/shell/Shortcuts.h"
#include "platform/vcl/Dialogs.h"

int GridStrToInt(const std::string& text)
{
    int value = 0;
    // A failed read raises instead of giving 0, so a number sort stops partway on a bad cell.
    if (!TryStrToInt(text, value))
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

int GridStrToInt(const QString& text) { return GridStrToInt(text.toStdString()); }

void SwapRowTexts(platform::vcl::RowGrid& grid, int a, int b)
{
    for (int col = 0; col < grid.ColCount(); ++col) {
        std::string first = grid.Cells(col, a);
        grid.SetCells(col, a, grid.Cells(col, b));
        grid.SetCells(col, b, std::move(first));
    }
}

std::string PadNumber(const std::string& text, int width)
{
    // Trimmed as the original trimmed: blanks and control characters at both ends.
    size_t begin = 0;
    size_t end = text.size();
    // Every byte up to the space character counts as blank, so tabs and line ends are cut, while
    // bytes above 127 are kept; for example, " 42\t" with width 5 gives "00042".
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    std::string result = text.substr(begin, end - begin);
    if (static_cast<int>(result.size()) < width)
        result.insert(0, static_cast<size_t>(width) - result.size(), '0');
    return result;
}

bool CreateShortcut(const std::string& target, const std::string& folder, std::string& linkPath)
{
    namespace shell = platform::shell;
    const shell::ShellResult made = shell::CreateShortcut(
        target, shell::ShortcutPath(folder, target), shell::FreeNameRule{shell::NumberStyle::Parens, 1000});
    linkPath = made ? made.path : std::string();
    return made.ok;
}

void ShowNotImplemented() { platform::vcl::ShowMessage("not yet implemented"); }
