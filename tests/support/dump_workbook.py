#!/usr/bin/python3
"""Prints what openpyxl reads from an .xlsx file as JSON: the sheet names,
and for the first sheet every stored cell (value, type, font name) and the
widths of the columns that have one. An independent reader for the
workbooks the program writes; run with /usr/bin/python3."""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def main(path):
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    cells = {}
    for (row, column), cell in sorted(ws._cells.items()):
        cells[cell.coordinate] = {
            "value": cell.value,
            "type": cell.data_type,
            "font": cell.font.name if cell.font is not None else None,
        }
    widths = {}
    for key, dimension in ws.column_dimensions.items():
        if dimension.width is None:
            continue
        for column in range(dimension.min or 1, (dimension.max or dimension.min or 1) + 1):
            widths[get_column_letter(column)] = dimension.width
    json.dump({"sheets": wb.sheetnames, "cells": cells, "widths": widths}, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main(sys.argv[1])
