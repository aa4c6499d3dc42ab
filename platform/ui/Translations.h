// Qt's own texts (print and file dialogs, context menus, standard buttons) in Japanese, as the rest of
// the programs speak.
#pragma once

class QTranslator;

namespace platform::ui {

// Loads Qt's Japanese translations (Debian qt6-translations-l10n) into the running application.
// Called once at each program's start, after the QApplication exists; the translator installed (the
// application owns it), or nullptr when they are missing: Qt's texts then stay in English.
QTranslator* loadJapaneseQtTranslations();

} // namespace platform::ui
