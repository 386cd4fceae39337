/*
 * Fills an empty database with a repeatable demonstration catalogue for a car parts shop: the same
 * seed, goods count and day give the same rows. GenerateDemoCatalogue first refuses a database
 * that already holds data. It then builds all goods rows in memory, family by family: MakeFamily
 * names a family, and Expand and Barcode give each maker's code and barcode. Next it groups
 * consecutive rows into supplier invoices. Finally it writes rates, warehouses, reference lists,
 * suppliers, sellers, clients, goods with their receipts, and sales through stored procedures in
 * one write transaction committed at the end. Texts keeps shared strings once; DemoCatalogueGroups
 * lists the groups FamilyGroup can produce.
 */
#include "demo_catalogue.h"

#include "core/base/clock.h"
#include "core/base/number_text.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QDate>
#include <QHash>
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
    // Every value drawn comes from one engine in call order, so adding, removing or reordering any
    // draw below changes everything generated after it for the same seed.
    explicit Random(quint32 seed) : engine_(seed) {}
    // 0 .. n-1
    int below(int n) { return n <= 1 ? 0 : int(engine_() % quint32(n)); }
    // Inclusive at both ends: between(1, 40) is 1 + below(40), so 1..40.
    int between(int low, int high) { return low + below(high - low + 1); }
    // True for percent of the 100 values: chance(30) holds when below(100) is 0..29.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty; a one-element list returns its element without drawing.
    template <class T> const T& pick(const std::vector<T>& list) {
        return list[size_t(below(int(list.size())))];
    }

private:
    std::mt19937 engine_;
};

// How each maker writes its article codes: "#" a digit, "*" a Latin capital letter, anything
// else as it stands. A part type may give a maker its own pattern ("Mann:W ###/#"). Some
// makers use short codes of a letter or two and a few digits, as shops see them every day.
struct Maker {
    const char* brand;
    // Expanded by Expand: "0986######" keeps its fixed digits and fills six.
    const char* pattern;
};

// These patterns apply when a part type names a maker without its own. Every brand here is also
// added to the brand list up front, so all of them are written to BRAND whether or not a goods row
// uses them.
const Maker Makers[] = {
    {"Bosch", "0986######"},
    {"Febi", "#####"},
    {"Mann", "C ####"},
    {"Mahle", "LX ####"},
    {"Filtron", "** ###/#"},
    {"NGK", "**R#*-##"},
    {"Denso", "*K##PR-U##"},
    {"Beru", "Z###"},
    {"Sachs", "######"},
    {"Valeo", "######"},
    {"Gates", "####XS"},
    {"Lemforder", "#######"},
    {"TRW", "JTE####"},
    {"Ferodo", "FDB####"},
    {"Textar", "#######"},
    {"ATE", "##.####-####.#"},
    {"Brembo", "##.*###.##"},
    {"Monroe", "G####"},
    {"Kayaba", "33####"},
    {"Bilstein", "##-######"},
    {"Moog", "**-**-####"},
    {"Contitech", "CT####"},
    {"INA", "### #### ##"},
    {"Dayco", "94###"},
    {"SKF", "VKMA #####"},
    {"Elring", "###.###"},
    {"Victor Reinz", "##-#####-##"},
    {"LuK", "### #### ##"},
    {"Osram", "64###"},
    {"Philips", "12###C1"},
    {"Narva", "48###"},
    {"Varta", "5## ### ###"},
    {"Exide", "EA###"},
    {"FAG", "713 6## ###"},
    {"SNR", "R###.##"},
    {"Castrol", "15####"},
    {"Mobil", "15####"},
    {"Shell", "5501#####"},
    {"Motul", "10####"},
    {"Liqui Moly", "####"},
    {"Hella", "#**### ###-###"},
    {"Corteco", "#####"},
    {"Meyle", "###-###-####"},
    {"Swag", "## ## ####"},
    {"Delphi", "LP####"},
    {"Hengst", "H###W"},
    {"Knecht", "OX ###D"},
    {"Champion", "OE###"},
    {"Blue Print", "ADG0####"},
    {"Japanparts", "**-###"},
    {"Ashika", "##-0#-###"},
    {"Magneti Marelli", "3###########"},
    {"Ruville", "5###"},
    {"Metelli", "22-0###-0"},
    {"Optimal", "*-####"},
    {"Stellox", "##-#####-SX"},
    {"Patron", "P**###"},
    {"Polcar", "####07"},
    {"Signeda", "P**####*"},
    {"TYG", "**#####*"},
    {"Depo", "###-####*-LD-E"},
    {"TYC", "20-####-##-2"},
    {"Klokkerholm", "####"},
    {"Маркон", "**-###"},
    {"БелМаг", "БМ-###"},
    {"Трек", "ТР###"},
    {"ЛадаИмидж", "2108-#######"},
    {"Finwhale", "*#"},
    {"Sidem", "##"},
};

// A kind of goods. Its names are the base name, then one of the qualifiers and one of the sizes
// when it has them, then the car it fits: `fits` 'E' a model with an engine (or the whole model),
// 'M' a model, 'N' none. The group is the system and the kind ("system#kind"); a part for a car
// is kept under the system for the car's make (see FamilyGroup), a "%" kind stands for the car's
// model, as shops keep body parts by model. Purchase prices run from minPrice to maxPrice in the
// local currency.
// Filters, brake pads and the like sell every day, so a shop stocks more of them.
struct PartType {
    const char* name;
    // A "system#kind" pair, which FamilyGroup rewrites for parts that fit a car.
    const char* group;
    // Both prices are in lei. The family base price is drawn from minPrice up to just under
    // maxPrice, and maxPrice also sets the stock ceiling.
    int minPrice;
    int maxPrice;
    // Comma-separated makers. Each is either a bare brand, which takes its pattern from Makers (or
    // six digits if Makers lacks it), or "brand:pattern".
    const char* makers;
    // For example, "|круглый|панельный" gives no qualifier one time in three; a wholly empty
    // string splits into one empty choice and so never adds one.
    const char* qualifiers; // "|"-separated; an empty choice means none
    const char* sizes;      // the same
    // 'N' parts keep their own group and get no car. Any other value picks a car, and only 'E' may
    // add an engine.
    char fits;
    // Each part type appears this many times in the pool GenerateDemoCatalogue picks from, so a
    // weight of 8 is picked about four times as often as a weight of 2.
    int weight; // how often the shop stocks it against the others
};

