#pragma once

#include <QDialog>

class QTreeWidget;

// The warehouse picker of the goods receipt: the warehouses by name; a double-click on one
// chooses it and closes the picker. The receipt writes the choice into its line.
class TForm82 : public QDialog {
    Q_OBJECT
public:
    explicit TForm82(QWidget* parent = nullptr);

    QTreeWidget* ListView1;

    void FormShow();
    void ListView1DblClick();
    // The warehouse the last showing ended with; empty when none was chosen.
    const QString& ChosenWarehouse() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString chosen_;
};
