/*
 * Runs a web search form whose results are listed as tiles. A query typed in the line edit, sent
 * by Enter or the Search button, is turned into an address from the stored web search setting and
 * fetched by the hidden getter `gKelvobrowser_`. A successful answer is written to the result page
 * file and then read back. Its paths fill the hidden `Filesgrid`, and the tiles found at the shown
 * paths fill `GoogleGridTiles`. Opening the "Google" tab makes the visible page go to the last
 * search address. Progress and outcome leave as `StatusLine` signals, and `ResultsListed` follows
 * each refill.
 */
#include "desktop/ui/GoogleForm.h"

#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "desktop/components/StringGrid.h"
#include "desktop/store/GridFunctions.h"
#include "desktop/store/TileGrids.h"
#include "desktop/store/WebSearch.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/WebPageView.h"
#include "desktop/ui/trees/StringGridFunctions.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"

namespace {

// Where the search's address is kept: the value, its key and the file.
std::string NoSearchAddressText()
{
    // The message names the setting's value, the product key and the registry hive file of the
    // current user, so the user can find where to put the address.
    return std::string("There is no web search address yet: the search needs an https address in the setting \"") +
           kWebSearchValue + "\"\r(the value \"" + kWebSearchValue + "\" of the key " + startup::kProductKey +
           " in the registry file " +
           platform::registry::TRegistry::HiveFile(platform::registry::HKEY_CURRENT_USER) + ")";
}

}  // namespace

using desktop::components::TStringGrid;

TGoogleForm::TGoogleForm(TDesktop& desk, std::string startFolder, std::unique_ptr<TWebPageView> visiblePage,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), desk_(desk), startFolder_(std::move(startFolder)), visiblePage_(std::move(visiblePage))
{
    setObjectName("GoogleForm");
    setWindowTitle("Web Search");
    resize(420, 460);
    // With no page passed in, a text page takes its place, so `googleBrowser` is never null for
    // the `Widget()` call and the signal connections below.
    if (!visiblePage_)
        visiblePage_ = std::make_unique<TTextWebPage>();
    googleBrowser = visiblePage_.get();

    PageControler = new QTabWidget(this);
    PageControler->setObjectName("PageControler");

    gKelvo = new QWidget;
    gKelvo->setObjectName("gKelvo");
    auto* searchPage = new QVBoxLayout(gKelvo);
    SearchGroup = new QGroupBox("Search the Kelvo using Google", gKelvo);
    SearchGroup->setObjectName("SearchGroup");
    auto* searchRow = new QHBoxLayout(SearchGroup);
    search_gKelvo = new QLineEdit(SearchGroup);
    search_gKelvo->setObjectName("search_gKelvo");
    searchRow->addWidget(search_gKelvo, 1);
    searchButton = new QPushButton("Search", SearchGroup);
    searchButton->setObjectName("searchButton");
    searchRow->addWidget(searchButton);
    searchPage->addWidget(SearchGroup);
    SearchProgress = new QProgressBar(gKelvo);
    SearchProgress->setObjectName("SearchProgress");
    SearchProgress->setTextVisible(false);
    SearchProgress->setFixedHeight(8);
    searchPage->addWidget(SearchProgress);

    // Kept hidden; it holds one path per row, in the order the result page gives them.
    Filesgrid = new TStringGrid(gKelvo);
    Filesgrid->setObjectName("Filesgrid");
    Filesgrid->SetColCount(1);
    Filesgrid->SetFixedCols(0);
    Filesgrid->SetFixedRows(0);
    Filesgrid->SetRowCount(1);
    Filesgrid->hide();

    GoogleGridTiles = new TStringGrid(gKelvo);
    GoogleGridTiles->setObjectName("GoogleGridTiles");
    GoogleGridTiles->SetTag(3);
    SetupTileGridColumns(*GoogleGridTiles);
    GoogleGridTiles->SetDefaultRowHeight(16);
    // The tile grid starts with no result rows.
    PutTileRows(*GoogleGridTiles, {});
    // Resizes reach `eventFilter`, which refits the tile columns.
    GoogleGridTiles->installEventFilter(this);
    searchPage->addWidget(GoogleGridTiles, 1);
    PageControler->addTab(gKelvo, "search");

    Google = new QWidget;
    Google->setObjectName("Google");
    auto* googlePage = new QVBoxLayout(Google);
    googlePage->setContentsMargins(0, 0, 0, 0);
    googlePage->addWidget(googleBrowser->Widget());
    PageControler->addTab(Google, "Google");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControler);

    connect(searchButton, &QPushButton::clicked, this, &TGoogleForm::searchButtonClick);
    // Key releases reach `eventFilter`, so Enter in the query box searches.
    search_gKelvo->installEventFilter(this);
    connect(googleBrowser, &TWebPageView::ProgressChange, this, &TGoogleForm::googleBrowserProgressChange);
    connect(googleBrowser, &TWebPageView::DocumentComplete, this, &TGoogleForm::googleBrowserDocumentComplete);
    // Any tab change may start navigation of the visible page.
    connect(PageControler, &QTabWidget::currentChanged, this, [this] { ShowSearchPageOnTab(); });
}

TGoogleForm::~TGoogleForm()
{
    // The pending search is dropped before the members go, because its callbacks capture `this`.
    gKelvobrowser_.Drop();
    // The visible page's widget lives in the tab; the page object goes first.
    visiblePage_.reset();
}

std::string TGoogleForm::ResultPageFile() const { return platform::paths::Join(startFolder_, kResultPageFile); }

