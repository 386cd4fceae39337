#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QUrl;

// The outside programs the windows use: the calculator, the receipt printer and the desktop's
// viewer for documents and addresses. Windows reach them only through CurrentPlatform(), so tests
// put a recording double in their place.
class Platform {
public:
    virtual ~Platform() = default;
    // Starts a calculator; false when none is installed (the caller says so in a message).
    virtual bool OpenCalculator() = 0;
    // Prints the lines of a text file (the till receipt check.prn) on the default printer.
    virtual bool PrintTextFile(const QString& path) = 0;
    // Opens a file or an address with the desktop's program for it.
    virtual bool OpenDocument(const QString& pathOrUrl) = 0;
};

// The real desktop.
class DesktopPlatform : public Platform {
public:
    bool OpenCalculator() override;
    // The file is read as UTF-8, printed in a monospace font, page after page; false when the file
    // cannot be read or there is no default printer.
    bool PrintTextFile(const QString& path) override;
    bool OpenDocument(const QString& pathOrUrl) override;
};

Platform& CurrentPlatform();

// A window's "Калькулятор" command: starts a calculator through CurrentPlatform(), or says
// "Калькулятор не найден!" (caption "Ошибка") when there is none.
void StartCalculator();
// Installs `platform` (not owned); nullptr puts the desktop back.
void SetPlatform(Platform* platform);
// The installed platform, nullptr when the desktop is in use; for scopes that restore it.
Platform* InstalledPlatform();

// The programs OpenCalculator tries, in order.
const QStringList& CalculatorPrograms();
// Full path of the first of them found on PATH, empty when none is.
QString FindCalculator();
// Lines of a text file's contents; "\r\n", "\n" and "\r" all end a line, and a last line break
// does not add an empty line.
QStringList SplitTextLines(const QString& text);
// Paints `lines` from the top of the device's pages in a monospace font, starting a new page when
// one is full; false when painting could not begin or a new page could not be started.
bool PaintTextLines(QPagedPaintDevice& device, const QStringList& lines);
// An existing file, a relative or absolute path gives a file URL; a text with a scheme of two or
// more letters ("http://...", "mailto:...") is taken as an address.
QUrl DocumentUrl(const QString& pathOrUrl);