// Every group here holds a "#", which FamilyGroup splits on.
const PartType PartTypes[] = {
    {"Фильтр масляный", "Фильтры#Масляные", 60, 250,
     "Bosch,Mann:W ###/##,Mahle:OC ###,Filtron:OP ###/#,Febi,Hengst,Knecht,Champion,Маркон", "", "",
     'E', 8},
    {"Фильтр воздушный", "Фильтры#Воздушные", 90, 350,
     "Bosch,Mann:C ####,Mahle:LX ####,Filtron:AP ###/#,Hengst:E###L,Knecht", "|круглый|панельный",
     "", 'E', 6},
    {"Фильтр топливный", "Фильтры#Топливные", 120, 600,
     "Bosch,Mann:WK ###/#,Mahle:KL ###,Filtron:PP ###/#,Delphi:HDF###", "|дизельный|в сборе", "",
     'E', 5},
    {"Фильтр салона", "Фильтры#Салонные", 80, 300,
     "Bosch,Mann:CU ####,Mahle:LA ###,Filtron:K ####,Valeo,Corteco", "|угольный|антибактериальный",
     "", 'M', 5},
    {"Колодки тормозные", "Тормозная система#Колодки", 300, 1200,
     "Bosch,TRW:GDB####,Ferodo,Textar,ATE,Brembo:P ## ###,Patron,Маркон",
     "передние|задние|передние с датчиком|задние с датчиком", "", 'M', 6},
    {"Колодки тормозные барабанные", "Тормозная система#Колодки", 250, 900,
     "Bosch,TRW:GS####,Ferodo,ATE", "|с рычагом", "", 'M', 2},
    {"Диск тормозной", "Тормозная система#Диски", 500, 2000,
     "Bosch,TRW:DF####,ATE,Brembo,Textar,Metelli", "передний|задний|передний вентилируемый", "",
     'M', 4},
    {"Барабан тормозной", "Тормозная система#Барабаны", 500, 1500, "TRW:DB####,ATE,Brembo,Febi", "",
     "", 'M', 2},
    {"Суппорт тормозной", "Тормозная система#Суппорты", 900, 3500, "TRW:BHN###E,ATE,Bosch,Sidem",
     "передний левый|передний правый|задний левый|задний правый", "", 'M', 2},
    {"Шланг тормозной", "Тормозная система#Шланги", 80, 300, "TRW:PHB###,ATE,Febi,Metelli",
     "передний|задний|передний левый|передний правый", "", 'M', 2},
    {"Трос ручника", "Тормозная система#Тросы", 150, 500, "Febi,Metelli,Patron",
     "|левый|правый|центральный", "", 'M', 2},
    {"Жидкость тормозная", "Тормозная система#Жидкости", 60, 250, "Bosch,ATE,Febi,Castrol,Motul",
     "DOT3|DOT4|DOT4 LV|DOT5.1", "0,5л|1л|5л", 'N', 2},
    {"Свеча зажигания", "Зажигание#Свечи", 45, 450, "NGK,Bosch:0242######,Denso,Beru,Champion",
     "|иридиевая|платиновая", "", 'E', 4},
    {"Свеча накаливания", "Зажигание#Свечи", 150, 450, "Bosch:0250######,Beru:GN###,NGK,Febi", "",
     "", 'E', 2},
    {"Катушка зажигания", "Зажигание#Катушки", 600, 2200,
     "Bosch:0221######,Beru:ZSE###,Valeo,NGK:U####,Magneti Marelli", "", "", 'E', 2},
    {"Провода высоковольтные", "Зажигание#Провода", 200, 800, "Bosch,Beru:ZEF###,NGK,Finwhale",
     "|комплект|силиконовые", "", 'E', 2},
    {"Ремень ГРМ", "Двигатель#Ремни и ролики", 300, 1200,
     "Gates:5###XS,Contitech,Dayco,Bosch:1987######", "", "", 'E', 3},
    {"Комплект ГРМ", "Двигатель#Ремни и ролики", 1200, 4500,
     "Gates:K015###XS,Contitech:CT####K1,INA:530 0### 10,SKF", "|с помпой", "", 'E', 3},
    {"Ролик натяжной", "Двигатель#Ремни и ролики", 300, 1200,
     "INA:531 0### 10,Gates:T4####,SKF:VKM #####,Febi,Ruville", "|ремня ГРМ|приводного ремня", "",
     'E', 2},
    {"Ремень поликлиновой", "Двигатель#Ремни и ролики", 150, 600,
     "Gates:6PK####,Contitech:6PK####,Dayco:6PK####,Bosch", "4PK|5PK|6PK|7PK",
     "700|855|875|1015|1120|1200|1230|1290|1380|1453|1538|1613|1725|1815|1870|2120|2260", 'N', 2},
    {"Прокладка клапанной крышки", "Двигатель#Прокладки", 150, 600,
     "Elring,Victor Reinz:71-#####-00,Febi,Corteco", "|комплект", "", 'E', 2},
    {"Прокладка ГБЦ", "Двигатель#Прокладки", 400, 1800, "Elring,Victor Reinz:61-#####-00,Corteco",
     "|1 метка|2 метки|3 метки", "", 'E', 2},
    {"Прокладка выпускного коллектора", "Двигатель#Прокладки", 60, 300, "Elring,Victor Reinz,Febi",
     "", "", 'E', 2},
    {"Сальник коленвала", "Двигатель#Сальники", 60, 300, "Elring,Corteco,Febi,Victor Reinz",
     "передний|задний", "", 'E', 2},
    {"Сальник распредвала", "Двигатель#Сальники", 50, 200, "Elring,Corteco,Febi", "", "", 'E', 2},
    {"Колпачки маслосъемные", "Двигатель#Клапаны", 100, 400, "Elring,Corteco,Victor Reinz",
     "|комплект", "", 'E', 2},
    {"Клапан впускной", "Двигатель#Клапаны", 120, 450, "Febi,Metelli,Мотор", "", "", 'E', 2},
    {"Кольца поршневые", "Двигатель#Поршневая группа", 500, 2500, "Mahle,Goetze,Kolbenschmidt",
     "STD|+0,25|+0,50", "", 'E', 2},
    {"Вкладыши коренные", "Двигатель#Поршневая группа", 300, 1200, "Mahle,Kolbenschmidt,Glyco",
     "STD|+0,25|+0,50", "", 'E', 2},
    {"Помпа водяная", "Двигатель#Охлаждение", 600, 2500,
     "SKF:VKPC #####,Gates:WP0###,Febi,Valeo,Ruville", "", "", 'E', 2},
    {"Термостат", "Двигатель#Охлаждение", 250, 900, "Mahle:TX ## ##D,Febi,Valeo,Gates:TH#####G1",
     "|с корпусом", "", 'E', 2},
    {"Радиатор охлаждения", "Двигатель#Охлаждение", 1200, 4500, "Valeo,Nissens,Mahle,NRF",
     "|механика|автомат", "", 'E', 2},
    {"Опора двигателя", "Двигатель#Опоры", 300, 1500, "Lemforder,Febi,Corteco,Swag",
     "передняя|задняя|левая|правая", "", 'E', 2},
    {"Датчик коленвала", "Двигатель#Датчики", 250, 1200, "Bosch,Febi,Meyle,Hella", "", "", 'E', 2},
    {"Датчик кислородный", "Двигатель#Датчики", 700, 2800, "Bosch,Denso,NGK", "|верхний|нижний", "",
     'E', 2},
    {"Амортизатор", "Подвеска#Амортизаторы", 500, 2500, "Sachs,Monroe,Kayaba,Bilstein,Stellox",
     "передний|задний|передний левый|передний правый|передний газовый|задний газовый|задний "
     "масляный",
     "", 'M', 5},
    {"Пружина подвески", "Подвеска#Пружины", 400, 1500, "Lesjofors,Sachs,Kayaba,Febi",
     "передняя|задняя|передняя усиленная", "", 'E', 2},
    {"Рычаг подвески", "Подвеска#Рычаги и шаровые", 700, 3000,
     "Lemforder,TRW:JTC####,Febi,Moog,Meyle",
     "передний левый|передний правый|нижний|верхний|задний поперечный", "", 'M', 3},
    {"Шаровая опора", "Подвеска#Рычаги и шаровые", 250, 900,
     "Lemforder,TRW:JBJ###,Febi,Moog,Маркон", "|левая|правая|нижняя", "", 'M', 3},
    {"Сайлентблок рычага", "Подвеска#Рычаги и шаровые", 120, 500, "Lemforder,Febi,Moog,Corteco",
     "передний|задний|переднего рычага задний", "", 'M', 2},
    {"Стойка стабилизатора", "Подвеска#Стабилизатор", 150, 600, "Lemforder,TRW:JTS###,Febi,Moog",
     "передняя|задняя|передняя левая|передняя правая", "", 'M', 3},
    {"Втулка стабилизатора", "Подвеска#Стабилизатор", 40, 200, "Lemforder,Febi,Corteco,Маркон",
     "передняя|задняя", "", 'M', 2},
    {"Опора амортизатора", "Подвеска#Опоры стоек", 250, 1000, "Sachs,Febi,Corteco,Kayaba",
     "|с подшипником", "", 'M', 2},
    {"Пыльник амортизатора", "Подвеска#Пыльники и отбойники", 80, 400, "Sachs,Kayaba,Monroe",
     "|с отбойником|комплект", "", 'M', 2},
    {"Наконечник рулевой тяги", "Рулевое управление#Тяги и наконечники", 200, 700,
     "Lemforder,TRW,Febi,Moog,Маркон", "левый|правый", "", 'M', 2},
    {"Тяга рулевая", "Рулевое управление#Тяги и наконечники", 300, 1100,
     "Lemforder,TRW:JAR####,Febi,Moog", "", "", 'M', 2},
    {"Насос гидроусилителя", "Рулевое управление#Рейки и насосы", 2000, 6500, "TRW,Bosch,Febi", "",
     "", 'E', 2},
    {"Комплект сцепления", "Сцепление#Комплекты", 1800, 6000,
     "Sachs:3000 ### ###,Valeo:826###,LuK:6## #### ##", "|с выжимным|с маховиком", "", 'E', 2},
    {"Подшипник выжимной", "Сцепление#Подшипники", 400, 1500,
     "Sachs:3151 ### ###,Valeo:804###,INA,SKF:VKC ####", "|гидравлический", "", 'E', 2},
    {"Цилиндр сцепления", "Сцепление#Цилиндры", 400, 1400, "Sachs,LuK,TRW:PNB###,ATE",
     "главный|рабочий", "", 'M', 2},
    {"ШРУС наружный", "Трансмиссия#ШРУСы", 800, 2800, "GKN,SKF:VKJA ####,Febi,Meyle",
     "|с ABS|без ABS", "", 'E', 2},
    {"ШРУС внутренний", "Трансмиссия#ШРУСы", 900, 3000, "GKN,SKF:VKJA ####,Febi", "левый|правый",
     "", 'E', 2},
    {"Пыльник ШРУСа", "Трансмиссия#Пыльники ШРУС", 80, 350, "GKN,SKF,Febi,Corteco",
     "наружный|внутренний", "", 'M', 2},
    {"Подшипник ступицы", "Подшипники#Ступичные", 300, 1500, "SKF:VKBA ####,FAG,SNR,Febi",
     "передний|задний|передний с ABS|задний с ABS", "", 'M', 3},
    {"Ступица в сборе", "Подшипники#Ступичные", 900, 3200, "SKF:BR#####,FAG,SNR,Optimal",
     "передняя|задняя", "", 'M', 2},
    {"Глушитель", "Выхлопная система#Глушители", 700, 2800, "Bosal,Walker,Polmostrow",
     "задний|средний|резонатор", "", 'E', 2},
    {"Катализатор", "Выхлопная система#Катализаторы", 3000, 12000, "Bosal,Walker", "", "", 'E', 2},
    {"Прокладка приемной трубы", "Выхлопная система#Хомуты и прокладки", 30, 150,
     "Bosal,Elring,Febi", "", "", 'M', 2},
    {"Лампа", "Электрика#Лампы", 8, 450, "Osram,Philips,Bosch:1987######,Narva,Hella",
     "H1 12V 55W|H3 12V 55W|H4 12V 60/55W|H7 12V 55W|H11 12V 55W|HB3 12V 60W|HB4 12V 51W|W5W "
     "12V|P21W 12V|PY21W 12V|P21/5W 12V|R5W 12V|C5W 12V 36мм|D1S 85V 35W|D2S 85V 35W|H7 24V 70W",
     "|Night Breaker|+50%|Long Life|Xenon White", 'N', 4},
    {"Аккумулятор", "Электрика#Аккумуляторы", 1200, 4500, "Bosch:0092S#####,Varta,Exide",
     "45Ач 400А|55Ач 480А|60Ач 540А|62Ач 600А|74Ач 680А|77Ач 780А|95Ач 800А|100Ач 830А",
     "прямая полярность|обратная полярность|азиатский", 'N', 2},
    {"Генератор", "Электрика#Генераторы", 3000, 9000,
     "Bosch:0124######,Valeo,Denso,Magneti Marelli", "|70А|90А|120А", "", 'E', 2},
    {"Стартер", "Электрика#Стартеры", 2500, 7000, "Bosch:0001######,Valeo,Denso", "", "", 'E', 2},
    {"Датчик ABS", "Электрика#Датчики", 300, 1200, "Bosch,Febi,Meyle,ATE",
     "передний левый|передний правый|задний левый|задний правый", "", 'M', 2},
    {"Реле поворотов", "Электрика#Реле и предохранители", 50, 250, "Bosch,Hella,Febi", "|12V|24V",
     "", 'M', 2},
    {"Предохранитель", "Электрика#Реле и предохранители", 3, 40, "Bosch,Hella,Osram",
     "флажковый|мини|макси|цилиндрический", "5А|7,5А|10А|15А|20А|25А|30А|40А", 'N', 2},
    {"Щетка стеклоочистителя", "Кузов#Стеклоочистители", 90, 450,
     "Bosch:3397######,Valeo:574###,Denso:DU-###*,Champion", "|каркасная|бескаркасная|гибридная",
     "330мм|350мм|380мм|400мм|430мм|450мм|480мм|500мм|530мм|550мм|580мм|600мм|650мм|700мм", 'N', 3},
    {"Зеркало боковое", "Кузов#Зеркала", 700, 3500, "TYC:3#########,Signeda,Polcar",
     "левое|правое|левое с подогревом|правое с подогревом|левое электро|правое электро", "", 'M',
     2},
    {"Ручка двери наружная", "Кузов#Замки и ручки", 150, 700, "Febi,Polcar,Signeda",
     "передняя левая|передняя правая|задняя левая|задняя правая", "", 'M', 2},
    {"Бампер", "Кузовные детали#%", 1200, 5000, "Polcar,Signeda,TYG",
     "передний|задний|передний под покраску|задний под покраску", "", 'M', 2},
    {"Крыло", "Кузовные детали#%", 700, 3000, "Polcar,Signeda,Klokkerholm",
     "переднее левое|переднее правое", "", 'M', 2},
    {"Капот", "Кузовные детали#%", 1800, 6000, "Polcar,Signeda,Klokkerholm", "", "", 'M', 2},
    {"Решетка радиатора", "Кузовные детали#%", 400, 1600, "Polcar,Signeda", "|хром|черная", "", 'M',
     2},
    {"Подкрылок", "Кузовные детали#%", 200, 700, "Polcar,Stellox,Signeda",
     "передний левый|передний правый|задний левый|задний правый", "", 'M', 2},
    {"Фара", "Оптика#%", 1200, 6500, "Depo,TYC,Hella,Valeo",
     "левая|правая|левая ксенон|правая ксенон|левая с корректором|правая с корректором", "", 'M',
     2},
    {"Фонарь задний", "Оптика#%", 600, 3000, "Depo,TYC,Hella,Valeo",
     "левый|правый|левый внешний|правый внешний|левый внутренний|правый внутренний", "", 'M', 2},
    {"Противотуманная фара", "Оптика#%", 400, 1800, "Depo,TYC,Hella", "левая|правая", "", 'M', 2},
    {"Стеклоподъемник", "Салон#%", 700, 2500, "Febi,Magneti Marelli,Stellox",
     "передний левый|передний правый|задний левый|задний правый|передний левый электро|передний "
     "правый электро",
     "", 'M', 2},
    {"Трос капота", "Салон#%", 80, 300, "Febi,Metelli,Маркон", "", "", 'M', 2},
    {"Масло моторное", "Масла и жидкости#Моторные масла", 100, 1500,
     "Castrol,Mobil,Shell,Motul,Liqui Moly", "0W-20|0W-30|0W-40|5W-20|5W-30|5W-40|10W-40|15W-40",
     "1л|4л|5л|20л|208л", 'N', 3},
    {"Масло трансмиссионное", "Масла и жидкости#Трансмиссионные масла", 120, 900,
     "Castrol,Mobil,Shell,Motul,Liqui Moly", "75W-80|75W-90|80W-90|ATF Dexron III|ATF Dexron VI",
     "1л|4л|20л", 'N', 2},
    {"Антифриз", "Масла и жидкости#Антифризы", 100, 600, "Febi,Liqui Moly,Motul,Castrol",
     "G11 зеленый|G12 красный|G12+ красный|G13 фиолетовый", "1л|5л|10л|концентрат 1,5л", 'N', 2},
    {"Омыватель стекол", "Масла и жидкости#Омыватели", 40, 200, "Liqui Moly,Motul,Трек",
     "зимний -20°C|зимний -30°C|летний", "1л|4л|5л", 'N', 2},
    {"Хомут червячный", "Крепеж#Хомуты", 3, 40, "Febi,Трек,Norma", "|нержавеющий",
     "8-12мм|10-16мм|12-22мм|16-25мм|20-32мм|25-40мм|32-50мм|40-60мм|60-80мм", 'N', 2},
    {"Болт колесный", "Крепеж#Болты и гайки", 10, 60, "Febi,Swag,Трек", "M12x1,25|M12x1,5|M14x1,5",
     "26мм|28мм|30мм|35мм|40мм|45мм", 'N', 2},
    {"Гайка колесная", "Крепеж#Болты и гайки", 8, 45, "Febi,Swag,Трек", "M12x1,25|M12x1,5|M14x1,5",
     "ключ 17|ключ 19|ключ 21|секретка", 'N', 2},
    {"Коврики салона", "Аксессуары#Коврики", 300, 1500, "Norplast,Rezaw,Трек",
     "резиновые|текстильные|полиуретановые", "", 'M', 2},
    {"Аптечка автомобильная", "Аксессуары#Аптечки и знаки", 80, 250, "Трек,БелМаг",
     "|в футляре|большая", "", 'N', 2},
    {"Щетка-скребок", "Аксессуары#Щетки и скребки", 40, 200, "Трек,БелМаг,Sidem",
     "|телескопическая|с рукавицей", "45см|60см|80см", 'N', 2},

};

