#!/usr/bin/python3
"""Makes the spreadsheets the imports are tried on, in a real spreadsheet program: LibreOffice Calc
driven through its UNO bridge (Debian packages libreoffice-calc-nogui and python3-uno; the
encrypted .xlsx also needs libgsf-bin). Each sheet
is typed cell by cell as a person would (texts, numbers, dates, formulas), computed by Calc and
saved by Calc's own filters as .xlsx and .xls.

    /usr/bin/python3 tools/make_sheets.py             # writes every file below
    /usr/bin/python3 tools/make_sheets.py many_values # writes only the files of that name
    /usr/bin/python3 tools/make_sheets.py --check     # only says whether LibreOffice is there

Writes stock/resources/example.xls (the sample the spreadsheet receipt's hint names) and the
fixtures in tests/fixtures/ (see tests/fixtures/README.md). The files are committed; the program,
its build and its tests never need LibreOffice. Run it again only to change a sheet.
"""

import datetime
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
EXAMPLE = os.path.join(ROOT, "stock", "resources", "example.xls")

XLSX = "Calc MS Excel 2007 XML"
XLS = "MS Excel 97"

# --- cells ---------------------------------------------------------------------------------------
# A cell is given as: str (a text cell, typed as text even when it looks like a number), int or
# float (a number), or one of the tuples below.


def date(y, m, d, fmt="DD.MM.YYYY"):
    return ("date", datetime.datetime(y, m, d), fmt)


def stamp(y, m, d, hh, mm, ss, fmt="DD.MM.YYYY HH:MM:SS"):
    return ("date", datetime.datetime(y, m, d, hh, mm, ss), fmt)


def time_of_day(fraction, fmt="HH:MM:SS"):
    return ("value", fraction, fmt)


def formatted(value, fmt):
    return ("value", value, fmt)


def formula(text, fmt=None):
    return ("formula", text, fmt)


def serial(moment):
    delta = moment - datetime.datetime(1899, 12, 30)
    return delta.days + delta.seconds / 86400.0


# --- LibreOffice ---------------------------------------------------------------------------------


class Calc:
    def __init__(self):
        import uno  # python3-uno, for the system's /usr/bin/python3

        self.uno = uno
        self.profile = tempfile.TemporaryDirectory(prefix="korvex-calc-")
        self.pipe = "korvex_sheets_%d" % os.getpid()
        self.office = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
             "-env:UserInstallation=file://" + self.profile.name,
             "--accept=pipe,name=%s;urp;" % self.pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        for _ in range(120):
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                time.sleep(0.5)
        if context is None:
            self.office.kill()
            raise SystemExit("LibreOffice did not answer")
        self.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)

    def prop(self, name, value):
        from com.sun.star.beans import PropertyValue

        p = PropertyValue()
        p.Name = name
        p.Value = value
        return p

    def new_document(self):
        return self.desktop.loadComponentFromURL(
            "private:factory/scalc", "_blank", 0, (self.prop("Hidden", True),))

    def number_format(self, doc, code):
        from com.sun.star.lang import Locale

        formats = doc.NumberFormats
        locale = Locale("ru", "RU", "")
        key = formats.queryKey(code, locale, False)
        if key == -1:
            key = formats.addNew(code, locale)
        return key

    def fill(self, doc, sheet, rows, widths=None, bold_first=False):
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is None:
                    continue
                cell = sheet.getCellByPosition(c, r)
                if isinstance(value, str):
                    cell.setString(value)
                elif isinstance(value, (int, float)):
                    cell.setValue(float(value))
                elif value[0] == "date":
                    cell.setValue(serial(value[1]))
                    cell.NumberFormat = self.number_format(doc, value[2])
                elif value[0] == "value":
                    cell.setValue(float(value[1]))
                    cell.NumberFormat = self.number_format(doc, value[2])
                elif value[0] == "formula":
                    cell.setFormula(value[1])
                    if value[2]:
                        cell.NumberFormat = self.number_format(doc, value[2])
        if bold_first and rows:
            titles = sheet.getCellRangeByPosition(0, 0, len(rows[0]) - 1, 0)
            titles.CharWeight = 150.0  # com.sun.star.awt.FontWeight.BOLD
        if widths:
            for c, width in enumerate(widths):
                sheet.Columns.getByIndex(c).Width = int(width * 200)  # 1/100 mm per character

    def save(self, doc, path, filter_name, password=None):
        props = [self.prop("FilterName", filter_name), self.prop("Overwrite", True)]
        if password:
            props.append(self.prop("Password", password))
        doc.calculateAll()
        (doc.storeAsURL if password else doc.storeToURL)(
            self.uno.systemPathToFileUrl(path), tuple(props))
        print("wrote", os.path.relpath(path, ROOT))

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.office.kill()
        self.profile.cleanup()


