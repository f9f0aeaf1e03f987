#pragma once
// THintCenter ("Hint Center"): the one-time hints, a yellow thought bubble
// shown modally on one of its four pages: image previews of dropped pictures
// (0), tiling or cascading several dropped items (1), moving, copying or
// linking dropped files (2), and the shape properties window (3). Each page
// has its topic, its text and one control; below them "Do not show this hint
// again" and the button that closes the bubble. Whether a hint is shown again
// is kept in "HintCenter.ini" (section "Hint_<page>", key "Show").

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace frame {

class THintCenter : public QDialog {
    Q_OBJECT
public:
    enum Page { GenerateImage = 0, TileCascade = 1, CopyMove = 2, ShowShapeProperties = 3 };

    explicit THintCenter(QWidget* parent = nullptr);

    // Shows the page modally until the bubble is closed.
    void ShowPage(Page page);

    // The closing button (the original's picture button).
    void LMD3DEffectButton1Click();

    // "HintCenter.ini" in the start folder, and whether its hint shows ("True",
    // the default when missing) or was turned off ("False").
    static std::string IniFile(const std::string& startFolder);
    static bool HintShows(const std::string& iniFile, Page page);
    static void NeverShowAgain(const std::string& iniFile, Page page);

    QStackedWidget* Notebook = nullptr;
    QCheckBox* AutoImage = nullptr;
    QCheckBox* AutoTile = nullptr;
    QComboBox* CreateShortcuts = nullptr;
    QCheckBox* DontShow = nullptr;
    QPushButton* LMD3DEffectButton1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* AddPage(const char* name, const char* topic, std::initializer_list<const char*> lines, QWidget* control);
};

}  // namespace frame