// A car the shop sells for: its make, model, years and the engines the names mention.
struct CarModel {
    const char* make;
    const char* model;
    // Copied as written into names (three times in ten) and into applicability notes.
    const char* years;
    // "|"-separated. MakeFamily appends one of them to the name of an 'E' part three times in
    // four.
    const char* engines;
};

const CarModel CarModels[] = {
    {"VW", "Golf IV", "1997-2004", "1.4 16V|1.6|1.9 TDI|1.9 SDI"},
    {"VW", "Golf V", "2003-2008", "1.4 16V|1.6 FSI|1.9 TDI|2.0 TDI"},
    {"VW", "Golf VI", "2008-2012", "1.4 TSI|1.6 TDI|2.0 TDI"},
    {"VW", "Passat B5", "1996-2005", "1.6|1.8T|1.9 TDI"},
    {"VW", "Passat B6", "2005-2010", "1.8 TSI|2.0 TDI|2.0 FSI"},
    {"VW", "Polo Sedan", "2010-2020", "1.6 MPI|1.4 TSI"},
    {"VW", "Touran", "2003-2015", "1.4 TSI|1.9 TDI|2.0 TDI"},
    {"VW", "Transporter T5", "2003-2015", "1.9 TDI|2.0 TDI|2.5 TDI"},
    {"Skoda", "Octavia A5", "2004-2013", "1.4 16V|1.6 MPI|1.8 TSI|1.9 TDI|2.0 TDI"},
    {"Skoda", "Octavia A7", "2013-2020", "1.4 TSI|1.6 TDI|2.0 TDI"},
    {"Skoda", "Fabia II", "2007-2014", "1.2 12V|1.4 16V|1.6 TDI"},
    {"Skoda", "Superb II", "2008-2015", "1.8 TSI|2.0 TDI"},
    {"Audi", "A4 B7", "2004-2008", "1.8T|2.0 TDI|2.0 TFSI"},
    {"Audi", "A6 C6", "2004-2011", "2.0 TDI|2.4|2.7 TDI|3.0 TDI"},
    {"Audi", "A3 8P", "2003-2012", "1.6|1.9 TDI|2.0 TDI"},
    {"Opel", "Astra H", "2004-2014", "1.4|1.6|1.7 CDTI|1.9 CDTI"},
    {"Opel", "Vectra C", "2002-2008", "1.8|1.9 CDTI|2.2"},
    {"Opel", "Zafira B", "2005-2014", "1.6|1.8|1.9 CDTI"},
    {"Ford", "Focus II", "2004-2011", "1.6|1.8 TDCi|2.0"},
    {"Ford", "Focus III", "2011-2018", "1.6 Ti-VCT|1.6 TDCi|2.0"},
    {"Ford", "Mondeo IV", "2007-2014", "2.0|2.0 TDCi|2.3"},
    {"Ford", "Transit", "2006-2014", "2.2 TDCi|2.4 TDCi"},
    {"Renault", "Logan", "2004-2015", "1.4|1.6 8V|1.6 16V|1.5 dCi"},
    {"Renault", "Megane II", "2002-2009", "1.4 16V|1.6 16V|1.5 dCi|1.9 dCi"},
    {"Renault", "Kangoo", "2008-2020", "1.5 dCi|1.6 16V"},
    {"Dacia", "Logan", "2004-2012", "1.4|1.6|1.5 dCi"},
    {"Dacia", "Duster", "2010-2017", "1.6 16V|1.5 dCi|2.0"},
    {"Dacia", "Sandero", "2008-2012", "1.2|1.4|1.6|1.5 dCi"},
    {"Toyota", "Corolla E150", "2006-2013", "1.33|1.6 VVT-i|1.4 D-4D"},
    {"Toyota", "Camry V40", "2006-2011", "2.4|3.5 V6"},
    {"Toyota", "RAV4 III", "2005-2012", "2.0|2.2 D-4D|2.4"},
    {"Toyota", "Avensis T25", "2003-2008", "1.8|2.0|2.0 D-4D"},
    {"Hyundai", "Accent", "2000-2012", "1.5|1.6"},
    {"Hyundai", "Tucson", "2004-2010", "2.0|2.0 CRDi|2.7 V6"},
    {"Hyundai", "Elantra", "2006-2011", "1.6|2.0"},
    {"Kia", "Rio", "2011-2017", "1.4|1.6"},
    {"Kia", "Sportage", "2010-2015", "2.0|2.0 CRDi"},
    {"Kia", "Ceed", "2006-2012", "1.4|1.6|1.6 CRDi"},
    {"Mercedes", "W211", "2002-2009", "E200 Kompressor|E220 CDI|E270 CDI|E320"},
    {"Mercedes", "W203", "2000-2007", "C180|C200 CDI|C220 CDI"},
    {"Mercedes", "Sprinter 906", "2006-2018", "2.1 CDI|3.0 CDI"},
    {"Mercedes", "Vito W639", "2003-2014", "2.1 CDI|2.2 CDI"},
    {"BMW", "E90", "2005-2012", "318i|320i|320d|325i"},
    {"BMW", "E60", "2003-2010", "520i|520d|525d|530i"},
    {"BMW", "X5 E53", "2000-2006", "3.0i|3.0d|4.4i"},
    {"Chevrolet", "Aveo", "2006-2012", "1.2|1.4|1.5"},
    {"Chevrolet", "Lacetti", "2004-2013", "1.4|1.6|1.8"},
    {"Nissan", "Qashqai", "2007-2013", "1.6|2.0|1.5 dCi"},
    {"Nissan", "Almera Classic", "2006-2012", "1.6"},
    {"Nissan", "X-Trail T31", "2007-2014", "2.0|2.5|2.0 dCi"},
    {"Mitsubishi", "Lancer X", "2007-2016", "1.5|1.8|2.0"},
    {"Mitsubishi", "Outlander", "2006-2012", "2.0|2.4|2.2 DI-D"},
    {"Peugeot", "308", "2007-2014", "1.6 VTi|1.6 HDi|1.6 THP"},
    {"Peugeot", "206", "1998-2010", "1.1|1.4|1.4 HDi|1.6"},
    {"Citroen", "C4", "2004-2011", "1.4|1.6|1.6 HDi"},
    {"Citroen", "Berlingo", "2002-2015", "1.4|1.6 HDi|1.9 D"},
    {"Mazda", "6 GH", "2007-2012", "1.8|2.0|2.2 MZR-CD"},
    {"Mazda", "3 BK", "2003-2009", "1.6|2.0"},
    {"Honda", "Civic", "2006-2011", "1.4|1.8|2.2 i-CTDi"},
    {"Honda", "CR-V", "2006-2012", "2.0|2.4|2.2 i-CTDi"},
    {"Fiat", "Doblo", "2001-2015", "1.4|1.9 JTD|1.3 Multijet"},
    {"Daewoo", "Lanos", "1997-2009", "1.4|1.5|1.6"},
    {"Daewoo", "Matiz", "1998-2015", "0.8|1.0"},
    {"ВАЗ", "2107", "1982-2012", "1.5|1.6 инжектор"},
    {"ВАЗ", "2110", "1995-2007", "1.5 8V|1.6 16V"},
    {"Лада", "Гранта", "2011-2023", "1.6 8V|1.6 16V"},
    {"Лада", "Приора", "2007-2018", "1.6 16V"},
    {"Лада", "Нива 4x4", "1977-2023", "1.7"},
    {"ГАЗ", "Газель", "1994-2010", "2.4 402|2.9 405|2.8 Cummins"},
};

