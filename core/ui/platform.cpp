/*
 * Implements the desktop Platform: finding and starting a calculator from a fixed list of program
 * names, printing a text file as monospace lines on the default printer, and opening a path or
 * address with the desktop. CurrentPlatform() returns the installed, unowned Platform when one is
 * set and the static DesktopPlatform otherwise. StartCalculator goes through it and reports a
 * failure in an error box.
 */
#include "platform.h"

#include "messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

DesktopPlatform desktop;
Platform* installed = nullptr;

} // namespace

const QStringList& CalculatorPrograms() {
    // Built on the first call; the order of the names is the order FindCalculator tries them.
    static const QStringList programs = {
        QStringLiteral("gnome-calculator"),
        QStringLiteral("kcalc"),
        QStringLiteral("galculator"),
        QStringLiteral("mate-calc"),
        QStringLiteral("xcalc"),
        QStringLiteral("qalculate-gtk"),
    };
    return programs;
}

QString FindCalculator() {
    for (const QString& program : CalculatorPrograms()) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QStringList SplitTextLines(const QString& text) {
    QString normalized = text;
    // "\r\n" must become "\n" before a lone "\r" does, or each CRLF break would give two lines.
    // Example: "a\r\nb\r" gives ["a", "b"].
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one trailing break is dropped: "a\n\n" gives ["a", ""].
    if (normalized.endsWith(QLatin1Char('\n')))
        normalized.chop(1);
    // Empty text, or a single line break, gives no lines instead of one empty line.
    if (normalized.isEmpty())
        return {};
    return normalized.split(QLatin1Char('\n'));
}

bool PaintTextLines(QPagedPaintDevice& device, const QStringList& lines) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(10);
    painter.setFont(font);
    // Measured on the device: point sizes scale with the printer's resolution.
    const QFontMetrics metrics(painter.font(), &device);
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = device.height();

    int y = 0;
    for (const QString& line : lines) {
        // y > 0 keeps at least one line on every page, so a line taller than the page is still
        // drawn instead of opening pages forever.
        if (y > 0 && y + lineHeight > pageHeight) {
            if (!device.newPage())
                return false;
            y = 0;
        }
        // drawText places text by its baseline, so adding the ascent puts the top of the glyphs at
        // y.
        painter.drawText(0, y + metrics.ascent(), line);
        y += lineHeight;
    }
    return painter.end();
}

QUrl DocumentUrl(const QString& pathOrUrl) {
    // An existing file is checked before URL parsing, so a local file whose name looks like an
    // address still opens as a file.
    if (QFileInfo::exists(pathOrUrl))
        return QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
    // One letter before the colon is a drive ("C:/..."), not a scheme.
    const QUrl url(pathOrUrl, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
}

void StartCalculator() {
    if (!CurrentPlatform().OpenCalculator())
        ShowError(QStringLiteral("Ошибка"), QStringLiteral("Калькулятор не найден!"));
}

bool DesktopPlatform::OpenCalculator() {
    const QString program = FindCalculator();
    // startDetached leaves the calculator running on its own; an empty path or a failed start
    // gives false.
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

bool DesktopPlatform::PrintTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = SplitTextLines(QString::fromUtf8(file.readAll()));
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull())
        return false;
    // HighResolution uses the printer's full resolution, which is why PaintTextLines measures the
    // font on the device.
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setDocName(QFileInfo(path).fileName());
    return PaintTextLines(printer, lines);
}

bool DesktopPlatform::OpenDocument(const QString& pathOrUrl) {
    return QDesktopServices::openUrl(DocumentUrl(pathOrUrl));
}

Platform& CurrentPlatform() {
    return installed ? *installed : desktop;
}

void SetPlatform(Platform* platform) {
    installed = platform;
}

Platform* InstalledPlatform() {
    return installed;
}