def sheet_file(calc, name, rows, formats=("xlsx", "xls"), second_sheet=None, password=None,
               widths=None, bold_first=False, folder=FIXTURES):
    doc = calc.new_document()
    sheets = doc.Sheets
    first = sheets.getByIndex(0)
    calc.fill(doc, first, rows, widths, bold_first)
    if second_sheet is not None:
        sheets.insertNewByName("Лист2", 1)
        calc.fill(doc, sheets.getByIndex(1), second_sheet)
    for kind in formats:
        calc.save(doc, os.path.join(folder, "%s.%s" % (name, kind)),
                  XLSX if kind == "xlsx" else XLS, password)
    doc.close(True)


# --- the sheets ----------------------------------------------------------------------------------

TITLES = ["Код товара", "Наименование", "Доп.инфо", "Полка", "Производитель", "Поставщик", "Дата",
          "Количество", "Закуп.цена", "Прод.цена", "Сумма поставки", "Валюта", "Примечание", "Фото",
          "Группа/Подгруппа", "№ накладной", "Склад", "Штрихкод"]

# The spreadsheet receipt: the 18 columns, text and numeric codes, a date cell and a date typed as
# text, formulas, an item of the test database raised twice (the second time in other letters), the
# same code with another brand and in another warehouse, a row without a code ending the data and a
# row below it that is not part of it.
RECEIPT = [
    TITLES,
    ["00123", "Фильтр масляный", "W 712/75", "А-1", "Mann", "Автодеталь", date(2024, 2, 1), 3,
     10.5, 15.75, formula("=H2*I2"), "Лей", "первая строка", "есть", "Фильтры#Масляные", "НК-1",
     "Склад1", "4006633123457"],
    [4711, "Свеча зажигания", "", "Б-2", "NGK", "Автодеталь", "05.02.2024", 2.5, 4, 6,
     formula("=H3*I3"), "Лей", "", "", "Зажигание#Свечи", "НК-1", "Склад1", 4711000000001],
    ["A1", "Колодки тормозные", "передние", "В-3", "Bosch", "Автодеталь", date(2024, 2, 1), 3, 20,
     30, 60, "Лей", "", "", "Тормоза#Колодки", "НК-1", "Склад1", ""],
    ["A1", "Колодки тормозные", "", "В-3", "Febi", "Автодеталь", date(2024, 2, 1), 1, 18, 27, 18,
     "Лей", "", "", "Тормоза#Колодки", "НК-1", "Склад1", ""],
    ["A1", "Колодки тормозные", "", "В-4", "Bosch", "Автодеталь", date(2024, 2, 1), 2, 20, 30, 40,
     "Лей", "", "", "Тормоза#Колодки", "НК-1", "Склад2", ""],
    ["a1 ", "Колодки тормозные", "", "В-3", "BOSCH", "Автодеталь", date(2024, 2, 1), 1, 21, 31, 21,
     "Лей", "вторая партия", "", "Тормоза#Колодки", "НК-1", "склад1", ""],
    ["X-9", "Масло моторное 5W-30", "4 л", "Г-1", "Castrol", "Запчасти Плюс", date(2024, 2, 3),
     formula("=2*2"), 22.4, 35, formula("=H8*I8"), "$", "", "", "Масла#Моторные", "НК-2", "Склад2",
     ""],
    [None, "Строка без кода", "", "", "", "", date(2024, 2, 3), 1, 1, 1, 1, "Лей", "", "", "",
     "НК-2", "Склад1", ""],
    ["ПОСЛЕ", "Ниже конца данных", "", "", "", "Автодеталь", date(2024, 2, 3), 1, 1, 1, 1, "Лей",
     "", "", "", "НК-2", "Склад1", ""],
]

