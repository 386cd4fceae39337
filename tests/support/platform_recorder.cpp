/*
 * Stands in for the outside programs. The constructor installs it as the platform and keeps the
 * previous one, which the destructor restores. Each override appends a Call to calls_ and returns
 * its configured result field. The query methods filter calls_ by kind through arguments.
 */
#include "platform_recorder.h"

#include <QFile>

PlatformRecorder::PlatformRecorder() : previous_(InstalledPlatform()) {
    SetPlatform(this);
}

PlatformRecorder::~PlatformRecorder() {
    SetPlatform(previous_);
}

int PlatformRecorder::calculatorCount() const {
    return static_cast<int>(arguments(Kind::Calculator, false).size());
}

QStringList PlatformRecorder::printedFiles() const {
    return arguments(Kind::Print, false);
}

QStringList PlatformRecorder::printedTexts() const {
    return arguments(Kind::Print, true);
}

QStringList PlatformRecorder::openedDocuments() const {
    return arguments(Kind::Document, false);
}

// With text set it collects printedText instead of argument. calculatorCount counts these entries,
// one per call.
QStringList PlatformRecorder::arguments(Kind kind, bool text) const {
    QStringList result;
    for (const Call& call : calls_) {
        if (call.kind == kind)
            result << (text ? call.printedText : call.argument);
    }
    return result;
}

bool PlatformRecorder::OpenCalculator() {
    calls_.push_back({Kind::Calculator, {}, {}});
    return calculatorResult;
}

bool PlatformRecorder::PrintTextFile(const QString& path) {
    // The file is read at the moment of the call, so later rewrites do not change the recorded
    // text. A file that cannot be read is still recorded, with empty text, and printResult is
    // returned as usual.
    QString text;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    calls_.push_back({Kind::Print, path, text});
    return printResult;
}

bool PlatformRecorder::OpenDocument(const QString& pathOrUrl) {
    calls_.push_back({Kind::Document, pathOrUrl, {}});
    return documentResult;
}
