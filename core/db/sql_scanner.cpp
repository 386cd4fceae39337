/*
 * Classifies the SQL at one position as quoted text, a comment or one code character, so callers
 * can step through a statement span by span.
 */
#include "sql_scanner.h"

SqlSpan SqlSpanAt(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == '\'' || c == '"') {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // A doubled quote stands for the quote itself and does not close: 'it''s' ends at
                // its last quote.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        // min keeps an unclosed quote's end at the string's length.
        return {SqlSpanKind::Quoted, i, std::min(j + 1, n)};
    }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
        const qsizetype j = s.indexOf('\n', i);
        return {SqlSpanKind::LineComment, i, j < 0 ? n : j};
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
        const qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
        return {SqlSpanKind::BlockComment, i, j < 0 ? n : j + 2};
    }
    return {SqlSpanKind::Code, i, i + 1};
}
