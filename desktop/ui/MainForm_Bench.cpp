// TMainForm: the bench's items and the slide-in of a new item.
#include "desktop/store/DeskItems.h"
#include "desktop/ui/BenchView.h"
#include "desktop/ui/MainForm.h"

void TMainForm::DrawDeskItems(int firstRow, int lastRow, int where, bool select)
{
    if (where == BenchWhere)
        BenchView->DrawBenchItems(firstRow, lastRow, select);
    // The desktop page's items (where 1) are drawn here by the desktop view once it lands.
}

void TMainForm::AnimateTileTimerTimer() { BenchView->AnimateTileTimerTimer(); }
