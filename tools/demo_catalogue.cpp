#include "demo_catalogue.h"

#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

// The engine of std::mt19937 gives the same numbers everywhere; the standard distributions do
// not, so ranges are taken from it by hand.
class Random {
public:
    explicit Random(quint32 seed) : engine_(seed) {}
    // 0 .. n-1
    int below(int n) { return n <= 1 ? 0 : int(engine_() % quint32(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T> const T& pick(const std::vector<T>& list) {
        return list[size_t(below(int(list.size())))];
    }

private:
    std::mt19937 engine_;
};

// How each maker writes its article codes: "#" a digit, "*" a Latin capital letter, anything
// else as it stands. A part type may give a maker its own pattern ("Mann:W ###/#").
struct Maker {
    const char* brand;
    const char* pattern;
};

const Maker Makers[] = {
    {"Bosch", "0986######"},   {"Febi", "#####"},         {"Mann", "C ####"},
    {"Mahle", "LX ####"},      {"Filtron", "** ###/#"},   {"NGK", "**R#*-##"},
    {"Denso", "*K##PR-U##"},   {"Beru", "Z###"},          {"Sachs", "######"},
    {"Valeo", "######"},       {"Gates", "####XS"},       {"Lemforder", "#######"},
    {"TRW", "JTE####"},        {"Ferodo", "FDB####"},     {"Textar", "#######"},
    {"ATE", "##.####-####.#"}, {"Brembo", "##.*###.##"},  {"Monroe", "G####"},
    {"Kayaba", "33####"},      {"Bilstein", "##-######"}, {"Moog", "**-**-####"},
    {"Contitech", "CT####"},   {"INA", "### #### ##"},    {"Dayco", "94###"},
    {"SKF", "VKMA #####"},     {"Elring", "###.###"},     {"Victor Reinz", "##-#####-##"},
    {"LuK", "### #### ##"},    {"Osram", "64###"},        {"Philips", "12###C1"},
    {"Narva", "48###"},        {"Varta", "5## ### ###"},  {"Exide", "EA###"},
    {"FAG", "713 6## ###"},    {"SNR", "R###.##"},        {"Castrol", "15####"},
    {"Mobil", "15####"},       {"Shell", "5501#####"},    {"Motul", "10####"},
    {"Liqui Moly", "####"},
};

// A kind of goods: its name, its group and subgroup, the purchase price range in the local
// currency, and the makers that carry it.
struct PartType {
    const char* name;
    const char* group;
    int minPrice;
    int maxPrice;
    const char* makers;
};

const PartType PartTypes[] = {
    {"Фильтр масляный", "Фильтры#Масляные", 60, 250,
     "Bosch,Mann:W ###/##,Mahle:OC ###,Filtron:OP ###/#,Febi"},
    {"Фильтр воздушный", "Фильтры#Воздушные", 90, 350,
     "Bosch,Mann:C ####,Mahle:LX ####,Filtron:AP ###/#"},
    {"Фильтр топливный", "Фильтры#Топливные", 120, 600,
     "Bosch,Mann:WK ###/#,Mahle:KL ###,Filtron:PP ###/#"},
    {"Фильтр салона", "Фильтры#Салонные", 80, 300,
     "Bosch,Mann:CU ####,Mahle:LA ###,Filtron:K ####,Valeo"},
    {"Фильтр салона угольный", "Фильтры#Салонные", 150, 450,
     "Bosch,Mann:CUK ####,Mahle:LAK ###,Valeo"},
    {"Колодки тормозные передние", "Тормозная система#Колодки", 350, 1200,
     "Bosch,TRW:GDB####,Ferodo,Textar,ATE"},
    {"Колодки тормозные задние", "Тормозная система#Колодки", 300, 900,
     "Bosch,TRW:GDB####,Ferodo,Textar,ATE"},
    {"Диск тормозной передний", "Тормозная система#Диски", 600, 2000,
     "Bosch,TRW:DF####,ATE,Brembo,Textar"},
    {"Диск тормозной задний", "Тормозная система#Диски", 500, 1600, "Bosch,TRW:DF####,ATE,Brembo"},
    {"Жидкость тормозная DOT4 1л", "Тормозная система#Жидкости", 80, 200, "Bosch,ATE,Febi"},
    {"Свеча зажигания", "Зажигание#Свечи", 45, 180, "NGK,Bosch:0242######,Denso,Beru"},
    {"Свеча зажигания иридиевая", "Зажигание#Свечи", 180, 450, "NGK,Bosch:0242######,Denso"},
    {"Свеча накаливания", "Зажигание#Свечи", 150, 450, "Bosch:0250######,Beru:GN###,NGK,Febi"},
    {"Катушка зажигания", "Зажигание#Катушки", 600, 2200,
     "Bosch:0221######,Beru:ZSE###,Valeo,NGK:U####"},
    {"Ремень ГРМ", "Двигатель#Ремни и ролики", 300, 1200,
     "Gates:5###XS,Contitech,Dayco,Bosch:1987######"},
    {"Комплект ГРМ", "Двигатель#Ремни и ролики", 1200, 4500,
     "Gates:K015###XS,Contitech:CT####K1,INA:530 0### 10,SKF"},
    {"Ролик натяжной", "Двигатель#Ремни и ролики", 300, 1200,
     "INA:531 0### 10,Gates:T4####,SKF:VKM #####,Febi"},
    {"Ремень поликлиновой", "Двигатель#Ремни и ролики", 150, 600,
     "Gates:6PK####,Contitech:6PK####,Dayco:6PK####,Bosch"},
    {"Прокладка клапанной крышки", "Двигатель#Прокладки", 150, 600,
     "Elring,Victor Reinz:71-#####-00,Febi"},
    {"Прокладка ГБЦ", "Двигатель#Прокладки", 400, 1800, "Elring,Victor Reinz:61-#####-00"},
    {"Помпа водяная", "Двигатель#Охлаждение", 600, 2500, "SKF:VKPC #####,Gates:WP0###,Febi,Valeo"},
    {"Термостат", "Двигатель#Охлаждение", 250, 900, "Mahle:TX ## ##D,Febi,Valeo,Gates:TH#####G1"},
    {"Амортизатор передний", "Подвеска#Амортизаторы", 700, 2500, "Sachs,Monroe,Kayaba,Bilstein"},
    {"Амортизатор задний", "Подвеска#Амортизаторы", 500, 1800, "Sachs,Monroe,Kayaba,Bilstein"},
    {"Рычаг подвески", "Подвеска#Рычаги и шаровые", 700, 3000, "Lemforder,TRW:JTC####,Febi,Moog"},
    {"Шаровая опора", "Подвеска#Рычаги и шаровые", 250, 900, "Lemforder,TRW:JBJ###,Febi,Moog"},
    {"Сайлентблок рычага", "Подвеска#Рычаги и шаровые", 120, 500, "Lemforder,Febi,Moog"},
    {"Стойка стабилизатора", "Подвеска#Стабилизатор", 150, 600, "Lemforder,TRW:JTS###,Febi,Moog"},
    {"Наконечник рулевой тяги", "Рулевое управление#Тяги и наконечники", 200, 700,
     "Lemforder,TRW,Febi,Moog"},
    {"Тяга рулевая", "Рулевое управление#Тяги и наконечники", 300, 1100,
     "Lemforder,TRW:JAR####,Febi,Moog"},
    {"Комплект сцепления", "Сцепление#Комплекты", 1800, 6000,
     "Sachs:3000 ### ###,Valeo:826###,LuK:6## #### ##"},
    {"Подшипник выжимной", "Сцепление#Подшипники", 400, 1500,
     "Sachs:3151 ### ###,Valeo:804###,INA,SKF:VKC ####"},
    {"Подшипник ступицы", "Подшипники#Ступичные", 300, 1500, "SKF:VKBA ####,FAG,SNR,Febi"},
    {"Лампа H7 12V 55W", "Электрика#Лампы", 40, 250, "Osram,Philips,Bosch:1987######,Narva"},
    {"Лампа H4 12V 60/55W", "Электрика#Лампы", 40, 250, "Osram,Philips,Bosch:1987######,Narva"},
    {"Лампа W5W 12V", "Электрика#Лампы", 8, 40, "Osram,Philips,Narva"},
    {"Аккумулятор 60Ач", "Электрика#Аккумуляторы", 1400, 2500, "Bosch:0092S4####,Varta,Exide"},
    {"Аккумулятор 74Ач", "Электрика#Аккумуляторы", 1800, 3200, "Bosch:0092S5####,Varta,Exide"},
    {"Щетка стеклоочистителя 600мм", "Кузов#Стеклоочистители", 120, 450,
     "Bosch:3397######,Valeo:574###,Denso:DU-###*"},
    {"Масло моторное 5W-30 4л", "Масла и жидкости#Моторные масла", 400, 900,
     "Castrol,Mobil,Shell,Motul,Liqui Moly"},
    {"Масло моторное 5W-40 1л", "Масла и жидкости#Моторные масла", 120, 300,
     "Castrol,Mobil,Shell,Motul,Liqui Moly"},
    {"Антифриз G12 5л", "Масла и жидкости#Антифризы", 200, 500, "Febi,Liqui Moly,Motul"},
};

const char* const CarModels[] = {
    "VW Golf V",      "VW Passat B6",      "Skoda Octavia A5", "Audi A4 B7",     "Opel Astra H",
    "Ford Focus II",  "Renault Logan",     "Dacia Logan",      "Toyota Corolla", "Toyota Camry",
    "Hyundai Accent", "Kia Rio",           "Mercedes W211",    "BMW E90",        "Chevrolet Aveo",
    "Nissan Qashqai", "Mitsubishi Lancer", "Peugeot 308",      "Mazda 6",        "Honda Civic",
};

const QString MainWarehouse = QStringLiteral("Главный склад");
const QString SecondWarehouse = QStringLiteral("Склад №2");
const QString Dollar = QStringLiteral("$");
const QString Euro = QStringLiteral("Euro");
const QString Lei = QStringLiteral("Лей");
const QString Debt = QStringLiteral("Долг");
const QString Retail = QStringLiteral("Розничный покупатель");

// Local-currency value of one dollar and one euro written to KURS.
const Decimal DollarRate = Decimal(1785) / Decimal(100);
const Decimal EuroRate = Decimal(1940) / Decimal(100);

struct Item {
    QString code, name, analogues, shelf, brand, supplier, currency, note, group, invoice;
    QString warehouse, barcode, payment;
    QDate date;
    Decimal count, booked, purchase, sale;
};

QString Expand(Random& random, const QString& pattern) {
    QString out;
    out.reserve(pattern.size());
    for (QChar c : pattern) {
        if (c == u'#')
            out += QChar(u'0' + random.below(10));
        else if (c == u'*')
            out += QChar(u'A' + random.below(26));
        else
            out += c;
    }
    return out;
}

// EAN-13: twelve digits and the check digit over them.
QString Barcode(Random& random) {
    QString digits = QString::number(random.between(40, 49));
    while (digits.size() < 12)
        digits += QChar(u'0' + random.below(10));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

Decimal Cents(int whole, int cents) {
    return Decimal(whole) + Decimal(cents) / Decimal(100);
}

// Whole percent, halves to the even neighbour, as the sale window writes RENT.
QString Profitability(Decimal sum, Decimal cost) {
    if (cost.isZero())
        cost = Decimal(1);
    const Decimal percent = (sum - cost) * Decimal(100) / cost;
    const Decimal whole = percent.truncated(0);
    const Decimal rest = (percent - whole).abs();
    const Decimal half = Decimal(1) / Decimal(2);
    Decimal result = whole;
    const Decimal step = percent.isNegative() ? Decimal(-1) : Decimal(1);
    if (rest > half || (rest == half && whole.integerPart() % 2 != 0))
        result += step;
    return AmountToText(result);
}

// Sets Name_param1, Name_param2, ... in order and runs the statement.
void Write(Query& q, Transaction& tx, std::initializer_list<Value> values) {
    int n = 0;
    for (const Value& v : values)
        q.setParam(QStringLiteral("Name_param%1").arg(++n), v);
    q.execute(&tx);
}

void RefuseFilledDatabase(Database& db) {
    static const char* const tables[] = {"MAINLIST", "PRIHOD",  "SALES", "SKLADS",   "POSTAVKA",
                                         "PRODAVCI", "CLIENTS", "BRAND", "DOVNAMES", "FORMIOPLATI",
                                         "AUTOLIST", "STATTI",  "KURS"};
    for (const char* table : tables) {
        Query q(db, QStringLiteral("select first 1 ID from %1").arg(QLatin1String(table)));
        if (q.first())
            throw DemoCatalogueError(
                QStringLiteral("В базе данных уже есть данные (таблица %1): демонстрационный "
                               "каталог заполняет только пустую базу")
                    .arg(QLatin1String(table)));
    }
}

struct Client {
    const char* name;
    const char* firm;
    const char* car;
    const char* phone;
    int discount;
};

const Client Clients[] = {
    {"Розничный покупатель", "", "", "", 0},
    {"Иванов Сергей Петрович", "", "VW Passat B6", "+373 69 214 557", 5},
    {"Чебан Ион", "", "Dacia Logan", "+373 79 880 312", 3},
    {"Ковальчук Андрей", "", "Toyota Camry", "+373 68 402 119", 0},
    {"Мельник Олег Викторович", "", "Skoda Octavia A5", "+373 60 771 045", 5},
    {"Руснак Виталий", "", "Mercedes W211", "+373 69 530 884", 0},
    {"ТрансЛогистик", "ООО «ТрансЛогистик»", "Ford Transit", "+373 22 845 310", 10},
    {"Автосервис «Мотор»", "Автосервис «Мотор»", "", "+373 22 560 217", 10},
    {"Такси «Экспресс»", "ООО «Экспресс»", "Toyota Corolla", "+373 22 303 030", 7},
};

struct Supplier {
    const char* name;
    const char* address;
    const char* phone;
    const char* currency;
};

const Supplier Suppliers[] = {
    {"АвтоДеталь", "ул. Промышленная, 14", "+373 22 470 101", "Лей"},
    {"ТД Магистраль", "ш. Хынчешть, 58", "+373 22 733 420", "Лей"},
    {"ЕвроПартс Импорт", "ул. Каля Басарабией, 3", "+373 22 905 660", "Euro"},
    {"Запчасть-Опт", "ул. Узинелор, 21", "+373 22 418 090", "Лей"},
    {"Моторс Трейд", "ул. Мештерул Маноле, 9", "+373 22 612 745", "$"},
};

struct Seller {
    const char* name;
    const char* phone;
};

const Seller Sellers[] = {
    {"Андрей Морозов", "+373 69 101 202"},
    {"Марина Лунгу", "+373 79 303 404"},
    {"Виктор Попа", "+373 68 505 606"},
};

} // namespace

void GenerateDemoCatalogue(Database& db, int goods, quint32 seed) {
    if (goods < 0)
        throw std::invalid_argument("GenerateDemoCatalogue: negative number of goods");
    RefuseFilledDatabase(db);

    Random random(seed);
    const QDate today = Today();

    std::vector<Maker> makers(std::begin(Makers), std::end(Makers));
    auto defaultPattern = [&](const QString& brand) {
        for (const Maker& m : makers)
            if (brand == QLatin1String(m.brand))
                return QString::fromLatin1(m.pattern);
        return QStringLiteral("######");
    };

    std::vector<QString> cars;
    for (const char* car : CarModels)
        cars.push_back(QString::fromUtf8(car));

    // Goods rows, family by family: the items of one name from two or three makers list each
    // other's codes as analogues, and some are also kept in the second warehouse.
    std::vector<Item> items;
    items.reserve(size_t(goods));
    QSet<QString> identities; // upper(code) | upper(brand)
    QSet<QString> barcodes;
    auto shelf = [&] {
        static const char16_t letters[] = u"АБВГДЕ";
        return QStringLiteral("Полка %1-%2")
            .arg(QChar(letters[random.below(6)]))
            .arg(random.between(1, 30));
    };
    while (int(items.size()) < goods) {
        const PartType& part = PartTypes[random.below(int(std::size(PartTypes)))];
        QStringList choices = QString::fromUtf8(part.makers).split(u',');
        const int members = random.between(1, std::min<int>(3, int(choices.size())));
        struct Member {
            QString brand, code, barcode;
        };
        std::vector<Member> family;
        for (int m = 0; m < members; ++m) {
            const QString choice = choices.takeAt(random.below(int(choices.size())));
            const qsizetype colon = choice.indexOf(u':');
            Member member;
            member.brand = colon < 0 ? choice : choice.left(colon);
            const QString pattern =
                colon < 0 ? defaultPattern(member.brand) : choice.mid(colon + 1);
            // A pattern with few free places runs out on a big catalogue; a number after it
            // keeps the code unique.
            for (int attempt = 0;; ++attempt) {
                member.code = Expand(random, pattern);
                if (attempt > 20)
                    member.code += QStringLiteral("-%1").arg(random.below(1000000));
                if (!identities.contains(member.code.toUpper() + u'|' + member.brand.toUpper()))
                    break;
            }
            identities.insert(member.code.toUpper() + u'|' + member.brand.toUpper());
            do
                member.barcode = Barcode(random);
            while (barcodes.contains(member.barcode));
            barcodes.insert(member.barcode);
            family.push_back(member);
        }
        const Decimal basePrice =
            Cents(random.between(part.minPrice, part.maxPrice - 1), random.below(100));
        for (size_t m = 0; m < family.size() && int(items.size()) < goods; ++m) {
            Item item;
            item.code = family[m].code;
            item.brand = family[m].brand;
            item.barcode = family[m].barcode;
            item.name = QString::fromUtf8(part.name);
            item.group = QString::fromUtf8(part.group);
            for (size_t other = 0; other < family.size(); ++other)
                if (other != m)
                    item.analogues += family[other].code + u',';
            item.shelf = shelf();
            item.warehouse = MainWarehouse;
            // Makers price the same part differently: up to a fifth around the family's price.
            item.purchase =
                (basePrice * Decimal(random.between(80, 120)) / Decimal(100)).rounded(2);
            if (random.chance(60)) {
                item.note = QStringLiteral("Применимость: ") + random.pick(cars);
                if (random.chance(40))
                    item.note += QStringLiteral(", ") + random.pick(cars);
            }
            const int most = part.maxPrice <= 300 ? 40 : 12;
            item.count = random.chance(5) ? Decimal(0) : Decimal(random.between(1, most));
            items.push_back(item);
            if (int(items.size()) < goods && random.chance(25)) {
                Item copy = item;
                copy.warehouse = SecondWarehouse;
                copy.shelf = shelf();
                copy.count = random.chance(10) ? Decimal(0) : Decimal(random.between(1, most / 2));
                items.push_back(copy);
            }
        }
    }
    // The demonstration shows a zero-stock row whatever the seed.
    if (goods >= 4)
        items[size_t(goods / 2)].count = Decimal(0);

    // Receipts: consecutive rows form an invoice of one supplier, date, currency and payment.
    // The first invoices are in "$" and "Euro", so every catalogue has foreign prices.
    int invoiceNumber = 1000;
    for (size_t first = 0; first < items.size();) {
        const size_t lines = size_t(random.between(6, 15));
        const Supplier& supplier = Suppliers[random.below(int(std::size(Suppliers)))];
        const int kind = invoiceNumber - 1000;
        QString currency = Lei;
        if (kind == 0 || (kind > 1 && random.chance(12)))
            currency = Dollar;
        else if (kind == 1 || random.chance(5))
            currency = Euro;
        const QString number = QStringLiteral("ПН-%1").arg(++invoiceNumber);
        const int daysAgo = random.below(150);
        const QDate date = today.addDays(-daysAgo);
        // Recent deliveries are sometimes still owed to the supplier.
        const QString payment =
            daysAgo < 30 && random.chance(30) ? Debt : QStringLiteral("Оплачено");
        for (size_t i = first; i < first + lines && i < items.size(); ++i) {
            Item& item = items[i];
            item.supplier = QString::fromUtf8(supplier.name);
            item.invoice = number;
            item.date = date;
            item.currency = currency;
            item.payment = payment;
            const Decimal markup = Decimal(random.between(125, 160)) / Decimal(100);
            if (currency == Lei) {
                item.sale = (item.purchase * markup).rounded(0);
            } else {
                item.purchase =
                    (item.purchase / (currency == Dollar ? DollarRate : EuroRate)).rounded(2);
                item.sale = (item.purchase * markup).rounded(2);
            }
            item.booked = item.count + Decimal(random.between(item.count.isZero() ? 1 : 0, 5));
        }
        first += lines;
    }

    Transaction tx(db, TxKind::Write);

    Query kurs(db, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)");
    Write(kurs, tx, {DollarRate, EuroRate});

    Query sklads(db, "execute procedure PROCSKLADS(-1,:Name_param1,:Name_param2,:Name_param3,"
                     ":Name_param4,:Name_param5)");
    Write(sklads, tx,
          {MainWarehouse, "ул. Промышленная, 12", "Андрей Морозов", "+373 22 470 111",
           "Основной склад магазина"});
    Write(sklads, tx,
          {SecondWarehouse, "ул. Узинелор, 7", "Виктор Попа", "+373 22 418 222",
           "Крупногабаритный товар и запас"});

    Query forms(db, "execute procedure PROCFORMIOPLATI(-1,:Name_param1)");
    for (const char* form : {"Наличные", "Безналичные", "Долг"})
        Write(forms, tx, {form});

    Query brand(db, "execute procedure PROCBRAND(-1,:Name_param1)");
    QStringList brands;
    for (const Maker& m : makers)
        brands << QString::fromLatin1(m.brand);
    brands.sort(Qt::CaseInsensitive);
    for (const QString& b : brands)
        Write(brand, tx, {b});

    Query names(db, "execute procedure PROCDOVNAMES(-1,:Name_param1)");
    QStringList goodsNames;
    for (const PartType& part : PartTypes)
        if (!goodsNames.contains(QString::fromUtf8(part.name)))
            goodsNames << QString::fromUtf8(part.name);
    goodsNames.sort(Qt::CaseInsensitive);
    for (const QString& n : goodsNames)
        Write(names, tx, {n});

    Query autolist(db, "execute procedure PROCAUTOLIST(-1,:Name_param1)");
    for (const QString& car : cars)
        Write(autolist, tx, {car});

    Query statti(db, "execute procedure PROCSTATTI(-1,:Name_param1)");
    for (const char* item : {"Аренда", "Зарплата", "Коммунальные услуги", "Транспорт", "Реклама"})
        Write(statti, tx, {item});

    Query postavka(db, "execute procedure PROCPOSTAVKA(-1,:Name_param1,:Name_param2,:Name_param3,"
                       ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                       ":Name_param9,:Name_param10,:Name_param11,:Name_param12)");
    for (const Supplier& s : Suppliers) {
        const QString name = QString::fromUtf8(s.name);
        Write(postavka, tx,
              {name, QString::fromUtf8(s.address), "", "", QString::fromUtf8(s.phone), "", "", "",
               QStringLiteral("info@%1.example").arg(random.between(100, 999)),
               Decimal(random.between(0, 5)), "р/с 2224" + Expand(random, "############"),
               QString::fromUtf8(s.currency)});
    }

    Query prodavci(db, "execute procedure PROCPRODAVCI(-1,:Name_param1,:Name_param2,:Name_param3,"
                       ":Name_param4,:Name_param5,:Name_param6,:Name_param7)");
    for (const Seller& s : Sellers)
        // The note holds the barcode of the seller's card.
        Write(prodavci, tx,
              {QString::fromUtf8(s.name), "", QString::fromUtf8(s.phone), "", "", "",
               "200" + Expand(random, "##########")});

    Query clients(db, "execute procedure PROCCLIENTS(-1,:Name_param1,:Name_param2,:Name_param3,"
                      ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                      ":Name_param9,:Name_param10,:Name_param11,:Name_param12,:Name_param13,"
                      ":Name_param14,:Name_param15,:Name_param16)");
    int card = 0, code = 100;
    for (const Client& c : Clients) {
        const bool named = QString::fromUtf8(c.name) != Retail;
        Write(clients, tx,
              {QString::fromUtf8(c.name), QString::fromUtf8(c.firm), "",
               named ? QStringLiteral("г. Кишинёв") : QString(), QString::fromUtf8(c.car),
               QString::fromUtf8(c.phone), "", "", "",
               c.discount > 0 ? QStringLiteral("%1").arg(++card, 6, 10, QChar(u'0')) : QString(),
               "", "", "", "", Decimal(c.discount),
               named ? QStringLiteral("К-%1").arg(++code) : QString()});
    }

    Query mainlist(db, "execute procedure PROCMAINLIST(-1,:Name_param1,:Name_param2,"
                       ":Name_param3,:Name_param4,:Name_param5,:Name_param6,:Name_param7,"
                       ":Name_param8,:Name_param9,:Name_param10,:Name_param11,:Name_param12,"
                       ":Name_param13,:Name_param14,:Name_param15,:Name_param16,:Name_param17,"
                       ":Name_param18,:Name_param19,:Name_param20,:Name_param21,:Name_param22)");
    Query prihod(db, "execute procedure PROCPRIHOD(-1,:Name_param1,:Name_param2,:Name_param3,"
                     ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                     ":Name_param9,:Name_param10,:Name_param11,:Name_param12,:Name_param13,"
                     ":Name_param14,:Name_param15,:Name_param16)");
    for (const Item& item : items) {
        const Decimal sum = item.booked * item.purchase;
        Write(mainlist, tx,
              {item.code, item.name, item.analogues, item.shelf, item.brand, item.supplier,
               item.date, item.count, item.purchase, item.sale, sum, item.currency, item.note,
               "есть", item.group, item.invoice, item.warehouse, item.barcode});
        Write(prihod, tx,
              {item.invoice, item.code, item.name, item.shelf, item.brand, item.supplier, item.date,
               item.booked, item.purchase, item.sale, sum, item.currency, "", item.analogues,
               item.warehouse, item.payment});
    }

    // Sales of the last six months, in local money as the sale window writes them.
    Query sales(db, "execute procedure PROCSALES(-1,:Name_param1,:Name_param2,:Name_param3,"
                    ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                    ":Name_param9,:Name_param10,:Name_param11,:Name_param12,:Name_param13,"
                    ":Name_param14,:Name_param15,:Name_param16,:Name_param17)");
    auto local = [](const Item& item, Decimal price) {
        if (item.currency == Dollar)
            return (price * DollarRate).rounded(2);
        if (item.currency == Euro)
            return (price * EuroRate).rounded(2);
        return price;
    };
    const int saleCount = goods / 3;
    for (int s = 0; s < saleCount; ++s) {
        const Item& item = items[size_t(random.below(int(items.size())))];
        const int daysAgo = random.below(180);
        const QDate date = today.addDays(-daysAgo);
        const Decimal list = local(item, item.sale);
        const Decimal purchase = local(item, item.purchase);
        const Decimal count =
            Decimal(list < Decimal(300) && random.chance(40) ? random.between(2, 4) : 1);
        const Client& client = random.chance(60)
                                   ? Clients[0]
                                   : Clients[random.between(1, int(std::size(Clients)) - 1)];
        const bool discount = client.discount > 0 && random.chance(70);
        const Decimal gross = list * count;
        const Decimal sum =
            discount ? (gross - gross * Decimal(client.discount) / Decimal(100)).truncated(2)
                     : gross;
        QString form =
            random.chance(75) ? QStringLiteral("Наличные") : QStringLiteral("Безналичные");
        Decimal debt;
        if (&client != &Clients[0] && random.chance(15)) {
            // Older debts are mostly settled by now.
            const bool settled = daysAgo > 45 && random.chance(60);
            form = settled ? QStringLiteral("Оплачено") : Debt;
            debt = settled ? Decimal() : sum;
        }
        Write(sales, tx,
              {date, item.name, item.code, item.brand, count, purchase, list, sum, Lei,
               QString::fromUtf8(client.name), form,
               QString::fromUtf8(Sellers[random.below(int(std::size(Sellers)))].name),
               item.warehouse, debt, list, Profitability(sum, purchase * count), ""});
    }

    tx.commit();
}
