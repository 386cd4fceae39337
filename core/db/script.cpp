/*
 * Cuts an isql-style script into statements and runs them one by one. SplitScript() walks the text
 * with SqlSpanAt() so quoted text and comments never end a statement, cutting at the current
 * terminator. Each piece is checked for SET TERM, which changes the terminator, and for
 * client-only commands, which are dropped.
 */
#include "script.h"

#include "database.h"
#include "query.h"
#include "sql_scanner.h"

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
        // Empty pieces, as between two terminators in a row, are skipped.
        if (s.isEmpty())
            return;
        const auto m = setTerm.match(s);
        if (m.hasMatch()) {
            // "SET TERM ^ ;" is cut at ";" into "SET TERM ^", so "^" ends the statements that
            // follow and inner semicolons stay.
            term = m.captured(1);
            return;
        }
        if (!isClientCommand(s))
            out.append(s);
    };
    for (qsizetype i = 0; i < n;) {
        const SqlSpan span = SqlSpanAt(script, i);
        switch (span.kind) {
        case SqlSpanKind::Quoted:
            current += QStringView(script).mid(span.begin, span.end - span.begin);
            i = span.end;
            continue;
        case SqlSpanKind::LineComment:
            i = span.end;
            continue;
        case SqlSpanKind::BlockComment:
            // A block comment becomes a space so the words on either side stay apart.
            current += ' ';
            i = span.end;
            continue;
        case SqlSpanKind::Code:
            break;
        }
        // Terminators match in any letter case.
        if (QStringView(script).mid(i, term.size()).compare(term, Qt::CaseInsensitive) == 0) {
            flush();
            i += term.size();
        } else {
            current += script[i];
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
