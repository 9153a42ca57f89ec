#!/usr/bin/python3
# Reads the data export's workbook back with openpyxl and prints, as JSON, every cell (0-based
# row and column) with its value, type and look, and every column width that is set.
import json
import re
import sys

import openpyxl
from openpyxl.utils import column_index_from_string

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = []
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        value = cell.value
        if isinstance(value, str):
            # The file format escapes control characters (a CR is _x000D_); spreadsheet programs
            # show them decoded, this openpyxl does not.
            value = re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)
        cells.append({
            "row": cell.row - 1, "col": cell.column - 1, "value": value,
            "type": type(cell.value).__name__, "format": cell.number_format,
            "align": cell.alignment.horizontal, "valign": cell.alignment.vertical,
            "wrap": bool(cell.alignment.wrap_text), "size": float(cell.font.sz or 0),
            "font": cell.font.name,
        })
widths = {}
for letter, dim in sheet.column_dimensions.items():
    if dim.customWidth and dim.width:
        for index in range(dim.min or column_index_from_string(letter), (dim.max or dim.min or 0) + 1):
            widths[str(index - 1)] = dim.width
print(json.dumps({"sheets": len(book.worksheets), "cells": cells, "widths": widths}, ensure_ascii=False))
