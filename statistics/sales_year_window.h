#pragma once

#include "year_window.h"

// "Продажи за год": the sales of a year per month.
class TForm47 : public YearWindow {
    Q_OBJECT
public:
    explicit TForm47(QWidget* parent = nullptr);

    void SpeedButton1Click() override; // "Анализ продаж"
};
