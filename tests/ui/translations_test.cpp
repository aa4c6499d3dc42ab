// Qt's own dialogs speak Japanese once the translations are loaded.
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

TEST(Translations, QtDialogTextsBecomeJapanese) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    QTranslator* translator = platform::ui::loadJapaneseQtTranslations();
    ASSERT_NE(translator, nullptr) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), "Print");
    // The other tests expect Qt's own texts untranslated.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace
