#pragma once
// The language program's dialog: the languages offered, each in its own language, with "OK"
// and "Cancel". The list's object name is "languages".

#include <QDialog>
#include <string>
#include <vector>

#include "setup/languages.h"

class QListWidget;

namespace setup {

class C_VORN_SETUP_LANG_DLG : public QDialog {
public:
    // CURRENT (a code, possibly empty) is selected when it is offered, else the first language.
    C_VORN_SETUP_LANG_DLG(std::vector<S_LANGUAGE> languages, const std::string& current,
                          QWidget* parent = nullptr);
    // The chosen code after "OK"; empty before.
    const std::string& Chosen() const { return m_chosen; }

    void accept() override;

private:
    std::vector<S_LANGUAGE> m_languages;
    QListWidget* m_list = nullptr;
    std::string m_chosen;
};

}  // namespace setup
