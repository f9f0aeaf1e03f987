#pragma once
// TGoogleForm: the web search form. A query is sent to the web search
// service (the https address in the product key's "WebSearchAddress"
// value, the query appended); the result page is saved as "dwnld.htr" in the
// start folder, the document paths it names are read out of it, and the
// live tiles whose documents lie at those paths are listed in the tile grid
// `GoogleGridTiles`. The "Google" tab shows the service's own page.

#include <QUrl>
#include <QWidget>

#include <memory>
#include <string>

#include "desktop/ui/SingleGet.h"
#include "desktop/ui/WebPageView.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TDesktop;

namespace desktop::components {
class TStringGrid;
}

class TGoogleForm : public QWidget {
    Q_OBJECT

public:
    // `visiblePage`: the browser of the "Google" tab (a text view when none).
    TGoogleForm(TDesktop& desk, std::string startFolder, std::unique_ptr<TWebPageView> visiblePage = {},
                QWidget* parent = nullptr);
    ~TGoogleForm() override;

    void searchButtonClick();
    void search_gKelvoKeyUp(int key);
    void gKelvobrowserProgressChange(qint64 bytes);
    // The result page has arrived: save it, read its paths, list their tiles.
    void gKelvobrowserDocumentComplete(const QByteArray& page);
    void googleBrowserProgressChange(qint64 bytes);
    void googleBrowserDocumentComplete();
    void GoogleGridTilesResize();

    // The result page file: the start folder's "dwnld.htr".
    std::string ResultPageFile() const;
    // How long the service may take to answer.
    int TimeoutMs = 30000;

    QTabWidget* PageControler = nullptr;
    QWidget* gKelvo = nullptr;
    QWidget* Google = nullptr;
    QGroupBox* SearchGroup = nullptr;
    QLineEdit* search_gKelvo = nullptr;
    QPushButton* searchButton = nullptr;
    QProgressBar* SearchProgress = nullptr;
    desktop::components::TStringGrid* Filesgrid = nullptr;
    desktop::components::TStringGrid* GoogleGridTiles = nullptr;
    TWebPageView* googleBrowser = nullptr;

signals:
    // A text for the main window's status line.
    void StatusLine(const QString& text);
    // The result grid was filled anew.
    void ResultsListed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SearchFinished(const THttpAnswer& answer);
    void ListTiles();
    void ShowSearchPageOnTab();

    TDesktop& desk_;
    std::string startFolder_;
    std::unique_ptr<TWebPageView> visiblePage_;
    TSingleGet gKelvobrowser_;  // the hidden browser
    QUrl lastSearch_;
};
