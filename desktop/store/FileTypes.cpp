#include "desktop/store/FileTypes.h"

#include "platform/paths/Paths.h"

bool IsWebAddress(const std::string& name)
{
    const size_t colon = name.find(':');
    if (colon == std::string::npos || colon == 0 || name.compare(colon + 1, 2, "//") != 0)
        return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0]))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = name[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::string FileExtension(const std::string& name)
{
    // A file's extension lies in its name part, after the last "/". A web
    // address is measured from its last ":" as it always was, so that an
    // address ending in a host or folder ("https://www.example.com/docs/")
    // keeps a non-empty extension that no list holds and stays an address.
    const bool address = IsWebAddress(name);
    const auto dot = name.rfind('.');
    const auto separator = address ? name.rfind(':') : name.rfind('/');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return {};
    return name.substr(dot);
}

int FileTypeCode(const std::string& extension, const std::string& fileName)
{
    // The lower-cased extension with a "." after it is searched in each list;
    // a lone "." (no extension) is found in the first list, as it always was.
    const std::string key = platform::paths::LowerAscii(extension) + ".";
    auto in = [&](const char* list) { return std::string(list).find(key) != std::string::npos; };
    if (in(".bmp.jpg.jpeg.tif.gif.emf.wmf.tiff."))
        return ftPicture;
    if (in(".avi.mpg.mpeg.mpa.mpe.wmv.asf.m1v.mp2.wm."))
        return ftVideo;
    if (in(".wav.mp3.mid.wma.snd.au.aif.aifc.aiff.cda.midi.rmi."))
        return ftSound;
    if (in(".doc.dot.rtf."))
        return ftWordLink;
    if (in(".xlc.xls.xlw.xlt.xlm.xll.xla."))
        return ftExcelLink;
    if (in(".htm.html.url."))
        return platform::paths::FileExists(fileName) ? ftWebPage : ftWebAddress;
    if (IsWebAddress(fileName))
        return ftWebAddress;
    if (in(".txt."))
        return ftText;
    if (in(".eml."))
        return ftMail;
    if (in(".ppt.pps."))
        return ftPowerPointLink;
    if (in(".mpp."))
        return ftProjectPlan;
    if (in(".vsl.vss.vst.vsd."))
        return ftVisioLink;
    if (in(".mdb."))
        return ftDatabase;
    if (in(".bml."))
        return ftScrapSheet;
    if (in(".pdf."))
        return ftAcrobatLink;
    if (in(".nsf.ntf."))
        return ftMailDatabase;
    if (in(".kelvopmap."))
        return ftMap;
    return ftOther;
}

bool IsLinkType(int code) { return code == 7 || code == 10 || code == 16 || code == 19 || code == 36; }

bool IsSelectionType(int code) { return code == 8 || code == 11 || code == 20 || code == 35 || code == 37; }

bool IsSnapshotType(int code) { return code == 9 || code == 12 || code == 17 || code == 21 || code == 38; }

bool IsMediaClipType(int code) { return code == 28 || code == 29; }

bool IsVideoType(int code) { return code == 3 || code == 5 || code == 28 || code == 31; }
