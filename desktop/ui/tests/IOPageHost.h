#pragma once
// The Internet Manager view on its own for a test: a host window with the
// view's command area over the view, its menus built, the recorder's panel
// moved in with the sessions of a folder, and the view shown; it returns
// once the view has made its browser with the maker the test gives.

#include <QVBoxLayout>
#include <QWidget>

#include <string>

#include "desktop/ui/views/IOPage.h"
#include "tests/support/Wait.h"

inline views::TIOPage* HostIOPage(QWidget& host, TDesktop& desk, const std::string& sessionFolder, TBrowserMaker maker)
{
    auto* layout = new QVBoxLayout(&host);
    auto* page = new views::TIOPage(desk, nullptr, &host);
    layout->addWidget(page->BuildCommandArea(&host));
    layout->addWidget(page);
    page->BuildMenus(&host);
    page->SetBrowserMaker(std::move(maker));
    page->ShowIOPanel(sessionFolder);
    page->Activate(ViewId::InternetManager);
    host.show();
    // The browser is made once the view has been drawn.
    kelvo::test::WaitUntil([page] { return page->Browser != nullptr; }, std::chrono::seconds(30));
    return page;
}
