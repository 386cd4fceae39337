#pragma once

#include "report/band.h"
#include "report/page_model.h"

#include <functional>

// A grid of equal cells on every page (price tags): each entry fills one cell, and a page holds
// columns x rows of them.
struct SheetGrid {
    int columns = 0;
    int rows = 0;
    bool cellFrames = false; // a thin frame round each filled cell to cut along
    int cellsPerPage() const { return columns * rows; }
};

struct ReportOptions {
    PageSetup setup;
    // The title band at the top of every page, not only the first.
    bool repeatTitle = false;
    // Identical copies side by side across the page (the receipt prints two on one landscape
    // sheet), `copyGap` mm apart, with a vertical line in the middle of the gap when asked.
    int copies = 1;
    double copyGap = 10;
    bool copyDivider = false;
    // Set for a sheet of cells: each entry then fills a cell instead of a detail band.
    SheetGrid sheet;
};

// A printout: its page options and the contents of its bands. Each document's layout is a small
// class of its own in the folder of that document, reading what its window prepared.
//
// The engine lays out the title band, then the detail band as long as nextEntry() fills one,
// then the summary band. nextEntry() is called once per entry; rewind() before the first, so a
// layout prepared twice prints the same pages.
class ReportLayout {
public:
    virtual ~ReportLayout() = default;

    virtual ReportOptions options() const { return {}; }
    // For the progress shown while preparing: counter x 100 / entryCount().
    virtual int entryCount() const { return 0; }

    virtual void rewind() {}
    virtual void title(Band& band) { (void)band; }
    // Fills `band` (a detail band, or one cell of a sheet) from the next entry; false when no
    // entry is left, and `band` is then not used.
    virtual bool nextEntry(Band& band) {
        (void)band;
        return false;
    }
    virtual void summary(Band& band) { (void)band; }
};

// Called with counter x 100 / entries after each entry is laid out.
using ReportProgress = std::function<void(int percent)>;

PreparedReport PrepareReport(ReportLayout& layout, const ReportProgress& progress = {});
