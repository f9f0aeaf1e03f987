#pragma once
// TSettingsForm ("Settings"): the options and layout settings of the desktop
// program on three pages. Filled from the setting variables and written back
// by the main window's "Application Defaults" command.

#include <QDialog>

struct TSettingValues;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QTabWidget;
class QButtonGroup;
class QGroupBox;

class TSettingsForm : public QDialog {
    Q_OBJECT

public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    void DesktopTabLocationClick();
    void CabinetTabLocationClick();

    // Opens on the page of the view shown (notebook page 0 desktop, 2
    // cabinets, 8 spill); on another view the page it was left on.
    void ShowPageOfView(int notebookPage);
    // The controls from the setting variables. A snap step the list does not
    // offer leaves the list on its last choice.
    void FillFrom(const TSettingValues& values);
    // The answers of an OK into the setting variables.
    void WriteInto(TSettingValues& values) const;

    // Radio groups: item index of the checked button.
    static int ItemIndex(const QButtonGroup* group);
    static void SetItemIndex(QButtonGroup* group, int index);

    QTabWidget* SettingPages = nullptr;
    QCheckBox* OpenFolder = nullptr;
    QButtonGroup* DesktopTabLocation = nullptr;
    QButtonGroup* DesktopTabStyle = nullptr;
    QGroupBox* DesktopTabStyleBox = nullptr;
    QCheckBox* CascadeDragnDrop = nullptr;
    QComboBox* SnapSize = nullptr;
    QComboBox* ConnPoints = nullptr;
    QCheckBox* ShowImages = nullptr;
    QButtonGroup* CabinetTabLocation = nullptr;
    QButtonGroup* CabinetTabStyle = nullptr;
    QGroupBox* CabinetTabStyleBox = nullptr;
    QComboBox* CabDepth = nullptr;
    QComboBox* CabConfigDepth = nullptr;
    QComboBox* VideoPreviewDepth = nullptr;
    QComboBox* SpillConfigDepth = nullptr;

private:
    QButtonGroup* RadioGroup(QWidget* page, const QString& title, const QStringList& items, const QString& name,
                             QGroupBox** box);
};
