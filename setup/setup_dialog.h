#pragma once
// The setup tool's one dialog, "Vornalis 4 setup": window mode, display modes and the two level
// sliders, laid out in dialog units. Controls are named by their numbers (objectName "1002" is
// the mode list). It edits an S_SETUP_CHOICES; "OK" copies the controls into it and "Cancel"
// leaves it as it was.

#include <QDialog>

#include "setup/setup_settings.h"

class QListWidget;
class QRadioButton;
class QSlider;

namespace setup {

class C_VORN_SETUP_DLG : public QDialog {
public:
    explicit C_VORN_SETUP_DLG(S_SETUP_CHOICES& choices, QWidget* parent = nullptr);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    S_SETUP_CHOICES& m_choices;
    QRadioButton* m_fullScreen = nullptr;
    QRadioButton* m_windowed = nullptr;
    QListWidget* m_modes = nullptr;
    QSlider* m_voices = nullptr;
    QSlider* m_music = nullptr;
};

}  // namespace setup
