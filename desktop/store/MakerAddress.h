#pragma once
// The maker's web address, named in the About box, the maps view's link, the
// update check's window and the error report.
inline constexpr const char* kMakerWebAddress = "www.quillmar.com";
