// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rename_core/texts/translation.h"

#include <QTranslator>

// Qt's own words in the language spoken: the standard buttons, the fields'
// context menus and the file dialog, from the translations the system
// installed beside Qt. Installed for as long as the object lives.
class Qt_translations {
public:
    explicit Qt_translations(quillot::Language language);
    ~Qt_translations();
    Qt_translations(const Qt_translations&) = delete;
    Qt_translations& operator=(const Qt_translations&) = delete;

private:
    QTranslator translator_;
    bool installed_ = false;
};
