#pragma once

#include <QWidget>
#include <memory>
#include <vector>

class TDataModule11;
class TForm1;
class TForm24;
class TForm28;
class TForm85;
class TagSheetPrinter;

// Every window of the program, made once in the order of their numbers, registered with Forms
// and kept until this object ends: windows are shown and hidden, never destroyed. The main window
// comes first and is every other window's parent. What the start-up and the invoice window take
// from windows of other folders (the basket saved at exit, the markup loaded at start, the
// incoming invoice, orders and stock issue list printouts, the tag sheets) is handed over here
// too. The program's main makes one; so do the tests that walk every window.
class ProgramWindows {
public:
    explicit ProgramWindows(TDataModule11& dataModule);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1& Main() const { return *main_; }
    // The registered numbers, in the order made (1 first).
    const std::vector<int>& Numbers() const { return numbers_; }

private:
    template <class Form, class... Args> Form& Add(int number, Args&&... args);

    std::unique_ptr<TForm1> main_;
    std::vector<std::unique_ptr<QWidget>> forms_; // the others, in the order made
    std::vector<int> numbers_;
    std::unique_ptr<TForm24> invoicePrintout_;
    std::unique_ptr<TForm85> issuePrintout_;
    std::unique_ptr<TForm28> ordersPrintout_;
    std::unique_ptr<TagSheetPrinter> tagPrinter_;
};
