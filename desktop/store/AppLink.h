#pragma once
// The link to an Office application or Acrobat over DDE that completes the
// opening of a tile: the pending open request, the main window's DDE client
// conversation `myDde`, and the tick of `AppTimer` that retries the link and,
// once it stands, sends the application its bring-to-front, open and go-to
// macros. The window owns the timer; this class only says when it runs, so a
// test can tick it directly.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dde/DdeClientConv.h"

// Application kinds of an open request.
enum TAppKind { akNone = 0, akWord = 1, akExcel = 2, akPowerPoint = 3, akVisio = 4, akAcrobat = 5 };

// The open request that the timer completes.
struct TPendingOpen {
    int kind = akNone;
    std::string service;
    std::string topic;
    std::string document;
    std::string place;  // the linked place; "none" for none
    int failedTries = 0;
};

// The Acrobat page of a place: the up to five characters after its first "-"
// (the first five when it has none), trimmed.
std::string AcrobatPage(const std::string& place);

// Every macro the timer sends for a request, in order: bring to front, open,
// and the go-to macros when the place is not "none". Visio gets one empty text.
std::vector<std::string> OpenMacros(int kind, const std::string& document, const std::string& place);

// A text refused because a command could not carry it, and the kind of
// character in it that was refused ("a double quote", "a bracket", ...).
struct TRefusedText {
    std::string text;
    std::string character;
};

// The first text of a request that its macros could not carry: one that would
// end its quotes or brackets early (a double quote, "[", "]" or a control
// character), or an unquoted Acrobat page that would end its argument list
// (also "(", ")" and ","). Nothing when every text is safe.
std::optional<TRefusedText> UnsafeMacroText(int kind, const std::string& document, const std::string& place);
// A text refused when `characters` holds one of its characters; nothing when none does.
std::optional<TRefusedText> RefusedFor(const std::string& text, std::string_view characters);
// Tells the user that a request was refused for that text and character.
void ShowUnsafeTextRefused(const TRefusedText& refused);

// How long one link attempt may wait for a service's answer: the attempts run
// on the window's thread, and a service that listens but does not answer must
// not hold the window (the timer tries again at its next tick).
inline constexpr std::chrono::milliseconds kLinkAttemptTimeout{150};

class TAppLink {
public:
    // `switchTimer` starts (true) or stops (false) the window's AppTimer.
    explicit TAppLink(std::function<void(bool)> switchTimer);

    // One link attempt to the service and topic, waiting at most
    // kLinkAttemptTimeout for an answer. With `startService`, a program named
    // as the service that is found on PATH is started once when no server
    // answers, and the attempt waits as long for it (the automatic connect).
    bool Link(const std::string& service, const std::string& topic, bool startService);

    // Records a request (replacing one that is still pending, with its tries
    // counted from 0 again) and starts the timer.
    void Record(TPendingOpen request);

    // The timer's tick (`AppTimerTimer`): links to the recorded application
    // without starting it again; after the ninth failed try the request is
    // dropped with "unable to connect to the application". Once linked the
    // timer stops and the macros are sent without waiting for replies; the
    // conversation stays open.
    void AppTimerTimer();

    bool TimerEnabled() const { return timerEnabled_; }
    const TPendingOpen& PendingOpen() const { return pending_; }
    platform::dde::DdeClientConv& Conversation() { return myDde_; }

private:
    void SwitchTimer(bool on);

    std::function<void(bool)> switchTimer_;
    bool timerEnabled_ = false;
    TPendingOpen pending_;
    platform::dde::DdeClientConv myDde_;
};
