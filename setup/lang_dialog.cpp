/*
 * Shows the languages in a list and keeps the code of the row picked when the dialog is accepted.
 * List rows and m_languages share one order, so a row number serves as the index into both.
 * Cancelling goes through reject, which leaves m_chosen empty.
 */
#include "setup/lang_dialog.h"

#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "setup/dialog_units.h"

namespace setup {

C_VORN_SETUP_LANG_DLG::C_VORN_SETUP_LANG_DLG(std::vector<S_LANGUAGE> languages,
                                             const std::string& current, QWidget* parent)
    : QDialog(parent), m_languages(std::move(languages)) {
    setWindowTitle("Vornalis 4");
    setWindowIcon(QIcon::fromTheme("org.vorn.Vorn"));
    // Sizes follow the dialog's font, so the window and its children must use the same units.
    const C_DIALOG_UNITS units(font());
    setFixedSize(units.X(150), units.Y(120));

    auto* label = new QLabel("Language / Langue", this);
    units.Place(label, 7, 7, 136, 10);
    m_list = new QListWidget(this);
    m_list->setObjectName("languages");
    units.Place(m_list, 7, 19, 136, 72);
    int selected = 0;
    for (size_t i = 0; i < m_languages.size(); ++i) {
        m_list->addItem(QString::fromStdString(m_languages[i].name));
        if (m_languages[i].code == current) {
            // If a code occurs twice, the later row is selected.
            selected = static_cast<int>(i);
        }
    }
    m_list->setCurrentRow(selected);
    // accept is virtual, so this and the OK button both reach the override below.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    units.Place(ok, 39, 99, 50, 14);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("2");
    units.Place(cancel, 93, 99, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void C_VORN_SETUP_LANG_DLG::accept() {
    const int row = m_list->currentRow();
    // With no current row, as in an empty list, the dialog still closes as accepted but m_chosen
    // is unchanged.
    if (row >= 0 && row < static_cast<int>(m_languages.size())) {
        m_chosen = m_languages[static_cast<size_t>(row)].code;
    }
    QDialog::accept();
}

}  // namespace setup
