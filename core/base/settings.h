#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

// The workstation's two settings files, config.ini (its own settings) and client.ini (written
// by a server workstation for its clients), both in the folder of the program file, both with
// the single section "Main". A missing file or key reads as the empty text; there are no
// built-in defaults. Flags are "1" and "0".
//
// The files are INI files that people edit by hand, so they are read and written the way
// Windows treats INI files, not through QSettings (which would read "10,20,30" back as a list
// and escape text): section and key names match without regard to letter case, spaces around
// a key and its value do not count, the first of two equal sections or keys wins. A write
// changes the one line of its key (or adds it at the end of its section, or adds the section
// at the end of the file) and keeps every other byte, so other sections, keys, comments, the
// order and a leading UTF-8 byte order mark survive. Text is UTF-8. The file is saved whole
// into a temporary file that then replaces it, so a crash never leaves half a file.

QString ReadConfig(const QString& key);
// False when the file could not be written, or when key or text cannot be stored in an INI
// line (an empty key, a key with "=", a line break in either); the file is then unchanged.
bool WriteConfig(const QString& key, const QString& text);
// Keys and texts in the order they are written.
using IniValues = std::vector<std::pair<QString, QString>>;
// Several keys in one rewrite of the file: all of them or, when one cannot be stored or the file
// cannot be written, none.
bool WriteConfigValues(const IniValues& values);
QString ReadClient(const QString& key);
bool WriteClient(const QString& key, const QString& text);

// Folder of both files; the empty text (the default) means the folder of the program file.
// Tests point it at a folder of their own.
void SetSettingsFolder(const QString& folder);
QString SettingsFolder();

// Full names of the two files, for messages that name them.
QString ConfigFileName();
QString ClientFileName();

// Reading treats a missing file as empty, which is right for a key nobody wrote yet but would
// hide a workstation whose whole config.ini is gone; the start-up asks first. Unreadable: the
// name is taken by something that cannot be read as a file (a folder, no permission, an error
// while reading).
enum class IniFileState { Readable, Missing, Unreadable };
IniFileState CheckIniFile(const QString& fileName);

// The same on any INI file and section.
QString ReadIniValue(const QString& fileName, const QString& section, const QString& key);
bool WriteIniValue(const QString& fileName, const QString& section, const QString& key,
                   const QString& text);
bool WriteIniValues(const QString& fileName, const QString& section, const IniValues& values);
// Tests: called when the new text is written and before it replaces the file; false abandons
// the write there, as a crash at that moment would. Empty (the default): no hook.
void SetIniCommitHook(std::function<bool()> hook);
