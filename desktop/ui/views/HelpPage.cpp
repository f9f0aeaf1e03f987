/*
 * Builds the help view: a QTextBrowser filling the page with no margins, and a hidden plain-text
 * memo loaded with the built-in help page whose HTML sits in kDefaultHelp. The memo is a child of
 * the page but stays out of the layout, so it only carries text. DefaultHelpLines gives the same
 * text as a list of lines and needs no instance. Nothing here loads a page into the browser; the
 * pointers kept in the header are how other code reaches both widgets.
 */
#include "desktop/ui/views/HelpPage.h"

#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace views {

namespace {

// The default help page. Each section has an anchor of its own name, so a
// topic ("Subdocuments", "Spill" ...) can be shown by its name.
constexpr const char* kDefaultHelp = R"(<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8" />
<title>Kelvo Desktop Help</title>
</head>
<body style="font-family: sans-serif; background: #ffffff; color: #1c2a38;">
<table width="100%" cellpadding="10" cellspacing="0" bgcolor="#e6edf3"><tr><td>
<h1 style="color: #0e5e6f; margin: 0;">Kelvo Desktop</h1>
<p style="margin: 4px 0 0 0;">Keep the documents, places and pages of your work where you can see them.</p>
</td></tr></table>
<p><b>Contents:</b>
<a href="#Desktop">Desktop</a> |
<a href="#Bench">Bench</a> |
<a href="#Cabinets">Cabinets</a> |
<a href="#Tiles">Tiles and Knowledge Elements</a> |
<a href="#Spill">Spill</a> |
<a href="#InternetManager">Internet Manager</a> |
<a href="#Windows">Windows folders</a> |
<a href="#Maps">Maps</a> |
<a href="#Search">Search</a> |
<a href="#Subdocuments">Subdocuments and the Add-Ins</a> |
<a href="#Settings">Settings</a> |
<a href="#Keys">Keys</a></p>

<h2><a name="Desktop"></a>Desktop</h2>
<p>The Desktop view shows one desktop page at a time; each page has a tab of its own. Drag files and folders
from your file manager onto a page and they become desk items: icons you can move, resize, rename, open and
connect with lines. The "Desktop" menu creates, renames, reorders, clears and deletes pages, and imports a
folder as a new page. Items snap to the grid chosen in the settings.</p>
<p>Click the left edge of the Desktop picture at the left of the window to open a saved desktop page; click the
rest of the picture to go to the Desktop view.</p>

<h2><a name="Bench"></a>Bench</h2>
<p>The bench is the strip below the views. It holds items for every page alike: files and folders, tiles and
knowledge elements. Tiles made by the Office add-ins arrive on the bench. Drag items between the bench, the
pages, the cabinets and the spill lines.</p>

<h2><a name="Cabinets"></a>Cabinets</h2>
<p>A cabinet holds knowledge elements (NEs) in a tree. The Cabinets view shows the cabinet tree at the left,
twelve configuration panels in the middle, each of which can show any NE with the NEs below it, and at the
right the tiles of the NE last clicked. Drag the panel edges to size the panels. Save the panels as a cabinet
configuration and open it again from the Cabinets menu.</p>

<h2><a name="Tiles"></a>Tiles and Knowledge Elements</h2>
<p>A tile stands for a document, a place inside a document, a web address, a picture, a sound or a video clip.
Tiles belong to knowledge elements. Double-click a tile to open it at its place in its program.</p>

<h2><a name="Spill"></a>Spill</h2>
<p>The Spill view shows up to five NEs at once, each as a line of tile pictures in the NE's tile order. Tiles
that share a place form a stack; click a stack to see all its tiles. Drag an NE onto a line to show it there.
The slider sizes the pictures. Save the lines as a spill configuration from the Spill menu.</p>

<h2><a name="InternetManager"></a>Internet Manager</h2>
<p>The web recorder keeps the pages you visit as a browse session you can save, name and open again.</p>

<h2><a name="Windows"></a>Windows folders</h2>
<p>The "Windows" menu shows your Desktop folder, the whole computer, your Documents folder and the trash in the
folder view. Double-click a folder to open it; use the Up One Level button to go back. The Views button chooses
large icons, small icons, a list or details.</p>

<h2><a name="Maps"></a>Maps</h2>
<p>Maps are drawings of knowledge elements and their links, kept in the "Backups" folder of the program.</p>

<h2><a name="Search"></a>Search</h2>
<p>"Search for ......." finds tiles and knowledge elements by a piece of their names, wherever they lie.</p>

<h2><a name="Subdocuments"></a>Subdocuments and the Add-Ins</h2>
<p>With the Office add-ins installed, a document, a selection inside it or a snapshot of it becomes a tile with
one command in Word or Visio, and a PowerPoint slide or a Visio shape can be opened from its tile. Install the
add-ins with "Kelvo Add-Ins" in the Settings menu.</p>

<h2><a name="Settings"></a>Settings</h2>
<p>"Application Defaults" in the Settings menu chooses where the tabs lie and how they look, the snap-to-grid
step, connection points, and how files dropped from your file manager are taken in. "Move", "Resize", "Center"
and "Move To top left" place the window.</p>

<h2><a name="Keys"></a>Keys</h2>
<table cellpadding="3">
<tr><td><b>F1</b></td><td>this help</td></tr>
<tr><td><b>F5</b></td><td>redraw the desk items</td></tr>
<tr><td><b>Ctrl+A</b></td><td>select every item of the page</td></tr>
<tr><td><b>Delete</b></td><td>delete the selected items</td></tr>
<tr><td><b>Arrow keys</b></td><td>move the selected items by the grid step</td></tr>
</table>
<p style="color: #6a7886;">Kelvo Desktop 2.0.38 - Quillmar Inc - www.quillmar.com</p>
</body>
</html>)";

}  // namespace

// Both widgets are parented to the page, so Qt deletes them with it, and the public pointers stay
// valid for as long as the page lives.
THelpPage::THelpPage(QWidget* parent) : QWidget(parent)
{
    // Object names let other code find these widgets by name with findChild, and let style sheets
    // select them.
    setObjectName("HelpPage");
    WebBrowser = new QTextBrowser(this);
    WebBrowser->setObjectName("WebBrowser");
    // Links to outside addresses open through the system's handler instead of in this browser,
    // while in-page anchors such as #Spill still scroll within it.
    WebBrowser->setOpenExternalLinks(true);
    DefaultHelp = new QPlainTextEdit(this);
    DefaultHelp->setObjectName("DefaultHelp");
    // With no wrapping, each line of the memo is exactly one line of the help text, so the memo's
    // lines match DefaultHelpLines one for one.
    DefaultHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Splitting and then joining on '\n' gives back the raw string unchanged: "<html>\n<head>"
    // splits into two lines and joins into the same text.
    DefaultHelp->setPlainText(DefaultHelpLines().join('\n'));
    // Hidden, and never added to the layout below, so the browser alone takes the page's area.
    DefaultHelp->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Zero margins let the browser reach the edges of the page.
    layout->addWidget(WebBrowser);
}

// The raw string starts right after its opening parenthesis with "<html>" and ends with "</html>",
// so the split yields no empty first or last element. A new list is built on each call.
QStringList THelpPage::DefaultHelpLines() { return QString(kDefaultHelp).split('\n'); }

}  // namespace views
