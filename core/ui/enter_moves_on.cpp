/*
 * Turns Enter into a move to the next field through one event filter shared by every field of a
 * card. Enter in the last field runs the done callback instead.
 */
#include "enter_moves_on.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

class EnterChain : public QObject {
public:
    EnterChain(const QList<QWidget*>& fields, std::function<void()> done)
        : QObject(fields.front()), fields_(fields), done_(std::move(done)) {
        for (QWidget* field : fields_)
            field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        const qsizetype i = fields_.indexOf(static_cast<QWidget*>(watched));
        if (i < 0)
            return false;
        if (i + 1 < fields_.size())
            fields_[i + 1]->setFocus(Qt::TabFocusReason);
        else if (done_)
            done_();
        // Enter is consumed, so the field itself never receives it.
        return true;
    }

private:
    QList<QWidget*> fields_;
    std::function<void()> done_;
};

} // namespace

void EnterMovesOn(const QList<QWidget*>& fields, std::function<void()> done) {
    if (!fields.isEmpty())
        new EnterChain(fields, std::move(done));
}
