#pragma once
// TWebUpdate: the "Check for Updates" window. A second after it is shown it
// asks the maker's server (the product key's "UpdateServer" value) for the
// newest version, without blocking the window, and shows either the update
// page, the no-update page, or on that page that the check failed. Each
// showing makes one check.

#include <QDialog>
#include <QLabel>

#include <string>

#include "desktop/store/UpdateCheck.h"
#include "desktop/ui/SingleGet.h"

class QPushButton;
class QStackedWidget;
class QTimer;

namespace frame {
class TWaitingGradient;
}

// A label that reads as a link and reports a click anywhere on it.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    TLinkLabel(const QString& text, QWidget* parent);
    // Drawn as a link (blue, underlined, a hand) that answers clicks, or as plain text that does not.
    void SetLink(bool link);
    bool IsLink() const { return link_; }

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool link_ = true;
};

class TWebUpdate : public QDialog {
    Q_OBJECT

public:
    explicit TWebUpdate(QWidget* mainWindow = nullptr);

    void FormShow();
    void Timer1Timer();
    void BitBtn1Click();

    // The two installation texts sent with the check.
    std::string InstallText1;
    std::string InstallText2;
    // How long an answer may take before the check counts as failed.
    int TimeoutMs = 10000;

    QStackedWidget* _notebook = nullptr;
    QWidget* Default = nullptr;
    QWidget* update = nullptr;
    QWidget* noupdate = nullptr;
    frame::TWaitingGradient* gradient = nullptr;
    QLabel* currentVersion = nullptr;
    QLabel* newVersion = nullptr;
    TLinkLabel* ViewNewVersion = nullptr;  // "Click here to view new version"
    TLinkLabel* NoUpdates = nullptr;       // "There are currently no updates." or the failure
    QPushButton* BitBtn1 = nullptr;        // "&Close"
    QTimer* Timer1 = nullptr;

    static constexpr const char* kNoUpdatesText = "There are currently no updates.";
    static constexpr const char* kFailedText = "The check for updates failed.";

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ReplyFinished(const THttpAnswer& answer);
    void ShowJudgement(const TUpdateJudgement& judgement);
    // The maker's pages, on the update server's site.
    QString SitePage(const char* path) const;
    // Opens one of them in the user's browser, saying so when it cannot.
    void OpenSitePage(const char* path) const;

    TSingleGet check_;
    std::string server_;
};
