#pragma once
// TSettingsForm ("Settings"): the options and layout settings of the desktop
// program on three pages. Filled from the setting variables and written back
// by the main window's "Application Defaults" command.

#include <QDialog>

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
