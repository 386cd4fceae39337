#pragma once

#include "core/ui/platform.h"

#include <QString>
#include <QStringList>
#include <vector>

// Takes the place of the outside programs for its scope and puts the previous platform back after.
// Records each call and answers with the configured results.
class PlatformRecorder : public Platform {
public:
    enum class Kind { Calculator, Print, Document };
    struct Call {
        Kind kind;
        QString argument; // the file or address; empty for the calculator
        // For Print: the file's contents (UTF-8) when it was handed over, since the program may
        // write the file again later; empty when it could not be read.
        QString printedText;
    };

    PlatformRecorder();
    ~PlatformRecorder() override;
    PlatformRecorder(const PlatformRecorder&) = delete;
    PlatformRecorder& operator=(const PlatformRecorder&) = delete;

    // What the calls return: false plays a machine without a calculator, without a printer, or
    // without a program for the document.
    bool calculatorResult = true;
    bool printResult = true;
    bool documentResult = true;

    const std::vector<Call>& calls() const { return calls_; }
    int calculatorCount() const;
    QStringList printedFiles() const;
    QStringList printedTexts() const;
    QStringList openedDocuments() const;

    bool OpenCalculator() override;
    bool PrintTextFile(const QString& path) override;
    bool OpenDocument(const QString& pathOrUrl) override;

private:
    QStringList arguments(Kind kind, bool text) const;

    Platform* previous_;
    std::vector<Call> calls_;
};
