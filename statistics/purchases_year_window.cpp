/*
 * Adds to YearWindow a group of four choices for the purchases of a year: all goods, one supplier,
 * one article code or one goods name. The group sits at the top of the base's side layout.
 * Toggling a choice retitles the chart's y axis, and touching a list or the code field checks that
 * field's choice. FormShow refills the supplier and name lists on each show and clears every key.
 * SpeedButton1Click checks the chosen key, then passes PurchasesYear and the purchases total text
 * to the base's Analyse.
 */
#include "purchases_year_window.h"

#include "core/db/query.h"
#include "core/ui/messages.h"
#include "read_figures.h"
#include "year_chart.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Reads every row of sql and returns the given column's text for each row, in the statement's
// order. It is called only inside ReadFigures, which catches a failure.
QStringList Column(Database& db, const char* sql, const char* column) {
    QStringList texts;
    Query q(db, sql);
    for (q.open(); q.next();)
        texts << q.row()[column].toText();
    return texts;
}

} // namespace

TForm46::TForm46(QWidget* parent) : YearWindow("Анализ закупок", "Общая зак.сумма: 0 Лей", parent) {
    setObjectName("Form46");
    setWindowTitle("Закупки за год");

    GroupBox1 = new QGroupBox("Режим показа", this);
    RadioButton1 = new QRadioButton("По поставщику:", GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setToolTip("Выберите поставщика");
    RadioButton2 = new QRadioButton("Общая сумма закупок(все товары)", GroupBox1);
    RadioButton3 = new QRadioButton("По коду товара:", GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setToolTip("Введите код запчасти");
    RadioButton4 = new QRadioButton("По наименованию:", GroupBox1);
    ComboBox2 = new QComboBox(GroupBox1);
    ComboBox2->setToolTip("Выберите наименование");
    // The choice is checked before the toggled connections exist, so it calls nothing here. The
    // final ChoiceChanged at the end of the constructor sets the first title.
    RadioButton2->setChecked(true);
    QRadioButton* buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i)
        buttons[i]->setObjectName(QString("RadioButton%1").arg(i + 1));
    ComboBox1->setObjectName("ComboBox1");
    ComboBox2->setObjectName("ComboBox2");
    Edit1->setObjectName("Edit1");

    auto* choices = new QVBoxLayout(GroupBox1);
    choices->addWidget(RadioButton1);
    choices->addWidget(ComboBox1);
    choices->addWidget(RadioButton2);
    choices->addWidget(RadioButton3);
    choices->addWidget(Edit1);
    choices->addWidget(RadioButton4);
    choices->addWidget(ComboBox2);
    Side->insertWidget(0, GroupBox1);

    for (QRadioButton* button : buttons)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ChoiceChanged();
        });
    // Picking from a list or clicking into the code selects the matching choice.
    connect(ComboBox1, &QComboBox::activated, RadioButton1,
            [this] { RadioButton1->setChecked(true); });
    connect(ComboBox2, &QComboBox::activated, RadioButton4,
            [this] { RadioButton4->setChecked(true); });
    connect(Edit1, &QLineEdit::textEdited, RadioButton3,
            [this] { RadioButton3->setChecked(true); });
    // textEdited fires only on typed changes. The filter also checks "По коду товара:" when the
    // field is merely clicked.
    Edit1->installEventFilter(this);
    // Enter in the code field runs the analysis, just as the button does.
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm46::SpeedButton1Click);
    ChoiceChanged();
}

bool TForm46::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonPress)
        RadioButton3->setChecked(true);
    // Every event is passed on, so the filter only watches the click and never swallows it.
    return YearWindow::eventFilter(watched, event);
}

void TForm46::ChoiceChanged() {
    if (RadioButton1->isChecked())
        Chart1->SetYTitle("Сумма закупок по поставщику(Лей)");
    else if (RadioButton3->isChecked())
        Chart1->SetYTitle("Сумма закупок по коду товара(Лей)");
    else if (RadioButton4->isChecked())
        Chart1->SetYTitle("Сумма закупок по наименованию(Лей)");
    else
        Chart1->SetYTitle("Общая сумма закупок(Лей)");
}

void TForm46::FormShow() {
    YearWindow::FormShow();
    const auto lists = ReadFigures([](Database& db) {
        return std::pair{
            Column(db, "select * from POSTAVKA order by upper(ZPOSTAVKA)", "ZPOSTAVKA"),
            Column(db, "select * from DOVNAMES order by upper(ZNAMES)", "ZNAMES")};
    });
    // If the read fails, both lists are left empty.
    const QStringList suppliers = lists ? lists->first : QStringList();
    const QStringList names = lists ? lists->second : QStringList();
    ComboBox1->clear();
    ComboBox1->addItems(suppliers);
    // Index -1 leaves nothing selected. SpeedButton1Click then refuses the supplier or name choice
    // until the user picks an entry.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->clear();
    ComboBox2->addItems(names);
    ComboBox2->setCurrentIndex(-1);
    Edit1->clear();
    Edit1->setFocus();
}

void TForm46::SpeedButton1Click() {
    // With "Общая сумма закупок" checked, no branch below applies. All goods are charted and the
    // key stays empty.
    PurchasesOf of = PurchasesOf::All;
    QString key;
    if (RadioButton1->isChecked()) {
        if (ComboBox1->currentIndex() < 0) {
            ShowError("Ошибка", "Укажите поставщика!");
            return;
        }
        of = PurchasesOf::Supplier;
        key = ComboBox1->currentText();
    } else if (RadioButton4->isChecked()) {
        if (ComboBox2->currentIndex() < 0) {
            ShowError("Ошибка", "Укажите наименование!");
            return;
        }
        of = PurchasesOf::Name;
        key = ComboBox2->currentText();
    } else if (RadioButton3->isChecked()) {
        // A code of blanks would chart the purchases of goods without a code.
        if (Edit1->text().trimmed().isEmpty()) {
            ShowError("Ошибка", "Укажите код товара!");
            Edit1->setFocus();
            return;
        }
        of = PurchasesOf::Code;
        // The code is passed as typed. BucketYear upper-cases it, and the statement upper-cases
        // ZCODE, so "ab1" and "AB1" match the same rows.
        key = Edit1->text();
    }
    const int year = SpinEdit1->value();
    // Year, choice and key are captured by value, so the read uses the values taken at the click.
    Analyse([=](Database& db) { return PurchasesYear(db, year, of, key); }, YearPurchasesTotalText);
}
