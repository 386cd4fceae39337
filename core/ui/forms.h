#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>

class TDataModule11;

// Every window of the program, created once by app/ in the start-up order and kept to the end.
// A window that opens another asks the registry for it by number, so the core never includes a
// header of another subsystem; a command whose window is not registered is disabled.
class Forms {
public:
    static void Add(int number, QWidget* form);
    static QWidget* Get(int number); // nullptr when that window is not part of the program
    static bool Has(int number) { return Get(number) != nullptr; }
    template <class T> static T* As(int number) { return dynamic_cast<T*>(Get(number)); }
    static void Remove(int number);
    static void Clear();

    static void SetDataModule(TDataModule11* dm);
    static TDataModule11& DataModule(); // the data module; fails loudly when there is none

private:
    static std::map<int, QPointer<QWidget>>& forms();
};
