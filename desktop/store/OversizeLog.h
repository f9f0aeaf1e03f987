#pragma once
// The activity log's line for every local file refused for being larger than
// any file of its kind can be (the settings, registry hives, picture lists,
// web sessions): the refusal's reason, naming the file and both sizes.

class TDesktop;

// While it lives, refusals are logged, from whatever thread read the file;
// the line is written on the desk's own thread.
class TOversizeFilesLogged {
public:
    explicit TOversizeFilesLogged(TDesktop& desk);
    ~TOversizeFilesLogged();
    TOversizeFilesLogged(const TOversizeFilesLogged&) = delete;
    TOversizeFilesLogged& operator=(const TOversizeFilesLogged&) = delete;
};
