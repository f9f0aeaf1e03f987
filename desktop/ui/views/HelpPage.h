#pragma once
// The help view (notebook page 4, "HelpPage"): the help page shown in the
// page's browser `WebBrowser`. The hidden memo `DefaultHelp` holds the lines
// of the page the program writes as "Help/index.html" in the start folder
// when that file is missing.

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QTextBrowser;

namespace views {

class THelpPage : public QWidget {
    Q_OBJECT
public:
    explicit THelpPage(QWidget* parent = nullptr);

    // The lines of the default help page.
    static QStringList DefaultHelpLines();

    QTextBrowser* WebBrowser = nullptr;
    QPlainTextEdit* DefaultHelp = nullptr;
};

}  // namespace views