// The maker's own number a family of analogues is sold under, in the make's style.
struct MakeNumbers {
    const char* make;
    // Uses the same pattern language as Makers.
    const char* pattern;
};

// Searched by make in MakeFamily. Only a make listed here gives a family an original number; any
// other make leaves it empty.
const MakeNumbers OriginalNumbers[] = {
    {"VW", "#*# ### ### *"},
    {"Skoda", "#*# ### ### *"},
    {"Audi", "#*# ### ### *"},
    {"Opel", "## ### ###"},
    {"Ford", "#######"},
    {"Renault", "##########"},
    {"Dacia", "##########"},
    {"Toyota", "#####-#####"},
    {"Hyundai", "#####-*####"},
    {"Kia", "#####-*####"},
    {"Mercedes", "A ### ### ## ##"},
    {"BMW", "## ## # ### ###"},
    {"Chevrolet", "########"},
    {"Nissan", "#####-*####"},
    {"Mitsubishi", "MN######"},
    {"Peugeot", "#### **"},
    {"Citroen", "#### **"},
    {"Mazda", "****-##-###"},
    {"Honda", "#####-***-*##"},
    {"Fiat", "########"},
    {"Daewoo", "########"},
    {"ВАЗ", "2108-#######"},
    {"Лада", "21##-#######"},
    {"ГАЗ", "33##-#######"},
};

