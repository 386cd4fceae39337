#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <functional>

#include <optional>

namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

QString settingsFile(const QString& name) {
    return QDir(SettingsFolder()).filePath(name);
}

const QByteArray utf8Bom("\xEF\xBB\xBF");

// One line of the file as it was read, its line break included, so that a rewrite gives back
// every line it did not change byte for byte (even one that is not valid UTF-8).
struct IniFile {
    bool bom = false;
    QList<QByteArray> lines;
    QByteArray lineBreak = "\r\n";
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name; // section or key, trimmed
    QString value;
};

QByteArray withoutBreak(const QByteArray& line) {
    QByteArray text = line;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

ParsedLine parseLine(const QByteArray& raw) {
    ParsedLine parsed;
    QString line = QString::fromUtf8(withoutBreak(raw)).trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
        return parsed;
    if (line.startsWith(u'[')) {
        qsizetype close = line.indexOf(u']');
        if (close > 0) {
            parsed.kind = LineKind::Section;
            parsed.name = line.mid(1, close - 1).trimmed();
        }
        return parsed;
    }
    qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = line.left(eq).trimmed();
    parsed.value = line.mid(eq + 1).trimmed();
    return parsed;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Nothing when the file exists but cannot be read: writing then would throw its content away.
std::optional<IniFile> loadIni(const QString& fileName) {
    IniFile ini;
    QFile file(fileName);
    if (!file.exists())
        return ini;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (data.startsWith(utf8Bom)) {
        ini.bom = true;
        data.remove(0, utf8Bom.size());
    }
    // New lines follow the file's own line breaks.
    if (data.contains('\n') && !data.contains("\r\n"))
        ini.lineBreak = "\n";
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        qsizetype end = nl < 0 ? data.size() : nl + 1;
        ini.lines.append(data.mid(start, end - start));
        start = end;
    }
    return ini;
}

// Index of the section's header line, -1 when the file has no such section.
qsizetype findSection(const IniFile& ini, const QString& section) {
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        ParsedLine p = parseLine(ini.lines[i]);
        if (p.kind == LineKind::Section && sameName(p.name, section))
            return i;
    }
    return -1;
}

// Index of the key's line inside the section starting at `header`, -1 when absent.
qsizetype findKey(const IniFile& ini, qsizetype header, const QString& key) {
    for (qsizetype i = header + 1; i < ini.lines.size(); ++i) {
        ParsedLine p = parseLine(ini.lines[i]);
        if (p.kind == LineKind::Section)
            break;
        if (p.kind == LineKind::Key && sameName(p.name, key))
            return i;
    }
    return -1;
}

bool storableKey(const QString& key) {
    QString k = key.trimmed();
    return !k.isEmpty() && !k.contains(u'=') && !k.contains(u'\n') && !k.contains(u'\r') &&
           !k.startsWith(u'[') && !k.startsWith(u';') && !k.startsWith(u'#');
}

} // namespace

void SetSettingsFolder(const QString& folder) {
    folderOverride() = folder;
}

QString SettingsFolder() {
    const QString& folder = folderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString ConfigFileName() {
    return settingsFile(QStringLiteral("config.ini"));
}

QString ClientFileName() {
    return settingsFile(QStringLiteral("client.ini"));
}

IniFileState CheckIniFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        return IniFileState::Missing;
    if (!info.isFile())
        return IniFileState::Unreadable;
    return loadIni(fileName) ? IniFileState::Readable : IniFileState::Unreadable;
}

QString ReadIniValue(const QString& fileName, const QString& section, const QString& key) {
    std::optional<IniFile> ini = loadIni(fileName);
    if (!ini)
        return {};
    qsizetype header = findSection(*ini, section);
    if (header < 0)
        return {};
    qsizetype line = findKey(*ini, header, key);
    if (line < 0)
        return {};
    return parseLine(ini->lines[line]).value;
}

namespace {

std::function<bool()>& commitHook() {
    static std::function<bool()> hook;
    return hook;
}

// Sets one key in the loaded file; false when nothing changed.
bool applyValue(IniFile& ini, const QString& section, const QString& key, const QString& text) {
    const QByteArray& br = ini.lineBreak;
    qsizetype header = findSection(ini, section);
    qsizetype line = header < 0 ? -1 : findKey(ini, header, key);
    if (line >= 0) {
        // Keep the key as the file spells it and the line's own break.
        const QByteArray& old = ini.lines[line];
        QByteArray content = withoutBreak(old);
        QByteArray keyText = content.left(content.indexOf('=')).trimmed();
        QByteArray updated = keyText + '=' + text.toUtf8() + old.mid(content.size());
        if (updated == old)
            return false;
        ini.lines[line] = updated;
        return true;
    }
    // The last line may lack its line break; anything added after it needs one.
    if (!ini.lines.isEmpty() && !ini.lines.last().endsWith('\n'))
        ini.lines.last().append(br);
    if (header < 0) {
        ini.lines.append('[' + section.trimmed().toUtf8() + ']' + br);
        header = ini.lines.size() - 1;
    }
    // After the section's last non-blank line, so a blank line before the next section stays
    // where it was.
    qsizetype insertAt = header + 1;
    for (qsizetype i = header + 1; i < ini.lines.size(); ++i) {
        if (parseLine(ini.lines[i]).kind == LineKind::Section)
            break;
        if (!withoutBreak(ini.lines[i]).trimmed().isEmpty())
            insertAt = i + 1;
    }
    ini.lines.insert(insertAt, key.trimmed().toUtf8() + '=' + text.toUtf8() + br);
    return true;
}

} // namespace

void SetIniCommitHook(std::function<bool()> hook) {
    commitHook() = std::move(hook);
}

bool WriteIniValues(const QString& fileName, const QString& section, const IniValues& values) {
    for (const auto& [key, text] : values)
        if (!storableKey(key) || text.contains(u'\n') || text.contains(u'\r'))
            return false;
    std::optional<IniFile> ini = loadIni(fileName);
    if (!ini)
        return false;
    bool changed = false;
    for (const auto& [key, text] : values)
        changed = applyValue(*ini, section, key, text) || changed;
    if (!changed)
        return true; // nothing to change: spare the disk a rewrite at every start

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (ini->bom)
        file.write(utf8Bom);
    for (const QByteArray& l : ini->lines)
        file.write(l);
    if (commitHook() && !commitHook()()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteIniValue(const QString& fileName, const QString& section, const QString& key,
                   const QString& text) {
    return WriteIniValues(fileName, section, {{key, text}});
}

QString ReadConfig(const QString& key) {
    return ReadIniValue(ConfigFileName(), QStringLiteral("Main"), key);
}

bool WriteConfig(const QString& key, const QString& text) {
    return WriteIniValue(ConfigFileName(), QStringLiteral("Main"), key, text);
}

bool WriteConfigValues(const IniValues& values) {
    return WriteIniValues(ConfigFileName(), QStringLiteral("Main"), values);
}

QString ReadClient(const QString& key) {
    return ReadIniValue(ClientFileName(), QStringLiteral("Main"), key);
}

bool WriteClient(const QString& key, const QString& text) {
    return WriteIniValue(ClientFileName(), QStringLiteral("Main"), key, text);
}
