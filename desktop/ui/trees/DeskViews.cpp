#include "desktop/ui/trees/DeskViews.h"

#include <stdexcept>

TCabinetsHost& TDeskViews::CabinetsHost()
{
    if (!CabinetsHostOfWindow)
        throw std::logic_error("The cabinet procedures run without a main window");
    return *CabinetsHostOfWindow;
}

TDeskViews& DeskViews(TDesktop& desk)
{
    // A child of the context's events, so that it ends with the context.
    QObject& owner = desk.Events();
    if (auto* views = owner.findChild<TDeskViews*>(QString(), Qt::FindDirectChildrenOnly))
        return *views;
    return *new TDeskViews(&owner);
}
