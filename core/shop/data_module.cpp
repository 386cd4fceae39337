#include "data_module.h"

TDataModule11::TDataModule11(QObject* parent)
    : QObject(parent), IBQuery1(new QueryModel(IBDatabase1, this)),
      IBQuery2(new QueryModel(IBDatabase1, this)), IBQuery6(new QueryModel(IBDatabase1, this)),
      IBQuery3(IBDatabase1, "select * from MAINLIST"),
      IBQuery4(IBDatabase1, "select * from PRIHOD"), IBQuery5(IBDatabase1, "select * from PRIHOD"),
      IBQuery7(IBDatabase1, "select * from mainlist"),
      IBQuery8(IBDatabase1, "select * from VOZVRATS"), IBQuery9(IBDatabase1, "select * from ZAKAZ"),
      IBQuery11(IBDatabase1, "select * from CLIENTS"),
      IBQuery12(IBDatabase1, "select * from RASHODI"),
      IBQuery13(IBDatabase1, "select * from SKLADS"), IBQuery14(IBDatabase1, "select * from MOVES"),
      IBQuery16(IBDatabase1, "select * from LISTRAHUNKI"),
      IBQuery17(IBDatabase1, "select * from LISTNAKLADNI"),
      IBQuery18(IBDatabase1, "select * from CHECKS"),
      IBQuery19(IBDatabase1, "select * from LISTORDERS"),
      IBQuery20(IBDatabase1, "select * from NKLVOZVRAT"),
      IBQuery21(IBDatabase1, "select * from POSTAVKA"),
      IBQuery22(IBDatabase1, "select * from PRODAVCI"),
      IBQuery23(IBDatabase1, "select * from PRODAVCI") {
    IBQuery1->setSql("select * from MAINLIST");
    IBQuery2->setSql("select * from MAINLIST");
    IBQuery6->setSql("select * from sales");
}

TDataModule11::~TDataModule11() {
    try {
        Disconnect();
    } catch (const DbError&) {
    }
}

void TDataModule11::Disconnect() {
    // Cursors belong to the connection: close them before letting it go.
    IBQuery1->close();
    IBQuery2->close();
    IBQuery6->close();
    for (Query* q : {&IBQuery3, &IBQuery4, &IBQuery5, &IBQuery7, &IBQuery8, &IBQuery9, &IBQuery11,
                     &IBQuery12, &IBQuery13, &IBQuery14, &IBQuery16, &IBQuery17, &IBQuery18,
                     &IBQuery19, &IBQuery20, &IBQuery21, &IBQuery22, &IBQuery23})
        q->close();
    IBDatabase1.disconnect();
}

void TDataModule11::Connect(const QString& path) {
    Disconnect();
    IBDatabase1.connect(path, User, Password);
}