# The same layout with a day that does not exist in row 5.
BAD_DATE = [
    TITLES,
    ["B1", "Фильтр воздушный", "", "", "Mann", "Автодеталь", date(2024, 3, 1), 1, 10, 15, 10,
     "Лей", "", "", "", "НК-5", "Склад1", ""],
    ["B2", "Фильтр салона", "", "", "Mann", "Автодеталь", date(2024, 3, 1), 2, 12, 18, 24, "Лей",
     "", "", "", "НК-5", "Склад1", ""],
    ["B3", "Фильтр топливный", "", "", "Mann", "Автодеталь", "01.03.2024", 1, 9, 14, 9, "Лей", "",
     "", "", "НК-5", "Склад1", ""],
    ["B4", "Ремень ГРМ", "", "", "Gates", "Автодеталь", "31.02.2024", 1, 40, 60, 40, "Лей", "", "",
     "", "НК-5", "Склад1", ""],
    ["B5", "Ролик натяжной", "", "", "Gates", "Автодеталь", date(2024, 3, 1), 1, 30, 45, 30, "Лей",
     "", "", "", "НК-5", "Склад1", ""],
]

# Every kind of cell the reader turns into text: column B holds the cell, column C the text it must
# read as (typed as text), column A says what it is. E25 widens the used range.
CELLS = [
    ["Что", "Ячейка", "Текст"],
    ["текст с нулями впереди", "00123", "00123"],
    ["целое", 42, "42"],
    ["дробное", 12.5, "12,5"],
    ["формула 0,1+0,2", formula("=0.1+0.2"), "0,3"],
    ["большое целое", 1234567890123, "1234567890123"],
    ["отрицательное", -5, "-5"],
    ["дата", date(2024, 2, 1), "01.02.2024"],
    ["дата другого вида", date(2024, 3, 5, "D MMMM YYYY"), "05.03.2024"],
    ["дата и время", stamp(2024, 2, 1, 13, 45, 30), "01.02.2024 13:45:30"],
    ["время", time_of_day(0.5), "12:00:00"],
    ["формула текста", formula('="ABC"&"-1"'), "ABC-1"],
    ["процент", formatted(0.15, "0%"), "0,15"],
    ["денежный формат", formatted(1200.5, "# ##0,00 [$₽-419];-# ##0,00 [$₽-419]"), "1200,5"],
    ["число в формате с нулями", formatted(123, "00000"), "123"],
    ["один пробел", " ", " "],
    ["две строки", "две\nстроки", "две\nстроки"],
    ["тот же текст ещё раз", "00123", "00123"],
    ["формула числа", formula("=B4*2"), "25"],
    ["дата текстом", "05.02.2024", "05.02.2024"],
    ["пустая ячейка", None, ""],
    ["дробь с тремя знаками", 2.555, "2,555"],
    ["малое число", 0.0001, "0,0001"],
    ["кириллица и латиница", "Фильтр W 712/75", "Фильтр W 712/75"],
    [None, None, None, None, "конец"],
]

# The supplier invoice of the layout "Pescom Grup SRL": number in B7, goods lines from the row
# whose B is 1 while B is filled; a line without a code, a code of one blank, a numeric code.
INVOICE_WIDTH = 31  # A..AE


def invoice_row(**cells):
    row = [None] * INVOICE_WIDTH
    for column, value in cells.items():
        index = 0
        for ch in column:
            index = index * 26 + (ord(ch) - ord("A") + 1)
        row[index - 1] = value
    return row


INVOICE = [
    invoice_row(A="Pescom Grup SRL", G="mun. Chișinău"),
    invoice_row(),
    invoice_row(B="Furnizor: Pescom Grup SRL"),
    invoice_row(B="Cumpărător: магазин автозапчастей"),
    invoice_row(),
    invoice_row(),
    invoice_row(B="Накладная № 123 от 01.02.2024"),
    invoice_row(),
    invoice_row(B="№", D="Штрихкод", G="Наименование", R="Код", U="Кол-во", Z="Цена",
                AD="Сумма"),
    invoice_row(B=1, D="4006633000011", G="Фильтр воздушный", R="AF-100", U=2, Z=100.5,
                AD=formula("=U10*Z10")),
    invoice_row(B=2, D="", G="Ремень генератора 6PK1200", U=1, Z=250, AD=250),
    invoice_row(B=3, D="4006633000035", G="Лампа H7 12V 55W", R=" ", U=10, Z=15.4, AD=154),
    invoice_row(B=4, G="Щетка стеклоочистителя", R=55123, U=1.5, Z=40, AD=formula("=U13*Z13")),
    invoice_row(),
    invoice_row(B="Итого", AD=formula("=SUM(AD10:AD13)")),
]

