/*
 * Sets up the add-ins for one install root and reports what happened. InstallRoot picks the root
 * from two registry values in turn, else the working folder. RunPexoLink then makes the two data
 * folders, writes the add-in settings, places the pictures in Programs and links the Pexo library,
 * in that order. Every step runs even after an earlier one fails: a failure only sets the status
 * to 1 and writes a "PexoLink: " line to errors, and each success adds a phrase to done.
 * ReportText turns the status, done and those lines into the text of the closing box.
 */
#include "addins/pexolink/PexoLink.h"

#include <filesystem>
#include <system_error>

#include "addins/visio/AddonPictures.h"
#include "addins/word/AddinSettings.h"
#include "addins/word/ButtonPictures.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Programs.h"
#include "platform/vcl/StrUtils.h"

namespace addins::pexolink {
namespace paths = platform::paths;
using platform::registry::TRegistry;

namespace {

// Returns empty when the key cannot be opened, when the registry throws, or when
// word::UsableFolder rejects the trimmed value. A blank value such as two spaces trims to nothing
// and so falls through to the next source.
std::string ReadRoot(const char* key, const char* value)
{
    try {
        TRegistry registry(platform::registry::HKEY_CURRENT_USER);
        if (!registry.OpenKeyReadOnly(key))
            return {};
        return word::UsableFolder(platform::vcl::Trim(registry.ReadString(value))).value_or(std::string());
    } catch (const std::exception&) {
        return {};
    }
}

// The data folder of that name below the install root: an existing spelling,
// else created with the desktop program's spelling.
std::string DataFolder(const std::string& root, const char* name, std::ostream& errors)
{
    const std::string wanted = paths::Join(root, std::string("Data/") + name);
    // ResolveNoCase finds a folder already spelled another way, such as Data/Files to Drag In for
    // Files To Drag In, and that folder is kept.
    const std::string existing = paths::ResolveNoCase(wanted);
    if (paths::DirectoryExists(existing))
        return existing;
    const std::string data = paths::ResolveNoCase(paths::Join(root, "Data"));
    // When Data exists under another spelling, only the last part is created inside it, so no
    // second Data folder appears.
    const std::string folder = paths::DirectoryExists(data) ? paths::Join(data, name) : wanted;
    if (!paths::CreateFolders(folder)) {
        errors << "PexoLink: cannot create " << folder << "\n";
        // An empty result is how callers see the failure; the reason is already in errors.
        return {};
    }
    return folder;
}

bool LinkPexoLibrary(const std::string& root, const std::string& programFolder, std::ostream& errors)
{
    const std::string name = platform::shell::LibraryFile("Pexo.dll");
    const std::string library = paths::Join(programFolder, name);
    const std::string target = paths::Join(root, name);
    if (!paths::FileExists(library))
        return true;
    std::error_code ec;
    // A link of an earlier install whose library is gone (a moved build) is
    // repaired; anything else in place is kept.
    if (std::filesystem::is_symlink(target, ec) && !std::filesystem::exists(target, ec))
        std::filesystem::remove(target, ec);
    // Anything else at the target, including a regular file, is left alone.
    if (paths::PathExists(target))
        return true;
    // The error_code overloads clear ec on success, so a value left in it by the checks above
    // cannot be reported as a failure.
    std::filesystem::create_symlink(library, target, ec);
    if (ec) {
        errors << "PexoLink: cannot link " << target << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

}  // namespace

std::string InstallRoot(const std::string& workingFolder)
{
    std::string root = ReadRoot(kMakerKey, "INSTALLROOT");
    if (root.empty())
        root = ReadRoot(kProductKey, "InstallRoot");
    return root.empty() ? paths::WithoutSep(workingFolder) : root;
}

int RunPexoLink(const std::string& workingFolder, const std::string& programFolder, std::ostream& errors,
                std::vector<std::string>* done)
{
    std::vector<std::string> ignored;
    // Results go to the caller's vector, or to a local one when done is null, so the steps never
    // have to test for null.
    std::vector<std::string>& placed = done ? *done : ignored;
    const std::string root = InstallRoot(workingFolder);
    const std::string dragIn = DataFolder(root, "Files To Drag In", errors);
    // Both folders are attempted even when the first fails, so one failure does not hide the
    // other.
    const bool store = !DataFolder(root, "Files in System", errors).empty();
    bool ok = !dragIn.empty() && store;
    if (ok)
        placed.push_back("the data folders " + dragIn + " and " + paths::ResolveNoCase(paths::Join(root, "Data/Files in System")));

    // The settings are written only when there is a drag-in folder, because one of the two values
    // names it.
    if (!dragIn.empty()) {
        try {
            TRegistry registry(platform::registry::HKEY_CURRENT_USER);
            // A key that cannot be opened becomes an exception, so the catch below reports it like
            // a failed write, with the registry's reason added.
            if (!registry.OpenKey(word::kSettingsKey, true))
                throw platform::registry::ERegistryException("cannot open " + std::string(word::kSettingsKey) +
                                                             ": " + registry.LastError());
            registry.WriteString(word::kInstallDirValue, root);
            registry.WriteString(word::kDragInDirValue, dragIn);
            placed.push_back("the Word add-in's settings in the registry key " + std::string(word::kSettingsKey));
        } catch (const std::exception& e) {
            errors << "PexoLink: " << e.what() << "\n";
            ok = false;
        }
    }

    std::string error;
    const std::string programs = paths::ResolveNoCase(paths::Join(root, "Programs"));
    // Both calls share error, and the second runs only if the first succeeded. So error names
    // whichever call failed, and the visio:: pictures are skipped after the word:: pictures fail.
    if (!word::PlaceButtonPictures(programs, &error) || !visio::PlaceAddonPictures(programs, &error)) {
        errors << "PexoLink: " << error << "\n";
        ok = false;
    } else {
        placed.push_back("the add-ins' pictures in " + programs);
    }
    if (LinkPexoLibrary(root, programFolder, errors)) {
        const std::string library = paths::Join(root, platform::shell::LibraryFile("Pexo.dll"));
        // The linking step succeeds without linking when no library lies beside the program, and
        // this check keeps the library out of done in that case.
        if (paths::FileExists(library))
            placed.push_back("the library " + library);
    } else {
        ok = false;
    }
    return ok ? 0 : 1;
}

std::string ReportText(const std::string& root, int status, const std::vector<std::string>& done,
                       const std::string& errors)
{
    std::string text;
    if (status == 0) {
        text = "The Kelvo Add-Ins are in place for " + root + ":";
    } else {
        text = "The Kelvo Add-Ins could not all be put in place for " + root + ":";
        std::string line;
        // Only lines that end in a newline are copied. Each is joined with a carriage return, and
        // a leading "PexoLink: " is removed. For example, "PexoLink: cannot create /r/Data\n"
        // becomes "\rcannot create /r/Data".
        for (const char c : errors) {
            if (c != '\n') {
                line += c;
                continue;
            }
            const std::string prefix = "PexoLink: ";
            text += "\r" + (line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
            line.clear();
        }
        // The "In place:" heading appears only on failure, and only when some step succeeded.
        if (!done.empty())
            text += "\rIn place:";
    }
    for (const std::string& each : done)
        text += "\r- " + each;
    return text;
}

}  // namespace addins::pexolink
