#include "script.h"

#include "database.h"
#include "query.h"

#include <QRegularExpression>

namespace {

// isql's own commands, which are not statements of the database.
bool isClientCommand(const QString& statement) {
    static const QRegularExpression re(
        QStringLiteral("^(SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|BAIL|LIST|STATS|PLAN|"
                       "COUNT|HEADING|WARNINGS|BLOB|ROWCOUNT|TIME|TERM)\\b|COMMIT\\b|"
                       "CONNECT\\b|CREATE\\s+DATABASE\\b|INPUT\\b|OUTPUT\\b|SHOW\\b|QUIT\\b|"
                       "EXIT\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

} // namespace

QStringList SplitScript(const QString& script) {
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto flush = [&]() {
        const QString s = current.trimmed();
        current.clear();
        if (s.isEmpty())
            return;
        const auto m = setTerm.match(s);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        if (!isClientCommand(s))
            out.append(s);
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += script.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            qsizetype j = script.indexOf('\n', i);
            i = j < 0 ? n : j;
        } else if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            qsizetype j = script.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            current += ' ';
        } else if (script.mid(i, term.size()).compare(term, Qt::CaseInsensitive) == 0) {
            flush();
            i += term.size();
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return out;
}

void RunScript(Database& db, const QString& script) {
    for (const QString& statement : SplitScript(script)) {
        Transaction tx(db, TxKind::Write);
        Query q(db, statement);
        q.setParamCheck(false);
        q.execute(&tx);
        tx.commit();
    }
}
