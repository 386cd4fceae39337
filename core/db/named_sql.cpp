#include "query.h"

// Parameters are ":" followed by a letter or "_" and word characters. Text in quotes, quoted
// identifiers and comments are copied as they are, so "'12:30'" or "-- :x" stay untouched.
NamedSql NamedSql::parse(const QString& sql) {
    NamedSql out;
    const QString& s = sql;
    QString result;
    result.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            result += s.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            qsizetype j = s.indexOf('\n', i);
            if (j < 0)
                j = n;
            result += s.mid(i, j - i);
            i = j;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            result += s.mid(i, j - i);
            i = j;
        } else if (c == ':' && i + 1 < n && (s[i + 1].isLetter() || s[i + 1] == '_')) {
            qsizetype j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == '_' || s[j] == '$'))
                ++j;
            out.names.push_back(s.mid(i + 1, j - i - 1).toUpper());
            result += '?';
            i = j;
        } else {
            result += c;
            ++i;
        }
    }
    out.positional = result.toStdString();
    return out;
}
