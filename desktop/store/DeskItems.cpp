#include "desktop/store/DeskItems.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "desktop/components/KelvoDeskImage.h"
#include "platform/vcl/Numbers.h"

int CellInt(const std::string& cell)
{
    // Leading blanks and a sign, then digits only, within 32 bits.
    const char* begin = cell.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (cell.empty() || end == begin || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        throw std::invalid_argument("'" + cell + "' is not a valid integer value");
    return static_cast<int>(value);
}

void LayoutDeskItemCaption(desktop::components::TKelvoDeskImage* control)
{
    if (!control || !control->KelvoLabel())
        return;
    QLabel* label = control->KelvoLabel();
    // The original measured the caption in a hidden word-wrapping memo of the control's width less 2.
    const int memoWidth = control->width() - 2;
    const QFontMetrics metrics(label->font());
    int lines = 1;
    if (memoWidth > 0 && !label->text().isEmpty()) {
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, memoWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignHCenter, label->text());
        lines = std::max(1, bounds.height() / std::max(1, metrics.lineSpacing()));
    }
    const int left = control->x() - platform::vcl::Round((memoWidth - control->width()) / 2.0);
    label->setGeometry(left, control->y() + control->height(), control->width(), 16 * lines);
}
