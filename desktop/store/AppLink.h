#pragma once
// The link to an Office application or Acrobat over DDE that completes the
// opening of a tile: the pending open request, the DDE client conversation
// `myDde`, and the timer `AppTimer` whose tick retries the link and, once it
// stands, sends the application its bring-to-front, open and go-to macros.
// The link owns its timer: it runs on the thread that made the link, from a
// recorded request until the link stands or is given up.

#include <QTimer>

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
// How often the timer tries the link: an application just started needs some
// seconds before it answers, which the ticks cover.
inline constexpr std::chrono::milliseconds kAppTimerInterval{1000};

class TAppLink {
public:
    // The timer ticks at the interval while it runs (kAppTimerInterval but in tests).
    explicit TAppLink(std::chrono::milliseconds interval = kAppTimerInterval);
    TAppLink(const TAppLink&) = delete;
    TAppLink& operator=(const TAppLink&) = delete;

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
    // conversation stays open. The timer calls it; a test may call it too.
    void AppTimerTimer();

    bool TimerEnabled() const { return appTimer_.isActive(); }
    const QTimer& AppTimer() const { return appTimer_; }
    const TPendingOpen& PendingOpen() const { return pending_; }
    platform::dde::DdeClientConv& Conversation() { return myDde_; }

private:
    void SwitchTimer(bool on);

    QTimer appTimer_;
    TPendingOpen pending_;
    platform::dde::DdeClientConv myDde_;
};
