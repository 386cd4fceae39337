#pragma once

#include <QString>

// Where SQL text is code and where it is quoted text or a comment: a ":" starts a parameter and
// a ";" ends a statement only in code, never in '12:30', "A;B", -- a note: or /* x; */.
enum class SqlSpanKind {
    Code,         // one character of the statement itself
    Quoted,       // '...' or "..." with doubled quotes inside; an unclosed quote runs to the end
    LineComment,  // -- up to the end of the line, the line break not included
    BlockComment, // /* ... */; an unclosed one runs to the end
};

struct SqlSpan {
    SqlSpanKind kind;
    qsizetype begin;
    qsizetype end; // one past the last character
};

// The quoted text or comment that starts at `at`, or the single character of code there.
SqlSpan SqlSpanAt(const QString& sql, qsizetype at);
