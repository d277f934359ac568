/*
 * Builds the setup dialog from numbered controls at fixed places, fills them from the
 * S_SETUP_CHOICES it was given and writes them back when the player accepts. The constructor
 * creates the controls through Control and LevelSlider, while eventFilter and ShowLevelTip serve
 * the slider tips. The dialog keeps a reference to the choices, so they have to outlive it. Rows
 * of the mode list stand in the order of choices.modes, which lets a row number serve as an index
 * into it.
 */
#include "setup/setup_dialog.h"

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolTip>

#include "setup/dialog_units.h"

namespace setup {
namespace {

// setText is called only on widgets that have it, so one template also serves sliders and lists; a
// group box has none and gets its title from the caller. The dialog is the parent and deletes the
// widget.
template <typename TM_WIDGET>
TM_WIDGET* Control(QDialog* dialog, int id, const C_DIALOG_UNITS& units, int x, int y, int width,
                   int height, const QString& text = {}) {
    auto* widget = new TM_WIDGET(dialog);
    widget->setObjectName(QString::number(id));
    if constexpr (requires { widget->setText(text); }) {
        widget->setText(text);
    }
    units.Place(widget, x, y, width, height);
    return widget;
}

QSlider* LevelSlider(QDialog* dialog, int id, const C_DIALOG_UNITS& units, int y, int level) {
    auto* slider = Control<QSlider>(dialog, id, units, 7, y, 179, 20);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(kLevelMin, kLevelMax);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setTickInterval(1);
    slider->setValue(level);
    return slider;
}

// While the player drags or hovers a slider, its tip says what its ends mean.
void ShowLevelTip(QSlider* slider, const QPoint& at) {
    const QString tip = QString::fromStdString(LevelTip(slider->value()));
    // Between the two ends LevelTip gives no text, and a tip still showing from an end has to go.
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(at, tip, slider);
    }
}

}  // namespace

C_VORN_SETUP_DLG::C_VORN_SETUP_DLG(S_SETUP_CHOICES& choices, QWidget* parent)
    : QDialog(parent), m_choices(choices) {
    setObjectName("102");
    setWindowTitle("Vornalis 4 setup");
    setWindowIcon(QIcon::fromTheme("org.vorn.VornSetup"));
    const C_DIALOG_UNITS units(font());
    setFixedSize(units.X(193), units.Y(225));

    // Group boxes first, so the controls drawn in them lie above them.
    Control<QGroupBox>(this, 1010, units, 7, 7, 179, 29)->setTitle("Window mode");
    Control<QGroupBox>(this, 1003, units, 7, 42, 179, 86)->setTitle("Display modes");
    // Both buttons have the dialog as their parent, not the group box. Sharing one parent makes
    // them exclude each other, so checking one is enough.
    m_fullScreen = Control<QRadioButton>(this, 1012, units, 14, 18, 77, 10, "Fullscreen");
    m_windowed = Control<QRadioButton>(this, 1011, units, 102, 18, 77, 10, "Windowed");
    (choices.fullScreen ? m_fullScreen : m_windowed)->setChecked(true);

    m_modes = Control<QListWidget>(this, 1002, units, 16, 54, 161, 67);
    m_modes->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const S_DISPLAY_MODE& mode : choices.modes) {
        m_modes->addItem(QString::fromStdString(ModeText(mode)));
    }
    // -1 means that no offered mode equals the stored one; the list then starts without a
    // selection.
    if (choices.selected >= 0 && choices.selected < m_modes->count()) {
        m_modes->setCurrentRow(choices.selected);
    }

    Control<QLabel>(this, 1006, units, 7, 131, 179, 10, "Voices level");
    m_voices = LevelSlider(this, 1004, units, 139, choices.voiceLevel);
    Control<QLabel>(this, 1007, units, 7, 165, 179, 10, "Music level");
    m_music = LevelSlider(this, 1005, units, 172, choices.musicLevel);
    for (QSlider* slider : {m_voices, m_music}) {
        slider->installEventFilter(this);
        connect(slider, &QSlider::sliderMoved, slider,
                [slider](int) { ShowLevelTip(slider, QCursor::pos()); });
    }

    auto* ok = Control<QPushButton>(this, 1, units, 77, 204, 50, 14, "OK");
    ok->setDefault(true);
    auto* cancel = Control<QPushButton>(this, 2, units, 136, 204, 50, 14, "Cancel");
    // accept is virtual, so this reaches the override below, which copies the controls before
    // closing.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool C_VORN_SETUP_DLG::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && (watched == m_voices || watched == m_music)) {
        auto* slider = static_cast<QSlider*>(watched);
        ShowLevelTip(slider, static_cast<QHelpEvent*>(event)->globalPos());
        // The event ends here, so Qt does not go on to its own tip handling.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void C_VORN_SETUP_DLG::accept() {
    // The line the player selected, not merely the one with the keyboard focus.
    const QList<QListWidgetItem*> selected = m_modes->selectedItems();
    // With -1 SaveSetupChoices writes the stored mode again.
    m_choices.selected = selected.isEmpty() ? -1 : m_modes->row(selected.front());
    m_choices.fullScreen = m_fullScreen->isChecked();
    m_choices.voiceLevel = m_voices->value();
    m_choices.musicLevel = m_music->value();
    QDialog::accept();
}

}  // namespace setup