bool TGoogleForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_gKelvo && event->type() == QEvent::KeyRelease)
        search_gKelvoKeyUp(static_cast<QKeyEvent*>(event)->key());
    else if (watched == GoogleGridTiles && event->type() == QEvent::Resize)
        GoogleGridTilesResize();
    // The base result is returned, so the watched widgets still handle their own events.
    return QWidget::eventFilter(watched, event);
}

void TGoogleForm::search_gKelvoKeyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        searchButtonClick();
}

void TGoogleForm::GoogleGridTilesResize()
{
    FitTileListColumns(*GoogleGridTiles);
}

void TGoogleForm::searchButtonClick()
{
    const std::string query = search_gKelvo->text().trimmed().toStdString();
    // A query that is empty or only whitespace does nothing.
    if (query.empty())
        return;
    const std::string address = WebSearchAddress(startup::ReadProductValue(kWebSearchValue), query);
    // An empty address means there is no usable setting, and no request is started.
    if (address.empty()) {
        platform::vcl::ShowMessage(NoSearchAddressText());
        return;
    }
    // Kept so the "Google" tab can show the same search.
    lastSearch_ = QUrl(QString::fromStdString(address));
    gKelvobrowser_.Start(
        lastSearch_, TimeoutMs,
        // A result page larger than TSingleGet::kLargestAnswer is not read.
        [this](qint64 received) {
            gKelvobrowserProgressChange(received);
            // Returning true lets the request go on; progress never stops it.
            return true;
        },
        [this](const THttpAnswer& answer) { SearchFinished(answer); });
}

void TGoogleForm::SearchFinished(const THttpAnswer& answer)
{
    // On failure the grids keep the previous results.
    if (const QString failure = TSingleGet::Failure(answer); !failure.isEmpty()) {
        emit StatusLine("The web search failed: " + failure);
        return;
    }
    gKelvobrowserDocumentComplete(answer.body);
    ShowSearchPageOnTab();
}

void TGoogleForm::gKelvobrowserProgressChange(qint64 bytes)
{
    // A report of zero bytes gives no status text.
    if (bytes != 0)
        emit StatusLine("Searching Google " + QString::number(bytes) + " bytes");
}

void TGoogleForm::gKelvobrowserDocumentComplete(const QByteArray& page)
{
    // The result page replaces the last one.
    const QString file = QString::fromStdString(ResultPageFile());
    // The old file is removed and the new one opened truncated. The write must cover the whole
    // page and flush, or a message is shown and nothing is listed.
    QFile::remove(file);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page) != page.size() || !out.flush()) {
        platform::vcl::ShowMessage("Can not open file");
        return;
    }
    out.close();
    ListTiles();
}

void TGoogleForm::ListTiles()
{
    QFile in(QString::fromStdString(ResultPageFile()));
    if (!in.open(QIODevice::ReadOnly)) {
        platform::vcl::ShowMessage("Can not open file");
        return;
    }
    // The page is read back from the file rather than taken from memory, so listing always works
    // from what was saved.
    const TResultPage page = ReadResultPage(in.readAll().toStdString());
    // A page that offers suggestions found nothing: the list says so too.
    Filesgrid->SetRowCount(1);
    Filesgrid->SetCells(0, 0, QString());
    if (page.suggestions) {
        PutTileRows(*GoogleGridTiles, {});
        emit StatusLine("Done");
        emit ResultsListed();
        return;
    }

    // The paths found, a repeated one hidden.
    emit StatusLine("Loading results.");
    const std::vector<bool> shown = ShownPaths(page.paths);
    // With no paths the grid still keeps one empty row; for example, 0 paths give 1 row.
    Filesgrid->SetRowCount(std::max<int>(1, static_cast<int>(page.paths.size())));
    for (size_t i = 0; i < page.paths.size(); ++i) {
        const int row = static_cast<int>(i);
        Filesgrid->SetCells(0, row, QString::fromStdString(page.paths[i]));
        // A repeated path stays in its row with height 0, so row numbers keep matching the indexes
        // of `page.paths` and `shown`.
        Filesgrid->SetRowHeights(row, shown[i] ? Filesgrid->DefaultRowHeight() : 0);
    }
    emit StatusLine(QString("Loading results. %1 lines, %2 paths").arg(page.lines).arg(page.paths.size()));

    // The tiles at those paths, one progress step per path.
    const int visible = static_cast<int>(std::count(shown.begin(), shown.end(), true));
    // With 3 of 5 paths shown, the range is 0..3 and each callback adds 1. With none shown, the
    // range is 0..1, because a 0..0 range would make the bar a busy indicator.
    SearchProgress->setRange(0, std::max(1, visible));
    SearchProgress->setValue(0);
    const auto rows =
        MatchResultTiles(desk_, page.paths, shown, [this] { SearchProgress->setValue(SearchProgress->value() + 1); });
    PutTileRows(*GoogleGridTiles, rows);
    SortGridByText(*GoogleGridTiles, 12);
    GoogleGridTiles->SetRow(1);
    GoogleGridTiles->Invalidate();
    emit StatusLine("Done");
    emit ResultsListed();
}

void TGoogleForm::ShowSearchPageOnTab()
{
    // The "Google" tab shows the service's page of the last search when it is opened.
    if (PageControler->currentWidget() == Google && lastSearch_.isValid() && googleBrowser->Address() != lastSearch_)
        googleBrowser->Navigate(lastSearch_);
}

void TGoogleForm::googleBrowserProgressChange(qint64 bytes)
{
    emit StatusLine("Downloading " + QString::number(bytes) + " bytes");
}

void TGoogleForm::googleBrowserDocumentComplete() { emit StatusLine("Done"); }