// The warehouses: every item is kept in the first; some also in the others, fewer in each.
struct Warehouse {
    // Written to SKLADS in table order. Goods, receipt and sale rows name it through the row's
    // index into this table.
    const char* name;
    const char* address;
    const char* manager;
    const char* phone;
    const char* note;
    // Read only for the warehouses after the first, whose rows are copies of earlier rows made
    // with this chance; the first warehouse's value is not consulted.
    int percent; // of the items also kept here
};

const Warehouse Warehouses[] = {
    {"Главный склад", "ул. Промышленная, 12", "Андрей Морозов", "+373 22 470 111",
     "Основной склад магазина", 100},
    {"Склад №2", "ул. Узинелор, 7", "Виктор Попа", "+373 22 418 222",
     "Крупногабаритный товар и запас", 25},
    {"Магазин на Ботанике", "бул. Дачия, 44", "Марина Лунгу", "+373 22 560 333",
     "Витрина и ходовой товар", 12},
    {"Склад Бельцы", "ул. Штефан чел Маре, 101, Бельцы", "Ион Чебан", "+373 231 22 444",
     "Филиал на севере", 6},
};

// Compared against Item::currency to choose the rate in the invoice and sales passes.
const QString Dollar = QStringLiteral("$");
const QString Euro = QStringLiteral("Euro");
const QString Lei = QStringLiteral("Лей");
// Written as the payment status of an owed receipt and as the form of an unpaid sale.
const QString Debt = QStringLiteral("Долг");
// Matched by name to tell the walk-in client from named ones when clients are written.
const QString Retail = QStringLiteral("Розничный покупатель");

// Local-currency value of one dollar and one euro written to KURS.
const Decimal DollarRate = Decimal(1785) / Decimal(100);
// The values are 17.85 for the dollar and 19.40 for the euro. The invoice pass divides lei prices
// by these and the sales pass multiplies back, so the same values must serve both passes.
const Decimal EuroRate = Decimal(1940) / Decimal(100);

// The texts many rows share (names, brands, groups) are kept once, each row holds its number.
class Texts {
public:
    // Returns the existing number for a known text; otherwise appends the text and returns its
    // position. For example, add("A") gives 0, add("B") gives 1, and add("A") gives 0 again.
    int add(const QString& text) {
        const auto found = numbers_.constFind(text);
        if (found != numbers_.cend())
            return *found;
        texts_.push_back(text);
        // The new position is size minus one, stored so that later adds of the same text find it.
        return *numbers_.insert(text, int(texts_.size()) - 1);
    }
    // Numbers come only from add, so they index texts_ directly.
    const QString& operator[](int number) const { return texts_[size_t(number)]; }
    // Returned in first-added order; callers sort before writing.
    QStringList all() const { return QStringList(texts_.begin(), texts_.end()); }

private:
    std::vector<QString> texts_;
    QHash<QString, int> numbers_;
};

// One goods row before it is written. name, brand and group are Texts numbers; warehouse and
// supplier index Warehouses and Suppliers; invoice is the receipt number. count is the stock left
// and booked the quantity received, never below count. purchase and sale are in the row's currency
// once the invoice pass has run.
struct Item {
    QString code, analogues, shelf, note, barcode;
    int name = 0, brand = 0, group = 0, warehouse = 0, supplier = 0, invoice = 0;
    QString currency;
    bool owed = false;
    QDate date;
    Decimal count, booked, purchase, sale;
};

