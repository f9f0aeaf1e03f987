#pragma once
// The test program is the host of libPexo.so: it exports "KelvoHostDialogs",
// through which the library shows its messages in the test's dialog service
// (a RecordingDialogs that the test installs). A test that switches the
// export's answer off sees the library's own route instead.

namespace kelvo::test {

// Whether KelvoHostDialogs offers the test's dialog service (true at first).
void SetHostOffersDialogs(bool offers);

class HostlessDialogs {
public:
    HostlessDialogs() { SetHostOffersDialogs(false); }
    ~HostlessDialogs() { SetHostOffersDialogs(true); }
    HostlessDialogs(const HostlessDialogs&) = delete;
    HostlessDialogs& operator=(const HostlessDialogs&) = delete;
};

}  // namespace kelvo::test
