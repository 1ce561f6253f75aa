// SPDX-License-Identifier: GPL-3.0-or-later
#include "unix/widgets/Qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Qt_translations::Qt_translations(quillot::Language language)
{
    // Qt's words are English without a catalogue: only French needs one.
    if (language != quillot::Language::french)
        return;
    installed_ = translator_.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(&translator_);
}

Qt_translations::~Qt_translations()
{
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
}
