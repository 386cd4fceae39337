/*
 * Holds the SQL texts and small input checks used by the goods grids. Each builder returns
 * MAINLIST SQL with named parameters. Warehouse and exact-name parameters are upper-cased by Qt to
 * match the upper(...) columns, while CONTAINING parameters go in as typed. SearchStatement
 * upper-cases its text because the same parameter also tests ZSHTRIHCODE for equality. SortedSql
 * swaps any of these statements' ordering for a column, and GoodsNameCaption gives GoodsNamesSql's
 * names their display form.
 */
#include "goods_queries.h"

#include <QRegularExpression>

const QString AllWarehouses = QStringLiteral("Все склады");
const QString SearchPrompt = QStringLiteral("Поиск...");

const QString GoodsNamesSql =
    QStringLiteral("select distinct upper(ZNAME) as ZNAME from MAINLIST order by upper(ZNAME)");
const QString GroupTreeSql = QStringLiteral(
    "select ZNAME,ZNAMEPHOTOS from MAINLIST order by upper(ZNAMEPHOTOS),upper(ZNAME)");

bool WarehouseChosen(const QString& warehouse) {
    // The comparison is exact, so the same words in another letter case count as a chosen
    // warehouse.
    return warehouse != AllWarehouses;
}

bool IsSearchText(const QString& text) {
    // Text equal to the prompt, as the box first shows it, is not searched.
    return !text.isEmpty() && text != SearchPrompt;
}

GoodsStatement NameListStatement(const QString& name, const QString& warehouse) {
    // With a warehouse chosen, both conditions must hold. The warehouse is compared with an
    // upper-cased value.
    if (WarehouseChosen(warehouse))
        return {QStringLiteral("SELECT * FROM MAINLIST WHERE (ZNAME CONTAINING :Name_param) and "
                               "(upper(ZSKLAD)=:Name_param2) order by ZNAME"),
                {{"Name_param", name}, {"Name_param2", warehouse.toUpper()}}};
    return {
        QStringLiteral("SELECT * FROM MAINLIST WHERE ZNAME CONTAINING :Name_param order by ZNAME"),
        {{"Name_param", name}}};
}

GoodsStatement SearchStatement(const QString& text) {
    // A single parameter feeds all seven tests. Six of them are substring tests, and the barcode
    // must equal the upper-cased text in full.
    return {QStringLiteral(
                "SELECT * FROM MAINLIST WHERE ((ZCODE CONTAINING :Name_param1) OR (ZNAME "
                "CONTAINING :Name_param1) OR (ZBRAND CONTAINING :Name_param1) OR (ZANALOGI "
                "CONTAINING :Name_param1) OR (ZAUTO CONTAINING :Name_param1) OR (ZPRIMECHANIE "
                "CONTAINING :Name_param1) OR (ZSHTRIHCODE=:Name_param1)) order by upper(ZNAME)"),
            {{"Name_param1", text.toUpper()}}};
}

GoodsStatement TreeNameStatement(const QString& name, const QString& warehouse) {
    // An exact name match, listed by shelf (ZAUTO) rather than by name.
    if (WarehouseChosen(warehouse))
        return {QStringLiteral("SELECT * FROM MAINLIST WHERE (upper(ZNAME)=:Name_param) and "
                               "(upper(ZSKLAD)=:Name_param2) order by ZAUTO"),
                {{"Name_param", name.toUpper()}, {"Name_param2", warehouse.toUpper()}}};
    return {QStringLiteral("SELECT * FROM MAINLIST WHERE upper(ZNAME)=:Name_param order by ZAUTO"),
            {{"Name_param", name.toUpper()}}};
}

GoodsStatement GoodsListStatement(const QString& warehouse) {
    // Whole stock, with or without a warehouse filter, is always listed by brand.
    if (WarehouseChosen(warehouse))
        return {QStringLiteral("select * from MAINLIST where upper(ZSKLAD)=:Name_param1 order by "
                               "upper(ZBRAND)"),
                {{"Name_param1", warehouse.toUpper()}}};
    return {QStringLiteral("select * from MAINLIST order by upper(ZBRAND)"), {}};
}

GoodsStatement AnaloguesStatement(const QString& code, const QString& name) {
    // The comma after the code means ZANALOGI must contain the code followed by a comma. For
    // example, code "A17" searches for "A17,".
    return {QStringLiteral("SELECT * FROM MAINLIST WHERE (ZANALOGI CONTAINING :Name_param1) and "
                           "(upper(ZNAME)=:Name_param2) order by upper(ZNAME)"),
            {{"Name_param1", code + ","}, {"Name_param2", name.toUpper()}}};
}

std::optional<QString> SortedSql(const QString& sql, const QString& field) {
    // The \b boundaries keep words such as "ZORDER" from matching. Only the first "order" in the
    // text counts. For example, "...:Name_param order by ZNAME" with ZBRAND becomes
    // "...:Name_param order by ZBRAND".
    static const QRegularExpression order(QStringLiteral("\\border\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = order.match(sql);
    if (!match.hasMatch())
        return std::nullopt;
    // Without the spaces before "order", so sorting again and again does not grow the text.
    QString head = sql.left(match.capturedStart());
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return head + " order by " + field;
}

QString GoodsNameCaption(const QString& upperName) {
    // For example, "МАСЛО МОТОРНОЕ" becomes "Масло моторное".
    return upperName.left(1) + upperName.mid(1).toLower();
}
