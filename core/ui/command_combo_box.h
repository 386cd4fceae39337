#pragma once

#include <QComboBox>

// An editable box with a drop-down list whose command runs once for each choice of the clerk:
// Enter in the box (`entered`) or an entry taken from the list (`chosen`).
//
// A plain editable QComboBox also reports an entry as activated when the focus leaves the box
// while its text names an entry other than the current one, and when Enter reaches its line
// edit. Connected to `activated`, a search ran again when the clerk tabbed away or clicked the
// grid, refilled the list under the clerk's click and moved the current row to another item.
class CommandComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CommandComboBox(QWidget* parent = nullptr);

signals:
    void entered();
    void chosen(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool leaving_ = false;
};
