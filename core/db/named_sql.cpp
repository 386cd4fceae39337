#include "query.h"
#include "sql_scanner.h"

// Parameters are ":" followed by a letter or "_" and word characters. Text in quotes, quoted
// identifiers and comments are copied as they are, so "'12:30'" or "-- :x" stay untouched.
NamedSql NamedSql::parse(const QString& sql) {
    NamedSql out;
    const QString& s = sql;
    const qsizetype n = s.size();
    QString pending; // text not yet turned into UTF-8
    auto flush = [&] {
        out.positional += pending.toStdString();
        pending.clear();
    };
    for (qsizetype i = 0; i < n;) {
        const SqlSpan span = SqlSpanAt(s, i);
        const QChar c = s[i];
        if (span.kind != SqlSpanKind::Code) {
            pending += QStringView(s).mid(span.begin, span.end - span.begin);
            i = span.end;
        } else if (c == ':' && i + 1 < n && (s[i + 1].isLetter() || s[i + 1] == '_')) {
            qsizetype j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == '_' || s[j] == '$'))
                ++j;
            out.names.push_back(s.mid(i + 1, j - i - 1).toUpper());
            flush();
            out.markers.push_back(out.positional.size());
            out.positional += '?';
            i = j;
        } else {
            pending += c;
            ++i;
        }
    }
    flush();
    return out;
}
