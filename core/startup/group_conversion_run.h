#pragma once

class TDataModule11;

// The start-up step: the progress window, the hourglass, an archive copy of the database file
// first (skipped when the file is not in the current directory, as on a client workstation), the
// conversion, then ChangeBD := "1". A failed row shows its message under "Ошибка обновления
// группы". When the copy cannot be made, or the conversion as a whole fails, the message is shown
// and ChangeBD stays empty, so the next start tries again. True when the conversion was done.
bool RunGroupConversion(TDataModule11& dm);
