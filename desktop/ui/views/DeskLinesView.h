#pragma once
// TDeskLinesView: the connecting lines of the desktop page shown, drawn on
// PanelGrid from the page's line model (the original's GridConnLines). Every
// line is a small picture of its own (TDeskLinePicture) spanning its two
// anchor points with 8 pixels to spare, transparent and taking no mouse
// input, kept above the page's background and below the items. The view
// follows the model: a line appended is drawn, a line removed goes, a reset
// draws them all again. A line whose item is not on the page (a folder
// page's item left out at load) or whose anchor is not 1 to 8 is left
// undrawn on its own; the lines after it are drawn.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "desktop/store/DeskLines.h"

class TDesktop;
class TDeskItemModel;

class TDeskLinePicture : public QWidget {
    Q_OBJECT
public:
    TDeskLinePicture(const TDeskLineShape& shape, int lineId, QWidget* parent);
    const TDeskLineShape& Shape() const { return shape_; }
    int LineId() const { return lineId_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDeskLineShape shape_;
    int lineId_;
};

class TDeskLinesView : public QObject {
    Q_OBJECT
public:
    // `panel`: the page the lines lie on; `background`: the page's background,
    // which stays below them.
    TDeskLinesView(TDesktop& desk, const TDeskItemModel& page, TDeskLineModel& lines, QWidget* panel,
                   QWidget* background, QObject* parent = nullptr);
    ~TDeskLinesView() override;

    // The picture of a line row; none for a row that is not drawn.
    TDeskLinePicture* Picture(int row) const;
    // Creates the pictures of rows firstRow..lastRow (nothing when lastRow < firstRow).
    void DrawDeskLines(int firstRow, int lastRow);

private:
    void LinesReset();
    void LineAppended(int row);
    void LineRemoved(int row);
    void FreePictures();

    TDesktop& desk_;
    const TDeskItemModel& page_;
    TDeskLineModel& lines_;
    QPointer<QWidget> panel_;
    QPointer<QWidget> background_;
    // The pictures by row - 1; null for a line left undrawn.
    std::vector<QPointer<TDeskLinePicture>> pictures_;
};
