/*
 * Builds the till receipt as lines of text: the three head lines read from the config, a fixed
 * thanks and sale heading, each goods line and the total. The text is then written to check.prn in
 * the working directory and handed to the platform's text printing. Writing goes through a save
 * file, so check.prn is replaced whole or not at all. A failure at either step ends in an error
 * message to the clerk.
 */
#include "sales/till_receipt.h"

#include "core/base/settings.h"
#include "core/ui/messages.h"
#include "core/ui/platform.h"

#include <QDir>
#include <QSaveFile>

namespace {
constexpr int NamePiece = 32;
constexpr int NamePiecesMax = 3;
} // namespace

TillReceiptHead ReadTillReceiptHead() {
    return {ReadConfig("Check1Row"), ReadConfig("Check2Row"), ReadConfig("Check3Row")};
}

QStringList ReceiptNamePieces(const QString& name) {
    // 96 characters at most; a name of 97 or more gives an empty list, so TillReceiptText adds no
    // name line for it.
    if (name.size() > NamePiece * NamePiecesMax)
        return {};
    QStringList pieces;
    // The at == 0 test runs the loop once for an empty name, giving one empty line; a 70-character
    // name gives pieces starting at 0, 32 and 64, the last 6 characters long.
    for (qsizetype at = 0; at == 0 || at < name.size(); at += NamePiece)
        pieces << name.mid(at, NamePiece);
    return pieces;
}

QStringList TillReceiptText(const TillReceiptHead& head, const QDateTime& when,
                            const std::vector<TillReceiptLine>& lines, const QString& total) {
    QStringList text{head.row1,
                     head.row2,
                     head.row3,
                     " ",
                     QStringLiteral("        \"СПАСИБО ЗА ПОКУПКУ!\""),
                     " ",
                     when.date().toString("dd.MM.yyyy") + " " + when.time().toString("HH:mm:ss"),
                     QStringLiteral("ПРОДАЖА"),
                     " "};
    for (const TillReceiptLine& line : lines) {
        text << ReceiptNamePieces(line.name);
        text << line.brand + " " + line.code;
        text << line.quantity + QStringLiteral("шт. - ") + line.amount + QStringLiteral(" Лей");
        text << " ";
    }
    text << QStringLiteral("ИТОГ: ") + total + QStringLiteral(" Лей");
    text << QStringLiteral("Наличными: ") + total + QStringLiteral(" Лей");
    return text;
}

QString TillReceiptPath() {
    // Relative to the process's current directory at the time of the call, not to the program's
    // folder.
    return QDir::current().filePath("check.prn");
}

bool WriteTillReceipt(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The printer side reads UTF-8 (core/ui/platform.h).
    file.write((lines.join("\r\n") + "\r\n").toUtf8());
    // Nothing reaches `path` until commit renames the temporary file over it; a failed write makes
    // commit return false.
    return file.commit();
}

void PrintTillReceipt(const QStringList& lines) {
    const QString path = TillReceiptPath();
    if (!WriteTillReceipt(path, lines)) {
        ShowError(QStringLiteral("Ошибка печати чека"),
                  QStringLiteral("Не удалось записать файл чека ") + path +
                      QStringLiteral(".\nПродажа сохранена."));
        return;
    }
    // Reached only once the file is written, so this message can point the clerk to the receipt
    // text in it.
    if (!CurrentPlatform().PrintTextFile(path))
        ShowError(QStringLiteral("Ошибка печати чека"),
                  QStringLiteral("Чек не напечатан: принтер по умолчанию недоступен.\n"
                                 "Продажа сохранена, текст чека в файле ") +
                      path + ".");
}
