#pragma once

class QHeaderView;

// Every column of the header at least as wide as its title, now and each time its number of
// columns changes (a list opened anew): a grid never shows a title cut while the clerk has not
// made the column narrower. Wider columns and the clerk's own widths stay as they are.
void KeepColumnTitlesWhole(QHeaderView* header);
