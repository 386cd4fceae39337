#!/usr/bin/env python3
"""Prints what the tests check of an .xlsx file as JSON, read by openpyxl (a reader that has
nothing in common with the writer): sheets, widths, page set-up, selection, and every cell of the
used range with its value, type, font, fill, alignment, borders and number format."""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def colour(c):
    return c.rgb if c is not None and isinstance(c.rgb, str) else None


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    cells = []
    for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=sheet.max_column):
        for cell in row:
            b = cell.border
            cells.append({
                "ref": cell.coordinate,
                "value": None if cell.value is None else cell.value,
                "type": cell.data_type,
                "font": cell.font.name,
                "size": cell.font.sz,
                "fill": cell.fill.fill_type,
                "fillColour": colour(cell.fill.fgColor),
                "align": cell.alignment.horizontal,
                "borders": [b.left.style, b.right.style, b.top.style, b.bottom.style],
                "format": cell.number_format,
            })
    widths = {}
    for i in range(1, sheet.max_column + 1):
        letter = get_column_letter(i)
        dim = sheet.column_dimensions.get(letter)
        widths[letter] = dim.width if dim is not None else None
    selection = sheet.sheet_view.selection
    print(json.dumps({
        "sheets": book.sheetnames,
        "maxRow": sheet.max_row,
        "maxColumn": sheet.max_column,
        "widths": widths,
        "orientation": sheet.page_setup.orientation,
        "paperSize": None if sheet.page_setup.paperSize is None else int(sheet.page_setup.paperSize),
        "margins": [sheet.page_margins.left, sheet.page_margins.right,
                    sheet.page_margins.top, sheet.page_margins.bottom],
        "selection": selection[0].sqref if selection else None,
        "activeCell": selection[0].activeCell if selection else None,
        "cells": cells,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
