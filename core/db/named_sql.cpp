#include "query.h"
#include "sql_scanner.h"

#include <QRegularExpression>

namespace {

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

// An "execute block" passes its parameters in its header; inside its body (from the first
// "begin" on) ":name" is one of its own variables and goes to the engine as written.
bool StartsExecuteBlock(const QString& s) {
    static const QRegularExpression head(QStringLiteral("^\\s*execute\\s+block\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return head.match(s).hasMatch();
}

} // namespace

// Parameters are ":" followed by a letter or "_" and word characters. Text in quotes, quoted
// identifiers and comments are copied as they are, so "'12:30'" or "-- :x" stay untouched.
NamedSql NamedSql::parse(const QString& sql) {
    NamedSql out;
    const QString& s = sql;
    const qsizetype n = s.size();
    const bool block = StartsExecuteBlock(s);
    bool inBody = false;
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
        } else if (block && !inBody && c.isLetter() && (i == 0 || !IsWordChar(s[i - 1]))) {
            qsizetype j = i;
            while (j < n && IsWordChar(s[j]))
                ++j;
            const QStringView word = QStringView(s).mid(i, j - i);
            inBody = word.compare(QStringLiteral("begin"), Qt::CaseInsensitive) == 0;
            pending += word;
            i = j;
        } else if (!inBody && c == ':' && i + 1 < n && (s[i + 1].isLetter() || s[i + 1] == '_')) {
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