# Another invoice whose column B never holds 1: nothing to take.
INVOICE_NO_LINES = [
    invoice_row(A="Pescom Grup SRL"),
    invoice_row(),
    invoice_row(),
    invoice_row(),
    invoice_row(),
    invoice_row(),
    invoice_row(B="Накладная № 77 от 03.03.2024"),
    invoice_row(),
    invoice_row(B="№", G="Наименование", R="Код", U="Кол-во", Z="Цена", AD="Сумма"),
    invoice_row(B="a", G="Фильтр", R="F-1", U=1, Z=10, AD=10),
    invoice_row(B="b", G="Ремень", R="R-1", U=1, Z=20, AD=20),
]

EXAMPLE_ROWS = [
    TITLES,
    ["00123", "Фильтр масляный", "W 712/75", "А-1", "MANN", "Автодеталь", date(2024, 2, 1), 4, 85,
     120, formula("=H2*I2"), "Лей", "", "", "Фильтры#Масляные", "НК-1", "Главный склад",
     "4011558000000"],
    ["0986452041", "Фильтр масляный", "", "А-2", "BOSCH", "Автодеталь", date(2024, 2, 1), 2, 95,
     135, formula("=H3*I3"), "Лей", "", "", "Фильтры#Масляные", "НК-1", "Главный склад", ""],
]
EXAMPLE_WIDTHS = [14, 28, 14, 8, 14, 16, 11, 10, 10, 10, 14, 8, 14, 6, 20, 12, 16, 16]

# 1 500 rows of values that repeat (a maker, a quantity, a date) beside values that do not (a
# code, a price): a reader that makes each value's text once must still give every cell its own.
MAKERS = ["Bosch", "Mann", "NGK", "Febi", "Gates", "Sachs", "Филипс"]
MANY_VALUES = [["Код", "Марка", "Цена", "Кол-во", "Дата"]] + [
    ["K%05d" % i, MAKERS[i % 7], i * 1.25 + 0.01, i % 12 - 3, date(2024, 1 + i % 12, 1 + i % 28)]
    for i in range(1500)]


def encrypted_xlsx(path):
    """An .xlsx protected by a password is a compound file with the two streams EncryptionInfo and
    EncryptedPackage. This version of Calc saves .xlsx without encryption, so the container is
    made by libgsf's tool (Debian package libgsf-bin) around random bytes: enough for a reader,
    which can only refuse such a file."""
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for name, size in (("EncryptionInfo", 1024), ("EncryptedPackage", 6000)):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(os.urandom(size))
            names.append(name)
        if os.path.exists(path):
            os.remove(path)
        subprocess.check_call(["gsf", "createole", path] + names, cwd=folder)
    print("wrote", os.path.relpath(path, ROOT))


def main():
    if "--check" in sys.argv:
        try:
            import uno  # noqa: F401
        except ImportError:
            print("python3-uno is missing")
            return 1
        return 0 if subprocess.call(["which", "soffice"], stdout=subprocess.DEVNULL) == 0 else 1
    only = [a for a in sys.argv[1:] if not a.startswith("--")]
    calc = Calc()
    try:
        if only:
            sheets = {"many_values": MANY_VALUES}
            for name in only:
                sheet_file(calc, name, sheets[name])
            return 0
        sheet_file(calc, "receipt_sheet", RECEIPT,
                   second_sheet=[["Второй лист не читается"], ["ZZZ", "Чужой товар"]])
        sheet_file(calc, "receipt_bad_date", BAD_DATE)
        sheet_file(calc, "cell_kinds", CELLS)
        sheet_file(calc, "invoice_pescom", INVOICE)
        sheet_file(calc, "invoice_no_lines", INVOICE_NO_LINES, formats=("xlsx",))
        sheet_file(calc, "empty_workbook", [])
        sheet_file(calc, "many_values", MANY_VALUES)
        sheet_file(calc, "password", RECEIPT[:3], formats=("xls",), password="secret")
        sheet_file(calc, "example", EXAMPLE_ROWS, formats=("xls",), widths=EXAMPLE_WIDTHS,
                   bold_first=True, folder=os.path.dirname(EXAMPLE))
    finally:
        calc.close()
    encrypted_xlsx(os.path.join(FIXTURES, "password.xlsx"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