// Replaces each "#" with a random digit and each "*" with a random Latin capital, keeping every
// other character as it is: "C ####" gives "C " followed by four digits.
QString Expand(Random& random, const QString& pattern) {
    QString out;
    out.reserve(pattern.size());
    for (QChar c : pattern) {
        // Takes one draw per placeholder, so each pattern consumes as many draws as it has
        // placeholders.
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
    // Starts with a two-digit prefix from 40 to 49, then random digits up to twelve.
    QString digits = QString::number(random.between(40, 49));
    while (digits.size() < 12)
        digits += QChar(u'0' + random.below(10));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    // The outer modulo turns a sum ending in 0 into check digit 0 rather than 10: a sum of 87
    // gives 3, and a sum of 90 gives 0.
    return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

// Cents(12, 5) is 12.05; cents is expected to be below 100.
Decimal Cents(int whole, int cents) {
    return Decimal(whole) + Decimal(cents) / Decimal(100);
}

// Whole percent, halves to the even neighbour, as the sale window writes RENT.
QString Profitability(Decimal sum, Decimal cost) {
    // A zero cost is treated as 1, so the division below cannot divide by zero.
    if (cost.isZero())
        cost = Decimal(1);
    const Decimal percent = (sum - cost) * Decimal(100) / cost;
    // truncated(0) drops the fraction toward zero, so rest is the distance from whole toward the
    // next whole percent.
    const Decimal whole = percent.truncated(0);
    const Decimal rest = (percent - whole).abs();
    const Decimal half = Decimal(1) / Decimal(2);
    Decimal result = whole;
    // Rounding moves away from zero, so negative percents step down.
    const Decimal step = percent.isNegative() ? Decimal(-1) : Decimal(1);
    // Rounds half to even. For -87.5, whole is -87 and rest is 0.5, and -87 is odd, so one step
    // gives -88. For 112.5, whole 112 is even and stays. For 112.6, rest 0.6 exceeds a half,
    // giving 113.
    if (rest > half || (rest == half && whole.integerPart() % 2 != 0))
        result += step;
    return AmountToText(result);
}

// Sets Name_param1, Name_param2, ... in order and runs the statement.
void Write(Query& q, Transaction& tx, std::initializer_list<Value> values) {
    int n = 0;
    // Values bind to Name_param1, Name_param2 and so on in list order, so each list must follow
    // its statement's placeholders in order.
    for (const Value& v : values)
        q.setParam(QStringLiteral("Name_param%1").arg(++n), v);
    // Runs inside tx, so nothing is kept until the caller commits.
    q.execute(&tx);
}

void RefuseFilledDatabase(Database& db) {
    static const char* const tables[] = {"MAINLIST", "PRIHOD",  "SALES", "SKLADS",   "POSTAVKA",
                                         "PRODAVCI", "CLIENTS", "BRAND", "DOVNAMES", "FORMIOPLATI",
                                         "AUTOLIST", "STATTI",  "KURS"};
    // Each table is checked for any row before anything is written. The first non-empty table
    // throws with its name, leaving the database untouched.
    for (const char* table : tables) {
        Query q(db, QStringLiteral("select first 1 ID from %1").arg(QLatin1String(table)));
        // first() is true when the table holds at least one row.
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
    // A percent. Above 0, the client gets a card number and sales may apply the discount.
    int discount;
};

// The first entry is the walk-in buyer. Sales pick it six times in ten, and it alone never runs a
// debt.
const Client Clients[] = {
    {"Розничный покупатель", "", "", "", 0},
    {"Иванов Сергей Петрович", "", "VW Passat B6", "+373 69 214 557", 5},
    {"Чебан Ион", "", "Dacia Logan", "+373 79 880 312", 3},
    {"Ковальчук Андрей", "", "Toyota Camry V40", "+373 68 402 119", 0},
    {"Мельник Олег Викторович", "", "Skoda Octavia A5", "+373 60 771 045", 5},
    {"Руснак Виталий", "", "Mercedes W211", "+373 69 530 884", 0},
    {"ТрансЛогистик", "ООО «ТрансЛогистик»", "Ford Transit", "+373 22 845 310", 10},
    {"Автосервис «Мотор»", "Автосервис «Мотор»", "", "+373 22 560 217", 10},
    {"Такси «Экспресс»", "ООО «Экспресс»", "Toyota Corolla E150", "+373 22 303 030", 7},
};

struct Supplier {
    const char* name;
    const char* address;
    const char* phone;
    // Written to the supplier record only; invoice currencies are drawn separately.
    const char* currency;
};

const Supplier Suppliers[] = {
    {"АвтоДеталь", "ул. Промышленная, 14", "+373 22 470 101", "Лей"},
    {"ТД Магистраль", "ш. Хынчешть, 58", "+373 22 733 420", "Лей"},
    {"ЕвроПартс Импорт", "ул. Каля Басарабией, 3", "+373 22 905 660", "Euro"},
    {"Запчасть-Опт", "ул. Узинелор, 21", "+373 22 418 090", "Лей"},
    {"Моторс Трейд", "ул. Мештерул Маноле, 9", "+373 22 612 745", "$"},
    {"Кузов-Сервис", "ул. Петрикань, 17", "+373 22 434 881", "Лей"},
    {"Автомасла", "ул. Мунчешть, 280", "+373 22 478 300", "Лей"},
};

struct Seller {
    const char* name;
    const char* phone;
};

// Each sale names a random seller from these.
const Seller Sellers[] = {
    {"Андрей Морозов", "+373 69 101 202"},
    {"Марина Лунгу", "+373 79 303 404"},
    {"Виктор Попа", "+373 68 505 606"},
};

// Where a part for `car` stands in the group tree: under its system for the car's make
// ("Фильтры#Масляные" for a Toyota: "Фильтры Toyota#Масляные"), a body part, light or interior
// part under the car's model ("Оптика#%": "Оптика Toyota#Corolla E150"). Parts for no car keep
// the type's group.
QString FamilyGroup(const PartType& part, const CarModel* car) {
    const QString group = QString::fromUtf8(part.group);
    // No car means an 'N' part, or the first group MakeFamily sets before it knows the car.
    if (!car)
        return group;
    // Every PartTypes group holds a "#", so the system and the kind are split around it.
    const qsizetype hash = group.indexOf(u'#');
    const QString kind = group.mid(hash + 1);
    return group.left(hash) + u' ' + QString::fromUtf8(car->make) + u'#' +
           (kind == u"%" ? QString::fromUtf8(car->model) : kind);
}

// A goods name as shops write it: the part, what kind or where, its size, then the car.
struct Family {
    QString name, group, note, original;
};

Family MakeFamily(Random& random, const PartType& part) {
    // Splits the options at "|" and picks one evenly. An empty options string yields the single
    // empty choice.
    auto choose = [&](const char* options) {
        const QStringList list = QString::fromUtf8(options).split(u'|');
        return list[random.below(int(list.size()))];
    };
    Family family;
    family.name = QString::fromUtf8(part.name);
    // The qualifier comes first, then the size, each added only when the draw is not empty, e.g.
    // "Антифриз G12 красный 5л".
    for (const char* options : {part.qualifiers, part.sizes}) {
        const QString choice = choose(options);
        if (!choice.isEmpty())
            family.name += u' ' + choice;
    }
    // Overwritten below once a car is drawn, so only 'N' parts keep this group.
    family.group = FamilyGroup(part, nullptr);
    // 'N' parts stop here, with the type's own group, no car and no original number; three in ten
    // get a note of universal fit.
    if (part.fits == 'N') {
        if (random.chance(30))
            family.note = QStringLiteral("Применимость: универсальная");
        return family;
    }
    // One car serves the whole family, so every maker's item of this name shares the same
    // application and group.
    const CarModel& car = CarModels[random.below(int(std::size(CarModels)))];
    const QString make = QString::fromUtf8(car.make);
    QString fits = make + u' ' + QString::fromUtf8(car.model);
    family.group = FamilyGroup(part, &car);
    const QString years = QString::fromUtf8(car.years);
    // The application is the make and model, then an engine three times in four for 'E' parts, a
    // body style one time in four, and the years three times in ten.
    QString application = fits;
    if (part.fits == 'E' && random.chance(75))
        application += u' ' + choose(car.engines);
    if (random.chance(25))
        application += u' ' + choose("седан|универсал|хэтчбек|минивэн|4x4|рестайлинг");
    if (random.chance(30))
        application += u' ' + years;
    // The application always follows the qualifier and size.
    family.name += u' ' + application;
    // The loop keeps going after a match, and only makes listed in OriginalNumbers get an original
    // number.
    for (const MakeNumbers& numbers : OriginalNumbers)
        if (make == QString::fromUtf8(numbers.make))
            family.original = Expand(random, QString::fromUtf8(numbers.pattern));
    // Nearly two families in three get an applicability note. The note may add a second random car
    // and, when an original exists, that number.
    if (random.chance(65)) {
        family.note = QStringLiteral("Применимость: ") + fits + u' ' + years;
        if (random.chance(35)) {
            const CarModel& other = CarModels[random.below(int(std::size(CarModels)))];
            family.note += QStringLiteral(", ") + QString::fromUtf8(other.make) + u' ' +
                           QString::fromUtf8(other.model) + u' ' + QString::fromUtf8(other.years);
        }
        if (!family.original.isEmpty() && random.chance(40))
            family.note += QStringLiteral("; оригинальный номер ") + family.original;
    }
    return family;
}

} // namespace

// Walks the same cases FamilyGroup is given by the generator, so the list contains every group a
// catalogue can use. The QSet drops repeats while the list keeps first-seen order, e.g. one
// "Кузовные детали <make>#<model>" per car model.
QStringList DemoCatalogueGroups() {
    QStringList all;
    QSet<QString> seen;
    auto add = [&](const QString& group) {
        if (!seen.contains(group)) {
            seen.insert(group);
            all << group;
        }
    };
    for (const PartType& part : PartTypes) {
        if (part.fits == 'N')
            add(FamilyGroup(part, nullptr));
        else
            for (const CarModel& car : CarModels)
                add(FamilyGroup(part, &car));
    }
    return all;
}

void GenerateDemoCatalogue(Database& db, int goods, quint32 seed) {
    // A goods count of 0 still writes rates, warehouses, reference lists, suppliers, sellers and
    // clients, just no goods, receipts or sales.
    if (goods < 0)
        throw std::invalid_argument("GenerateDemoCatalogue: negative number of goods");
    // Checked before any draw or write, so a refused call changes nothing.
    RefuseFilledDatabase(db);

    Random random(seed);
    // Receipt and sale dates count back from this, so the output also depends on the day it runs.
    const QDate today = Today();

    // Maps each brand to its default code pattern, used when a part type names a maker without
    // one.
    QHash<QString, QString> defaultPatterns;
    for (const Maker& m : Makers)
        defaultPatterns.insert(QString::fromUtf8(m.brand), QString::fromUtf8(m.pattern));

    // Brands from Makers are numbered first, so makers that only part types list come after them.
    Texts names, brands, groups;
    for (const Maker& m : Makers)
        brands.add(QString::fromUtf8(m.brand));

    // Goods rows, family by family: the items of one name from several makers list each
    // other's codes (and often the car maker's own number) as analogues, and some are also kept
    // in the other warehouses.
    std::vector<Item> items;
    items.reserve(size_t(goods));
    // Checked when a family member is made. Because the brand is part of the key, two makers may
    // share a code while one maker never repeats a code across members. Warehouse copies reuse
    // their member's code.
    QSet<QString> identities; // upper(code) | upper(brand)
    QSet<QString> barcodes;
    identities.reserve(goods);
    barcodes.reserve(goods);
    // Each call draws one of ten letters and a number from 1 to 40, e.g. "Полка Г-17".
    auto shelf = [&] {
        static const char16_t letters[] = u"АБВГДЕЖКМН";
        return QStringLiteral("Полка %1-%2")
            .arg(QChar(letters[random.below(10)]))
            .arg(random.between(1, 40));
    };
    // The pool random.pick draws from; weights become repeated pointers into PartTypes.
    std::vector<const PartType*> stocked; // each part type `weight` times
    for (const PartType& part : PartTypes)
        stocked.insert(stocked.end(), size_t(part.weight), &part);
    // Stops as soon as the row count reaches goods. The inner loops check it too, so the last
    // family may be cut short and items ends with exactly goods rows.
    while (int(items.size()) < goods) {
        const PartType& part = *random.pick(stocked);
        const Family family = MakeFamily(random, part);
        const int name = names.add(family.name);
        const int group = groups.add(family.group);
        // A fresh copy per family, so takeAt below does not affect other families.
        QStringList choices = QString::fromUtf8(part.makers).split(u',');
        // Draws one to four members, never more than the makers the type lists.
        const int memberCount = random.between(1, std::min<int>(4, int(choices.size())));
        struct Member {
            QString code, barcode;
            int brand;
        };
        std::vector<Member> members;
        for (int m = 0; m < memberCount; ++m) {
            // takeAt removes the drawn entry, so one family never draws the same entry twice.
            const QString choice = choices.takeAt(random.below(int(choices.size())));
            const qsizetype colon = choice.indexOf(u':');
            // Text before the colon is the brand and text after it the pattern. A bare brand falls
            // back to its Makers pattern, or to six digits when Makers lacks it.
            const QString brand = colon < 0 ? choice : choice.left(colon);
            const QString pattern = colon < 0
                                        ? defaultPatterns.value(brand, QStringLiteral("######"))
                                        : choice.mid(colon + 1);
            Member member;
            member.brand = brands.add(brand);
            // A pattern with few free places runs out on a big catalogue; a number after it
            // keeps the code unique.
            QString identity;
            // After 21 clashes, a "-N" suffix of up to 999999 is appended. A narrow pattern such
            // as "##" needs this once its hundred codes are taken.
            for (int attempt = 0;; ++attempt) {
                member.code = Expand(random, pattern);
                if (attempt > 20)
                    member.code += QStringLiteral("-%1").arg(random.below(1000000));
                // The brand is joined after "|", so equal codes from different makers do not
                // clash.
                identity = member.code.toUpper() + u'|' + brand.toUpper();
                if (!identities.contains(identity))
                    break;
            }
            identities.insert(identity);
            // Redrawn until no earlier member has the same barcode; copies in other warehouses
            // reuse it.
            do
                member.barcode = Barcode(random);
            while (barcodes.contains(member.barcode));
            barcodes.insert(member.barcode);
            members.push_back(member);
        }
        // Decided once per family, so either every member lists the original number or none does.
        const bool listsOriginal = !family.original.isEmpty() && random.chance(70);
        // Draws from minPrice to maxPrice minus one, plus 0..99 cents, so a range of 60..250 gives
        // 60.00..249.99.
        const Decimal basePrice =
            Cents(random.between(part.minPrice, part.maxPrice - 1), random.below(100));
        // Members past the goods count never become rows, though their codes and barcodes stay
        // reserved.
        for (size_t m = 0; m < members.size() && int(items.size()) < goods; ++m) {
            Item item;
            item.code = members[m].code;
            item.brand = members[m].brand;
            item.barcode = members[m].barcode;
            item.name = name;
            item.group = group;
            // Each row lists its family mates' codes, each followed by a comma.
            for (size_t other = 0; other < members.size(); ++other)
                if (other != m)
                    item.analogues += members[other].code + u',';
            if (listsOriginal)
                item.analogues += family.original + u',';
            item.shelf = shelf();
            // Every member shares the family note, including any original number it mentions.
            item.note = family.note;
            // Makers price the same part differently: up to a fifth around the family's price.
            item.purchase =
                (basePrice * Decimal(random.between(80, 120)) / Decimal(100)).rounded(2);
            // Cheap parts (a maximum price of 300 or less) stock up to 40 units and others up to
            // 12; one row in twenty starts at zero.
            const int most = part.maxPrice <= 300 ? 40 : 12;
            item.count = random.chance(5) ? Decimal(0) : Decimal(random.between(1, most));
            items.push_back(item);
            // Adds a copy right after the row for each extra warehouse, at that warehouse's
            // percent. A copy gets a new shelf and 1..most/2 units (20 or 6), or zero one time in
            // ten; its code, barcode, price, note and analogues stay the same.
            for (int w = 1; w < int(std::size(Warehouses)) && int(items.size()) < goods; ++w) {
                if (!random.chance(Warehouses[w].percent))
                    continue;
                Item copy = item;
                copy.warehouse = w;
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
    // Walks the rows in slices of 6..15. A warehouse copy directly follows its row, so it usually
    // falls into the same invoice.
    for (size_t first = 0; first < items.size();) {
        // A slice may run past the end; the inner loop stops at the last row.
        const size_t lines = size_t(random.between(6, 15));
        // Indexes Suppliers; the supplier's own currency is not consulted here.
        const int supplier = random.below(int(std::size(Suppliers)));
        const int kind = invoiceNumber - 1000;
        QString currency = Lei;
        // Invoice 0 is in dollars and invoice 1 in euros. After that, about 12 in 100 are in
        // dollars, and about 5 in 100 of the rest are in euros.
        if (kind == 0 || (kind > 1 && random.chance(12)))
            currency = Dollar;
        else if (kind == 1 || random.chance(5))
            currency = Euro;
        // Numbers start at 1001 because of the pre-increment.
        const int number = ++invoiceNumber;
        // Dated 0..149 days back from today.
        const int daysAgo = random.below(150);
        const QDate date = today.addDays(-daysAgo);
        // Recent deliveries are sometimes still owed to the supplier.
        const bool owed = daysAgo < 30 && random.chance(30);
        for (size_t i = first; i < first + lines && i < items.size(); ++i) {
            Item& item = items[i];
            item.supplier = supplier;
            item.invoice = number;
            item.date = date;
            item.currency = currency;
            item.owed = owed;
            // Drawn per row, so rows of one invoice carry different margins, from 25% to 60%.
            const Decimal markup = Decimal(random.between(125, 160)) / Decimal(100);
            // Lei sale prices round to whole lei. Foreign purchase prices are converted from lei
            // at the fixed rate: 178.50 lei in dollars is 178.50 / 17.85 = 10.00, which with a
            // markup of 1.40 sells at 14.00.
            if (currency == Lei) {
                item.sale = (item.purchase * markup).rounded(0);
            } else {
                item.purchase =
                    (item.purchase / (currency == Dollar ? DollarRate : EuroRate)).rounded(2);
                item.sale = (item.purchase * markup).rounded(2);
            }
            // The receipt quantity is the stock plus 0..5, or 1..5 when the stock is zero, so
            // every receipt brings at least one unit.
            item.booked = item.count + Decimal(random.between(item.count.isZero() ? 1 : 0, 5));
        }
        first += lines;
    }

    // Every write below joins this transaction; nothing is stored unless the commit at the end is
    // reached.
    Transaction tx(db, TxKind::Write);

    // Writes the two rates the invoice and sales passes used.
    Query kurs(db, "execute procedure PROCKURS(1,:Name_param1,:Name_param2)");
    Write(kurs, tx, {DollarRate, EuroRate});

    Query sklads(db, "execute procedure PROCSKLADS(-1,:Name_param1,:Name_param2,:Name_param3,"
                     ":Name_param4,:Name_param5)");
    for (const Warehouse& w : Warehouses)
        Write(sklads, tx,
              {QString::fromUtf8(w.name), QString::fromUtf8(w.address),
               QString::fromUtf8(w.manager), QString::fromUtf8(w.phone),
               QString::fromUtf8(w.note)});

    Query forms(db, "execute procedure PROCFORMIOPLATI(-1,:Name_param1)");
    // Payment forms; "Долг" is also the Debt status used on owed receipts and unpaid sales.
    for (const char* form : {"Наличные", "Безналичные", "Долг"})
        Write(forms, tx, {form});

    Query brand(db, "execute procedure PROCBRAND(-1,:Name_param1)");
    // Sorted without regard to case before writing, so the table order does not follow first use.
    QStringList brandList = brands.all();
    brandList.sort(Qt::CaseInsensitive);
    for (const QString& b : brandList)
        Write(brand, tx, {b});

    Query dovnames(db, "execute procedure PROCDOVNAMES(-1,:Name_param1)");
    QStringList goodsNames = names.all();
    goodsNames.sort(Qt::CaseInsensitive);
    for (const QString& n : goodsNames)
        Write(dovnames, tx, {n});

    Query autolist(db, "execute procedure PROCAUTOLIST(-1,:Name_param1)");
    // One entry per model, as "make model", the same text MakeFamily puts into names.
    for (const CarModel& car : CarModels)
        Write(autolist, tx, {QString::fromUtf8(car.make) + u' ' + QString::fromUtf8(car.model)});

    Query statti(db, "execute procedure PROCSTATTI(-1,:Name_param1)");
    for (const char* item : {"Аренда", "Зарплата", "Коммунальные услуги", "Транспорт", "Реклама"})
        Write(statti, tx, {item});

    Query postavka(db, "execute procedure PROCPOSTAVKA(-1,:Name_param1,:Name_param2,:Name_param3,"
                       ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                       ":Name_param9,:Name_param10,:Name_param11,:Name_param12)");
    // The email, discount and account number are drawn here too, so they also depend on the seed
    // and on every draw before them.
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
    // Each card is "200" followed by ten random digits, thirteen digits in all.
    for (const Seller& s : Sellers)
        // The note holds the barcode of the seller's card.
        Write(prodavci, tx,
              {QString::fromUtf8(s.name), "", QString::fromUtf8(s.phone), "", "", "",
               "200" + Expand(random, "##########")});

    Query clients(db, "execute procedure PROCCLIENTS(-1,:Name_param1,:Name_param2,:Name_param3,"
                      ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                      ":Name_param9,:Name_param10,:Name_param11,:Name_param12,:Name_param13,"
                      ":Name_param14,:Name_param15,:Name_param16)");
    // card numbers clients that have a discount, zero-padded to six digits (000001, 000002, and so
    // on); code gives named clients "К-101", "К-102" in order.
    int card = 0, code = 100;
    for (const Client& c : Clients) {
        // The walk-in buyer gets no city and no client code.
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
    // Payment status for receipts that are not owed and for settled sales.
    const QString paid = QStringLiteral("Оплачено");
    for (const Item& item : items) {
        // The value of the receipt, booked quantity times purchase price, written on both the
        // goods row and the receipt row.
        const Decimal sum = item.booked * item.purchase;
        const QString supplier = QString::fromUtf8(Suppliers[item.supplier].name);
        const QString warehouse = QString::fromUtf8(Warehouses[item.warehouse].name);
        // The invoice text, e.g. "ПН-1001", links the goods row to its receipt.
        const QString invoice = QStringLiteral("ПН-%1").arg(item.invoice);
        Write(mainlist, tx,
              {item.code, names[item.name], item.analogues, item.shelf, brands[item.brand],
               supplier, item.date, item.count, item.purchase, item.sale, sum, item.currency,
               item.note, "есть", groups[item.group], invoice, warehouse, item.barcode});
        // The receipt repeats the row under its invoice, with the booked quantity in place of the
        // stock count and a status showing whether it is still owed.
        Write(prihod, tx,
              {invoice, item.code, names[item.name], item.shelf, brands[item.brand], supplier,
               item.date, item.booked, item.purchase, item.sale, sum, item.currency, "",
               item.analogues, warehouse, item.owed ? Debt : paid});
    }

    // Sales of the last six months, in local money as the sale window writes them.
    Query sales(db, "execute procedure PROCSALES(-1,:Name_param1,:Name_param2,:Name_param3,"
                    ":Name_param4,:Name_param5,:Name_param6,:Name_param7,:Name_param8,"
                    ":Name_param9,:Name_param10,:Name_param11,:Name_param12,:Name_param13,"
                    ":Name_param14,:Name_param15,:Name_param16,:Name_param17)");
    // Converts a row's price into lei at the fixed rates, rounded to cents; lei prices pass
    // unchanged.
    auto local = [](const Item& item, Decimal price) {
        if (item.currency == Dollar)
            return (price * DollarRate).rounded(2);
        if (item.currency == Euro)
            return (price * EuroRate).rounded(2);
        return price;
    };
    // One sale for every three goods rows, dated within the last 180 days.
    const int saleCount = goods / 3;
    for (int s = 0; s < saleCount; ++s) {
        // Rows are drawn with repeats allowed, and each sale names the row's own warehouse.
        const Item& item = items[size_t(random.below(int(items.size())))];
        const int daysAgo = random.below(180);
        const QDate date = today.addDays(-daysAgo);
        const Decimal list = local(item, item.sale);
        const Decimal purchase = local(item, item.purchase);
        // Items listed under 300 lei sell 2..4 at a time four times in ten; all others sell one at
        // a time.
        const Decimal count =
            Decimal(list < Decimal(300) && random.chance(40) ? random.between(2, 4) : 1);
        const Client& client = random.chance(60)
                                   ? Clients[0]
                                   : Clients[random.between(1, int(std::size(Clients)) - 1)];
        // A discount client still pays full price three times in ten.
        const bool discount = client.discount > 0 && random.chance(70);
        const Decimal gross = list * count;
        // The discount is cut, not rounded, to cents: a list price of 150, count 3 and 7% give 450
        // - 31.50 = 418.50.
        const Decimal sum =
            discount ? (gross - gross * Decimal(client.discount) / Decimal(100)).truncated(2)
                     : gross;
        // Drawn for every sale, before the debt check may replace it.
        QString form =
            random.chance(75) ? QStringLiteral("Наличные") : QStringLiteral("Безналичные");
        Decimal debt;
        // Only named clients run a debt, in 15 of 100 of their sales. A debt older than 45 days is
        // settled 60 times in 100, which writes "Оплачено" and a zero debt.
        if (&client != &Clients[0] && random.chance(15)) {
            // Older debts are mostly settled by now.
            const bool settled = daysAgo > 45 && random.chance(60);
            form = settled ? paid : Debt;
            debt = settled ? Decimal() : sum;
        }
        // Prices and sums are in lei; profitability compares the sale sum with purchase price
        // times count.
        Write(sales, tx,
              {date, names[item.name], item.code, brands[item.brand], count, purchase, list, sum,
               Lei, QString::fromUtf8(client.name), form,
               QString::fromUtf8(Sellers[random.below(int(std::size(Sellers)))].name),
               QString::fromUtf8(Warehouses[item.warehouse].name), debt, list,
               Profitability(sum, purchase * count), ""});
    }

    // Commits everything at once; an exception before this point leaves the writes uncommitted.
    tx.commit();
}
