#include "core/ui/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

bool Russian(const QString& text) {
    return text.contains(QRegularExpression("[А-Яа-я]"));
}

// The file dialog of "Сохранить в PDF" and the print dialog are Qt's own: with Qt's translations
// installed, as the program installs them at start, they speak Russian.
TEST(QtTranslations, QtsOwnDialogsSpeakRussian) {
    const std::unique_ptr<QTranslator> translations = LoadQtTranslations();
    ASSERT_NE(translations, nullptr)
        << "Qt's translations are missing; scripts/ensure_packages.sh installs "
           "qt6-translations-l10n";
    ASSERT_TRUE(QCoreApplication::installTranslator(translations.get()));

    QFileDialog save;
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    const auto* buttons = save.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (const QAbstractButton* button : buttons->buttons())
        EXPECT_TRUE(Russian(button->text())) << button->text().toStdString();
    for (const char* text : {"Print", "Print Preview", "Page Setup"})
        EXPECT_TRUE(Russian(QCoreApplication::translate("QPrintDialog", text)) ||
                    Russian(QCoreApplication::translate("QPrintPreviewDialog", text)) ||
                    Russian(QCoreApplication::translate("QPageSetupWidget", text)))
            << text;
}

} // namespace
